#!/usr/bin/env bash
# Checks the case of boards held by tabs (two boards of 1 by 0.6 inch with corners of radius
# 0.1 inch at 0,0 and 1.1,0, a round board of radius 0.3 inch about 0.3,1.0 inch; frame 200
# gap 100, tabs 120, mouse_bites 20 30) against the boards' shapes as this check knows them
# from their fixtures, apart from the tool's code:
# - the outline film's segments (read by tests/support/outline_chains.py) chain into closed
#   contours only;
# - every mouse bite of npth.drl (read by tests/support/drill_reader.py) lies on a board's
#   edge, inside the panel's material, clear of the milled path: where a tab meets a board, no
#   outline of the board is left;
# - every point of every board's edge lies on the milled path or, under a tab, inside the
#   material;
# - gerbv draws the outline film lit along the boards' edges away from the tabs and dark at
#   every mouse bite, and the unplated drill file lit at every mouse bite.
# All of it for the panel in thousandths of an inch and in millimetres 4.6 (panel_format).
#   milled_path_gerbv.sh PANELIZE REPO_ROOT SCRATCH_DIR
# Needs gerbv (Debian package gerbv) and python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
command -v gerbv >/dev/null || { echo "gerbv is not installed (Debian package gerbv)"; exit 1; }
case_input=$repo/tests/cases/frame_gap_tabs_mouse_bites/input
[ -f "$case_input/job.txt" ] || { echo "the case's job $case_input/job.txt is missing"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
# The panel in thousandths of an inch, then in millimetres 4.6.
for format in "" "panel_format mm 4.6"; do
dir=$scratch/mils; [ -n "$format" ] && dir=$scratch/mm
mkdir -p "$dir" && cp -r "$case_input/." "$dir/" || exit 2
cd "$dir" || exit 2
# gerbv reads a drill file by its header.
echo drill_header >>job.txt
echo "$format" >>job.txt
"$bin" job.txt >run.err 2>&1 || { echo "panelize failed on the case ($format):"; cat run.err; exit 1; }

python3 - "$repo" "$dir" <<'PYTHON' || exit 1
import math, os, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from drill_reader import read_drill_file
from outline_chains import chains, film_segments
from gerbv_png import render as render_png

scratch = sys.argv[2]
os.chdir(scratch)
failures = []


def fail(text):
    failures.append(text)


# The boards' edges in inches: distance of a point from the edge, and points along it.
def rounded_rect_distance(px, py, x0, y0, w=1.0, h=0.6, r=0.1):
    cx, cy = x0 + w / 2, y0 + h / 2
    qx, qy = abs(px - cx) - (w / 2 - r), abs(py - cy) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return abs(outside - r)


def rounded_rect_points(x0, y0, w=1.0, h=0.6, r=0.1, step=0.005):
    pts = []
    for sx, ex, y in ((x0 + r, x0 + w - r, y0), (x0 + r, x0 + w - r, y0 + h)):
        n = int(round((ex - sx) / step))
        pts += [(sx + (ex - sx) * k / n, y) for k in range(n + 1)]
    for sy, ey, x in ((y0 + r, y0 + h - r, x0), (y0 + r, y0 + h - r, x0 + w)):
        n = int(round((ey - sy) / step))
        pts += [(x, sy + (ey - sy) * k / n) for k in range(n + 1)]
    for cx, cy, a0 in ((x0 + w - r, y0 + r, -90), (x0 + w - r, y0 + h - r, 0),
                       (x0 + r, y0 + h - r, 90), (x0 + r, y0 + r, 180)):
        pts += [(cx + r * math.cos(math.radians(a0 + a)), cy + r * math.sin(math.radians(a0 + a)))
                for a in range(0, 91, 5)]
    return pts


boards = [
    (lambda x, y: rounded_rect_distance(x, y, 0.0, 0.0), rounded_rect_points(0.0, 0.0)),
    (lambda x, y: rounded_rect_distance(x, y, 1.1, 0.0), rounded_rect_points(1.1, 0.0)),
    (lambda x, y: abs(math.hypot(x - 0.3, y - 1.0) - 0.3),
     [(0.3 + 0.3 * math.cos(math.radians(a / 2)), 1.0 + 0.3 * math.sin(math.radians(a / 2)))
      for a in range(0, 720)]),
]

# The outline film: closed contours only.
segments = film_segments("panel/outline.gbr")
closed, open_ = chains(segments)
if open_ or not closed:
    fail("outline.gbr: %d open chains, %d closed contours" % (len(open_), len(closed)))
if any(c is not None for _, _, c, _ in segments):
    fail("outline.gbr: the milled path is drawn with straight segments only")
lines = [(float(a[0]), float(a[1]), float(b[0]), float(b[1])) for a, b, _, _ in segments]


def to_path(px, py):
    best = math.inf
    for x0, y0, x1, y1 in lines:
        dx, dy = x1 - x0, y1 - y0
        t = 0 if dx == dy == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(px - x0 - t * dx, py - y0 - t * dy))
    return best


def in_material(px, py):
    inside = False
    for x0, y0, x1, y1 in lines:
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


# The mouse bites: on a board's edge, in the material, clear of the path.
tools, items = read_drill_file("panel/npth.drl")
bites = [(float(p[0]), float(p[1])) for (dia, unit), kind, p in items if kind == "hole"]
if len(bites) != 40:
    fail("npth.drl: %d mouse bites, not 40 (eight tabs, two of them between boards)" % len(bites))
for x, y in bites:
    edge = min(d(x, y) for d, _ in boards)
    if edge > 0.0011:
        fail("mouse bite at %.3f, %.3f lies %.4f in from every board's edge" % (x, y, edge))
    if not in_material(x, y):
        fail("mouse bite at %.3f, %.3f lies in a gap" % (x, y))
    if to_path(x, y) <= 0.010:
        fail("mouse bite at %.3f, %.3f touches the milled path" % (x, y))

# Every point of every board's edge: on the path, or under a tab inside the material.
under_tabs = 0
for _, points in boards:
    for x, y in points:
        if to_path(x, y) <= 0.0015:
            continue
        under_tabs += 1
        if not in_material(x, y):
            fail("board edge at %.3f, %.3f is neither milled nor under a tab" % (x, y))
if under_tabs == 0:
    fail("no board's edge lies under a tab")

# gerbv's drawing of the outline film and of the unplated holes.
DPI, X0, Y0, W, H = 400, -0.4, -0.4, 2.9, 2.1


def render(out, film):
    return render_png(out, ["-f#FFFFFFFF", film], (X0, Y0, W, H), DPI)


def lit_near(rows, x, y, reach=1):
    col, row = int(round((x - X0) * DPI)), int(round((Y0 + H - y) * DPI))
    return any(rows[r][c] for r in range(row - reach, row + reach + 1)
               for c in range(col - reach, col + reach + 1)
               if 0 <= r < len(rows) and 0 <= c < len(rows[0]))


outline = render("outline.png", "panel/outline.gbr")
holes = render("npth.png", "panel/npth.drl")
for x, y in bites:
    if lit_near(outline, x, y, reach=2):
        fail("gerbv draws the outline film at the mouse bite %.3f, %.3f" % (x, y))
    if not lit_near(holes, x, y, reach=0):
        fail("gerbv draws no hole at the mouse bite %.3f, %.3f" % (x, y))
drawn = [(x, y) for _, points in boards for x, y in points if to_path(x, y) <= 0.0015]
dark = [(x, y) for x, y in drawn if not lit_near(outline, x, y, reach=2)]
if dark:
    fail("gerbv leaves %d of %d milled edge points dark, e.g. %.3f, %.3f" % ((len(dark), len(drawn)) + dark[0]))

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("%d closed contours, %d mouse bites on the boards' edges, %d edge points under tabs"
      % (len(closed), len(bites), under_tabs))
PYTHON
done
