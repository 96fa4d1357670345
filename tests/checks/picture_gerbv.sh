#!/usr/bin/env bash
# Checks top.svg and bottom.svg, the pictures of the panel, against gerbv (Debian package
# gerbv): each layer of the pictures, rasterized by headless Chromium (Debian package chromium)
# at 1000 dpi, must match gerbv's rendering of the same panel film or drill file at 1000 dpi
# within a pixel; the bottom copper as the bottom picture shows it must be gerbv's bottom film
# turned over left to right. The boards: a hand-written one with every aperture kind, macro
# primitive, arc mode, a region and both polarities, placed as it is and turned, and the
# whole-board and frame examples. The comparison must notice a flash moved by 0.01 in, a clear
# object dropped and the legend drawn under the mask, each made here in a copy of a picture.
# Where the colours stack (copper in a mask opening, legend over mask, a hole, mask over bare
# board) the top picture must show them in their order, and in a frame with a gap the gaps
# must be milled away and the rails and boards kept. tests/support/picture_pixels.cpp,
# built here with zlib (Debian package zlib1g-dev), compares the pixels. doc/whole_top.png, doc/whole_bottom.png and
# doc/frame_top.png, the pictures in README, are the PNG files of this check's scratch
# directory of those names: copy them from there anew when the examples' pictures change.
#   picture_gerbv.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
for tool in chromium gerbv g++ python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cp -r "$repo/examples" "$scratch/examples" || exit 2
cd "$scratch" || exit 2
rm -rf examples/*_panel
for job in whole frame; do
  sed -i 's/^all_layers$/all_layers\npicture\ndrill_header/' "examples/$job.job"
done

mkdir -p shapes
cat >shapes/top.gbr <<'GBR'
G04 Every aperture kind, macro primitive, arc mode, a region and both polarities, written by hand in EAGLE's style (2.5 inch) for the picture check*
%FSLAX25Y25*%
%MOIN*%
%AMTHERM*7,0,0,0.080,0.050,0.012,45*%
%AMALL*1,1,0.040,0,0*21,1,0.060,0.020,0,0.030,30*20,1,0.010,-0.030,-0.030,0.030,-0.040,0*4,1,4,-0.02,0.02,0.02,0.02,0.02,0.04,-0.02,0.04,-0.02,0.02,10*5,1,6,0,-0.045,0.025,0*1,0,0.015,0,0*%
%AMPARAM*$3=$1x2*1,1,$3,0,0*1,0,$2+0.005,0,0*%
%AMMOIRE*6,0,0,0.100,0.010,0.010,3,0.004,0.120,0*%
%ADD10C,0.010*%
%ADD11R,0.060X0.040*%
%ADD12O,0.080X0.040*%
%ADD13P,0.070X6X15*%
%ADD14C,0.060X0.025*%
%ADD15R,0.060X0.060X0.030X0.020*%
%ADD16THERM*%
%ADD17ALL*%
%ADD18PARAM,0.03X0.02*%
%ADD19MOIRE*%
%ADD20C,0.020*%
%ADD21R,0.020X0.010*%
%ADD22C,0.040*%
%ADD23O,0.030X0.070*%
%LPD*%
D11*
X10000Y15000D03*
D12*
X25000Y15000D03*
D13*
X40000Y15000D03*
D14*
X55000Y15000D03*
D15*
X70000Y15000D03*
D16*
X85000Y15000D03*
D17*
X10000Y35000D03*
D18*
X30000Y35000D03*
D19*
X50000Y35000D03*
D23*
X95000Y35000D03*
D10*
X5000Y5000D02*
X95000Y5000D01*
D21*
X65000Y28000D02*
X75000Y40000D01*
G75*
D20*
X78000Y50000D02*
G03X88000Y50000I5000J0D01*
X95000Y60000D02*
G03X95000Y60000I-5000J0D01*
G74*
X10000Y70000D02*
G03X20000Y60000I10000J0D01*
X40000Y70000D02*
G02X30000Y60000I10000J0D01*
G75*
G01*
G36*
X55000Y55000D02*
X75000Y55000D01*
G03X75000Y75000I0J10000D01*
G01*
X55000Y75000D01*
X55000Y55000D01*
G37*
%LPC*%
D22*
X65000Y65000D03*
%LPD*%
D10*
X65000Y65000D03*
M02*
GBR
cat >shapes/bottom.gbr <<'GBR'
G04 The bottom copper of the picture check: a pad and a trace on the left only, so that the turned-over picture shows them on the right*
%FSLAX25Y25*%
%MOIN*%
%ADD10C,0.020*%
%ADD11R,0.080X0.050*%
D11*
X10000Y20000D03*
D10*
X10000Y20000D02*
X30000Y60000D01*
M02*
GBR
cat >shapes/top_mask.gbr <<'GBR'
G04 Top mask openings of the picture check, round and square, around copper and over bare board*
%FSLAX25Y25*%
%MOIN*%
%ADD10C,0.090*%
%ADD11R,0.070X0.070*%
D10*
X10000Y15000D03*
X55000Y15000D03*
D11*
X25000Y15000D03*
X30000Y75000D03*
M02*
GBR
cat >shapes/top_silk.gbr <<'GBR'
G04 Top legend of the picture check: a frame drawn over the mask*
%FSLAX25Y25*%
%MOIN*%
%ADD10C,0.008*%
D10*
X2000Y45000D02*
X60000Y45000D01*
X60000Y48000D01*
X2000Y48000D01*
M02*
GBR
cat >shapes/edge.gbr <<'GBR'
G04 The board's edge for the picture check, a 1.0 by 0.8 inch rectangle*
%FSLAX25Y25*%
%MOIN*%
%ADD10C,0.004*%
D10*
X0Y0D02*
X100000Y0D01*
X100000Y80000D01*
X0Y80000D01*
X0Y0D01*
M02*
GBR
cat >shapes/holes.drl <<'DRL'
; Holes and a slot of the picture check, thousandths of an inch
M48
INCH
T01C0.020
T02C0.035
%
T01
X550Y150
X850Y150
T02
X300Y750
X150Y550G85X350Y550
M30
DRL
cat >shapes.job <<'JOB'
all_layers
picture
drill_header
output shapes_panel
board shapes
layer top top.gbr
layer bottom bottom.gbr
layer top_mask top_mask.gbr
layer top_silk top_silk.gbr
layer outline edge.gbr
layer drill holes.drl
/board
place shapes 0 0 1
place shapes 2000 100 2 rotate 90
JOB

# The same panel written in mm 4.6: its pictures are drawn on a grid of 0.001 mm, each
# coordinate of the films (0.00001 in is 0.000254 mm) rounded to it.
sed -e 's/^output shapes_panel$/output shapes_mm_panel/' -e '1i panel_format mm 4.6' shapes.job \
  >shapes_mm.job

# The case of boards milled out of a frame with a gap and held by tabs, with pictures.
cp -r "$repo/tests/cases/frame_gap_tabs_mouse_bites/input" gap || exit 2
sed -i '1i picture' gap/job.txt

for job in shapes.job shapes_mm.job examples/whole.job examples/frame.job gap/job.txt; do
  # The gap case's track crosses its window, which the checks before the order warn of.
  if ! "$bin" "$job" >run.log 2>&1 || grep -qv '^Warning: check: ' run.log; then
    echo "panelize $job:"; cat run.log; exit 1
  fi
done

cat >pictures.py <<'PY'
"""Renders each layer of the pictures with Chromium and its film with gerbv and compares them."""
import math
import os
import re
import shutil
import subprocess
import sys

DPI = 1000
# CSS pixels per inch of the pages given to Chromium: large enough for its smallest window.
CSS = 960
STEP = 0.025  # windows in whole steps, so that both renderers make the same pixels
SANDBOX = ['--no-sandbox'] if os.getuid() == 0 else []
FILMS = {'top': 'top.gbr', 'bottom': 'bottom.gbr', 'top_mask': 'top_mask.gbr',
         'bottom_mask': 'bottom_mask.gbr', 'top_silk': 'top_silk.gbr',
         'bottom_silk': 'bottom_silk.gbr', 'outline': 'outline.gbr', 'vscore': 'vscore.gbr',
         'drill': 'holes.drl', 'npth': 'npth.drl'}
SCRATCH = os.getcwd()


def run(cmd):
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError('%s: status %d\n%s' % (cmd[0], done.returncode, done.stderr[-2000:]))
    return done.stdout


def per_inch(svg):
    """How many units of the picture's viewBox make an inch: its width in units over its width
    attribute (in or mm)."""
    w = float(re.search(r'viewBox="([^"]*)"', svg).group(1).split()[2])
    size, unit = re.search(r'<svg [^>]*width="([0-9.]+)(in|mm)"', svg).groups()
    return w / (float(size) / (25.4 if unit == 'mm' else 1))


def view_box(svg):
    """The picture's viewBox in inches."""
    k = per_inch(svg)
    return [float(v) / k for v in re.search(r'viewBox="([^"]*)"', svg).group(1).split()]


def window(svg):
    """The picture's viewBox in inches, Y upward, widened to whole steps."""
    x, y, w, h = view_box(svg)
    if 'scale(-1 1)' in svg:
        x = -(x + w)
    x0, y0 = math.floor(x / STEP) * STEP, math.floor(-(y + h) / STEP) * STEP
    x1, y1 = math.ceil((x + w) / STEP) * STEP, math.ceil(-y / STEP) * STEP
    return x0, y0, x1 - x0, y1 - y0


def page(svg, win, body, mirrored=False):
    """The picture with its own root, the window `win` and `body` after its definitions."""
    x0, y0, w, h = win
    k = per_inch(svg)
    vx = -(x0 + w) if mirrored else x0
    head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%.0fpx" height="%.0fpx" '
            'viewBox="%.4f %.4f %.4f %.4f">\n' % (w * CSS, h * CSS, vx * k, -(y0 + h) * k, w * k,
                                                  h * k))
    defs = svg[svg.index('<defs>'):svg.index('</defs>') + len('</defs>')]
    return head + defs + '\n<rect x="%g" y="%g" width="%g" height="%g" fill="#000"/>\n' % (
        -100 * k, -100 * k, 200 * k, 200 * k) + body + '</svg>\n'


def chromium(svg_text, png, win):
    path = png[:-4] + '.svg'
    open(path, 'w').write(svg_text)
    profile = os.path.join(SCRATCH, 'profile')
    shutil.rmtree(profile, ignore_errors=True)
    run(['timeout', '300', 'chromium', '--headless', '--disable-gpu', '--disable-quic',
         '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--user-data-dir=' + profile, *SANDBOX, '--hide-scrollbars',
         '--force-device-scale-factor=%.10f' % (DPI / CSS),
         '--window-size=%d,%d' % (round(win[2] * CSS), round(win[3] * CSS)),
         '--screenshot=' + png, 'file://' + path])
    if not os.path.exists(png):
        raise RuntimeError('chromium made no screenshot of ' + path)


def gerbv(film, png, win):
    x0, y0, w, h = win
    run(['gerbv', '-x', 'png', '-o', png, '-O%.4fx%.4f' % (x0, y0), '-W%.4fx%.4f' % (w, h),
         '-D%d' % DPI, '-B0', '-b#000000', '-f#FFFFFFFF', film])


def compare(got, want, flop=False):
    """(edge pixels, pixels that differ, pixels that differ with no equal neighbour)."""
    out = run([PIXELS, 'compare', got, want] + (['flop'] if flop else [])).split()
    if len(out) != 3:
        return None, ' '.join(out)
    r = tuple(int(v) for v in out)
    return r, '%d edge pixels, %d differ, %d with no equal neighbour' % r


def same(result):
    """Every differing pixel a moved edge (pads whose edges fall on half a pixel move them all),
    but for the tips of the narrowest wedges between two
    objects, which the two renderers may end a pixel apart (one in a thousand edge pixels)."""
    r, _ = result
    return r is not None and r[0] > 0 and r[2] <= r[0] // 1000 and r[1] <= 1.5 * r[0]


def layers(svg):
    return re.findall(r'<g id="layer-([a-z_0-9]+)"', svg)


def check_panel(directory, tag):
    good = True
    top = open(os.path.join(directory, 'top.svg')).read()
    bottom = open(os.path.join(directory, 'bottom.svg')).read()
    win = window(top)
    # Each side's layers (the drill files, outline and V-score lines in both) as that side's
    # picture holds them, before the bottom's is turned over.
    names = [(n, top) for n in layers(top)] + [(n, bottom) for n in layers(bottom)
                                               if n not in layers(top)]
    for name, svg in names:
        png = os.path.join(SCRATCH, '%s_%s' % (tag, name))
        chromium(page(svg, win, '<use href="#layer-%s" fill="#fff" stroke="#fff"/>\n' % name), png + '.png', win)
        gerbv(os.path.join(directory, FILMS[name]), png + '.gerbv.png', win)
        result = compare(png + '.png', png + '.gerbv.png')
        print('%s: %s against gerbv: %s' % (tag, name, result[1]))
        good &= same(result)
    # The bottom picture as it is, its colours but the copper's hidden: gerbv's film turned over.
    style = ('<style>#panel use{display:none} #panel g{mask:none} '
             '#panel use[href="#layer-bottom"]{display:inline;fill:#fff;stroke:#fff}</style>\n')
    body = bottom[bottom.index('<g id="panel"'):bottom.rindex('</svg>')]
    png = os.path.join(SCRATCH, '%s_bottom_seen' % tag)
    chromium(page(bottom, win, style + body, mirrored=True), png + '.png', win)
    gerbv(os.path.join(directory, 'bottom.gbr'), png + '.gerbv.png', win)
    result = compare(png + '.png', png + '.gerbv.png', flop=True)
    print('%s: bottom picture against gerbv\'s bottom film turned over: %s' % (tag, result[1]))
    good &= same(result)
    return good


def pixel(png, win, x, y):
    """The colour at panel point x, y (inches) of a screenshot of window `win`."""
    px = int((x - win[0]) * DPI)
    py = int((win[1] + win[3] - y) * DPI)
    return tuple(int(v) for v in run([PIXELS, 'pixel', png, str(px), str(py)]).split())


def blend(over, under, opacity):
    return tuple(round(opacity * o + (1 - opacity) * u) for o, u in zip(over, under))


def palette():
    hexes = dict(re.findall(r'const char\* const (\w+)_colour = "#(\w+)"', open(SOURCE).read()))
    rgb = {k: tuple(int(v[i:i + 2], 16) for i in (0, 2, 4)) for k, v in hexes.items()}
    opacity = float(re.search(r'mask_opacity = "([0-9.]+)"', open(SOURCE).read()).group(1))
    return rgb, opacity


def sample(svg, tag, win, points):
    """True when the picture shows each point's colour, within a few steps of each channel."""
    png = os.path.join(SCRATCH, tag + '.png')
    body = svg[svg.index('<rect', svg.index('</defs>')):svg.rindex('</svg>')]
    chromium(page(svg, win, body), png, win)
    good = True
    for what, x, y, want in points:
        got = pixel(png, win, x, y)
        ok = all(abs(g - w) <= 6 for g, w in zip(got, want))
        if not ok:
            print('%s: %s at %.3f,%.3f is %s, expected %s' % (tag, what, x, y, got, want))
        good &= ok
    return good


def gap_colours():
    """The frame with a gap: the gaps are milled away, the rails and boards stay."""
    rgb, _ = palette()
    svg = open('gap/panel/top.svg').read()
    return sample(svg, 'gap_colours', (-0.3, -0.3, 2.7, 1.9),
                  [('the gap beside a board\'s rounded corner', -0.05, 0.05, rgb['background']),
                   ('a rail', -0.2, 0.5, rgb['substrate']),
                   ('a board', 0.9, 0.1, rgb['substrate'])])


def colours(svg, tag):
    """The stacking at known points of the hand-written board (placed unturned at 0, 0)."""
    rgb, opacity = palette()
    win = (0.0, 0.0, 1.0, 0.8)
    points = [('copper in a mask opening', 0.100, 0.150, rgb['copper']),
              ('a hole', 0.550, 0.150, rgb['background']),
              ('legend over mask', 0.300, 0.450, rgb['legend']),
              ('mask over bare board', 0.450, 0.250, blend(rgb['mask'], rgb['substrate'], opacity)),
              ('mask over copper', 0.500, 0.050, blend(rgb['mask'], rgb['copper'], opacity)),
              ('bare board in a mask opening', 0.327, 0.750, rgb['substrate'])]
    return sample(svg, tag, win, points)


def mutations():
    """Each wrong picture must fail the comparison that passes for the right one."""
    top = open('shapes_panel/top.svg').read()
    win = window(top)
    good = True
    # A flash moved: the first object of the top copper (the rectangle at 0.100, 0.150), the
    # start of its outline moved and the relative move to the next outline taken back.
    start = top.index('<g id="layer-top"')
    step = round(0.01 * per_inch(top))
    m = top.index('d="M', start) + 3
    x = re.match(r'M(-?[0-9]+)', top[m:])
    after = m + x.end()
    moved = top[:m] + 'M%d' % (int(x.group(1)) + step) + top[after:]
    z = moved.index('z', m)
    nxt = re.match(r'm(-?[0-9]+)', moved[z + 1:])
    if nxt:
        moved = moved[:z + 1] + 'm%d' % (int(nxt.group(1)) - step) + moved[z + 1 + nxt.end():]
    cases = [('a flash moved by 0.01 in', 'top', moved),
             ('the clear object dropped', 'top',
              re.sub(r'<g mask="url\(#clear-top-\d+\)">', '<g>', top))]
    for what, name, svg in cases:
        png = os.path.join(SCRATCH, 'mutant_%s' % name)
        chromium(page(svg, win, '<use href="#layer-%s" fill="#fff" stroke="#fff"/>\n' % name), png + '.png', win)
        result = compare(png + '.png', os.path.join(SCRATCH, 'shapes_%s.gerbv.png' % name))
        print('shapes: %s: %s' % (what, result[1]))
        if same(result):
            print('shapes: the comparison did not notice %s' % what)
            good = False
    # The legend drawn under the mask.
    lines = top.split('\n')
    legend = [l for l in lines if 'layer-top_silk' in l and l.startswith('<use')][0]
    lines.remove(legend)
    at = [k for k, l in enumerate(lines) if 'layer-top"' in l and l.startswith('<use')][0]
    lines.insert(at, legend)
    if colours('\n'.join(lines), 'mutant_colours'):
        print('shapes: the colour check did not notice the legend under the mask')
        good = False
    return good


SOURCE, PIXELS = sys.argv[1:3]
good = check_panel('shapes_panel', 'shapes')
good &= colours(open('shapes_panel/top.svg').read(), 'shapes_colours')
good &= mutations()
# A panel format finer than the pictures need: the pictures in thousandths of a millimetre.
mm = open('shapes_mm_panel/top.svg').read()
if abs(per_inch(mm) - 25400) > 1e-6:
    print('shapes_mm: %g units to the inch, not a grid of 0.001 mm' % per_inch(mm))
    good = False
good &= check_panel('shapes_mm_panel', 'shapes_mm')
good &= check_panel('examples/whole_panel', 'whole')
good &= check_panel('examples/frame_panel', 'frame')
good &= gap_colours()
# The pictures of README.
for src, dst in (('examples/whole_panel/top.svg', 'whole_top.png'),
                 ('examples/whole_panel/bottom.svg', 'whole_bottom.png'),
                 ('examples/frame_panel/top.svg', 'frame_top.png')):
    svg = open(src).read()
    x, y, w, h = view_box(svg)
    dpi = 150
    text = re.sub(r'width="[^"]*" height="[^"]*"',
                  'width="%.0fpx" height="%.0fpx"' % (w * CSS, h * CSS), svg, count=1)
    open(dst[:-4] + '.svg', 'w').write(text)
    profile = os.path.join(SCRATCH, 'profile')
    shutil.rmtree(profile, ignore_errors=True)
    run(['timeout', '300', 'chromium', '--headless', '--disable-gpu', '--no-first-run',
         '--user-data-dir=' + profile, *SANDBOX, '--hide-scrollbars',
         '--force-device-scale-factor=%.10f' % (dpi / CSS),
         '--window-size=%d,%d' % (round(w * CSS), round(h * CSS)),
         '--screenshot=' + os.path.join(SCRATCH, dst), 'file://' + os.path.join(SCRATCH, dst[:-4] + '.svg')])
sys.exit(0 if good else 1)
PY
g++ -O2 -o picture_pixels "$repo/tests/support/picture_pixels.cpp" -lz || exit 2
python3 pictures.py "$repo/src/picture/panel_picture.cpp" "$scratch/picture_pixels"
