#!/usr/bin/env python3
"""Writes the board directories of a benchmark panel.

    make_panel.py DIR FILM_MB HOLES_PER_BOARD [BOARDS [UNITS]]

DIR receives one directory per board (b01, b02, ...), each with a top film, a bottom
film and a drill file. The top and bottom films of all boards together hold about
FILM_MB megabytes (10^6 bytes). With UNITS "inch" (the default) each board's films use
one of the formats FSLAX24Y24, FSLAX25Y25 and FSLAX26Y26 in turn; with "mm" they are
millimetre films of format FSLAX46Y46, as today's CAD tools write them, with sizes in
millimetres and a macro whose lengths are parameters. The films define a few standard
apertures and one aperture macro of their own, and are made mostly of D01/D02/D03
coordinate blocks, with G54 aperture selections, G01 modes and the odd arc, as real films
have them. Each drill
file defines six tools drawn from a common set of diameters and holds HOLES_PER_BOARD
hits; a second drill file without holes serves the jobs that merge films only.

The job files are written by run.sh; this script writes only the boards. A file
"stamp" in DIR records the arguments, so that an unchanged panel is not written again.
"""
import os
import random
import sys
from multiprocessing import Pool

BOARD_W_IN = 4.0   # board size in inches
BOARD_H_IN = 3.0
DIAMETERS = ["0.0120", "0.0160", "0.0200", "0.0280", "0.0310", "0.0350", "0.0400",
             "0.0430", "0.0500", "0.0620", "0.0860", "0.1250"]
CHUNK = 1 << 20


def film_format(index):
    """FS digits of board number index (0-based): 24, 25 and 26 in turn."""
    return (24, 25, 26)[index % 3]


def film_head(index, side, fs, mm):
    """The statements before the coordinate blocks of one film."""
    macro = "B%02dPAD" % (index + 1)
    if mm:
        return [
            "G04 Benchmark board b%02d, %s film, millimetres, format %d*\n" % (index + 1, side, fs),
            "%%FSLAX%dY%d*%%\n" % (fs, fs),
            "%MOMM*%\n",
            "%%AM%s*\n0 pad with a centre dot, sizes as parameters*\n"
            "21,1,$1,$2,0,0,0*\n1,1,$1x0.4,0,0*%%\n" % macro,
            "%ADD10C,0.254000*%\n",
            "%%ADD11C,%.6f*%%\n" % (float(DIAMETERS[index % len(DIAMETERS)]) * 25.4),
            "%ADD12R,1.524000X1.016000*%\n",
            "%%ADD13O,1.270000X%.6f*%%\n" % ((0.0300 + 0.001 * (index % 4)) * 25.4),
            "%%ADD14%s,1.270000X0.762000*%%\n" % macro,
            "%LPD*%\n",
            "G75*\n",
            "G01*\n",
            "G54D10*\n",
        ]
    return [
        "G04 Benchmark board b%02d, %s film, format %d*\n" % (index + 1, side, fs),
        "%%FSLAX%dY%d*%%\n" % (fs, fs),
        "%MOIN*%\n",
        "%%AM%s*\n21,1,0.0500,0.0300,0,0,0*\n1,1,0.0200,0,0*%%\n" % macro,
        "%ADD10C,0.0100*%\n",
        "%%ADD11C,%s*%%\n" % DIAMETERS[index % len(DIAMETERS)],
        "%ADD12R,0.0600X0.0400*%\n",
        "%%ADD13O,0.0500X0.%04d*%%\n" % (300 + 10 * (index % 4)),
        "%%ADD14%s*%%\n" % macro,
        "%LPD*%\n",
        "G75*\n",
        "G01*\n",
        "G54D10*\n",
    ]


def write_film(path, index, side, target_bytes, mm=False):
    fs = 46 if mm else film_format(index)
    decimals = fs % 10
    unit = 10 ** decimals * (25.4 if mm else 1)   # film units per inch
    xmax = int(BOARD_W_IN * unit)
    ymax = int(BOARD_H_IN * unit)
    rnd = random.Random(index * 2 + (side == "bottom"))
    head = film_head(index, side, fs, mm)
    tail = "M02*\n"
    written = 0
    x, y = xmax // 2, ymax // 2
    step = int(unit) // 20     # traces move by up to 0.05 inch
    randrange = rnd.randrange
    random_ = rnd.random
    with open(path, "w", newline="\n") as out:
        text = "".join(head)
        out.write(text)
        written += len(text) + len(tail)
        while written < target_bytes:
            lines = []
            size = 0
            limit = min(CHUNK, target_bytes - written)
            while size < limit:
                r = random_()
                if r < 0.62:        # a trace segment, mostly with both coordinates
                    y = min(max(y + randrange(-step, step + 1), 0), ymax)
                    if r < 0.08:
                        line = "Y%dD01*\n" % y
                    else:
                        x = min(max(x + randrange(-step, step + 1), 0), xmax)
                        line = "X%dY%dD01*\n" % (x, y)
                elif r < 0.80:      # a move to the start of the next trace
                    x, y = randrange(xmax), randrange(ymax)
                    line = "X%dY%dD02*\n" % (x, y)
                elif r < 0.97:      # a pad
                    line = "X%dY%dD03*\n" % (randrange(xmax), randrange(ymax))
                elif r < 0.995:     # change of aperture
                    line = "G54D%d*\n" % (10 + int(r * 1000) % 5)
                else:               # an arc, then back to linear mode
                    i, j = randrange(-step, step + 1), randrange(-step, step + 1)
                    x = min(max(x + randrange(-step, step + 1), 0), xmax)
                    line = "G03X%dY%dI%dJ%dD01*\nG01*\n" % (x, y, i, j)
                lines.append(line)
                size += len(line)
            text = "".join(lines)
            out.write(text)
            written += len(text)
        out.write(tail)


def write_drill(path, index, holes):
    rnd = random.Random(1000 + index)
    tools = [DIAMETERS[(index + 2 * k) % len(DIAMETERS)] for k in range(6)]
    xmax, ymax = int(BOARD_W_IN * 1000), int(BOARD_H_IN * 1000)
    with open(path, "w", newline="\n") as out:
        out.write("; Benchmark board b%02d drill file, %d holes\nM48\nINCH,LZ\n"
                  % (index + 1, holes))
        for k, dia in enumerate(tools):
            out.write("T%02dC%s\n" % (k + 1, dia))
        out.write("%\nG90\n")
        per_tool = holes // len(tools)
        for k in range(len(tools)):
            count = per_tool if k + 1 < len(tools) else holes - per_tool * k
            lines = ["T%02d\n" % (k + 1)]
            lines += ["X%dY%d\n" % (rnd.randrange(xmax), rnd.randrange(ymax))
                      for _ in range(count)]
            out.write("".join(lines))
        out.write("T00\nM30\n")


def make_board(args):
    directory, index, film_bytes, holes, mm = args
    board = os.path.join(directory, "b%02d" % (index + 1))
    os.makedirs(board, exist_ok=True)
    write_film(os.path.join(board, "top.gbr"), index, "top", film_bytes, mm)
    write_film(os.path.join(board, "bottom.gbr"), index, "bottom", film_bytes, mm)
    write_drill(os.path.join(board, "holes.drl"), index, holes)
    with open(os.path.join(board, "empty.drl"), "w") as out:
        out.write("; Benchmark board b%02d: no holes, for the jobs that merge films only\n"
                  "M48\nINCH,LZ\n%%\nM30\n" % (index + 1))


def main():
    directory, film_mb, holes = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    boards = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    units = sys.argv[5] if len(sys.argv) > 5 else "inch"
    if units not in ("inch", "mm"):
        sys.exit("units must be inch or mm, not %s" % units)
    stamp = "%s %d %d %s v4\n" % (film_mb, holes, boards, units)
    stamp_path = os.path.join(directory, "stamp")
    if os.path.exists(stamp_path) and open(stamp_path).read() == stamp:
        return
    os.makedirs(directory, exist_ok=True)
    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    film_bytes = int(film_mb * 1e6 / (2 * boards))
    work = [(directory, i, film_bytes, holes, units == "mm") for i in range(boards)]
    with Pool(min(8, os.cpu_count() or 1)) as pool:
        pool.map(make_board, work)
    with open(stamp_path, "w") as out:
        out.write(stamp)


if __name__ == "__main__":
    main()
