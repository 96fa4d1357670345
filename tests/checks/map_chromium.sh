#!/usr/bin/env bash
# Renders map.svg of the example job, of the grid example, and of a variant of the example
# whose boards are placed by their corner with two placements overlapping and two only
# touching, in headless Chromium (Debian package chromium) to PNG screenshots, and checks from the pixels that each placement's box
# is drawn where its offsets put it, red exactly when it shares area with another placement
# and green otherwise; and the map of a board with a milled slot, checking that the slot is
# drawn as its tool mills it: as wide as the tool, all along, with round ends. xmllint (Debian
# package libxml2-utils) must find the maps well formed. The boxes expected here come from
# the job's offsets and the board films' own X and Y words, read by this script, the slot
# from its drill file; the map gives only its frame (size and viewBox). The grid example's
# map is checked against the boxes of the place lines it stands for. doc/map.png and
# doc/grid_map.png, the pictures in README, are demo.png and grid.png of this check's scratch
# directory: copy them from there anew when the examples' maps change. The frame example's map
# is checked for its rails, fiducials, tooling holes and dashed V-score lines, worked out from
# its job file and its board's edge film; doc/frame_map.png is frame.png.
#   map_chromium.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
for tool in chromium xmllint python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cp -r "$repo/examples" "$scratch/examples" || exit 2
rm -rf "$scratch/examples/demo_panel"
cd "$scratch" || exit 2

# The variant: the example's boards placed by their corner. alpha's box is 600 by 400
# thousandths, beta's 900 by 400: the alphas overlap, the betas share an edge.
awk '/^\/board/ {print "origin corner"} /^(place|output|hole_offset)/ {next} {print}' \
  examples/demo.job >examples/overlap.job
cat >>examples/overlap.job <<'JOB'
output overlap_panel
allow_overlap
place alpha 0 0 1
place alpha 400 300 2
place beta 1200 0 3
place beta 1200 400 4
JOB

# A board with a slot and a hole of one tool, 0.100 in: the slot runs from 200,250 to 700,250
# of the board, the hole is at 850,250; placed at 100,100, below the label in the middle.
mkdir -p examples/slotted
cat >examples/slotted/top.gbr <<'GBR'
G04 A 2.0 by 1.0 inch outline, written by hand for the slot of the map check*
%FSLAX24Y24*MOIN*%
%ADD10C,0.0100*%
D10*
X0Y0D02*
X20000Y0D01*
X20000Y10000D01*
X0Y10000D01*
X0Y0D01*
M02*
GBR
cat >examples/slotted/slotted.drl <<'DRL'
; A slot and a hole of one tool, integer thousandths of an inch
M48
INCH
T01C0.100
%
T01
X200Y250G85X700Y250
X850Y250
M30
DRL
cat >examples/slot.job <<'JOB'
output slot_panel
map
board slotted
layer top top.gbr
layer drill slotted.drl
/board
place slotted 100 100 1
JOB

# The grid example, and the six place lines it stands for (alpha's box is 600 by 400, the
# space 200), which give the boxes to look for in the grid's map.
sed 's/^grid alpha 3 2 space 200$/place alpha 0 0 1\nplace alpha 800 0 2\nplace alpha 1600 0 3\nplace alpha 0 600 4\nplace alpha 800 600 5\nplace alpha 1600 600 6/' \
  examples/grid.job >examples/grid_places.job
grep -q '^place alpha 1600 600 6$' examples/grid_places.job ||
  { echo "examples/grid.job has no line 'grid alpha 3 2 space 200'"; exit 1; }

fail=0
for job in demo overlap slot grid frame; do
  "$bin" "examples/$job.job" >"$job.run" 2>&1 || { echo "panelize $job.job failed:"; cat "$job.run"; exit 1; }
done
for map in examples/demo_panel/map.svg examples/overlap_panel/map.svg examples/slot_panel/map.svg \
    examples/grid_panel/map.svg examples/frame_panel/map.svg; do
  [ -s "$map" ] || { echo "no $map"; exit 1; }
  xmllint --noout "$map" 2>xmllint.err || { echo "xmllint finds $map malformed:"; cat xmllint.err; fail=1; }
done

source "$repo/tests/support/svg_screenshot.sh"
render examples/demo_panel/map.svg demo.png || exit 1
render examples/overlap_panel/map.svg overlap.png || exit 1
render examples/slot_panel/map.svg slot.png || exit 1
render examples/grid_panel/map.svg grid.png || exit 1
render examples/frame_panel/map.svg frame.png || exit 1

cat >pixels.py <<'PY'
"""Checks the placements' boxes in a screenshot of map.svg.

  pixels.py JOB SVG PNG: the expected boxes come from the job file's place lines and origin
  lines and from the X and Y words of each board's top and bottom films."""
import re
import sys
import xml.etree.ElementTree as ET

from png_pixels import decode_png


def read_png(path):
    """Width, height and the RGB of the pixel at x, y of a screenshot."""
    width, height, channels, rows = decode_png(path)
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])


def film_box(path):
    """The box of a film's X and Y words in thousandths of an inch (an inch film, LA format)."""
    text = open(path).read()
    decimals = [3, 3]
    xs, ys = [], []
    for block in re.findall(r"%[^%]*%|[^%*]*\*", text):
        block = block.strip()
        if block.startswith("%"):
            fs = re.search(r"FSLAX\d(\d)Y\d(\d)", block)
            if fs:
                decimals = [int(fs.group(1)), int(fs.group(2))]
            continue
        if block.startswith("G04") or block.startswith("G4"):
            continue
        for letter, number in re.findall(r"([XY])([-+]?\d+)", block):
            d = decimals[0] if letter == "X" else decimals[1]
            value = int(number)
            scaled = value * 10 ** (3 - d) if d <= 3 else int(value / 10 ** (d - 3))
            (xs if letter == "X" else ys).append(scaled)
    return min(xs), min(ys), max(xs), max(ys)


def expected_boxes(job_path):
    jobdir = job_path.rsplit("/", 1)[0]
    boards, placements, current = {}, [], None
    for line in open(job_path):
        words = line.split()
        if not words or line.startswith("%"):
            continue
        if words[0] == "board":
            current = boards.setdefault(words[1], {"films": [], "corner": False})
            name = words[1]
        elif words[0] == "layer" and words[1] in ("top", "bottom"):
            current["films"].append(f"{jobdir}/{name}/{words[2]}")
        elif words[0] == "origin":
            current["corner"] = words[1] == "corner"
        elif words[0] == "place":
            placements.append((words[1], int(words[2]), int(words[3])))
    boxes = []
    for name, x, y in placements:
        parts = [film_box(f) for f in boards[name]["films"]]
        box = (min(p[0] for p in parts), min(p[1] for p in parts),
               max(p[2] for p in parts), max(p[3] for p in parts))
        if boards[name]["corner"]:
            box = (0, 0, box[2] - box[0], box[3] - box[1])
        boxes.append((f"{name} at {x},{y}", box[0] + x, box[1] + y, box[2] + x, box[3] + y))
    return boxes


def overlaps(a, b):
    return max(a[1], b[1]) < min(a[3], b[3]) and max(a[2], b[2]) < min(a[4], b[4])


def red(c):
    return c[0] > 170 and c[1] < 70 and c[2] < 70


def green(c):
    return c[0] < 100 and 95 < c[1] < 170 and c[2] < 100


def panel_to_pixel(svg_path):
    """The function from panel thousandths, Y upward, to the pixel of the screenshot there."""
    root = ET.parse(svg_path).getroot()
    width_px, height_px = float(root.get("width")), float(root.get("height"))
    vx, vy, vw, vh = (float(v) for v in root.get("viewBox").split())
    # The SVG default, xMidYMid meet: one scale, the view centred.
    s = min(width_px / vw, height_px / vh)
    tx = (width_px - vw * s) / 2 - vx * s
    ty = (height_px - vh * s) / 2 - vy * s
    return lambda x, y: (int(x * s + tx), int(-y * s + ty))


def main():
    job_path, svg_path, png_path = sys.argv[1:4]
    w, h, pixel = read_png(png_path)
    at = panel_to_pixel(svg_path)

    boxes = expected_boxes(job_path)
    failures = 0
    for box in boxes:
        name, x0, y0, x1, y1 = box
        want_red = any(overlaps(box, other) for other in boxes if other is not box)
        colour, colour_name = (red, "red") if want_red else (green, "green")
        left, top = at(x0, y1)
        right, bottom = at(x1, y0)
        # Each edge: along its middle 70 %, the stroke colour on the computed line (one pixel
        # either way for rounding), and not 7 pixels to either side of it.
        edges = {
            "left": [(left, y) for y in range(top, bottom + 1)],
            "right": [(right, y) for y in range(top, bottom + 1)],
            "top": [(x, top) for x in range(left, right + 1)],
            "bottom": [(x, bottom) for x in range(left, right + 1)],
        }
        for edge, points in edges.items():
            cut = len(points) * 15 // 100
            points = points[cut:len(points) - cut]
            vertical = edge in ("left", "right")

            def share(shift):
                hits = 0
                for px, py in points:
                    near = [(px + d + shift, py) if vertical else (px, py + d + shift)
                            for d in (-1, 0, 1)]
                    if any(0 <= qx < w and 0 <= qy < h and colour(pixel(qx, qy))
                           for qx, qy in near):
                        hits += 1
                return hits / max(1, len(points))

            on, inside, outside = share(0), share(7 if edge in ("left", "top") else -7), \
                share(-7 if edge in ("left", "top") else 7)
            if on < 0.6 or inside > 0.3 or outside > 0.3:
                print(f"{png_path}: {name}: {edge} edge not drawn {colour_name} where expected "
                      f"({on:.0%} on the line, {inside:.0%} inside, {outside:.0%} outside)")
                failures += 1
    reds = sum(any(overlaps(b, o) for o in boxes if o is not b) for b in boxes)
    print(f"{png_path}: {len(boxes)} boxes checked, {reds} of them overlapping")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
PY
cat >slot_pixels.py <<'PY'
"""Checks the slot and the hole of the slot job in a screenshot of its map.

  slot_pixels.py SVG PNG: the slot from 300,350 to 800,350 and the hole at 950,350 of the
  panel, both of a tool 100 thousandths wide."""
import sys

from pixels import panel_to_pixel, read_png

R = 50  # half the tool's diameter


def dark(c):
    return max(c) < 90


def main():
    svg_path, png_path = sys.argv[1:3]
    w, h, pixel = read_png(png_path)
    at = panel_to_pixel(svg_path)
    # (what, panel point, drawn there): inside the tool's path every point is dark, outside
    # it none is; a square end would cover the corners beyond the slot's ends.
    points = [("along the slot", (x, 350), True) for x in range(300 - 40, 800 + 41, 10)]
    points += [
        ("across the slot's middle, inside", (550, 350 + 40), True),
        ("across the slot's middle, inside", (550, 350 - 40), True),
        ("across the slot's middle, outside", (550, 350 + 70), False),
        ("across the slot's middle, outside", (550, 350 - 70), False),
        ("beyond the slot's start", (300 - 70, 350), False),
        ("beyond the slot's end", (800 + 70, 350), False),
        ("inside the round end", (800 + 30, 350 + 30), True),
        ("outside the round end, inside a square one", (800 + 42, 350 + 42), False),
        ("outside the round start, inside a square one", (300 - 42, 350 - 42), False),
        ("the hole's centre", (950, 350), True),
        ("inside the hole", (950 + 40, 350), True),
        ("outside the hole", (950 + 70, 350), False),
        ("outside the hole", (950, 350 + 70), False),
    ]
    failures = 0
    for what, (x, y), want in points:
        px, py = at(x, y)
        got = 0 <= px < w and 0 <= py < h and dark(pixel(px, py))
        if got != want:
            print(f"{png_path}: {what} at {x},{y} (pixel {px},{py}) is "
                  f"{'dark' if got else 'not dark'}")
            failures += 1
    print(f"{png_path}: {len(points)} points of the slot and the hole checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
PY
cat >frame_pixels.py <<'PY'
"""Checks the frame of the frame example in a screenshot of its map.

  frame_pixels.py JOB SVG PNG: the board's box from its edge film (millimetres, 4.6), the grid
  line's copies edge to edge, the frame, fiducial and tooling-hole lines of the job; where
  the rails, the fiducials, the tooling holes and the V-score lines must be, by the rules of
  README, worked out here."""
import re
import sys

from pixels import panel_to_pixel, read_png


def near(c, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(c, want))


RAIL, COPPER, VSCORE, HOLE = (207, 216, 220), (199, 124, 50), (21, 101, 192), (38, 50, 56)


def main():
    job_path, svg_path, png_path = sys.argv[1:4]
    w, h, pixel = read_png(png_path)
    at = panel_to_pixel(svg_path)
    job = {l.split()[0]: l.split()[1:] for l in open(job_path) if l.strip() and l[0] != "%"}
    jobdir = job_path.rsplit("/", 1)[0]
    edge = open(f"{jobdir}/sensor/sensor-Edge_Cuts.gbr").read()
    xs = [round(int(v) / 25400) for v in re.findall(r"X(-?\d+)", edge)]
    ys = [round(int(v) / 25400) for v in re.findall(r"Y(-?\d+)", edge)]
    cols, rows = int(job["grid"][1]), int(job["grid"][2])
    bw, bh = max(xs) - min(xs), max(ys) - min(ys)
    ux0, uy0, ux1, uy1 = 0, 0, cols * bw, rows * bh
    width = int(job["frame"][0])
    assert job["frame"][1] == "x", "the check knows rails along X only"
    fy0, fy1 = uy0 - width, uy1 + width
    lower, upper = (fy0 + uy0) // 2, (uy1 + fy1) // 2
    fd, fo, fdist = (int(v) for v in job["fiducials"])
    td, tdist = (int(v) for v in job["tooling_holes"])
    fiducials = [(ux0 + fdist, lower), (ux1 - fdist, lower), (ux0 + fdist, upper)]
    holes = [(ux0 + tdist, lower), (ux1 - tdist, lower), (ux0 + tdist, upper),
             (ux1 - tdist, upper)]

    def colour(x, y):
        px, py = at(x, y)
        return pixel(px, py) if 0 <= px < w and 0 <= py < h else (255, 255, 255)

    checks = [(f"fiducial at {x},{y}", (x, y), COPPER, True) for x, y in fiducials]
    checks += [(f"mask opening around the fiducial at {x},{y}", (x + (fd + fo) // 4, y), COPPER,
                False) for x, y in fiducials]
    checks += [("no fiducial where a half turn would put one", (ux1 - fdist, upper), COPPER,
                False)]
    checks += [(f"tooling hole at {x},{y}", (x, y), HOLE, True) for x, y in holes]
    checks += [(f"rail between the marks at y={y}", ((ux0 + ux1) // 2 + bw // 4, y), RAIL, True)
               for y in (lower, upper)]
    checks += [("outside F, below", ((ux0 + ux1) // 2 + bw // 4, fy0 - width // 4), RAIL, False),
               ("outside F, above", ((ux0 + ux1) // 2 + bw // 4, fy1 + width // 4), RAIL, False)]
    failures = 0
    for what, (x, y), want, drawn in checks:
        if near(colour(x, y), want) != drawn:
            print(f"{png_path}: {what}: {colour(x, y)} {'is not' if drawn else 'is'} {want}")
            failures += 1
    # The V-score line between the columns, dashed, across both rails; none beside it.
    for k in range(1, cols):
        x = k * bw
        for y_from, y_to in ((fy0, uy0), (uy1, fy1)):
            # Clear of the rails' edges, where the horizontal lines run, at any scale.
            lo, hi = y_from + width // 10, y_to - width // 10
            on = [near(colour(x, y), VSCORE, 60) for y in range(lo, hi, 2)]
            aside = [near(colour(x + width // 5, y), VSCORE, 60) for y in range(lo, hi, 2)]
            if sum(on) < len(on) // 4 or any(aside):
                print(f"{png_path}: the v-score line at x={x} between y={y_from} and {y_to}: "
                      f"{sum(on)} of {len(on)} points on it, {sum(aside)} beside it")
                failures += 1
    title = re.search(r"<title>([^<]*)</title>", open(svg_path).read()).group(1)
    size = f"{(ux1 - ux0) / 1000:.3f} x {(fy1 - fy0) / 1000:.3f} in"
    if size not in title:
        print(f"{svg_path}: the title {title!r} does not give F's size {size}")
        failures += 1
    print(f"{png_path}: {len(checks)} points of the frame checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
PY
# The screenshots are read by the PNG decoder that the render checks share.
export PYTHONPATH="$repo/tests/support"
python3 pixels.py examples/demo.job examples/demo_panel/map.svg demo.png || fail=1
python3 pixels.py examples/overlap.job examples/overlap_panel/map.svg overlap.png || fail=1
python3 pixels.py examples/slot.job examples/slot_panel/map.svg slot.png || fail=1
python3 pixels.py examples/grid_places.job examples/grid_panel/map.svg grid.png || fail=1
# The slot stands in the panel drill file where the check looks for it.
grep -qx 'X300Y350G85X800Y350' examples/slot_panel/holes.drl ||
  { echo "holes.drl of the slot job holds no slot from 300,350 to 800,350"; fail=1; }
python3 slot_pixels.py examples/slot_panel/map.svg slot.png || fail=1
python3 frame_pixels.py examples/frame.job examples/frame_panel/map.svg frame.png || fail=1
# The variant must really hold overlapping placements, or it would show nothing red.
grep -qF 'overlap: alpha (place 1) and alpha (place 2)' \
  examples/overlap_panel/map.svg || { echo "the variant's map names no overlap"; fail=1; }
exit $fail
