#!/usr/bin/env bash
# Renders map.svg of the example job, and of a variant of it whose boards are placed by their
# corner with two placements overlapping and two only touching, in headless Chromium (Debian
# package chromium) to PNG screenshots, and checks from the pixels that each placement's box
# is drawn where its offsets put it, red exactly when it shares area with another placement
# and green otherwise; and, for a variant whose boards hold milled slots, that each slot of
# holes.drl is drawn as the path of its tool: dark along its whole length, as wide as its tool
# and no wider, with round ends. xmllint (Debian package libxml2-utils) must find the maps
# well formed.
# The boxes expected here come from the job's offsets and the board films' own X and Y words,
# read by this script; the map gives only its frame (size and viewBox).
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
place alpha 0 0 1
place alpha 400 300 2
place beta 1200 0 3
place beta 1200 400 4
JOB

# The slots variant: the example's boards with oval holes, as G85 slots and as a routed slot
# in the style of today's open-source CAD tools, alpha placed twice.
awk '/^(place|output|hole_offset)/ {next}
     {sub(/layer drill [a-z]+[.]drl/, "layer drill slots.drl"); print}' \
  examples/demo.job >examples/slots.job
cat >>examples/slots.job <<'JOB'
output slots_panel
place alpha 0 0 1
place beta 0 700 2
place alpha 900 0 3
hole_offset 3 -2
JOB
cat >examples/alpha/slots.drl <<'DRL'
; alpha with two oval holes, G85 slots along X and along Y, thousandths of an inch
M48
INCH,LZ
T01C0.062
T02C0.040
%
T01
X150Y160G85X350Y160
T02
X640Y140G85Y440
M30
DRL
cat >examples/beta/slots.drl <<'DRL'
M48
; beta with a hole and a routed oval hole, decimal millimetres
; FORMAT={-:-/ absolute / metric / decimal}
METRIC
T1C1.600
%
G90
G05
T1
X2.54Y5.08
G00X7.62Y2.54
M15
G01X17.78Y2.54
M16
G05
T0
M30
DRL

fail=0
for job in demo overlap slots; do
  "$bin" "examples/$job.job" >"$job.run" 2>&1 || { echo "panelize $job.job failed:"; cat "$job.run"; exit 1; }
done
for map in examples/demo_panel/map.svg examples/overlap_panel/map.svg \
  examples/slots_panel/map.svg; do
  [ -s "$map" ] || { echo "no $map"; exit 1; }
  xmllint --noout "$map" 2>xmllint.err || { echo "xmllint finds $map malformed:"; cat xmllint.err; fail=1; }
done

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
# render SVG PNG: a screenshot of the SVG at its own size.
render() {
  local size
  size=$(python3 -c 'import sys, xml.etree.ElementTree as E
r = E.parse(sys.argv[1]).getroot(); print(r.get("width") + "," + r.get("height"))' "$1") || return 1
  rm -rf profile
  timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$scratch/profile" "${sandbox[@]}" --hide-scrollbars \
    --force-device-scale-factor=1 --window-size="$size" --screenshot="$2" \
    "file://$scratch/$1" >chromium.log 2>&1
  [ -s "$2" ] || { echo "chromium made no screenshot of $1:"; tail -5 chromium.log; return 1; }
}
render examples/demo_panel/map.svg demo.png || exit 1
render examples/overlap_panel/map.svg overlap.png || exit 1
render examples/slots_panel/map.svg slots.png || exit 1

cat >pixels.py <<'PY'
"""Checks the placements' boxes in a screenshot of map.svg, and its slots when asked.

  pixels.py JOB SVG PNG [HOLES]: the expected boxes come from the job file's place lines and
  origin lines and from the X and Y words of each board's top and bottom films; the slots
  from the G85 lines of the panel drill file HOLES and the diameters of their tools."""
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG file"
    pos, idat = 8, b""
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and kind in (2, 6) and interlace == 0, "unsupported PNG layout"
    bpp = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of_filter == 4:
                e = a + b - c
                pa, pb, pc = abs(e - a), abs(e - b), abs(e - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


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


def dark(c):
    return max(c) < 90


def panel_slots(path):
    """(x1, y1, x2, y2, diameter) of every slot of a panel drill file, in thousandths."""
    slots, dia = [], None
    for line in open(path).read().split("\n"):
        tool = re.fullmatch(r"T\d\dC(\d+\.\d+)", line)
        if tool:
            dia = float(tool.group(1)) * 1000
        slot = re.fullmatch(r"X(-?\d+)Y(-?\d+)G85X(-?\d+)Y(-?\d+)", line)
        if slot:
            slots.append(tuple(int(v) for v in slot.groups()) + (dia,))
    return slots


def check_slots(path, at, pixel, w, h, s):
    """Each slot: dark along its middle line and just inside its half width on both sides,
    clear just beyond its half width; its round ends reach half the width beyond its ends
    and no further."""
    failures = 0
    slots = panel_slots(path)
    for x1, y1, x2, y2, dia in slots:
        length = ((x2 - x1) ** 2 + (y2 - y1) ** 2) ** 0.5
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        half, margin = dia / 2, 3 / s  # three pixels, in thousandths

        def is_dark(x, y):
            px, py = at(x, y)
            return 0 <= px < w and 0 <= py < h and dark(pixel(px, py))

        def share(across, want):
            points = [(x1 + (x2 - x1) * k / 20 - uy * across, y1 + (y2 - y1) * k / 20 + ux * across)
                      for k in range(21)]
            return sum(is_dark(x, y) == want for x, y in points) / len(points)

        inside = min(share(0, True), share(half - margin, True), share(-half + margin, True))
        outside = min(share(half + margin, False), share(-half - margin, False))
        ends = tuple(is_dark(x + sign * ux * reach, y + sign * uy * reach)
                     for reach in (half - margin, half + margin)
                     for x, y, sign in ((x1, y1, -1), (x2, y2, 1)))
        if inside < 0.95 or outside < 0.95 or ends != (True, True, False, False):
            print(f"slot {x1},{y1} to {x2},{y2} of {dia:.0f} not drawn as the tool's path "
                  f"({inside:.0%} dark inside, {outside:.0%} clear outside, ends {ends})")
            failures += 1
    print(f"{len(slots)} slots checked")
    return failures if slots else 1


def main():
    job_path, svg_path, png_path = sys.argv[1:4]
    root = ET.parse(svg_path).getroot()
    width_px, height_px = float(root.get("width")), float(root.get("height"))
    vx, vy, vw, vh = (float(v) for v in root.get("viewBox").split())
    # The SVG default, xMidYMid meet: one scale, the view centred.
    s = min(width_px / vw, height_px / vh)
    tx = (width_px - vw * s) / 2 - vx * s
    ty = (height_px - vh * s) / 2 - vy * s
    w, h, pixel = read_png(png_path)

    def at(x, y):  # panel thousandths, Y upward, to the pixel there
        return int(x * s + tx), int(-y * s + ty)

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
    if len(sys.argv) > 4:
        failures += check_slots(sys.argv[4], at, pixel, w, h, s)
    reds = sum(any(overlaps(b, o) for o in boxes if o is not b) for b in boxes)
    print(f"{png_path}: {len(boxes)} boxes checked, {reds} of them overlapping")
    return 1 if failures else 0


sys.exit(main())
PY
python3 pixels.py examples/demo.job examples/demo_panel/map.svg demo.png || fail=1
python3 pixels.py examples/overlap.job examples/overlap_panel/map.svg overlap.png || fail=1
python3 pixels.py examples/slots.job examples/slots_panel/map.svg slots.png \
  examples/slots_panel/holes.drl || fail=1
# The variant must really hold overlapping placements, or it would show nothing red.
grep -qF 'overlap: alpha (place 1) and alpha (place 2)' \
  examples/overlap_panel/map.svg || { echo "the variant's map names no overlap"; fail=1; }
exit $fail
