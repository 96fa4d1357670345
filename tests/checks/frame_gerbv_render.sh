#!/usr/bin/env bash
# Renders the panel films and the unplated drill file of the frame case's two jobs (a 2 by 2
# grid of rectangular boards edge to edge with fiducials and tooling holes: rails along X and
# the V-score lines on vscore.gbr; rails along Y, the lines on the outline film, a board turned
# by a half turn; the first once more on a panel of "panel_format mm 4.6") with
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
# The first job once more on a panel of "panel_format mm 4.6", written to mm_panel/.
{ printf 'panel_format mm 4.6\noutput mm_panel\n'; cat job.txt; } >job_mm.txt || exit 2
# gerbv reads a drill file by its header.
for job in job.txt job_y.txt job_mm.txt; do
  echo drill_header >>"$job"
  "$bin" "$job" >run.err 2>&1 || { echo "panelize failed on the frame case's $job:"; cat run.err; exit 1; }
done

exec python3 - "$repo" "$scratch" <<'PYTHON'
import os, re, sys

sys.path.insert(0, os.path.join(sys.argv[1], "tests", "support"))
from gerbv_png import render as render_png, write_project
from png_pixels import compare, verdict

scratch = sys.argv[2]
DPI = 400          # 0.0025 inch a pixel
MARGIN = 0.1       # inch around F
MAX_MOVED = 0.1    # share of edge pixels that may sit one pixel off


def read_job(job_file):
    lines = [l.split() for l in open(os.path.join(scratch, job_file)) if l.strip() and l[0] != "%"]
    boards, current, places, job = {}, None, [], {}
    for words in lines:
        if words[0] == "board":
            current = boards.setdefault(words[1], {})
        elif words[0] == "layer":
            current[words[1]] = words[2]
        elif words[0] == "place":
            turn = int(words[words.index("rotate") + 1]) if "rotate" in words else 0
            places.append((words[1], int(words[2]), int(words[3]), turn))
        elif words[0] != "/board":
            job[words[0]] = words[1:]
    return boards, places, job


def turned(x, y, degrees):
    """A point turned counter-clockwise about the origin by a multiple of 90 degrees."""
    for _ in range(degrees // 90):
        x, y = -y, x
    return x, y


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
    """A gerbv project of the (film, X, Y, degrees) layers, X and Y in thousandths."""
    write_project(os.path.join(scratch, name), [(f, x / 1000, y / 1000, t) for f, x, y, t in layers])
    return name


def render(out, args, F):
    window = (F[0] / 1000 - MARGIN, F[1] / 1000 - MARGIN,
              (F[2] - F[0]) / 1000 + 2 * MARGIN, (F[3] - F[1]) / 1000 + 2 * MARGIN)
    return render_png(out, args, window, DPI, cwd=scratch)


def check(job_file):
    """Compares every panel file that the frame touches; False when one differs."""
    boards, places, job = read_job(job_file)
    output = job.get("output", ["panel"])[0]
    boxes = []
    for name, x, y, turn in places:
        b = film_box(os.path.join(scratch, name, boards[name]["outline"]))
        corners = [turned(px, py, turn) for px in (b[0], b[2]) for py in (b[1], b[3])]
        boxes.append((min(c[0] for c in corners) + x, min(c[1] for c in corners) + y,
                      max(c[0] for c in corners) + x, max(c[1] for c in corners) + y))
    ux0, uy0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
    ux1, uy1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
    width, rails = int(job["frame"][0]), (job["frame"][1:] or ["all"])[0]
    along_x = rails != "y"
    F = (ux0 - (0 if rails == "x" else width), uy0 - (0 if rails == "y" else width),
         ux1 + (0 if rails == "x" else width), uy1 + (0 if rails == "y" else width))
    fd, fo, fdist = (int(v) for v in job["fiducials"])
    td, tdist = (int(v) for v in job["tooling_holes"])
    # A mark on the first (lower or left) or second rail, at a distance from its start or end.
    if along_x:
        centre = ((F[1] + uy0) // 2, (uy1 + F[3]) // 2)
        mark = lambda rail, d, from_start: (F[0] + d if from_start else F[2] - d, centre[rail])
    else:
        centre = ((F[0] + ux0) // 2, (ux1 + F[2]) // 2)
        mark = lambda rail, d, from_start: (centre[rail], F[1] + d if from_start else F[3] - d)
    fiducials = [mark(0, fdist, True), mark(0, fdist, False), mark(1, fdist, True)]
    symmetric = [mark(0, fdist, True), mark(1, fdist, False), mark(1, fdist, True)]
    holes = [mark(r, tdist, start) for r in (0, 1) for start in (True, False)]
    xs = sorted({v for b in boxes for v in (b[0], b[2])} - {F[0], F[2]})
    ys = sorted({v for b in boxes for v in (b[1], b[3])} - {F[1], F[3]})
    vscore_lines = [((x, F[1]), (x, F[3])) for x in xs] + [((F[0], y), (F[2], y)) for y in ys]
    moved_vscore = [((x0 + 10, y0), (x1 + 10, y1)) for (x0, y0), (x1, y1) in vscore_lines]
    on_outline = job.get("vscore") == ["outline"]
    tag = job_file.split(".")[0]

    def film(name, *args, **kwargs):
        return write_film(tag + "_" + name, *args, **kwargs)

    def placed(layer):
        return [(f"{n}/{boards[n][layer]}", x, y, t) for n, x, y, t in places
                if layer in boards[n]]

    # The cut-out that a's outline keeps, its edge film without the lines along its box: the
    # window of its G04 comment, 0.2 by 0.1 inch at 0.4, 0.35 inch.
    cutouts = [(write_film("a_cutout.gbr", rectangle(400, 350, 600, 450)), x, y, t)
               for n, x, y, t in places if n == "a"]
    frame_lines = rectangle(*F) + (vscore_lines if on_outline else [])
    moved_frame = rectangle(F[0] + 10, F[1], F[2] + 10, F[3]) + (vscore_lines if on_outline else [])
    # Each panel file: the expected picture, and a wrong one that the comparison must tell apart
    # (F or the lines 0.01 inch off, the fiducials in a pattern a half turn maps onto itself, the
    # tooling holes 0.01 inch off).
    cases = {"outline.gbr": (cutouts + [(film("frame.gbr", frame_lines), 0, 0, 0)],
                             cutouts + [(film("frame_moved.gbr", moved_frame), 0, 0, 0)])}
    if not on_outline:
        cases["vscore.gbr"] = ([(film("vscore.gbr", vscore_lines), 0, 0, 0)],
                               [(film("vscore_moved.gbr", moved_vscore), 0, 0, 0)])
    for layer, size in (("top", fd), ("bottom", fd), ("top_mask", fo), ("bottom_mask", fo)):
        cases[layer + ".gbr"] = (
            placed(layer) + [(film(layer + "_fiducials.gbr", flashes=fiducials,
                                   size=size / 1000), 0, 0, 0)],
            placed(layer) + [(film(layer + "_symmetric.gbr", flashes=symmetric,
                                   size=size / 1000), 0, 0, 0)])
    cases["npth.drl"] = (
        placed("npth") + [(write_drill(tag + "_tooling.drl", holes, td), 0, 0, 0)],
        placed("npth") + [(write_drill(tag + "_tooling_moved.drl",
                                       [(x + 10, y) for x, y in holes], td), 0, 0, 0)])
    if on_outline == os.path.exists(os.path.join(scratch, output, "vscore.gbr")):
        print("%s: vscore.gbr %s" % (job_file, "written" if on_outline else "missing"))
        return False
    good = True
    for panel_file, (expected, wrong) in cases.items():
        stem = tag + "_" + panel_file.replace(".", "_")
        panel = render(stem + "-panel.png", ["-f#FFFFFFFF", os.path.join(output, panel_file)], F)
        want = render(stem + "-want.png", ["-p", project(stem + ".gvp", expected)], F)
        ok, text = verdict(compare(panel, want), MAX_MOVED)
        print("%s %s: panel against the expected panel: %s" % (job_file, panel_file, text))
        good &= ok
        bad = render(stem + "-wrong.png", ["-p", project(stem + "_wrong.gvp", wrong)], F)
        told, text = verdict(compare(panel, bad), MAX_MOVED)
        print("%s %s: against a wrong panel: %s" % (job_file, panel_file, text))
        if told:
            print("%s %s: the comparison does not tell the wrong panel apart"
                  % (job_file, panel_file))
            good = False
    return good


results = [check(job_file) for job_file in ("job.txt", "job_y.txt", "job_mm.txt")]
sys.exit(0 if all(results) else 1)
PYTHON
