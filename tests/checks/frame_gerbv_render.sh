#!/usr/bin/env bash
# Renders the panel films and the unplated drill file of the frame case (a 2 by 2 grid of
# rectangular boards edge to edge, rails along X, V-score lines, fiducials, tooling holes) with
# gerbv and compares them, pixel by pixel, with what gerbv draws of the expected panel: the
# placed board films moved by their offsets, and a reference film of the frame that this check
# writes from the job's lines by the rules of README (F, the V-score lines at the boards' sides,
# the three fiducials, the four tooling holes). The outline film must hold F and the boards'
# cut-outs only: its reference for board a is a's cut-out, for b nothing. The comparison must
# also see F moved by 0.01 inch and the fiducials in the symmetric pattern.
#   frame_gerbv_render.sh PANELIZE REPO_ROOT SCRATCH_DIR
# Needs gerbv (Debian package gerbv) and python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
command -v gerbv >/dev/null || { echo "gerbv is not installed (Debian package gerbv)"; exit 1; }
case_input=$repo/tests/cases/frame_grid_vscore_fiducials_tooling_holes/input
[ -f "$case_input/job.txt" ] || { echo "the frame case's job $case_input/job.txt is missing"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cp -r "$case_input/." "$scratch/" || exit 2
cd "$scratch" || exit 2
# gerbv reads a drill file by its header.
echo drill_header >>job.txt
"$bin" job.txt >run.err 2>&1 || { echo "panelize failed on the frame case:"; cat run.err; exit 1; }

exec python3 - "$repo" "$scratch" <<'PYTHON'
import os, re, subprocess, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from png_pixels import compare, lit_rows, verdict

scratch = sys.argv[2]
DPI = 400          # 0.0025 inch a pixel
MARGIN = 0.1       # inch around F
MAX_MOVED = 0.1    # share of edge pixels that may sit one pixel off


def read_job():
    lines = [l.split() for l in open(os.path.join(scratch, "job.txt")) if l.strip() and l[0] != "%"]
    boards, current, places, job = {}, None, [], {}
    for words in lines:
        if words[0] == "board":
            current = boards.setdefault(words[1], {})
        elif words[0] == "layer":
            current[words[1]] = words[2]
        elif words[0] == "place":
            places.append((words[1], int(words[2]), int(words[3])))
        elif words[0] != "/board":
            job[words[0]] = words[1:]
    return boards, places, job


def film_box(path):
    """The box of a film's X and Y words in thousandths of an inch."""
    text = open(path).read()
    decimals, mm = 3, "%MOMM*%" in text
    xs, ys = [], []
    for block in re.findall(r"%[^%]*%|[^%*]*\*", text):
        block = block.strip()
        fs = re.search(r"FSLAX\d(\d)Y\d\d", block)
        if fs:
            decimals = int(fs.group(1))
        if block.startswith("%") or block.startswith("G04"):
            continue
        for letter, number in re.findall(r"([XY])([-+]?\d+)", block):
            value = int(number) / 10 ** decimals * (1000 / 25.4 if mm else 1000)
            (xs if letter == "X" else ys).append(round(value))
    return min(xs), min(ys), max(xs), max(ys)


boards, places, job = read_job()
boxes = []
for name, x, y in places:
    b = film_box(os.path.join(scratch, name, boards[name]["outline"]))
    boxes.append((b[0] + x, b[1] + y, b[2] + x, b[3] + y))
ux0, uy0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
ux1, uy1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
width = int(job["frame"][0])
assert job["frame"][1:] == ["x"], "the check knows rails along X only"
F = (ux0, uy0 - width, ux1, uy1 + width)
lower, upper = (F[1] + uy0) // 2, (uy1 + F[3]) // 2
fd, fo, fdist = (int(v) for v in job["fiducials"])
td, tdist = (int(v) for v in job["tooling_holes"])
fiducials = [(F[0] + fdist, lower), (F[2] - fdist, lower), (F[0] + fdist, upper)]
symmetric = [(F[0] + fdist, lower), (F[2] - fdist, upper), (F[0] + fdist, upper)]
holes = [(F[0] + tdist, lower), (F[2] - tdist, lower), (F[0] + tdist, upper),
         (F[2] - tdist, upper)]
xs = sorted({v for b in boxes for v in (b[0], b[2])} - {F[0], F[2]})
ys = sorted({v for b in boxes for v in (b[1], b[3])} - {F[1], F[3]})


def write_film(name, lines=(), flashes=(), size=0.004):
    """A reference film of this check: straight lines and round flashes of one size."""
    with open(os.path.join(scratch, name), "w") as out:
        out.write("G04 reference of the frame check*\n%%FSLAX23Y23*%%\n%%MOIN*%%\n"
                  "%%ADD10C,%.3f*%%\nD10*\n" % size)
        for (x0, y0), (x1, y1) in lines:
            out.write("X%dY%dD02*\nX%dY%dD01*\n" % (x0, y0, x1, y1))
        for x, y in flashes:
            out.write("X%dY%dD03*\n" % (x, y))
        out.write("M02*\n")
    return name


def rectangle(x0, y0, x1, y1):
    return [((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))]


def write_drill(name, points, diameter):
    with open(os.path.join(scratch, name), "w") as out:
        out.write("M48\nINCH\nT1C%.3f\n%%\nT1\n" % (diameter / 1000))
        for x, y in points:
            out.write("X%.3fY%.3f\n" % (x / 1000, y / 1000))
        out.write("M30\n")
    return name


def project(name, layers):
    with open(os.path.join(scratch, name), "w") as out:
        out.write('(gerbv-file-version! "2.0A")\n')
        for n, (film, x, y) in enumerate(layers):
            out.write('(define-layer! %d (cons \'filename "%s")(cons \'visible #t)'
                      '(cons \'color #(65535 65535 65535))(cons \'translate #(%.4f %.4f)))\n'
                      % (n, film, x / 1000, y / 1000))
    return name


def render(out, args):
    x0, y0 = F[0] / 1000 - MARGIN, F[1] / 1000 - MARGIN
    w, h = (F[2] - F[0]) / 1000 + 2 * MARGIN, (F[3] - F[1]) / 1000 + 2 * MARGIN
    cmd = ["gerbv", "-x", "png", "-o", out, "-O%.4fx%.4f" % (x0, y0), "-W%.4fx%.4f" % (w, h),
           "-D%d" % DPI, "-B0", "-b#000000"] + args
    done = subprocess.run(cmd, cwd=scratch, capture_output=True, text=True, timeout=300)
    if done.returncode != 0 or not os.path.exists(os.path.join(scratch, out)):
        raise RuntimeError("gerbv failed: %s\n%s" % (" ".join(cmd), done.stderr))
    return lit_rows(os.path.join(scratch, out))


# The cut-out that a's outline keeps, its edge film without the lines along its box: the
# window of its G04 comment, 0.2 by 0.1 inch at 0.4, 0.35 inch.
write_film("a_cutout.gbr", rectangle(400, 350, 600, 450))
frame_lines = rectangle(*F)
vscore_lines = [((x, F[1]), (x, F[3])) for x in xs] + [((F[0], y), (F[2], y)) for y in ys]
moved_frame = rectangle(F[0] + 10, F[1], F[2] + 10, F[3])
moved_vscore = [((x0 + 10, y0), (x1 + 10, y1)) for (x0, y0), (x1, y1) in vscore_lines]


def placed(layer):
    return [(f"{n}/{boards[n][layer]}", x, y) for n, x, y in places if layer in boards[n]]


# Each panel file: the expected picture, and a wrong one that the comparison must tell apart
# (F or the lines 0.01 inch off, the fiducials in a pattern a half turn maps onto itself, the
# tooling holes 0.01 inch off).
cutouts = [("a_cutout.gbr", x, y) for n, x, y in places if n == "a"]
cases = {
    "outline.gbr": (cutouts + [(write_film("frame.gbr", frame_lines), 0, 0)],
                    cutouts + [(write_film("frame_moved.gbr", moved_frame), 0, 0)]),
    "vscore.gbr": ([(write_film("vscore_ref.gbr", vscore_lines), 0, 0)],
                   [(write_film("vscore_moved.gbr", moved_vscore), 0, 0)]),
}
for layer, size in (("top", fd), ("bottom", fd), ("top_mask", fo), ("bottom_mask", fo)):
    cases[layer + ".gbr"] = (
        placed(layer) + [(write_film(layer + "_fiducials.gbr", flashes=fiducials,
                                     size=size / 1000), 0, 0)],
        placed(layer) + [(write_film(layer + "_symmetric.gbr", flashes=symmetric,
                                     size=size / 1000), 0, 0)])
cases["npth.drl"] = (
    placed("npth") + [(write_drill("tooling.drl", holes, td), 0, 0)],
    placed("npth") + [(write_drill("tooling_moved.drl", [(x + 10, y) for x, y in holes], td), 0, 0)])

good = True
for panel_file, (expected, wrong) in cases.items():
    stem = panel_file.replace(".", "_")
    panel = render(stem + "-panel.png", ["-f#FFFFFFFF", os.path.join("panel", panel_file)])
    want = render(stem + "-want.png", ["-p", project(stem + ".gvp", expected)])
    ok, text = verdict(compare(panel, want), MAX_MOVED)
    print("%s: panel against the expected panel: %s" % (panel_file, text))
    good &= ok
    bad = render(stem + "-wrong.png", ["-p", project(stem + "_wrong.gvp", wrong)])
    told, text = verdict(compare(panel, bad), MAX_MOVED)
    print("%s: against a wrong panel: %s" % (panel_file, text))
    if told:
        print("%s: the comparison does not tell the wrong panel apart" % panel_file)
        good = False
sys.exit(0 if good else 1)
PYTHON
