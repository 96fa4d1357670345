#!/usr/bin/env bash
# Renders the panel films of the example job and of small jobs of its own (inch films of
# fine and coarse formats; millimetre boards beside an inch board, also on a panel of
# "panel_format mm 4.6" at 0.1 mil a pixel; boards that rely on the point a film starts at)
# with gerbv and compares
# them, pixel by pixel, with the placed board films rendered by gerbv, each moved by its
# placement's offset through a gerbv project file. The panel must show the same copper as the
# boards side by side; only pixels that the rounding to thousandths of an inch may move are
# allowed to differ, and boards moved by a little more must be told apart from the panel.
#   film_gerbv_render.sh PANELIZE REPO_ROOT SCRATCH_DIR
# Needs gerbv (Debian package gerbv) and python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3

if ! command -v gerbv >/dev/null; then
  echo "gerbv is not installed (Debian package gerbv)"; exit 1
fi
if [ ! -f "$repo/examples/demo.job" ]; then
  echo "example job $repo/examples/demo.job is missing"; exit 1
fi
rm -rf "$scratch" && mkdir -p "$scratch/example" "$scratch/own" || exit 2
cp -r "$repo/examples/." "$scratch/example/" || exit 2

# A job of its own next to the example: films with 6 and 3 decimals whose coordinates
# lie between thousandths, one board placed twice.
mkdir -p "$scratch/own/fine" "$scratch/own/coarse" "$scratch/own/tiny" || exit 2
cat >"$scratch/own/own.job" <<'JOB'
% Fine (2.6) and coarse (2.3) films; fine is placed twice. Tiny has an arc that the
% rounding to thousandths collapses. Fine leaves G75 and G03 in force; coarse draws in the
% linear mode a film starts in, tiny in single-quadrant mode.
output own_panel
board fine
layer top top.art
layer drill fine.drl
/board
board coarse
layer top top.art
layer drill coarse.drl
/board
board tiny
layer top top.art
layer drill tiny.drl
/board
place fine 0 0 0
place fine 1000 0 0
place coarse 0 800 0
place tiny 1000 800 0
JOB
for b in fine coarse tiny; do
  printf '; %s has no holes\nM48\nINCH\n%%\nM30\n' "$b" >"$scratch/own/$b/$b.drl"
done
cat >"$scratch/own/fine/top.art" <<'FILM'
G04 six decimals, coordinates between thousandths, a macro with parameters*
%FSLAX26Y26*MOIN*%
%AMRING*
1,1,$1,0,0*
1,0,$2,0,0*%
%ADD10C,0.012345*%
%ADD11RING,0.08X0.04*%
%ADD12R,0.050X0.030*%
G54D10*
G01X100333Y100777D02*
X600999Y100000D01*
G75*
G03X800999Y300000I0J200000D01*
D11*
X300777Y500555D03*
D12*
X100999Y500999D03*
M02*
FILM
cat >"$scratch/own/coarse/top.art" <<'FILM'
G04 three decimals, copied as read*
%FSLAX23Y23*MOIN*%
%ADD10C,0.020*%
%ADD11O,0.030X0.060*%
D10*
X100Y100D02*
X400Y100D01*
X400Y300D01*
D11*
X200Y250D03*
M02*
FILM

# A job of millimetre boards in the style of today's open-source CAD tools (4.6 format, a
# rounded-rectangle macro with parameters and comment primitives, an outline macro of 48
# vertices, the most that gerbv can store, a macro with an expression in parentheses, which
# gerbv reads as if it had none, regions, arcs, polygon and holed apertures, X2 attributes)
# beside an inch board.
# Its coordinates lie on thousandths of an inch or near them, so that it is compared at 1000
# dots per inch, where a shift of 0.001 inch is a pixel and is caught.
mkdir -p "$scratch/metric/cad" "$scratch/metric/inch" || exit 2
cat >"$scratch/metric/metric.job" <<'JOB'
% Millimetre board cad, placed twice, beside inch board inch.
output metric_panel
board cad
layer top cad-top.gbr
layer bottom cad-bottom.gbr
layer drill cad.drl
/board
board inch
layer top top.art
layer drill inch.drl
/board
place cad 0 0 0
place inch 650 0 0
place cad 100 450 0
JOB
for b in cad inch; do
  printf '; %s has no holes\nM48\nINCH\n%%\nM30\n' "$b" >"$scratch/metric/$b/$b.drl"
done
# The outline of 48 vertices: a round pad of radius 1.27 mm with 24 notches.
outline=$(python3 -c '
import math
points = []
for k in range(49):
    r = 1.27 if k % 2 == 0 else 1.143
    a = 2 * math.pi * (k % 48) / 48
    points += ["%.6f" % (r * math.cos(a)), "%.6f" % (r * math.sin(a))]
print("4,1,48," + ",".join(points) + ",$1*")')
{
  cat <<'FILM'
G04 #@! TF.GenerationSoftware,hand,in the style of today's open-source CAD tools*
G04 #@! TF.FileFunction,Copper,L1,Top*
%TF.FilePolarity,Positive*%
%FSLAX46Y46*%
G04 format 4.6, leading zeros omitted, absolute, millimetres*
%MOMM*%
%LPD*%
G01*
G04 the macros*
%AMRRECT*
0 rectangle with its corners rounded*
0 $1 is the radius of the corners*
0 $2 to $9 are the four corners, X then Y*
0 the body*
4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*
0 the round corners*
1,1,$1+$1,$2,$3*
1,1,$1+$1,$4,$5*
1,1,$1+$1,$6,$7*
1,1,$1+$1,$8,$9*
0 the edges between them*
20,1,$1+$1,$2,$3,$4,$5,0*
20,1,$1+$1,$4,$5,$6,$7,0*
20,1,$1+$1,$6,$7,$8,$9,0*
20,1,$1+$1,$8,$9,$2,$3,0*%
FILM
  printf '%%AMNOTCHED*\n0 notched round pad*\n%s%%\n' "$outline"
  cat <<'FILM'
%AMSUMPAD*
0 a round pad whose diameter is a sum in parentheses*
1,1,($1+$2),0,0*%
G04 end of the macros*
%TA.AperFunction,SMDPad,CuDef*%
%ADD10RRECT,0.254000X-0.762000X-0.508000X0.762000X-0.508000X0.762000X0.508000X-0.762000X0.508000X0*%
%ADD11NOTCHED,0.000000*%
%ADD16SUMPAD,0.762000X0.762000*%
%TD*%
%TA.AperFunction,Conductor*%
%ADD12C,0.254000*%
%TD*%
%TA.AperFunction,ComponentPad*%
%ADD13C,1.524000X0.762000*%
%ADD14P,1.524000X8X22.500000*%
%ADD15P,2.032000X6X0X0.762000*%
%TD*%
G04 end of the apertures*
D10*
X2540000Y2540000D03*
X2540000Y5080000D03*
D11*
X6350000Y2540000D03*
D13*
X10160000Y2540000D03*
D14*
X10160000Y5080000D03*
D15*
X10160000Y7620000D03*
D16*
X6350000Y7620000D03*
%TO.N,GND*%
D12*
X2540000Y2540000D02*
X6350000Y2540000D01*
X6350000Y5080000D01*
G75*
G02X8890000Y7620000I2540000J0D01*
G03X6350000Y10160000I-2540000J0D01*
G01*
X1270000Y10160000D01*
%TD*%
G36*
X1270000Y6350000D02*
X3810000Y6350000D01*
X3810000Y7620000D01*
G03X2540000Y8890000I-1270000J0D01*
G01*
X1270000Y8890000D01*
X1270000Y6350000D01*
G37*
M02*
FILM
} >"$scratch/metric/cad/cad-top.gbr"
cat >"$scratch/metric/cad/cad-bottom.gbr" <<'FILM'
G04 #@! TF.FileFunction,Copper,L2,Bot*
%TF.FilePolarity,Positive*%
%FSLAX46Y46*%
G04 format 4.6, leading zeros omitted, absolute, millimetres*
%MOMM*%
%LPD*%
G01*
%TA.AperFunction,ComponentPad*%
%ADD10R,1.524000X1.524000X0.762000*%
%ADD11O,1.524000X2.540000X0.635000*%
%TD*%
%TA.AperFunction,Conductor*%
%ADD12C,0.381000*%
%TD*%
D10*
X2540000Y2540000D03*
D11*
X7620000Y2540000D03*
D12*
X2540000Y2540000D02*
X2540000Y7620000D01*
X9906000Y7620000D01*
G75*
G03X7620000Y9906000I-2286000J0D01*
G01*
M02*
FILM
cat >"$scratch/metric/inch/top.art" <<'FILM'
G04 an inch board beside the millimetre ones, 2.4 format, a round and a rectangular hole*
%FSLAX24Y24*MOIN*%
%ADD10C,0.0100*%
%ADD11P,0.0600X5X90*%
%ADD12C,0.0600X0.0300*%
%ADD13R,0.0800X0.0600X0.0300X0.0200*%
D10*
X1000Y1000D02*
X4000Y1000D01*
X4000Y3000D01*
D11*
X1000Y3000D03*
D12*
X2500Y2000D03*
D13*
X3200Y2200D03*
M02*
FILM
cat >"$scratch/own/tiny/top.art" <<'FILM'
G04 single-quadrant arcs in 2.4 format as a CAD tool of 2001 wrote them, no G74 stated; one of 0.0009 inch*
%FSLAX24Y24*MOIN*%
%ADD10C,0.0080*%
G54D10*
G01X1000Y1000D02*
X4000Y1000D01*
G02X5000Y0I0J1000D01*
G01X5000Y2271D01*
G02X5009I9J118*
G01X5009Y3000D01*
M02*
FILM

# The millimetre board and the inch board of the job above on a panel of "panel_format mm 4.6",
# beside a board of a 0.4 mm pitch footprint whose coordinates and sizes thousandths of an inch
# move; compared at 0.1 mil a pixel in small windows, where the panel must match the boards
# within a pixel and the same job without the line must not.
mkdir -p "$scratch/fine/pitch" || exit 2
cp -r "$scratch/metric/cad" "$scratch/metric/inch" "$scratch/fine/" || exit 2
cat >"$scratch/fine/pitch/top.gbr" <<'FILM'
G04 a 0.4 mm pitch footprint in the style of today's open-source CAD tools, by hand*
G04 why: pads of 0.25 by 0.5 mm that thousandths of an inch move by up to 12.7 um and size*
G04 0.254 by 0.508 mm, and a track of 0.15 mm that they write 0.1524 mm wide*
%FSLAX46Y46*%
%MOMM*%
%ADD10R,0.250000X0.500000*%
%ADD11C,0.150000*%
D10*
X400000Y400000D03*
X800000Y400000D03*
X1200000Y400000D03*
X1600000Y400000D03*
D11*
X400000Y1000000D02*
X1600000Y1300000D01*
M02*
FILM
printf '; pitch has no holes\nM48\nINCH\n%%\nM30\n' >"$scratch/fine/pitch/pitch.drl"
for variant in fine today; do
  {
    echo "% The millimetre board beside the inch board and the 0.4 mm pitch board."
    [ $variant = fine ] && echo "panel_format mm 4.6"
    echo "output ${variant}_panel"
    printf 'board cad\nlayer top cad-top.gbr\nlayer bottom cad-bottom.gbr\nlayer drill cad.drl\n/board\n'
    printf 'board inch\nlayer top top.art\nlayer drill inch.drl\n/board\n'
    printf 'board pitch\nlayer top top.gbr\nlayer drill pitch.drl\n/board\n'
    printf 'place cad 0 0 0\nplace inch 650 0 0\nplace pitch 0 450 0\n'
  } >"$scratch/fine/$variant.job"
done

# A job of the older dialects' boards, each from its end-to-end case: trailing zeros omitted,
# no zero mode, no zeros omitted, sequence numbers, blanks between blocks and inside
# definitions, units stated by G70 and G71, macro names with blanks. gerbv reads neither the
# blanks inside definitions nor macro names with blanks: those boards are drawn from a
# reference film beside them (FILM.reference) that says the same without them.
mkdir -p "$scratch/older" || exit 2
{
  echo "% The boards of the older film dialects side by side."
  echo "output older_panel"
  n=0
  for pair in film_trailing_zeros_omitted/tz film_zero_modes_none_and_all/nz \
              film_zero_modes_none_and_all/dz film_sequence_numbers/sn \
              film_blanks_between_blocks/bl film_g70_g71_at_head/mm film_g70_g71_at_head/in \
              film_macro_names_with_blanks/mb; do
    name=$(basename "$pair")
    cp -r "$repo/tests/cases/${pair%/*}/input/$name" "$scratch/older/$name" || exit 2
    printf 'board %s\nlayer top top.art\nlayer drill %s.drl\n/board\n' "$name" "$name"
    printf 'place %s %d %d 0\n' "$name" $((n % 3 * 2500)) $((n / 3 * 2500)) >&3
    n=$((n + 1))
  done 3>"$scratch/older/places"
  cat "$scratch/older/places"
} >"$scratch/older/older.job"
grep -v '^G04' "$scratch/older/bl/top.art" | tr -d ' \t' >"$scratch/older/bl/top.art.reference"
sed -e 's/VB_Custom_Fiducial Angle 1.5 Copper BotRight/FIDUCIAL/' -e 's/VB_Custom_Pad Copper/PAD/' \
  "$scratch/older/mb/top.art" >"$scratch/older/mb/top.art.reference"

# A job of boards that rely on the point a film starts at (a draw, an arc and a flash from it
# with coordinates left out, as a common commercial CAD tool writes them), beside one that
# moves first and a millimetre board whose macro has a term 0-$1.
mkdir -p "$scratch/origin/edge" "$scratch/origin/arc" "$scratch/origin/pad" "$scratch/origin/box" \
  "$scratch/origin/pads" || exit 2
cat >"$scratch/origin/origin.job" <<'JOB'
% Edge is placed twice, the second time after a board that ends far from its origin.
output origin_panel
board edge
layer top top.art
layer drill edge.drl
/board
board arc
layer top top.art
layer drill arc.drl
/board
board pad
layer top top.art
layer drill pad.drl
/board
board box
layer top top.art
layer drill box.drl
/board
board pads
layer top top.gbr
layer drill pads.drl
/board
place edge 0 0 0
place box 1200 0 0
place edge 2500 0 0
place arc 0 800 0
place pad 1500 800 0
place pads 2500 800 0
JOB
for b in edge arc pad box pads; do
  printf '; %s has no holes\nM48\nINCH\n%%\nM30\n' "$b" >"$scratch/origin/$b/$b.drl"
done
cat >"$scratch/origin/edge/top.art" <<'FILM'
G04 2.4 film in the style of a common commercial CAD tool: it draws from the starting point*
%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.010*%
G01*
D10*
X10000D01*
Y5000*
X0*
Y0*
M02*
FILM
cat >"$scratch/origin/arc/top.art" <<'FILM'
G04 a multi-quadrant arc from the starting point, then a line*
%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.010*%
G75*
D10*
G03X10000Y0I5000J0D01*
G01X10000Y5000D01*
M02*
FILM
cat >"$scratch/origin/pad/top.art" <<'FILM'
G04 pads flashed with Y left out, on the starting point's Y*
%FSLAX24Y24*%
%MOIN*%
%ADD11R,0.060X0.040*%
D11*
X5000D03*
Y3000*
M02*
FILM
cat >"$scratch/origin/box/top.art" <<'FILM'
G04 a film that moves before it draws, leaving coordinates out of later draws*
%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.010*%
D10*
X1000Y1000D02*
X9000D01*
Y4000*
M02*
FILM
cat >"$scratch/origin/pads/top.gbr" <<'FILM'
G04 millimetre film in the style of today's open-source CAD tools, a macro term 0-$1*
%FSLAX46Y46*%
%MOMM*%
%AMLEFTPAD*
0 a round pad of diameter $2, its centre $1 to the left*
1,1,$2,0-$1,0*%
%ADD10LEFTPAD,1.27X1.524*%
D10*
X5080000Y2540000D03*
X10160000Y2540000D03*
M02*
FILM


# The end-to-end case of a board with every kind of aperture, both arc modes, a region and a
# macro of each primitive code, placed at 0, 90, 180 and 270 degrees beside itself: gerbv
# turns each placement of the board through the project file's rotation.
mkdir -p "$scratch/turned" || exit 2
cp -r "$repo/tests/cases/film_turned_placements/input/." "$scratch/turned/" || exit 2
mv "$scratch/turned/job.txt" "$scratch/turned/turned.job" || exit 2

# The end-to-end case of turned boards that rely on the point a film starts at, and of such a
# board placed after a turned one.
mkdir -p "$scratch/start_turned" || exit 2
cp -r "$repo/tests/cases/film_starting_point_turned/input/." "$scratch/start_turned/" || exit 2
mv "$scratch/start_turned/job.txt" "$scratch/start_turned/start_turned.job" || exit 2

for job in example/demo.job own/own.job metric/metric.job older/older.job origin/origin.job \
           turned/turned.job start_turned/start_turned.job fine/fine.job fine/today.job; do
  (cd "$scratch/$(dirname "$job")" && "$bin" "$(basename "$job")" >run.out 2>run.err)
  status=$?
  if [ $status -ne 0 ] || [ -s "$scratch/$(dirname "$job")/run.err" ]; then
    echo "panelize failed on $job (status $status):"; cat "$scratch/$(dirname "$job")/run.err"
    exit 1
  fi
done

# The whole-board case: two four-layer boards whose layers find_layers names, with all_layers;
# every panel film is compared with the board films of its file function, as the boards' own
# Gerber job files and the panel's name them.
mkdir -p "$scratch/whole" || exit 2
cp -r "$repo/tests/cases/whole_board_found_layers/input/." "$scratch/whole/" || exit 2
(cd "$scratch/whole" && "$bin" job.txt) || { echo "panelize failed on the whole-board job"; exit 1; }

exec python3 - "$repo" "$scratch/example/demo.job" "$scratch/own/own.job" "$scratch/metric/metric.job" \
  "$scratch/older/older.job" "$scratch/origin/origin.job" "$scratch/turned/turned.job" \
  "$scratch/start_turned/start_turned.job" "$scratch/whole/job.txt" "$scratch/fine/fine.job" <<'PYTHON'
import json, os, re, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from gerbv_png import render as render_png, write_project
from png_pixels import compare, verdict

DPI = 400             # 0.001 inch is 0.4 pixel
# Jobs compared at a finer resolution: dots per inch, and the board whose placements must be
# told apart from the panel when moved by 0.001 inch (one pixel there).
FINE = {'metric.job': (1000, 'cad')}
MARGIN = 0.2          # inch around the panel's coordinates
MAX_SIZE = 30.0       # inch; a larger window means a coordinate went wrong
MAX_MOVED = 0.1       # share of edge pixels that may sit one pixel off


def read_job(path):
    """Boards (name -> {layer: file}), placements (name, X, Y, degrees turned), the output
    name and the panel films ((layer, panel file) pairs), read from the job. For boards with
    find_layers the layers are the file functions of the board's own Gerber job file and the
    panel films those of panel.gbrjob."""
    boards, places, output, current = {}, [], "panel", None
    found = False
    for line in open(path):
        words = line.split()
        if not words or line.startswith('%'):
            continue
        if words[0] == 'board':
            current = boards.setdefault(words[1], {})
        elif words[0] == 'layer' and current is not None:
            current.setdefault(words[1], words[2])
        elif words[0] == 'find_layers' and current is not None:
            found = True
            directory = os.path.join(os.path.dirname(path), [b for b in boards if boards[b] is current][0])
            for f in os.listdir(directory):
                if f.endswith('.gbrjob'):
                    for entry in json.load(open(os.path.join(directory, f)))['FilesAttributes']:
                        current[entry['FileFunction']] = entry['Path']
        elif words[0] == '/board':
            current = None
        elif words[0] == 'place':
            turn = int(words[6]) if len(words) > 6 and words[5] == 'rotate' else 0
            places.append((words[1], int(words[2]), int(words[3]), turn))
        elif words[0] == 'output':
            output = words[1]
    films = [('top', 'top.gbr'), ('bottom', 'bottom.gbr')]
    if found:
        panel_job = json.load(open(os.path.join(os.path.dirname(path), output, 'panel.gbrjob')))
        films = [(e['FileFunction'], e['Path']) for e in panel_job['FilesAttributes']
                 if e['Path'].endswith('.gbr')]
        if len(films) != 11:
            print('%s: panel.gbrjob names %d films, expected 11' % (path, len(films)))
            sys.exit(1)
    return boards, places, output, films


def window(film):
    """Origin and size in inches around every X and Y of a panel film, read in the format its
    format and units statements give (thousandths of an inch without them)."""
    xs, ys, per_inch, decimals, mm = [], [], 1000, 3, False
    for line in open(film):
        m = re.match(r'%FSLAX\d(\d)', line)
        if m:
            decimals = int(m.group(1))
        mm |= '%MOMM' in line
        per_inch = 10 ** decimals * (25.4 if mm else 1)
        if line.startswith('%') or line.startswith('G04'):
            continue
        xs += [int(v) for v in re.findall(r'X(-?\d+)', line)]
        ys += [int(v) for v in re.findall(r'Y(-?\d+)', line)]
    if not xs or not ys:
        return None
    x0, y0 = min(xs) / per_inch - MARGIN, min(ys) / per_inch - MARGIN
    return x0, y0, max(xs) / per_inch + MARGIN - x0, max(ys) / per_inch + MARGIN - y0


def render(out, args, origin, dpi):
    """gerbv's drawing of `args` into the PNG `out` of the scratch directory."""
    return render_png(out, args, origin, dpi, cwd=scratch)


def project(name, layers):
    """A gerbv project of the scratch directory: one layer per (film, X inch, Y inch, degrees)."""
    write_project(os.path.join(scratch, name), layers)


def reference(film):
    """The film that gerbv draws for a board film: its reference film where there is one."""
    return film + '.reference' if os.path.exists(os.path.join(scratch, film + '.reference')) else film


# Jobs of a finer panel format, compared at 0.1 mil a pixel in windows (X, Y, width, height in
# inches) of their top films: the millimetre board's macro pad and track, the inch board's
# holed pad, the 0.4 mm pitch pads and track. Each has a twin of today's format ('today.job').
TILES = {'fine.job': [(0.05, 0.06, 0.1, 0.08), (0.87, 0.17, 0.06, 0.06), (0.0, 0.45, 0.08, 0.06)]}
TILE_DPI = 10000


def check_tiles(job_file):
    """Compares the top film of a finer panel format with the boards in each window: within a
    pixel; the boards moved by 0.0002 inch (two pixels) and the panel of today's format, in
    at least one window, must be told apart. False when one of these fails."""
    global scratch
    scratch = os.path.dirname(job_file)
    boards, places, output, films = read_job(job_file)
    _, _, today_output, _ = read_job(os.path.join(scratch, 'today.job'))
    layers = [(name + '/' + boards[name]['top'], x / 1000, y / 1000, turn)
              for name, x, y, turn in places if 'top' in boards[name]]
    project('tile.gvp', layers)
    project('tile-moved.gvp', [(f, x + 0.0002, y, t) for f, x, y, t in layers])
    good, today_differs = True, False
    for n, tile in enumerate(TILES[os.path.basename(job_file)]):
        tag = '%s top, window %d at 0.1 mil' % (os.path.basename(job_file), n + 1)
        expected = render('tile-boards.png', ['-p', 'tile.gvp'], tile, TILE_DPI)
        panel = render('tile-panel.png', ['-f#FFFFFFFF', output + '/top.gbr'], tile, TILE_DPI)
        ok, text = verdict(compare(panel, expected), MAX_MOVED)
        print('%s: panel against placed boards: %s' % (tag, text))
        good &= ok
        moved = render('tile-moved.png', ['-p', 'tile-moved.gvp'], tile, TILE_DPI)
        ok, text = verdict(compare(panel, moved), MAX_MOVED)
        print('%s: panel against the boards moved by 0.0002 inch in X: %s' % (tag, text))
        if ok:
            print('%s: the comparison did not notice the boards moved' % tag)
            good = False
        today = render('tile-today.png', ['-f#FFFFFFFF', today_output + '/top.gbr'], tile,
                       TILE_DPI)
        ok, text = verdict(compare(today, expected), MAX_MOVED)
        print('%s: panel of today\'s format against placed boards: %s' % (tag, text))
        today_differs |= not ok
    if not today_differs:
        print('%s: the panel of today\'s format matches the boards at 0.1 mil too' % job_file)
    return good and today_differs


def check_job(job_file):
    """Compares every panel film of one job; False when one differs or none was compared."""
    if os.path.basename(job_file) in TILES:
        return check_tiles(job_file)
    global scratch
    scratch = os.path.dirname(job_file)
    boards, places, output, films = read_job(job_file)
    dpi, fine_board = FINE.get(os.path.basename(job_file), (DPI, None))
    good, compared = True, 0
    for layer, panel_file in films:
        tag = '%s %s' % (os.path.basename(job_file), layer)
        panel_film = os.path.join(output, panel_file)
        layers = [(reference(name + '/' + boards[name][layer]), x / 1000, y / 1000, turn)
                  for name, x, y, turn in places if layer in boards[name]]
        fine = [name == fine_board for name, x, y, turn in places if layer in boards[name]]
        if not layers:
            continue
        compared += 1
        origin = window(os.path.join(scratch, panel_film))
        if origin is None or origin[2] > MAX_SIZE or origin[3] > MAX_SIZE:
            print('%s: panel coordinates out of any sensible window: %s' % (tag, origin))
            good = False
            continue
        stem = re.sub(r'[^A-Za-z0-9]', '_', layer)
        project(stem + '.gvp', layers)
        panel = render(stem + '-panel.png', ['-f#FFFFFFFF', panel_film], origin, dpi)
        boards_image = render(stem + '-boards.png', ['-p', stem + '.gvp'], origin, dpi)
        ok, text = verdict(compare(panel, boards_image), MAX_MOVED)
        print('%s: panel against placed boards: %s' % (tag, text))
        good &= ok

        # The comparison itself must see the last board moved by 0.01 inch (4 pixels),
        # and every board moved by 0.0025 inch (one pixel) in X or in Y.
        moves = [('the last board by 0.01 inch in X',
                  layers[:-1] + [(layers[-1][0], layers[-1][1] + 0.01) + layers[-1][2:]]),
                 ('every board by 0.0025 inch in X',
                  [(f, x + 0.0025, y, t) for f, x, y, t in layers]),
                 ('every board by 0.0025 inch in Y',
                  [(f, x, y + 0.0025, t) for f, x, y, t in layers])]
        if any(fine):
            moves += [('board %s by 0.001 inch in %s' % (fine_board, axis),
                       [(f, x + dx * m, y + dy * m, t) for (f, x, y, t), m in zip(layers, fine)])
                      for axis, dx, dy in (('X', 0.001, 0), ('Y', 0, 0.001))]
        # A board turned by a quarter turn must be told from one turned the other way.
        for k, (f, x, y, t) in enumerate(layers):
            if t in (90, 270):
                moves.append(('placement %d turned by %d instead of %d' % (k + 1, 360 - t, t),
                              layers[:k] + [(f, x, y, 360 - t)] + layers[k + 1:]))
        for what, moved_layers in moves:
            project(stem + '-moved.gvp', moved_layers)
            moved = render(stem + '-moved.png', ['-p', stem + '-moved.gvp'], origin, dpi)
            ok, text = verdict(compare(panel, moved), MAX_MOVED)
            print('%s: panel against %s: %s' % (tag, what, text))
            if ok:
                print('%s: the comparison did not notice %s' % (tag, what))
                good = False
    if not compared:
        print('%s: no placed board has a film layer' % job_file)
    return good and compared > 0


failed = False
for job_file in sys.argv[2:]:
    failed |= not check_job(job_file)
sys.exit(1 if failed else 0)
PYTHON
