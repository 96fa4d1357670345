"""An edge film reader for the checks, written apart from the tool's code: it gives the drawn
segments of a Gerber film (lines and arcs, G01/G02/G03, G74/G75, modal coordinates and D01) in
inches as exact fractions, and chains them end to end into contours.

  film_segments(path) -> [((x0, y0), (x1, y1), centre or None, clockwise)]
  chains(segments) -> (closed, open): lists of chains, each a list of segment indices; a
    whole circle (an arc whose ends are one point) is a closed chain of its own.
  python3 outline_chains.py FILM  prints "N closed contours", or every open chain's ends and
    exits 1.

It knows the blocks that the checks' films hold and passes over attributes and apertures."""
import re
import sys
from fractions import Fraction as F

WORD = re.compile(r"([GXYIJD])([-+]?\d+)")


def film_segments(path):
    text = open(path, encoding="ascii").read()
    decimals, scale = (3, 3), F(1)
    segments, x, y, mode, draw, multi = [], F(0), F(0), 1, 2, False
    for block in re.findall(r"%[^%]*%|[^%*]*\*", text, re.S):
        block = block.strip()
        if block.startswith("%"):
            fs = re.search(r"FSLAX(\d)(\d)Y(\d)(\d)", block)
            if fs:
                decimals = (int(fs.group(2)), int(fs.group(4)))
            if "MOMM" in block:
                scale = F(1, 254) * 10
            if "MOIN" in block:
                scale = F(1)
            continue
        if block.startswith("G04") or block.startswith("G4 "):
            continue
        words = WORD.findall(block)
        nx, ny, i, j, moved = x, y, F(0), F(0), False
        for code, number in words:
            n = int(number)
            if code == "G":
                if n in (1, 2, 3):
                    mode = n
                elif n == 74:
                    multi = False
                elif n == 75:
                    multi = True
            elif code == "D" and n in (1, 2, 3):
                draw = n
            elif code in "XYIJ":
                value = F(n, 10 ** decimals[code in "YJ"]) * scale
                if code == "X":
                    nx, moved = value, True
                elif code == "Y":
                    ny, moved = value, True
                elif code == "I":
                    i = value
                else:
                    j = value
        if not moved and not any(c == "D" for c, _ in words):
            continue
        if draw == 1:
            if mode == 1:
                segments.append(((x, y), (nx, ny), None, False))
            else:
                if not multi:
                    raise ValueError("%s: single-quadrant arcs are not read here" % path)
                segments.append(((x, y), (nx, ny), (x + i, y + j), mode == 2))
        x, y = nx, ny
    return segments


def chains(segments):
    ends = {}
    for k, (a, b, centre, _) in enumerate(segments):
        if a == b and centre is not None:
            continue
        ends.setdefault(a, []).append(k)
        ends.setdefault(b, []).append(k)
    used, closed, open_ = set(), [], []
    for k, (a, b, centre, _) in enumerate(segments):
        if a == b and centre is not None:
            closed.append([k])
            used.add(k)
    for first in range(len(segments)):
        if first in used:
            continue
        used.add(first)
        chain, start, at = [first], segments[first][0], segments[first][1]
        while at != start:
            nxt = next((k for k in ends.get(at, []) if k not in used), None)
            if nxt is None:
                break
            used.add(nxt)
            chain.append(nxt)
            a, b = segments[nxt][0], segments[nxt][1]
            at = b if a == at else a
        (closed if at == start else open_).append(chain)
    return closed, open_


if __name__ == "__main__":
    segs = film_segments(sys.argv[1])
    closed, open_ = chains(segs)
    for chain in open_:
        a = segs[chain[0]][0]
        print("open chain of %d segments from (%s, %s)" % (len(chain), float(a[0]), float(a[1])))
    print("%d closed contours" % len(closed))
    sys.exit(1 if open_ or not closed else 0)
