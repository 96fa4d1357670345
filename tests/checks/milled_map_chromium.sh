#!/usr/bin/env bash
# Renders map.svg of the case of boards held by tabs (two boards of 1000 by 600 with round
# corners at 0,0 and 1100,0, a round board of radius 300 about 300,1000; frame 200 gap 100,
# tabs 120, mouse_bites 20 30) in headless Chromium (Debian package chromium) and checks from
# the pixels that the map shows the tabs where README's rules put them (the middle of each
# part of a side that faces a neighbour or a rail within 400), the gaps white, the rails grey,
# the milled path along the boards' edges and the mouse bites; worked out here from the case's
# layout, apart from the tool's code. xmllint (Debian package libxml2-utils) must find the map
# well formed.
#   milled_map_chromium.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
for tool in chromium xmllint python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
case_input=$repo/tests/cases/frame_gap_tabs_mouse_bites/input
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cp -r "$case_input/." "$scratch/" || exit 2
cd "$scratch" || exit 2
"$bin" job.txt >run.err 2>&1 || { echo "panelize failed on the case:"; cat run.err; exit 1; }
xmllint --noout panel/map.svg || { echo "map.svg is not well formed"; exit 1; }
source "$repo/tests/support/svg_screenshot.sh"
render panel/map.svg "$scratch/map.png" || exit 1

exec python3 - "$repo" "$scratch" <<'PYTHON'
import os, sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from png_pixels import decode_png

os.chdir(sys.argv[2])
width, height, channels, rows = decode_png("map.png")
root = ET.parse("panel/map.svg").getroot()
wp, hp = float(root.get("width")), float(root.get("height"))
vx, vy, vw, vh = (float(v) for v in root.get("viewBox").split())
s = min(wp / vw, hp / vh)
tx, ty = (wp - vw * s) / 2 - vx * s, (hp - vh * s) / 2 - vy * s


def pixel(x, y):
    px, py = int(x * s + tx), int(-y * s + ty)
    return tuple(rows[py][px * channels:px * channels + 3])


def near(c, want, slack=30):
    return all(abs(a - b) <= slack for a, b in zip(c, want))


def around(x, y, want, reach=2):
    px, py = int(x * s + tx), int(-y * s + ty)
    return any(near(tuple(rows[py + j][(px + i) * channels:(px + i) * channels + 3]), want)
               for i in range(-reach, reach + 1) for j in range(-reach, reach + 1))


TAB, RAIL, WHITE, PATH = (255, 224, 130), (207, 216, 220), (255, 255, 255), (106, 27, 154)
# U is 0,0 to 2100,1300; the rails' inner edges lie 100 from it. One tab on each part of a side
# shorter than 2 in that faces something within 400: its middle, halfway across the gap.
tabs = [(1050, 300), (-50, 300), (300, 650), (500, -50), (2150, 300), (1600, -50),
        (-50, 1000), (300, 1350)]
checks = [("tab", p, TAB) for p in tabs]
checks += [("gap beside a tab", (1050, 100), WHITE), ("gap above the right board", (1600, 1000), WHITE),
           ("gap beside the round board", (650, 1000), WHITE), ("rail", (-200, 700), RAIL),
           ("rail", (1000, 1500), RAIL)]
failures = []
for what, (x, y), want in checks:
    if not near(pixel(x, y), want):
        failures.append("%s at %d, %d: colour %s, not %s" % (what, x, y, pixel(x, y), want))
# The milled path along the boards' edges away from the tabs.
for x, y in [(800, 600), (1800, 600), (600, 1000), (1000, 100), (2100, 500)]:
    if not around(x, y, PATH):
        failures.append("no milled path at %d, %d" % (x, y))
# The mouse bites of the tab between the two boards: dark dots on both edges.
for x in (1000, 1100):
    for y in (255, 285, 315, 345):
        if sum(pixel(x, y)) > 300:
            failures.append("no mouse bite at %d, %d: colour %s" % (x, y, pixel(x, y)))
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("tabs, gaps, rails, milled path and mouse bites where the rules put them")
PYTHON
