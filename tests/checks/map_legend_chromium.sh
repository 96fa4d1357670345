#!/usr/bin/env bash
# A KiCad board whose edge is four separate lines, drawn in no order and either way round, must
# be filled on the map like a board drawn as one closed path; and the map's legend must name
# exactly the colours the panel uses, each beside a swatch of that colour: without a frame the
# board, the dashed box and the holes; with a frame and V-score lines the rails and the V-score
# lines too, and no dashed box. Checked from headless Chromium's screenshots (Debian package
# chromium) and the SVG's texts.
#   map_legend_chromium.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
for tool in chromium python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
rm -rf "$scratch" && mkdir -p "$scratch/edge" || exit 2
scratch=$(realpath "$scratch")
cd "$scratch" || exit 2

cat >edge/edge-Edge_Cuts.gbr <<'GBR'
G04 edge Edge_Cuts: hand-written in KiCad's style, a 1 by 0.8 inch rectangle as four separate lines out of order*
%FSLAX46Y46*%
%MOMM*%
%ADD10C,0.100000*%
D10*
X0Y0D02*
X25400000Y0D01*
X0Y20320000D02*
X25400000Y20320000D01*
X25400000Y20320000D02*
X25400000Y0D01*
X0Y20320000D02*
X0Y0D01*
M02*
GBR
cat >edge/edge-F_Cu.gbr <<'GBR'
G04 edge F_Cu: hand-written in KiCad's style, one pad near the lower-left corner*
%FSLAX46Y46*%
%MOMM*%
%ADD11C,1.000000*%
D11*
X2540000Y2540000D03*
M02*
GBR
cat >edge/edge-PTH.drl <<'DRL'
M48
; edge plated holes: hand-written in KiCad's style, one hole in the pad
METRIC
T1C0.600
%
G90
G05
T1
X2.540Y2.540
M30
DRL
board='board edge
layer outline edge-Edge_Cuts.gbr
layer top edge-F_Cu.gbr
layer drill edge-PTH.drl
/board
place edge 0 0
place edge 1000 0'
printf 'output plain\nmap\n%s\n' "$board" >plain.job
printf 'output framed\nmap\nframe 200 x\nvscore\n%s\n' "$board" >framed.job
fail=0
for job in plain framed; do
  "$bin" $job.job || { echo "$job.job failed"; exit 1; }
done

source "$repo/tests/support/svg_screenshot.sh"
render plain/map.svg plain.png || exit 1
render framed/map.svg framed.png || exit 1

cat >legend.py <<'PY'
"""legend.py SVG PNG WANTED...: the board's inside is filled; the legend names the WANTED
entries and no other, each swatch of its colour."""
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, sys.argv[1])
from png_pixels import decode_png

NS = "{http://www.w3.org/2000/svg}"
ENTRIES = {"board": (220, 237, 200), "box around the placements": (117, 117, 117),
           "rails": (207, 216, 220), "V-score line": (21, 101, 192), "hole or slot": (38, 50, 56),
           "boards that overlap": None, "tab": None, "milled path": None,
           "fiducial (copper in its mask opening)": None}


def main():
    svg, png, wanted = sys.argv[2], sys.argv[3], sys.argv[4:]
    root = ET.parse(svg).getroot()
    width, height, channels, rows = decode_png(png)
    pixel = lambda x, y: tuple(rows[y][x * channels:x * channels + 3])
    vx, vy, vw, vh = (float(v) for v in root.get("viewBox").split())
    s = min(width / vw, height / vh)
    at = lambda x, y: (int((x - vx) * s), int((y - vy) * s))  # SVG user units to pixels
    failures = 0
    near = lambda c, w: all(abs(a - b) <= 30 for a, b in zip(c, w))
    # Inside each board, away from its label and its pad: the board's fill (Y upward on the
    # films, so the SVG's y is minus the panel's).
    for x0 in (0, 1000):
        for fx, fy in ((0.8, 0.15), (0.85, 0.85), (0.2, 0.8)):
            c = pixel(*at(x0 + fx * 1000, -fy * 800))
            if not near(c, ENTRIES["board"]):
                print(f"{svg}: inside the board at {x0 + fx * 1000:.0f},{fy * 800:.0f}: {c}, not filled")
                failures += 1
    texts = [t for t in root.iter(NS + "text")]
    named = [t.text for t in texts if t.text in ENTRIES or (t.text or "").startswith("hole or slot")]
    named = ["hole or slot" if n.startswith("hole or slot") else n for n in named]
    if sorted(named) != sorted(wanted):
        print(f"{svg}: the legend names {named}, wanted {wanted}")
        failures += 1
    # Each entry's swatch stands left of its text, on its line.
    for t in texts:
        name = "hole or slot" if (t.text or "").startswith("hole or slot") else t.text
        if name not in wanted or ENTRIES[name] is None:
            continue
        size = float(t.get("font-size")) / 0.8
        # 0.6 of the swatch across: inside a dash of a dashed line too.
        x, y = float(t.get("x")) - size * 0.9, float(t.get("y")) - size * 0.3
        c = pixel(*at(x, y))
        if not near(c, ENTRIES[name]):
            print(f"{svg}: the swatch of {name!r} at {x:.0f},{y:.0f} is {c}")
            failures += 1
    print(f"{png}: {len(wanted)} legend entries and the board's fill checked")
    sys.exit(1 if failures else 0)


main()
PY
python3 legend.py "$repo/tests/support" plain/map.svg plain.png board "box around the placements" \
  "hole or slot" || fail=1
python3 legend.py "$repo/tests/support" framed/map.svg framed.png rails board "V-score line" \
  "hole or slot" || fail=1
exit $fail
