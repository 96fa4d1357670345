"""An Excellon drill file reader for the checks, written apart from the tool's code: it reads a
board's drill file by its own declarations, or by a job's drill_format, and gives every tool
and every hole and slot in inches, as exact fractions.

  read_drill_file(path, job_format) -> (tools, items)
    job_format: None, or (digits "I.D" or "I:D", "inch" or "mm", "leading" or "trailing"),
      the words of a drill_format line;
    tools: sorted (diameter text, unit) of every tool the file defines;
    items: in file order, ((diameter text, unit), "hole" or "slot", points), points being
      (x, y) for a hole and (x1, y1, x2, y2) for a slot, in inches.
  tool_key(diameter text, unit) -> the 32-bit float of the diameter in inches (millimetres
    divided by 25.4 in double).

It knows the lines that the checks' boards hold and refuses any other."""
import re
import struct
from fractions import Fraction as F

INCH, MM = "inch", "mm"

UNITS = re.compile(r"(INCH|METRIC)(,LZ|,TZ)?(,(0+)\.(0+))?")
FILE_FORMAT = re.compile(r";\s*FILE_FORMAT=(\d):(\d)")
FORMAT = re.compile(r";\s*FORMAT=\{(.*)\}")
PASSED_OVER = ("M48", "%", "FMAT,2", "VER,1", "G90", "G05", "M30", "M15", "M16", "M17")


def read_drill_file(path, job_format=None):
    unit, unit_declared, digits, zeros, decimal = INCH, False, None, "leading", False
    if job_format:
        i, d = re.fullmatch(r"(\d)[.:](\d)", job_format[0]).groups()
        digits, unit, unit_declared = (int(i), int(d)), job_format[1], True
        zeros = job_format[2] if len(job_format) > 2 else "leading"
    tools, current, last, items, route = {}, None, [None, None], [], None

    def value(text):
        sign = -1 if text.startswith("-") else 1
        text = text.lstrip("+-")
        if "." in text or decimal:
            if not unit_declared:
                raise ValueError("%s: a decimal point without units" % path)
            return sign * F(text.rstrip(".") or "0")
        # Without declared digits: inches are thousandths as written, millimetres 3.3.
        integers, decimals = digits or ((3, 3) if unit == MM else (None, 3))
        if integers is not None and zeros == "trailing":
            text = text.ljust(integers + decimals, "0")
        return sign * F(int(text), 10 ** decimals)

    def point(words):
        for axis, number in re.findall(r"([XY])([-+]?[\d.]+)", words):
            last["XY".index(axis)] = value(number)
        if None in last:
            raise ValueError("%s: a first hit without both coordinates" % path)
        return tuple(v if unit == INCH else v / F(254, 10) for v in last)

    text = open(path, newline="").read().replace("\r\n", "\n")
    for line in text.split("\n"):
        if not line:
            continue
        units, file_format, format_comment = (UNITS.fullmatch(line), FILE_FORMAT.fullmatch(line),
                                              FORMAT.fullmatch(line))
        if job_format and (units or file_format or format_comment or line in ("M71", "M72")):
            continue  # the job's format overrides the file's
        if line in ("M71", "M72"):
            unit, unit_declared = (MM if line == "M71" else INCH), True
        elif units:
            unit, unit_declared = (INCH if units.group(1) == "INCH" else MM), True
            if units.group(2):  # LZ keeps the leading zeros: the trailing ones are left out
                zeros = "trailing" if units.group(2) == ",LZ" else "leading"
            if units.group(3):
                digits = (len(units.group(4)), len(units.group(5)))
        elif file_format:
            digits = (int(file_format.group(1)), int(file_format.group(2)))
        elif format_comment:
            fields = [w.strip() for w in format_comment.group(1).split("/")]
            unit, unit_declared = (INCH if fields[2] == "inch" else MM), True
            if fields[0] == "-:-" or fields[3] == "decimal":
                decimal = True
            else:
                digits = tuple(int(n) for n in fields[0].split(":"))
                zeros = "trailing" if fields[3] == "suppress trailing zeros" else "leading"
        elif line.startswith(";") or line in PASSED_OVER:
            pass
        elif re.fullmatch(r"T(\d+)((?:[A-Z][\d.]+)*)", line):
            number, parameters = re.fullmatch(r"T(\d+)((?:[A-Z][\d.]+)*)", line).groups()
            c = re.search(r"C([\d.]+)", parameters)
            if c:
                tools[int(number)] = (c.group(1), unit)
            if int(number):  # T0 and T00 keep the tool
                current = int(number)
        elif line.startswith("G00"):
            route = point(line[3:])
        elif line.startswith("G01"):
            items.append((tools[current], "slot", route + point(line[3:])))
        elif re.fullmatch(r"[XY][-+\d.XY]*G85[XY][-+\d.XY]*", line):
            start, end = line.split("G85")
            start = point(start)
            items.append((tools[current], "slot", start + point(end)))
        elif re.fullmatch(r"[XY][-+\d.XY]*", line):
            items.append((tools[current], "hole", point(line)))
        else:
            raise ValueError("%s: the checks' reader does not know the line %r" % (path, line))
    return sorted(tools.values()), items


def tool_key(dia_text, unit):
    f32 = lambda v: struct.unpack("f", struct.pack("f", v))[0]
    return f32(float(dia_text)) if unit == INCH else f32(float(dia_text) / 25.4)
