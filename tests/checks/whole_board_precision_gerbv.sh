#!/usr/bin/env bash
# A whole-board panel of a board drawn in millimetres keeps the board's precision: a KiCad-style
# board of millimetre 4.6 films (legend strokes of 0.15 mm and hairlines of 0.019 mm at
# coordinates of six decimals, pads of 0.6 mm) and a millimetre drill file, placed twice with
# all_layers and no panel_format line, is written in mm 4.6 with a drill header, and gerbv,
# a Gerber reader independent of this tool, draws each panel film at 1000 dots per inch as it
# draws the board's own film (and drill file, read by its header) moved to each placement: no
# lit pixel differs beyond a pixel, and hardly any differs at all. The same job without all_layers (the copper films only, in
# thousandths of an inch as always) must be told apart by the same measures, so that the check
# can see a panel off the boards.
#   whole_board_precision_gerbv.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
command -v gerbv >/dev/null || { echo "gerbv is not installed"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch/fine/legend" || exit 2
cd "$scratch/fine" || exit 2

# The films: one stroke pattern drawn by a fixed sequence of pseudo-random points, in copper
# and in the legend.
python3 - <<'PYTHON' || exit 2
import random
rnd = random.Random(20250105)
strokes = []
for k in range(240):
    x, y = rnd.randint(500000, 19500000), rnd.randint(500000, 14500000)
    dx, dy = rnd.randint(-900000, 900000), rnd.randint(-900000, 900000)
    strokes.append((11 if k % 4 == 0 else 10, x, y, x + dx, y + dy))
pads = [(rnd.randint(1000000, 19000000), rnd.randint(1000000, 14000000)) for _ in range(30)]


def film(path, what, function):
    with open(path, "w") as out:
        out.write("G04 %s of legend: millimetres 4.6, as KiCad writes its films*\n" % what)
        out.write("%%TF.FileFunction,%s*%%\n%%FSLAX46Y46*%%\n%%MOMM*%%\n%%LPD*%%\n" % function)
        out.write("%ADD10C,0.150000*%\n%ADD11C,0.019000*%\n%ADD12R,0.600000X0.600000*%\n")
        out.write("G01*\n")
        aperture = None
        for d, x0, y0, x1, y1 in strokes:
            if d != aperture:
                out.write("D%d*\n" % d)
                aperture = d
            out.write("X%dY%dD02*\nX%dY%dD01*\n" % (x0, y0, x1, y1))
        out.write("D12*\n")
        for x, y in pads:
            out.write("X%dY%dD03*\n" % (x, y))
        out.write("M02*\n")


film("legend/legend-F_Cu.gbr", "top copper", "Copper,L1,Top")
film("legend/legend-F_Silkscreen.gbr", "top legend", "Legend,Top")
with open("legend/legend-PTH.drl", "w") as out:
    out.write("M48\n; plated holes of legend, decimal millimetres as KiCad writes them\n")
    out.write("; FORMAT={-:-/ absolute / metric / decimal}\nMETRIC\nT1C0.800\n%\nG90\nG05\nT1\n")
    for x, y in pads[:6]:
        out.write("X%.3fY%.3f\n" % (x / 1e6, y / 1e6))
    out.write("M30\n")
PYTHON

# The whole-board job, and the same without all_layers.
for whole in yes no; do
  {
    echo "% The board legend placed twice; all_layers: $whole."
    [ $whole = yes ] && echo "all_layers"
    echo "output panel_$whole"
    echo "board legend"
    echo "origin file"
    echo "layer top legend-F_Cu.gbr"
    [ $whole = yes ] && echo "layer top_silk legend-F_Silkscreen.gbr"
    echo "layer drill legend-PTH.drl"
    echo "/board"
    echo "place legend 0 0 0"
    echo "place legend 1037 111 0"
  } >"$whole.job"
  "$bin" "$whole.job" >"$whole.out" 2>"$whole.err" ||
    { echo "panelize failed on $whole.job:"; cat "$whole.err"; exit 1; }
done
"$bin" -v yes.job >verbose.out 2>&1 || { echo "panelize -v failed:"; cat verbose.out; exit 1; }
grep -q ", written in mm 4.6, which holds the boards' coordinates$" verbose.out ||
  { echo "-v does not name the format chosen:"; cat verbose.out; exit 1; }

exec python3 - "$repo" <<'PYTHON'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from gerbv_png import render, write_project
from png_pixels import compare

DPI = 1000  # one pixel is 0.001 inch, 0.0254 mm
# Inches: both placements and a margin. gerbv lays its pixels from the window's corner: half a
# pixel off the thousandths, so that a film rounded to thousandths is drawn apart from one that
# is not, instead of both landing on the same pixels.
WINDOW = (-0.1005, -0.1005, 2.0, 0.9)
PLACES = [(0, 0), (1.037, 0.111)]
failed = False


def fail(text):
    global failed
    print(text)
    failed = True


def head(path, n):
    return open(path).read().split("\n")[:n]


if head("panel_yes/top.gbr", 2) != ["%FSLAX46Y46*%", "%MOMM*%"]:
    fail("panel_yes/top.gbr begins %r, not mm 4.6" % head("panel_yes/top.gbr", 2))
if head("panel_yes/holes.drl", 4) != ["M48", ";FILE_FORMAT=4:6", "METRIC,TZ,0000.000000", "%"]:
    fail("panel_yes/holes.drl begins %r, not a header of mm 4.6" % head("panel_yes/holes.drl", 4))
if head("panel_no/top.gbr", 1) != ["%FSLAX53Y53*MOIN*%"]:
    fail("panel_no/top.gbr begins %r, not today's format" % head("panel_no/top.gbr", 1))


def measure(panel, board_film, tag):
    """The shares of the boards' ink that differ from the panel, and that differ beyond a
    pixel."""
    write_project(tag + ".gvp", [(board_film, x, y, 0) for x, y in PLACES])
    want = render(tag + "-boards.png", ["-p", tag + ".gvp"], WINDOW, DPI)
    got = render(tag + "-panel.png", ["-f#FFFFFFFF", panel], WINDOW, DPI)
    ink = sum(sum(row) for row in want)
    result = compare(got, want)
    if result is None or ink == 0:
        fail("%s: nothing to compare" % tag)
        return 1.0, 1.0
    edges, differ, stray = result
    print("%s: %d lit pixels, %d differ (%.4f %%), %d beyond a pixel (%.4f %%)"
          % (tag, ink, differ, 100.0 * differ / ink, stray, 100.0 * stray / ink))
    return differ / ink, stray / ink


for tag, panel, board_film in (("whole top", "panel_yes/top.gbr", "legend/legend-F_Cu.gbr"),
                               ("whole legend", "panel_yes/top_silk.gbr",
                                "legend/legend-F_Silkscreen.gbr")):
    differ, stray = measure(panel, board_film, tag)
    if stray > 0 or differ > 0.001:
        fail("%s: the panel is not drawn as the boards are" % tag)
# gerbv reads the panel drill file by its header: its holes are drawn where the board's are.
differ, stray = measure("panel_yes/holes.drl", "legend/legend-PTH.drl", "whole holes")
if stray > 0 or differ > 0.001:
    fail("whole holes: the panel's holes are not drawn as the boards' are")
differ, stray = measure("panel_no/top.gbr", "legend/legend-F_Cu.gbr", "thousandths top")
if stray == 0 or differ < 0.05:
    fail("the panel in thousandths of an inch is not told apart from the boards")
sys.exit(1 if failed else 0)
PYTHON
