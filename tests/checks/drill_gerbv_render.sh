#!/usr/bin/env bash
# Renders holes.drl, written with drill_header, with gerbv and compares it, pixel by pixel, with
# the holes and slots that the placed boards' own drill files give, moved by their placements
# and the hole offset: for the example job, and for a job of its own whose boards are written
# in dialects that gerbv itself reads wrong or not at all (thousandths as they stand, decimal
# millimetres with a routed slot, an M72 file whose digits only drill_format gives), beside
# 2.4 inch with trailing zeros omitted and FILE_FORMAT=2:5. The boards' files are read by
# tests/support/drill_reader.py, apart from the tool's code; gerbv is the judge of holes.drl.
# The same job again with panel_format mm 4.6: gerbv reads that panel drill file by its own
# millimetre header. Only pixels on the edge of a hole may differ; the comparison must also see
# a board moved by 0.01 inch, and every board moved by one pixel.
#   drill_gerbv_render.sh PANELIZE REPO_ROOT SCRATCH_DIR
# Needs gerbv (Debian package gerbv) and python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3

if ! command -v gerbv >/dev/null; then
  echo "gerbv is not installed (Debian package gerbv)"; exit 1
fi
rm -rf "$scratch" && mkdir -p "$scratch/example" "$scratch/own" || exit 2
cp -r "$repo/examples/." "$scratch/example/" || exit 2
rm -rf "$scratch/example/demo_panel"
cd "$scratch/own" || exit 2
mkdir -p legacy oval fine params old

cat >own.job <<'JOB'
% Boards in five drill dialects, one placed twice, a hole offset, and the drill header.
output own_panel
drill_header
board legacy
layer drill legacy.drl
/board
board oval
layer drill oval.drl
/board
board fine
layer drill fine.drl
/board
board params
layer drill params.drl
/board
board old
layer drill old.drl
drill_format 2.4 inch
/board
place legacy 0 0 0
place oval 700 0 0
place fine 0 600 0
place params 700 600 0
place old 1400 0 0
place legacy 1400 600 0
hole_offset 4 -3
JOB
cat >legacy/legacy.drl <<'DRL'
; thousandths of an inch as they stand, as the tool has always read them
M48
INCH,LZ
T01C0.035
T02C0.125
%
G90
T01
X100Y100
X400Y100
X400Y400
T02
X250Y250
M30
DRL
cat >oval/oval.drl <<'DRL'
M48
; decimal millimetres and a routed slot for an oval hole, in the style of today's
; open-source CAD tools
; FORMAT={-:-/ absolute / metric / decimal}
FMAT,2
METRIC
T1C0.800
T2C1.200
%
G90
G05
T1
X2.54Y2.54
X12.7Y2.54
T2
G00X2.54Y10.16
M15
G01X10.16Y10.16
M16
G05
T0
M30
DRL
cat >fine/fine.drl <<'DRL'
; 2.4 inch with trailing zeros omitted, and a G85 slot
M48
INCH,LZ,00.0000
T01C0.040
T02C0.060
%
T01
X001Y001
X0045
Y0035
T02
X001Y0035G85X003
M30
DRL
cat >params/params.drl <<'DRL'
;FILE_FORMAT=2:5
; 2.5 inch with leading zeros kept, feeds and speeds before each diameter
M48
INCH,LZ
T1F00S00C0.0280
T2F00S00C0.0500
%
T01
X001Y001
X004Y004
T02
X0015Y004
M30
DRL
cat >old/old.drl <<'DRL'
; M72 says inch; only the job says the numbers are 2.4
M48
M72
T01C0.045
%
T01
X1000Y1000
X4000Y4000
X1000Y4000
M30
DRL

# The same boards in a panel of millimetres 4.6: gerbv reads the file by its own header.
sed -e 's/^output own_panel$/output own_mm/' -e '$a panel_format mm 4.6' own.job >own_mm.job

for job in example/demo.job own/own.job own/own_mm.job; do
  (cd "$scratch/$(dirname "$job")" && "$bin" "$(basename "$job")" >run.out 2>run.err)
  status=$?
  if [ $status -ne 0 ] || [ -s "$scratch/$(dirname "$job")/run.err" ]; then
    echo "panelize failed on $job (status $status):"; cat "$scratch/$(dirname "$job")/run.err"
    exit 1
  fi
done

exec python3 - "$repo" "$scratch/example/demo.job" "$scratch/own/own.job" \
  "$scratch/own/own_mm.job" <<'PYTHON'
import os, re, subprocess, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from drill_reader import read_drill_file
from png_pixels import compare, lit_rows, verdict

DPI = 400             # 0.001 inch is 0.4 pixel
MARGIN = 0.15         # inch around the holes
# Share of edge pixels that may differ: gerbv's discs fall short of the exact circle by a pixel
# on part of their edge (about a quarter of the edge pixels), while every hole moved by one
# pixel makes most of them differ.
MAX_MOVED = 0.5
HEADER = ["M48", ";FILE_FORMAT=3:3", "INCH,TZ,000.000", "%"]
HEADER_MM46 = ["M48", ";FILE_FORMAT=4:6", "METRIC,TZ,0000.000000", "%"]


def read_job(path):
    """Drill files (name -> (file, drill_format words)), placements, hole offset, output."""
    boards, places, offset, output, current = {}, [], (0, 0), "panel", None
    for line in open(path):
        words = line.split()
        if not words or line.startswith('%'):
            continue
        if words[0] == 'board':
            current = boards.setdefault(words[1], [None, None])
        elif words[0] == 'layer' and words[1] == 'drill' and current is not None:
            current[0] = words[2]
        elif words[0] == 'drill_format' and current is not None:
            current[1] = tuple(words[1:4])
        elif words[0] == '/board':
            current = None
        elif words[0] == 'place':
            places.append((words[1], int(words[2]), int(words[3])))
        elif words[0] == 'hole_offset':
            offset = (int(words[1]), int(words[2]))
        elif words[0] == 'output':
            output = words[1]
    return boards, places, offset, output


def expected_items(job_file):
    """Every hole and slot of every placement in inches, with its diameter in inches and the
    number of its placement."""
    boards, places, offset, output = read_job(job_file)
    directory = os.path.dirname(job_file)
    items, read = [], {}
    for placement, (name, x, y) in enumerate(places):
        if name not in read:
            drill_file, job_format = boards[name]
            read[name] = read_drill_file(os.path.join(directory, name, drill_file), job_format)[1]
        dx, dy = (x + offset[0]) / 1000, (y + offset[1]) / 1000
        for (dia, unit), kind, pts in read[name]:
            inches = float(dia) if unit == 'inch' else float(dia) / 25.4
            shifted = [float(p) + (dx if k % 2 == 0 else dy) for k, p in enumerate(pts)]
            if kind == 'hole':
                shifted += shifted
            items.append((placement, inches, shifted))
    return items, os.path.join(directory, output, 'holes.drl')


def window(items):
    xs = [v for _, _, p in items for v in p[0::2]]
    ys = [v for _, _, p in items for v in p[1::2]]
    x0, y0 = min(xs) - MARGIN, min(ys) - MARGIN
    return x0, y0, max(xs) + MARGIN - x0, max(ys) + MARGIN - y0


def draw(items, origin, size):
    """The holes and slots as discs and stadiums: a pixel is lit when its centre is inside."""
    x0, y0, w, h = origin
    width, height = size
    rows = [[False] * width for _ in range(height)]
    for _, dia, (ax, ay, bx, by) in items:
        r = dia / 2
        for py in range(max(0, int((y0 + h - max(ay, by) - r) * DPI) - 1),
                        min(height, int((y0 + h - min(ay, by) + r) * DPI) + 2)):
            cy = y0 + h - (py + 0.5) / DPI
            for px in range(max(0, int((min(ax, bx) - r - x0) * DPI) - 1),
                            min(width, int((max(ax, bx) + r - x0) * DPI) + 2)):
                cx = x0 + (px + 0.5) / DPI
                ux, uy = bx - ax, by - ay
                t = 0 if ux == uy == 0 else max(0, min(1, ((cx - ax) * ux + (cy - ay) * uy)
                                                      / (ux * ux + uy * uy)))
                if (cx - ax - t * ux) ** 2 + (cy - ay - t * uy) ** 2 <= r * r:
                    rows[py][px] = True
    return rows


def check_job(job_file):
    tag = os.path.basename(job_file)
    items, panel_file = expected_items(job_file)
    header = HEADER_MM46 if 'panel_format mm 4.6\n' in open(job_file).read() else HEADER
    if open(panel_file).read().split('\n')[:5] != header + ['G90']:
        print('%s: holes.drl does not begin with the drill header' % tag)
        return False
    origin = window(items)
    out = panel_file + '.png'
    cmd = ['gerbv', '-x', 'png', '-o', out, '-O%.4fx%.4f' % origin[:2],
           '-W%.4fx%.4f' % origin[2:], '-D%d' % DPI, '-B0', '-b#000000', '-f#FFFFFFFF',
           panel_file]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    # gerbv 2.9 reads the digit pattern of INCH,TZ,000.000 (line 3) and still complains.
    complaints = [l for l in done.stderr.splitlines()
                  if l.strip() and 'at line 3 in file' not in l]
    if done.returncode != 0 or complaints or not os.path.exists(out):
        print('%s: gerbv on holes.drl: status %d\n%s' % (tag, done.returncode, done.stderr))
        return False
    panel = lit_rows(out)
    size = (len(panel[0]), len(panel))
    ok, text = verdict(compare(panel, draw(items, origin, size)), MAX_MOVED)
    print('%s: holes.drl against the boards\' drill files: %s' % (tag, text))
    good = ok
    last = items[-1][0]
    moves = [('the last placement by 0.01 inch in X',
              [(n, d, [v + (0.01 if k % 2 == 0 and n == last else 0) for k, v in enumerate(p)])
               for n, d, p in items]),
             ('every placement by one pixel in Y',
              [(n, d, [v + (1 / DPI if k % 2 else 0) for k, v in enumerate(p)])
               for n, d, p in items])]
    for what, moved in moves:
        ok, text = verdict(compare(panel, draw(moved, origin, size)), MAX_MOVED)
        print('%s: holes.drl against %s: %s' % (tag, what, text))
        if ok:
            print('%s: the comparison did not notice %s' % (tag, what))
            good = False
    return good


failed = False
for job_file in sys.argv[2:]:
    failed |= not check_job(job_file)
sys.exit(1 if failed else 0)
PYTHON
