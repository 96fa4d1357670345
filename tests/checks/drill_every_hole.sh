#!/usr/bin/env bash
# Every hole and slot of every placed board is in the panel drill file exactly once per
# placement, at its place in thousandths of an inch (within the conversion's rounding), under
# a tool of its diameter in inches, in the order of the placements and of the board files.
#   drill_every_hole.sh PANELIZE REPO_ROOT SCRATCH_DIR
# The boards are generated here from a fixed seed, each in a dialect of its own: thousandths
# as they stand (INCH,LZ), 2.4 inch with leading or with trailing zeros omitted, FILE_FORMAT=2:5
# with tool parameters, decimal millimetres with routed slots, 3.3 millimetres with G85 slots,
# an M72 file whose format only the job gives, and a file whose inch header the job's
# drill_format overrides. Hits leave out a coordinate they share with the previous one; T0,
# T00 and re-selections stand between them; one board has CR LF line ends; one is placed
# twice; three placements turn their boards by 90, 180 and 270 degrees; the job has a hole
# offset and asks for the header. Two millimetre diameters are the
# same lengths as inch diameters of other boards (0.508 mm and 0.020 in, 1.016 mm and 0.040 in)
# and must share their tool.
# A reader independent of the tool's code (tests/support/drill_reader.py) reads each board's
# drill file by its own declarations (and the job's drill_format); it must find exactly the
# holes the generator meant, and the panel file, parsed on its own, must hold them all; so
# must the panel files of the job, its placements a third as far apart, with panel_format
# mm 4.6, inch 2.6 and inch 3.5, read
# by their own headers, every hole converted exactly and every diameter in the panel's unit.
# Needs python3 (standard library only).
set -u
bin=$(realpath "$1"); repo=$(realpath "$2")
scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2

exec python3 - "$bin" "$repo" <<'PYTHON'
import os, random, re, subprocess, sys
from fractions import Fraction as F

BIN = sys.argv[1]
sys.path.insert(0, os.path.join(sys.argv[2], "tests", "support"))
from drill_reader import INCH, MM, read_drill_file, tool_key

rnd = random.Random(20240611)


def fail(text):
    print(text)
    sys.exit(1)


# ---------------------------------------------------------------- the generated boards
class Board:
    """A drill file being written: its lines, and the holes meant, in inches."""

    def __init__(self, name, unit, write_number, header, eol="\n", job_format=None):
        self.name, self.unit, self.write_number = name, unit, write_number
        self.lines, self.eol, self.job_format = list(header), eol, job_format
        self.tools = {}       # number -> diameter text
        self.meant = []       # (diameter text, unit, kind, points in inches)
        self.last = None      # the file's position, in the file's units

    def coordinates(self, p, both=False):
        x, y = (self.write_number(v) for v in p)
        if both or self.last is None:
            return "X%sY%s" % (x, y)
        if p[0] == self.last[0] and p[1] != self.last[1]:
            return "Y%s" % y
        if p[1] == self.last[1] and p[0] != self.last[0]:
            return "X%s" % x
        return "X%sY%s" % (x, y)

    def to_inches(self, p):
        return tuple(v if self.unit == INCH else v / F(254, 10) for v in p)

    def hole(self, tool, p):
        self.lines.append(self.coordinates(p))
        self.last = p
        self.meant.append((self.tools[tool], self.unit, "hole", self.to_inches(p)))

    def g85(self, tool, a, b):
        start = self.coordinates(a)
        self.last = a
        end = self.coordinates(b)
        self.lines.append(start + "G85" + end)
        self.last = b
        self.meant.append((self.tools[tool], self.unit, "slot", self.to_inches(a) + self.to_inches(b)))

    def routed(self, tool, a, b):
        self.lines.append("G00" + self.coordinates(a, both=True))
        self.lines += ["M15", "G01" + self.coordinates(b, both=True), "M16", "G05"]
        self.last = b
        self.meant.append((self.tools[tool], self.unit, "slot", self.to_inches(a) + self.to_inches(b)))

    def text(self):
        return "".join(line + self.eol for line in self.lines + ["M30"])


def integer_writer(integers, decimals, omitted):
    """Writes a value (a Fraction holding exactly `decimals` decimals) as an integer."""
    def write(v):
        n = v * 10 ** decimals
        assert n.denominator == 1 and abs(n) < 10 ** (integers + decimals)
        digits = "%0*d" % (integers + decimals, abs(n))
        if omitted == "leading":
            digits = digits.lstrip("0") or "0"
        else:
            digits = digits.rstrip("0") or "0"
        return ("-" if n < 0 else "") + digits
    return write


def decimal_writer(decimals):
    def write(v):
        n = v * 10 ** decimals
        assert n.denominator == 1
        text = "%s%d.%0*d" % ("-" if n < 0 else "", abs(n) // 10 ** decimals, decimals,
                              abs(n) % 10 ** decimals)
        return text.rstrip("0").rstrip(".") if rnd.random() < 0.5 else text
    return write


def fill(board, step, span, pool, slots=None, min_holes=25):
    """Tools from the pool, then holes (some sharing a coordinate with the previous one),
    T0/T00 and re-selections, and slots of the given form."""
    numbers = rnd.sample(range(1, 100), 3 + rnd.randrange(3))
    for k, n in enumerate(numbers):
        board.tools[n] = pool[k] if k < 2 else rnd.choice(pool)
    for n in numbers:
        board.lines.append(board.tool_line(n, board.tools[n]))
    board.lines += board.after_tools
    current = None
    for _ in range(min_holes + rnd.randrange(20)):
        r = rnd.randrange(6)
        if current is None or r == 0:
            current = rnd.choice(numbers)
            board.lines.append(rnd.choice(["T%02d", "T%d"]) % current)
        elif r == 1:
            board.lines.append(rnd.choice(["T00", "T0"]))  # neither deselects
        def point():
            p = [step * rnd.randrange(-span, span) for _ in range(2)]
            if board.last is not None and rnd.random() < 0.3:
                k = rnd.randrange(2)
                p[k] = board.last[k]
            return tuple(p)
        p = point()
        if slots and rnd.random() < 0.2:
            q = list(p)
            q[rnd.randrange(2)] += step * (1 + rnd.randrange(span // 4))
            getattr(board, slots)(current, p, tuple(q))
        else:
            board.hole(current, p)


boards = []

# alpha: thousandths as they stand, negative coordinates, leading zeros now and then.
b = Board("alpha", INCH, lambda v: ("%d" if rnd.random() < 0.7 else "%06d") % (v * 1000),
          ["; alpha: thousandths of an inch as they stand", "M48", "INCH,LZ"])
b.tool_line = lambda n, d: "T%02dC%s" % (n, d)
b.after_tools = ["%", "G90"]
fill(b, F(1, 1000), 5000, ["0.8", "0.8001", "0.020", "0.0135", "0.028", "1.000", "0.0625"])
boards.append(b)

# beta: 2.4 inch, leading zeros omitted, G85 slots.
b = Board("beta", INCH, integer_writer(2, 4, "leading"),
          ["; beta: 2.4 inch, leading zeros omitted", "M48",
           "; FORMAT={2:4/ absolute / inch / suppress leading zeros}", "FMAT,2", "INCH,TZ"])
b.tool_line = lambda n, d: "T%dC%s" % (n, d)
b.after_tools = ["%", "G90", "G05"]
fill(b, F(1, 10000), 40000, ["0.02", "0.0320", "0.040", "0.8"], slots="g85")
boards.append(b)

# gamma: 2.4 inch, trailing zeros omitted in a digit pattern, CR LF line ends.
b = Board("gamma", INCH, integer_writer(2, 4, "trailing"),
          ["; gamma: 2.4 inch, trailing zeros omitted", "M48", "INCH,LZ,00.0000"], eol="\r\n")
b.tool_line = lambda n, d: "T%02dC%s" % (n, d)
b.after_tools = ["%"]
fill(b, F(1, 10000), 40000, ["0.035", "0.125", "0.0320"], slots="g85")
boards.append(b)

# delta: FILE_FORMAT=2:5, leading zeros kept, feeds and speeds on the tools.
b = Board("delta", INCH, integer_writer(2, 5, "trailing"),
          [";Layer_Color=9474304", ";FILE_FORMAT=2:5", "M48", "INCH,LZ", ";TYPE=PLATED"])
b.tool_line = lambda n, d: "T%dF00S00C%s" % (n, d)
b.after_tools = ["%"]
fill(b, F(1, 100000), 400000, ["0.0280", "0.0400", "0.125"])
boards.append(b)

# epsilon: decimal millimetres, routed slots.
b = Board("epsilon", MM, decimal_writer(3),
          ["M48", "; epsilon: decimal millimetres", "; FORMAT={-:-/ absolute / metric / decimal}",
           "FMAT,2", "METRIC"])
b.tool_line = lambda n, d: "T%dC%s" % (n, d)
b.after_tools = ["%", "G90", "G05"]
fill(b, F(1, 1000), 100000, ["0.508", "0.400", "0.800", "1.000", "3.20"], slots="routed")
boards.append(b)

# zeta: millimetres without declared digits (3.3), leading zeros omitted, G85 slots.
b = Board("zeta", MM, integer_writer(3, 3, "leading"),
          ["; zeta: millimetres, three decimals", "M48", "METRIC,TZ"])
b.tool_line = lambda n, d: "T%02dC%s" % (n, d)
b.after_tools = ["%"]
fill(b, F(1, 1000), 100000, ["1.016", "0.3", "0.8", "1.0"], slots="g85")
boards.append(b)

# eta: M72 with 2.4 numbers; only the job's drill_format says so.
b = Board("eta", INCH, integer_writer(2, 4, "leading"), ["; eta: M72 only", "M48", "M72"],
          job_format=("2.4", "inch", "leading"))
b.tool_line = lambda n, d: "T%02dC%s" % (n, d)
b.after_tools = ["%"]
fill(b, F(1, 10000), 40000, ["0.035", "0.040"])
boards.append(b)

# theta: an inch header over millimetres with trailing zeros omitted; the job overrides it.
b = Board("theta", MM, integer_writer(3, 3, "trailing"),
          ["; theta: the header is wrong, the job says 3:3 mm", "M48", "INCH,TZ"],
          job_format=("3:3", "mm", "trailing"))
b.tool_line = lambda n, d: "T%02dC%s" % (n, d)
b.after_tools = ["%"]
fill(b, F(1, 1000), 100000, ["0.8", "1.2"], slots="g85")
boards.append(b)

# Name, offsets and the degrees the placement turns the board by, counter-clockwise about the
# board's origin.
placements = [("alpha", 0, 0, 0), ("beta", 25000, 0, 0), ("gamma", 0, 30000, 0),
              ("alpha", 25000, 30000, 0), ("delta", -1000, 70000, 0), ("epsilon", 60000, 0, 0),
              ("zeta", 60000, 30000, 0), ("eta", 0, -30000, 0), ("theta", 60000, -30000, 0),
              ("alpha", 120000, 0, 90), ("epsilon", 120000, 60000, 180),
              ("theta", 180000, 0, 270), ("beta", 180000, 60000, 0)]
hole_offset = (13, -7)

for board in boards:
    os.makedirs(board.name, exist_ok=True)
    with open(os.path.join(board.name, board.name + ".drl"), "w", newline="") as out:
        out.write(board.text())


def write_job(name, header):
    with open(name, "w") as out:
        out.write("% Generated by drill_every_hole.sh\n")
        for board in boards:
            out.write("board %s\nlayer drill %s.drl\n" % (board.name, board.name))
            if board.job_format:
                out.write("drill_format %s\n" % " ".join(board.job_format))
            out.write("/board\n")
        for name_, x, y, turn in placements:
            rotate = " rotate %d" % turn if turn else ""
            out.write("place %s %d %d 0%s\n" % (name_, x, y, rotate))
        out.write("hole_offset %d %d\n" % hole_offset)
        if header:
            out.write("output headed\ndrill_header\n")


read, defined = {}, {}
for board in boards:
    tools, items = read_drill_file(os.path.join(board.name, board.name + ".drl"),
                                   board.job_format)
    if tools != sorted((d, board.unit) for d in board.tools.values()):
        fail("%s: the check's reader finds the tools %s, the generator wrote %s"
             % (board.name, tools, board.tools))
    defined[board.name] = tools
    meant = [((d, u), kind, pts) for d, u, kind, pts in board.meant]
    if items != meant:
        for k, (got, want) in enumerate(zip(items, meant)):
            if got != want:
                fail("%s: the check's reader finds %s as item %d, the generator meant %s"
                     % (board.name, got, k, want))
        fail("%s: the check's reader finds %d items, the generator meant %d"
             % (board.name, len(items), len(meant)))
    read[board.name] = items

def turned(pts, degrees):
    """X, Y pairs turned counter-clockwise by a quarter-turn multiple of degrees."""
    out = list(pts)
    for _ in range(degrees // 90):
        out = [v for x, y in zip(out[0::2], out[1::2]) for v in (-y, x)]
    return out


# Expected: per tool (ascending diameter), every placement's items in file order, in
# thousandths of an inch, turned by the placement, with its offsets and the hole offset added,
# exact. A tool that is defined but drills nothing is still a tool of the panel.
expected = {}
for name, xofs, yofs, turn in placements:
    for dia, unit in defined[name]:
        expected.setdefault(tool_key(dia, unit), [])
    for (dia, unit), kind, pts in read[name]:
        shifted = [p * 1000 + (xofs + hole_offset[0] if k % 2 == 0 else yofs + hole_offset[1])
                   for k, p in enumerate(turned(pts, turn))]
        expected.setdefault(tool_key(dia, unit), []).append((kind, shifted, unit))
holes = sum(len(v) for v in expected.values())
if holes < 200:
    fail("only %d holes and slots generated" % holes)


# ---------------------------------------------------------------- the panel drill file
def panel_tools(path, header):
    lines = open(path).read().split("\n")
    head = ["M48", ";FILE_FORMAT=3:3", "INCH,TZ,000.000", "%"] if header else []
    if lines[:len(head) + 1] != head + ["G90"] or lines[-3:] != ["T00", "M30", ""]:
        fail("%s does not begin with %s G90 and end with T00, M30" % (path, head))
    tools = []
    for n, line in enumerate(lines[len(head) + 1:-3], len(head) + 2):
        m = re.fullmatch(r"T(\d\d)C(\d+\.\d\d\d)", line)
        if m:
            tools.append((int(m.group(1)), m.group(2), []))
            continue
        m = re.fullmatch(r"X(-?\d+)Y(-?\d+)(?:G85X(-?\d+)Y(-?\d+))?", line)
        if not m or not tools:
            fail("%s line %d: unexpected %r" % (path, n, line))
        kind = "slot" if m.group(3) else "hole"
        tools[-1][2].append((kind, [int(v) for v in m.groups() if v is not None]))
    return tools


results = {}
for header in (False, True):
    job = "headed.txt" if header else "job.txt"
    write_job(job, header)
    run = subprocess.run([BIN, job], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout or run.stderr:
        fail("panelize %s: status %d\n%s%s" % (job, run.returncode, run.stdout, run.stderr))
    results[header] = panel_tools(("headed" if header else "panel") + "/holes.drl", header)

plain, headed = (open(d + "/holes.drl").read() for d in ("panel", "headed"))
if headed != "M48\n;FILE_FORMAT=3:3\nINCH,TZ,000.000\n%\n" + plain:
    fail("with drill_header holes.drl is not the file without it after the four header lines")

tools = results[True]
keys = sorted(expected)
if len(tools) != len(keys):
    fail("%d tools in holes.drl, %d distinct diameters on the boards" % (len(tools), len(keys)))
for k, ((number, dia, found), key) in enumerate(zip(tools, keys)):
    if number != 100 - len(keys) + k:
        fail("tool %d is numbered T%02d" % (k, number))
    if dia != "%.3f" % key:
        fail("T%02d has diameter %s, expected %.3f" % (number, dia, key))
    want = expected[key]
    if len(found) != len(want):
        fail("T%02d holds %d holes and slots, expected %d" % (number, len(found), len(want)))
    for n, ((kind, got), (want_kind, exact, unit)) in enumerate(zip(found, want)):
        # Inch values are truncated toward zero, millimetre values rounded to the nearest.
        limit = F(1) if unit == INCH else F(1, 2)
        if kind != want_kind or any(abs(g - e) >= limit if unit == INCH else abs(g - e) > limit
                                    for g, e in zip(got, exact)):
            fail("T%02d item %d is %s %s, expected %s at %s" % (
                number, n, kind, got, want_kind, ", ".join("%.4f" % float(e) for e in exact)))
print("%d holes and slots of %d placements under %d tools found in holes.drl"
      % (holes, len(placements), len(keys)))


# ---------------------------------------------------------------- in a panel format
# With panel_format the file declares its format, the check's reader reads it by that header
# alone, and every hole is where it is meant to be, converted exactly: within half a unit of
# the panel's last digit from the other unit, under one unit (truncated) from inches of more
# decimals to inches, exactly otherwise. Tools are the distinct diameters in the panel's unit
# (from millimetres to inches to the nearest unit of three decimals more than the board's, six
# to nine), each written with every digit.
def panel_diameter(dia_text, unit, panel_unit):
    v = F(dia_text)
    if unit == panel_unit:
        return v
    if panel_unit == MM:
        return v * F(254, 10)
    # To the nearest unit of three decimals more than the diameter has, 6 to 9, as the films'
    # aperture sizes.
    decimals = max(1, len(dia_text.partition(".")[2].rstrip("0")))
    places = min(9, max(6, decimals + 3))
    n = v / F(254, 10) * 10 ** places
    whole = (n.numerator * 2 + n.denominator) // (2 * n.denominator)  # halves away: v > 0
    return F(whole, 10 ** places)


def diameter_text(v, decimals):
    n = v * 10 ** 9
    assert n.denominator == 1
    fraction = ("%09d" % (n.numerator % 10 ** 9)).rstrip("0").ljust(decimals, "0")
    return "%d.%s" % (n.numerator // 10 ** 9, fraction)


# The placements a third as far apart: a panel of some 65 inches, within the 2147 mm that
# holes of six millimetre decimals reach, and within two integer digits of inches.
all_placements = placements
placements = [(name, x // 3, y // 3, turn) for name, x, y, turn in all_placements]
for panel_unit, integers, decimals in ((MM, 4, 6), (INCH, 2, 6), (INCH, 3, 5)):
    words = "%s %d.%d" % ("mm" if panel_unit == MM else "inch", integers, decimals)
    write_job("formatted.txt", False)
    with open("formatted.txt", "a") as out:
        out.write("output formatted\npanel_format %s\n" % words)
    run = subprocess.run([BIN, "formatted.txt"], capture_output=True, text=True)
    if run.returncode != 0 or run.stdout or run.stderr:
        fail("panelize with panel_format %s: status %d\n%s%s" % (words, run.returncode,
                                                                 run.stdout, run.stderr))
    head = ["M48", ";FILE_FORMAT=%d:%d" % (integers, decimals),
            "%s,TZ,%s.%s" % ("METRIC" if panel_unit == MM else "INCH", "0" * integers,
                             "0" * decimals), "%", "G90"]
    text = open("formatted/holes.drl").read()
    if text.split("\n")[:5] != head:
        fail("panel_format %s: holes.drl begins %r" % (words, text.split("\n")[:5]))
    scale = F(10 ** decimals) * (F(254, 10) if panel_unit == MM else 1)  # units an inch
    want = {}
    for name, xofs, yofs, turn in placements:
        for dia, unit in defined[name]:
            want.setdefault(panel_diameter(dia, unit, panel_unit), [])
        for (dia, unit), kind, pts in read[name]:
            shifted = [p * scale + F(xofs + hole_offset[0] if k % 2 == 0 else
                                     yofs + hole_offset[1], 1000) * scale
                       for k, p in enumerate(turned(pts, turn))]
            want[panel_diameter(dia, unit, panel_unit)].append((kind, shifted, unit))
    tools, items = read_drill_file("formatted/holes.drl")
    diameters = sorted(want)
    if [d for d, u in tools] != sorted(diameter_text(d, decimals) for d in diameters) or \
            any(u != panel_unit for d, u in tools):
        fail("panel_format %s: tools %s, expected %s" % (words, tools, [
            diameter_text(d, decimals) for d in diameters]))
    got = {}
    for (dia, unit), kind, pts in items:
        got.setdefault(F(dia), []).append((kind, [p * scale for p in pts]))
    for d in diameters:
        found = got.get(d, [])
        if len(found) != len(want[d]):
            fail("panel_format %s: tool %s holds %d items, expected %d" % (
                words, diameter_text(d, decimals), len(found), len(want[d])))
        for n, ((kind, g), (want_kind, exact, unit)) in enumerate(zip(found, want[d])):
            limit = F(1, 2) if unit != panel_unit else F(1) if unit == INCH else F(0)
            if kind != want_kind or any((abs(a - e) >= limit if limit == 1 else
                                         abs(a - e) > limit) for a, e in zip(g, exact)):
                fail("panel_format %s: tool %s item %d is %s %s, expected %s at %s" % (
                    words, diameter_text(d, decimals), n, kind, [str(a) for a in g],
                    want_kind, [float(e) for e in exact]))
    print("panel_format %s: %d holes and slots under %d tools found in holes.drl"
          % (words, sum(len(v) for v in want.values()), len(diameters)))
placements = all_placements


# ---------------------------------------------------------------- plated and unplated apart
# The whole-board case: two boards whose layers find_layers names, each with a plated and an
# unplated drill file, each placed twice: every plated hole is in holes.drl, every unplated one
# in npth.drl, each under a tool of its diameter, none in the other file.
import shutil
case = os.path.join(sys.argv[2], "tests", "cases", "whole_board_found_layers", "input")
shutil.copytree(case, "whole")
run = subprocess.run([BIN, "job.txt"], cwd="whole", capture_output=True, text=True)
if run.returncode != 0 or run.stdout or run.stderr:
    fail("panelize whole/job.txt: status %d\n%s%s" % (run.returncode, run.stdout, run.stderr))
import json
named = [e["Path"] for e in json.load(open("whole/panel/panel.gbrjob"))["FilesAttributes"]]
on_disk = sorted(f for f in os.listdir("whole/panel") if f.endswith((".gbr", ".drl")))
if sorted(named) != on_disk:
    fail("panel.gbrjob names %s, the panel holds %s" % (sorted(named), on_disk))
whole_places = [(w[1], int(w[2]), int(w[3])) for w in
                (line.split() for line in open("whole/job.txt")) if w and w[0] == "place"]
# The boards are millimetres of three decimals: the panel is written in mm 6.3, which holds
# them and the offsets (whole thousandths, multiples of 0.127 mm) exactly, and its drill files
# declare that format. Every hole stands exactly where the board's file and the offsets put it.
for suffix, panel_file in (("PTH", "holes.drl"), ("NPTH", "npth.drl")):
    mm_size = lambda dia, unit: F(dia) if unit == MM else F(dia) * F(254, 10)
    want = {}
    for name, xofs, yofs in whole_places:
        tools, items = read_drill_file(os.path.join("whole", name, "%s-%s.drl" % (name, suffix)))
        for (dia, unit), kind, pts in items:
            want.setdefault(mm_size(dia, unit), []).append(
                [p + F(xofs if k % 2 == 0 else yofs, 1000) for k, p in enumerate(pts)])
    path = os.path.join("whole", "panel", panel_file)
    head = open(path).read().split("\n")[:5]
    if head != ["M48", ";FILE_FORMAT=6:3", "METRIC,TZ,000000.000", "%", "G90"]:
        fail("%s begins %r, not the header of mm 6.3" % (path, head))
    got = {}
    for (dia, unit), kind, pts in read_drill_file(path)[1]:
        got.setdefault(mm_size(dia, unit), []).append(list(pts))
    if sorted(got) != sorted(want):
        fail("%s has the tools %s mm, the boards' %s files %s mm" % (
            panel_file, [str(d) for d in sorted(got)], suffix, [str(d) for d in sorted(want)]))
    for dia in want:
        if got[dia] != want[dia]:
            fail("%s tool %s mm holds %s, expected %s" % (
                panel_file, dia, [[float(v) for v in p] for p in got[dia]],
                [[float(e) for e in p] for p in want[dia]]))
    print("%d holes of the %s files found exactly in %s" % (sum(len(v) for v in want.values()),
                                                            suffix, panel_file))
sys.exit(0)
PYTHON
