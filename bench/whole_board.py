#!/usr/bin/env python3
"""The whole-board panel against its I/O floor, on every core and on fewer; run by
whole_board.sh.

    whole_board.py PANELIZE LAUNCHER SCRATCH

The panel: 20 boards b01..b20 (make_panel.py, 4 x 3 inches, films of FS 24, 25 and 26 in
turn), each with eleven films of about FILM_MB_EACH megabytes (default 2; copies of the
board's top and bottom films in files of their own: top, bottom, inner1..inner3, masks,
legends and pastes) and two drill files (HOLES_PER_BOARD holes each, default 50,000: the
plated and the unplated holes), merged with all_layers on a 5 x 4 grid.

The I/O floor is what the run cannot avoid, as one shell command on one thread: every film
read three times (the extents scan, film pass 1, film pass 2), every drill file once, and
the panel's bytes written over the floor's file of the run before, as the run writes its
panel over the one before; its reading alone is timed too. The run and its floor are timed alternately, REPEATS times
(default 5, at least 3), and their medians compared; then the run is timed confined with
taskset to 1, 2, 4 and 8 cores and to all of them, each REPEATS times alternately, the
median of each given; every one of those panels must equal the first byte for byte.

Environment: FILM_MB_EACH, HOLES_PER_BOARD, REPEATS, CORES (the core counts of the scaling
table, default "1 2 4 8 all"), BASELINE (a second build, an older one, timed in turn with
the first in every step, so that the two compare within one run on a busy machine; its
panel must be the same byte for byte).
"""
import os
import shlex
import shutil
import statistics
import subprocess
import sys

BENCH = os.path.dirname(os.path.abspath(__file__))
BOARDS = 20
COLUMNS = 5
PITCH_X, PITCH_Y = 4500, 3500   # thousandths of an inch; the boards are 4 x 3 inches
# The eleven films of a whole board, and the board film each is a copy of.
FILMS = [("top", "top.gbr"), ("bottom", "bottom.gbr"), ("inner1", "top.gbr"),
         ("inner2", "bottom.gbr"), ("inner3", "top.gbr"), ("top_mask", "top.gbr"),
         ("bottom_mask", "bottom.gbr"), ("top_silk", "top.gbr"), ("bottom_silk", "bottom.gbr"),
         ("top_paste", "top.gbr"), ("bottom_paste", "bottom.gbr")]
DRILLS = [("drill", "holes.drl"), ("npth", "npth.drl")]


def board_name(index):
    return "b%02d" % (index + 1)


def run(argv, cwd):
    """Runs argv in cwd through the launcher; returns (wall s, peak RSS MB)."""
    err_path = os.path.join(cwd, ".bench-stderr")
    report_path = os.path.join(cwd, ".bench-report")
    with open(err_path, "wb") as err, open(os.devnull, "wb") as out:
        subprocess.run([LAUNCHER, report_path] + argv, cwd=cwd, stdout=out, stderr=err,
                       check=True)
    text = open(err_path, "rb").read().decode(errors="replace")
    wall, rss_kb, status = open(report_path).read().split()
    os.remove(err_path)
    os.remove(report_path)
    if int(status) != 0 or text:
        sys.exit("%s failed (status %s): %s" % (" ".join(argv), status, text[:2000]))
    return float(wall), int(rss_kb) / 1024.0


def make_boards(scratch, film_mb, holes):
    pool = os.path.join(scratch, "pool")
    subprocess.run([sys.executable, os.path.join(BENCH, "make_panel.py"), pool,
                    str(film_mb * 2 * BOARDS), str(holes), str(BOARDS)], check=True)
    whole = os.path.join(scratch, "whole")
    inputs = []
    for i in range(BOARDS):
        src, dst = os.path.join(pool, board_name(i)), os.path.join(whole, board_name(i))
        os.makedirs(dst, exist_ok=True)
        copies = [(layer + ".gbr", film) for layer, film in FILMS] + [
            ("holes.drl", "holes.drl"), ("npth.drl", "holes.drl")]
        for target, film in copies:
            target, film = os.path.join(dst, target), os.path.join(src, film)
            if not os.path.exists(target) or os.path.getsize(target) != os.path.getsize(film):
                shutil.copyfile(film, target)
            inputs.append(target)
    lines = ["% Benchmark job: the whole board\n", "output panel\n", "all_layers\n"]
    for i in range(BOARDS):
        lines.append("board %s\n" % board_name(i))
        for layer, _ in FILMS:
            lines.append("layer %s %s.gbr\n" % (layer, layer))
        for layer, file in DRILLS:
            lines.append("layer %s %s\n" % (layer, file))
        lines.append("/board\n")
    for i in range(BOARDS):
        lines.append("place %s %d %d 0\n" % (board_name(i), (i % COLUMNS) * PITCH_X,
                                            (i // COLUMNS) * PITCH_Y))
    with open(os.path.join(whole, "job.txt"), "w") as out:
        out.write("".join(lines))
    return whole, inputs


def panel_bytes(directory):
    out = os.path.join(directory, "panel")
    return {name: open(os.path.join(out, name), "rb").read() for name in sorted(os.listdir(out))}


def main():
    global LAUNCHER
    panelize, LAUNCHER, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    film_mb = float(os.environ.get("FILM_MB_EACH", 2))
    holes = int(os.environ.get("HOLES_PER_BOARD", 50000))
    repeats = max(3, int(os.environ.get("REPEATS", 5)))
    cores = os.environ.get("CORES", "1 2 4 8 all").split()
    have = len(os.sched_getaffinity(0))
    whole, inputs = make_boards(scratch, film_mb, holes)
    films = [p for p in inputs if p.endswith(".gbr")]
    drills = [p for p in inputs if p.endswith(".drl")]
    # The tool, and a baseline build to compare it with, timed in turn in this one run.
    tools = [("this", panelize)]
    if os.environ.get("BASELINE"):
        tools.append(("baseline", os.path.abspath(os.environ["BASELINE"])))
    first = None
    for _, binary in tools:
        run([binary, "job.txt"], whole)   # warms the page cache
        made = panel_bytes(whole)
        if first is not None and made != first:
            sys.exit("the baseline's panel differs")
        first = made
    written = sum(len(b) for b in first.values())
    floor_out = os.path.join(whole, "floor.out")
    floor = ["sh", "-c", 'for i in 1 2 3; do cat "$@" >/dev/null; done; cat %s >/dev/null; '
             'head -c %d /dev/zero >%s' % (" ".join(map(shlex.quote, drills)), written,
                                           shlex.quote(floor_out)), "floor"] + films
    # The floor's reading alone, to show what its writing costs on this machine.
    reading = ["sh", "-c", 'for i in 1 2 3; do cat "$@" >/dev/null; done; cat %s >/dev/null'
               % " ".join(map(shlex.quote, drills)), "reading"] + films
    floors, reads = [], []
    runs = {name: [] for name, _ in tools}
    peak = {name: 0.0 for name, _ in tools}
    for _ in range(repeats):
        floors.append(run(floor, whole)[0])
        reads.append(run(reading, whole)[0])
        for name, binary in tools:
            wall, rss = run([binary, "job.txt"], whole)
            runs[name].append(wall)
            peak[name] = max(peak[name], rss)
            if panel_bytes(whole) != first:
                sys.exit("the panel differs from one run to the next")
    os.remove(floor_out)
    # The scaling table: the run confined to the first N cores, timed alternately.
    allowed = sorted(os.sched_getaffinity(0))
    sets = []
    for c in cores:
        n = have if c == "all" else int(c)
        if n <= have:
            sets.append((c if c != "all" else "all (%d)" % have, allowed[:n]))
    scaling = {(name, label): [] for name, _ in tools for label, _ in sets}
    peaks = {key: 0.0 for key in scaling}
    for _ in range(repeats):
        for label, cpus in sets:
            for name, binary in tools:
                argv = ["taskset", "-c", ",".join(map(str, cpus)), binary, "job.txt"]
                wall, rss = run(argv, whole)
                scaling[(name, label)].append(wall)
                peaks[(name, label)] = max(peaks[(name, label)], rss)
                if panel_bytes(whole) != first:
                    sys.exit("the panel made on %s cores differs" % label)
    print("panelize: %s" % panelize)
    if len(tools) > 1:
        print("baseline: %s" % tools[1][1])
    print("whole board: %d boards x %d films of %.1f MB and %d drill files of %d holes; "
          "films %.0f MB, panel %.0f MB; median of %d, %d usable cores, load average %.1f"
          % (BOARDS, len(FILMS), film_mb, len(DRILLS), holes,
             sum(map(os.path.getsize, films)) / 1e6, written / 1e6, repeats, have,
             os.getloadavg()[0]))
    floor_s = statistics.median(floors)
    print()
    print("| build | run s | I/O floor s | of which reading s | run / floor | peak RSS MB |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, _ in tools:
        run_s = statistics.median(runs[name])
        print("| %s | %.3f | %.3f | %.3f | %.2f | %.1f |" % (
            name, run_s, floor_s, statistics.median(reads), run_s / floor_s, peak[name]))
    print()
    head = "| cores | median s | fastest s | one core / this | peak RSS MB |"
    rule = "|---|---:|---:|---:|---:|"
    if len(tools) > 1:
        head += " baseline median s | baseline one core / this | this / baseline |"
        rule += "---:|---:|---:|"
    print(head)
    print(rule)
    one = {name: statistics.median(scaling[(name, sets[0][0])]) for name, _ in tools}
    for label, _ in sets:
        m = statistics.median(scaling[("this", label)])
        line = "| %s | %.3f | %.3f | %.2f | %.1f |" % (
            label, m, min(scaling[("this", label)]), one["this"] / m, peaks[("this", label)])
        if len(tools) > 1:
            b = statistics.median(scaling[("baseline", label)])
            line += " %.3f | %.2f | %.2f |" % (b, one["baseline"] / b, m / b)
        print(line)


if __name__ == "__main__":
    main()
