#!/usr/bin/env bash
# The cost of the assembly files: a panel of 200 placements of one board with 500 parts (100 000
# parts in all, a KiCad .pos list) against the same panel without the placement layer. Each
# part has a pad on its side's film and two short tracks to it, as a board of that many parts
# has (TRACKS, default 2, sets how many; a board of 500 parts routed in copper has far more
# film than 2 tracks a part, so raise it to compare with films of that size). Prints the
# median times and the median ratio of ROUNDS rounds; the extra time of the assembly files
# should stay under a tenth of the panel's.
#   bash bench/assembly.sh [PANELIZE]      (default build/panelize; a Release build is fairer)
set -eu
bin=$(realpath "${1:-build/panelize}")
dir=${BENCH_DIR:-/tmp/panelize-bench-assembly}
TRACKS=${TRACKS:-2}
rm -rf "$dir" && mkdir -p "$dir/b" && cd "$dir"
TRACKS=${TRACKS:-2} python3 - <<'PY'
import os, random
tracks = int(os.environ["TRACKS"])
random.seed(7)
parts = []
for n in range(500):
    x, y = random.randint(2000, 98000), random.randint(2000, 78000)  # 1e-4 in, 4 x 3 in board
    parts.append((f"R{n + 1}", x, y, random.choice([0, 90, 180, 270, 45.5]), random.random() < 0.3))
for side, name in ((False, "top"), (True, "bottom")):
    with open(f"b/{name}.gbr", "w") as f:
        f.write(f"G04 bench board {name}*\n%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0400*%\n%ADD11C,0.0100*%\n")
        f.write("D11*\nX0Y0D02*\nX100000Y0D01*\nX100000Y80000D01*\nX0Y80000D01*\nX0Y0D01*\n")
        for d, x, y, r, bottom in parts:
            if bottom != side: continue
            f.write(f"X{x - 1500}Y{y}D02*\nX{x}Y{y}D01*\n")
            for t in range(1, tracks):
                f.write(f"X{x + (t % 2) * 700}Y{y + t * 300}D01*\n")
        f.write("D10*\n")
        for d, x, y, r, bottom in parts:
            if bottom == side: f.write(f"X{x}Y{y}D03*\n")
        f.write("M02*\n")
with open("b/b.drl", "w") as f:
    f.write("M48\nINCH\nT1C0.0320\n%\nT1\nX01000Y01000\nM30\n")
with open("b/b.pos", "w") as f:
    f.write("### Printed by KiCad version 8.0.1\n## Unit = mm, Angle = deg.\n")
    for d, x, y, r, bottom in parts:
        f.write(f"{d} 10k R_0603 {x * 0.00254:.4f} {y * 0.00254:.4f} {r:.4f} {'bottom' if bottom else 'top'}\n")
for with_list in (False, True):
    with open("with.txt" if with_list else "without.txt", "w") as f:
        f.write(f"output {'with' if with_list else 'without'}\nboard b\nlayer top top.gbr\n"
                "layer bottom bottom.gbr\nlayer drill b.drl\n")
        if with_list: f.write("layer placement b.pos\n")
        f.write("/board\ngrid b 20 10 space 100\nallow_overlap\n")
PY
# ROUNDS rounds (default 21), each running both jobs one after the other (which goes first
# alternates); the medians of each job's wall time and of the rounds' ratios, so that the
# machine's load, which changes from second to second, weighs on both alike; and the same of
# the processor time, which a loaded machine disturbs less.
ROUNDS=${ROUNDS:-${REPEATS:-21}} python3 - "$bin" <<'PY'
import os, statistics, subprocess, sys, time
bin, rounds = sys.argv[1], int(os.environ["ROUNDS"])
cpu = {}
def run(job):
    """The wall time of one run of `job`; its processor time (user and system) goes to cpu."""
    start = time.perf_counter()
    child = subprocess.Popen([bin, job], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = status  # waited for above
    if status != 0:
        sys.exit(f"{job}: status {status}")
    cpu.setdefault(job, []).append(usage.ru_utime + usage.ru_stime)
    return wall
run("without.txt"); run("with.txt")  # caches warmed
without, with_list, ratios = [], [], []
for k in range(rounds):
    if k % 2:
        w = run("with.txt"); o = run("without.txt")
    else:
        o = run("without.txt"); w = run("with.txt")
    without.append(o); with_list.append(w); ratios.append(w / o)
films = sum(os.path.getsize(os.path.join("without", n)) for n in os.listdir("without"))
rows = sum(1 for _ in open("with/placement.csv")) - 1
tracks = os.environ.get("TRACKS", "2")
print(f"films {films / 1e6:.1f} MB for the panel; {tracks} tracks a part; {rows} parts")
print(f"medians of {rounds} rounds: without the placement list {statistics.median(without):.4f} s, "
      f"with it {statistics.median(with_list):.4f} s")
print(f"extra time of the assembly files: {100 * (statistics.median(ratios) - 1):.1f} % of the "
      f"panel's (median of the rounds' ratios)")
cpu_ratios = [w / o for w, o in zip(cpu["with.txt"][1:], cpu["without.txt"][1:]) if o > 0]
print(f"extra processor time (user and system): {100 * (statistics.median(cpu_ratios) - 1):.1f} % "
      f"(medians {statistics.median(cpu['without.txt']):.4f} s and "
      f"{statistics.median(cpu['with.txt']):.4f} s)")
PY
