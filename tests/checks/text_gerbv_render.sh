#!/usr/bin/env bash
# Renders text on the rails with gerbv and checks the strokes of a few letters where the font's
# rules put them, worked out here from the glyphs' own numbers (L: a stem at 4 of its advance
# of 17 from 0 to the cap height 21 and a foot from 4 to 16; T: a stem at 8 of 16 and a bar from
# 1 to 15 at 21), not from the tool: "LT" 0.21 inch high (10 thousandths a font unit) on the
# lower rail, 0.4 inch wide, of the text case's panel, on the top legend and, mirrored, on the
# bottom copper. Pixels on each stroke must be lit, pixels in the letters' open parts dark.
#   text_gerbv_render.sh PANELIZE REPO_ROOT SCRATCH_DIR
# Needs gerbv (Debian package gerbv) and python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
command -v gerbv >/dev/null || { echo "gerbv is not installed (Debian package gerbv)"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cp -r "$repo/tests/cases/text_on_the_rails/input/." "$scratch/" || exit 2
cd "$scratch" || exit 2
# The boards lie from 0,0 to 2000,1600; rails 400 wide along X make F -400 to 2000 in Y.
grep -v '^\(text\|fiducials\|tooling_holes\|frame\)' job.txt >lt.txt
printf 'frame 400 x\ntext LT at lower left size 210\ntext LT on bottom at lower left size 210\n' >>lt.txt
"$bin" lt.txt >run.err 2>&1 || { echo "panelize failed:"; cat run.err; exit 1; }

exec python3 - "$repo" "$scratch" <<'PYTHON'
import os, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from gerbv_png import render

scratch = sys.argv[2]
DPI = 400
X0, Y0, W, H = 0.3, -0.45, 0.6, 0.5   # inches
# The text starts a rail's width (400) from F's left end; its cap height (210) is centred
# across the rail from -400 to 0, so the baseline lies at -305; a font unit is 10.
start, base, unit = 400, -305, 10

def at(rows, x, y):
    col = int(round((x / 1000.0 - X0) * DPI))
    row = int(round((Y0 + H - y / 1000.0) * DPI))
    return rows[row][col]

def check(film, lit, dark):
    rows = render(film + ".png", ["panel/" + film], (X0, Y0, W, H), DPI, cwd=scratch)
    bad = 0
    for name, (u, v) in lit.items():
        if not at(rows, start + u * unit, base + v * unit):
            print("%s: %s at %s,%s is not drawn" % (film, name, u, v)); bad = 1
    for name, (u, v) in dark.items():
        if at(rows, start + u * unit, base + v * unit):
            print("%s: %s at %s,%s is drawn" % (film, name, u, v)); bad = 1
    return bad

fail = check("top_silk.gbr",
             {"L's stem": (4, 10.5), "L's foot": (10, 0), "T's stem": (17 + 8, 10.5),
              "T's bar": (17 + 3, 21)},
             {"inside the L": (12, 12), "below the T's bar": (17 + 3, 10),
              "right of the L's top": (7, 21)})
# Mirrored within the text's advance of 33: x becomes 33 - x.
fail |= check("bottom.gbr",
              {"L's stem": (33 - 4, 10.5), "T's stem": (33 - 25, 10.5), "T's bar": (33 - 20, 21)},
              {"where the L's stem stands unmirrored": (4, 10.5), "inside the L": (33 - 12, 12)})
sys.exit(fail)
PYTHON
