#!/usr/bin/env bash
# The bundled assembly job (examples/assembly/assembly.job: one board in nine placement-file
# forms, a grid, turned placements, origin corner) must run without a message and write
# placement.csv, in which every part's centre lies on a copper pad of the panel film of its
# side (the board has a pad under each part and nothing else flashed), every pad carries
# exactly one part, and every rotation is the board's plus the placement's turn; bom.csv must
# count every part once; -v must count them; map.svg must mark every part's centre with a cross of its side's
# colour.
#   assembly_parts_on_pads.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cp -r "$repo/examples/assembly" "$scratch/assembly" || exit 2
rm -rf "$scratch/assembly/assembly_panel"
cd "$scratch" || exit 2
"$bin" -v assembly/assembly.job >out.txt 2>err.txt || { echo "run failed"; cat err.txt; exit 1; }
[ -s err.txt ] && { echo "unexpected messages"; cat err.txt; exit 1; }
# -v counts the parts at the end of its line.
grep -q ', 9 holes, 45 parts$' out.txt || { echo "-v line without the part count:"; cat out.txt; exit 1; }
python3 - assembly/assembly_panel <<'PY'
import csv, re, sys
panel = sys.argv[1]

def flashes(path):
    """The flashes of a panel film (%FSLAX53Y53*MOIN*%): centre in mm and radius in mm."""
    text = open(path).read()
    sizes = {int(d): float(s) * 25.4 for d, s in re.findall(r"%ADD(\d+)C,([0-9.]+)", text)}
    current, out, x, y = None, [], 0, 0
    for block in re.sub(r"%[^%]*%", "", text).split("*"):
        block = block.strip()
        if block.startswith("G04"):
            continue
        m = re.fullmatch(r"D(\d+)", block)
        if m and int(m.group(1)) >= 10:
            current = int(m.group(1)); continue
        m = re.fullmatch(r"(?:X(-?\d+))?(?:Y(-?\d+))?D0?([123])", block)
        if not m:
            continue
        if m.group(1): x = int(m.group(1)) * 0.0254
        if m.group(2): y = int(m.group(2)) * 0.0254
        if m.group(3) == "3":
            out.append((x, y, sizes[current] / 2))
    return out

pads = {"Top": flashes(panel + "/top.gbr"), "Bottom": flashes(panel + "/bottom.gbr")}
rows = list(csv.DictReader(open(panel + "/placement.csv")))
# The board's own rotations, and each placement's turn as the job gives it.
board_rotation = {"R1": 0, "C1": 90, "U1": 45.5, "R2": 180, "C2": 270}
turn = {1: 0, 2: 0, 3: 90, 4: 180, 5: 270, 6: 0, 7: 0, 8: 90, 9: 0}
fail = 0
used = {side: [0] * len(p) for side, p in pads.items()}
for r in rows:
    name, number = r["Designator"].rsplit("_", 1)
    x, y = float(r["Mid X"]), float(r["Mid Y"])
    hits = [k for k, (px, py, rad) in enumerate(pads[r["Layer"]])
            if (px - x) ** 2 + (py - y) ** 2 <= rad * rad]
    if len(hits) != 1:
        print(f"{r['Designator']} at {x},{y} ({r['Layer']}) lies on {len(hits)} pads"); fail = 1
    for k in hits:
        used[r["Layer"]][k] += 1
    want = (board_rotation[name] + turn[int(number)]) % 360
    if abs(float(r["Rotation"]) - want) > 1e-9:
        print(f"{r['Designator']}: rotation {r['Rotation']}, expected {want}"); fail = 1
for side, counts in used.items():
    for k, c in enumerate(counts):
        if c != 1:
            print(f"pad {pads[side][k][:2]} of {side} carries {c} parts"); fail = 1
if len(rows) != 9 * 5:
    print(f"{len(rows)} rows, expected 45"); fail = 1
bom = list(csv.DictReader(open(panel + "/bom.csv")))
listed = sorted(d for b in bom for d in b["Designators"].split(","))
if listed != sorted(r["Designator"] for r in rows) or \
        any(int(b["Quantity"]) != len(b["Designators"].split(",")) for b in bom):
    print("bom.csv does not count every part once"); fail = 1
# The map marks each part's centre with a cross, top parts in one colour, bottom in another.
svg = open(panel + "/map.svg").read()
for side, colour in (("Top", "#e65100"), ("Bottom", "#6a1b9a")):
    paths = re.findall(r'<path d="([^"]*)" fill="none" stroke="' + colour + '"', svg)
    crosses = re.findall(r"M(-?[\d.]+) (-?[\d.]+)H(-?[\d.]+)", "".join(paths))
    centres = sorted((round((float(a) + float(b)) / 2, 1), round(float(y), 1)) for a, y, b in crosses)
    want = sorted((round(float(r["Mid X"]) / 0.0254, 1), round(float(r["Mid Y"]) / 0.0254, 1))
                  for r in rows if r["Layer"] == side)
    if len(centres) != len(want) or any(abs(c[0] - w[0]) > 0.2 or abs(c[1] - w[1]) > 0.2
                                        for c, w in zip(centres, want)):
        print(f"map.svg does not mark the {side} parts' centres"); fail = 1
sys.exit(fail)
PY
