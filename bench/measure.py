#!/usr/bin/env python3
"""Measures the panel merge against its I/O floor and against gerbv; run by run.sh.

    measure.py PANELIZE LAUNCHER SCRATCH SIZE_MB

Environment (all optional): SMALL_MB (default SIZE_MB / 4), LARGE_MB (a third, larger
panel for the peak memory, default SIZE_MB * 4; 0 leaves it out), HOLES (holes of the panel,
default 1000000), REPEATS (runs of each timed command, default 5; the fastest wall time
and the largest peak memory are reported), GERBV_BOARDS (boards whose top films gerbv
merges, default 20: all of them).

Every timed command runs under LAUNCHER (peak_rss.cpp, built by run.sh), which reports the
wall time, the peak resident memory and the exit status of that one command.
"""
import os
import shlex
import shutil
import subprocess
import sys

BENCH = os.path.dirname(os.path.abspath(__file__))
BOARDS = 20
COLUMNS = 5
PITCH_X = 4500   # placement pitch in thousandths of an inch (boards are 4 x 3 inches)
PITCH_Y = 3500


def offset(index):
    return (index % COLUMNS) * PITCH_X, (index // COLUMNS) * PITCH_Y


def board_name(index):
    return "b%02d" % (index + 1)


def run(argv, cwd):
    """Runs argv in cwd through the launcher; returns (wall s, peak RSS MB, stderr, status)."""
    err_path = os.path.join(cwd, ".bench-stderr")
    report_path = os.path.join(cwd, ".bench-report")
    with open(err_path, "wb") as err, open(os.devnull, "wb") as out:
        subprocess.run([LAUNCHER, report_path] + argv, cwd=cwd, stdout=out, stderr=err,
                       check=True)
    with open(err_path, "rb") as err:
        text = err.read().decode(errors="replace")
    with open(report_path) as report:
        wall, rss_kb, status = report.read().split()
    os.remove(err_path)
    os.remove(report_path)
    return float(wall), int(rss_kb) / 1024.0, text, int(status)


def best_of(repeats, argv, cwd, what):
    walls, peak = [], 0.0
    for _ in range(repeats):
        wall, rss, err, status = run(argv, cwd)
        if status != 0 or err:
            sys.exit("%s failed (status %d): %s" % (what, status, err[:2000]))
        walls.append(wall)
        peak = max(peak, rss)
    return min(walls), peak


def write_job(path, output, layers, placements):
    """A job file: every board once with the given layers, then the placements."""
    lines = ["% Benchmark job: " + output + "\n", "output %s\n" % output]
    for index in sorted({i for i, _ in placements}):
        lines.append("board %s\n" % board_name(index))
        for layer, file in layers:
            lines.append("layer %s %s\n" % (layer, file))
        lines.append("/board\n")
    for index, (x, y) in placements:
        lines.append("place %s %d %d 0\n" % (board_name(index), x, y))
    with open(path, "w") as out:
        out.write("".join(lines))


FILM_LAYERS = [("top", "top.gbr"), ("bottom", "bottom.gbr"), ("drill", "holes.drl")]


def make_pool(directory, film_mb, holes, units="inch"):
    subprocess.run([sys.executable, os.path.join(BENCH, "make_panel.py"), directory,
                    str(film_mb), str(holes // BOARDS), str(BOARDS), units], check=True)
    everyone = [(i, offset(i)) for i in range(BOARDS)]
    write_job(os.path.join(directory, "job.txt"), "panel", FILM_LAYERS, everyone)


def files_of(directory, name, boards=BOARDS):
    return [os.path.join(directory, board_name(i), name) for i in range(boards)]


def total_size(paths):
    return sum(os.path.getsize(p) for p in paths)


def count_in(paths, needle):
    total = 0
    for path in paths:
        with open(path, "rb") as f:
            total += f.read().count(needle)
    return total


def film_size_case(directory, film_mb, holes, repeats):
    """The whole run on one panel and its I/O floor, measured alternately."""
    make_pool(directory, film_mb, holes)
    films = files_of(directory, "top.gbr") + files_of(directory, "bottom.gbr")
    drills = files_of(directory, "holes.drl")
    tool = [PANELIZE, "job.txt"]
    run_wall, run_rss = best_of(1, tool, directory, "panelize")   # warms the page cache
    outputs = [os.path.join(directory, "panel", f) for f in ("top.gbr", "bottom.gbr", "holes.drl")]
    panel_bytes = total_size(outputs)
    floor_out = os.path.join(directory, "floor.out")
    # What the run cannot avoid: each film read by the extents scan, film pass 1 and film
    # pass 2, each drill file read once, and the panel's bytes written.
    floor = ["sh", "-c", 'for i in 1 2 3; do cat "$@" >/dev/null; done; cat %s >/dev/null; '
             'head -c %d /dev/zero >%s' % (" ".join(map(shlex.quote, drills)), panel_bytes,
                                           shlex.quote(floor_out)),
             "floor"] + films
    # The same run confined to one core and to two: the tool then uses one and two threads,
    # as on a machine of that size. The panel must be the same whatever the threads.
    cores = [["taskset", "-c", "0"], ["taskset", "-c", "0,1"]] if shutil.which("taskset") else []
    panel_bytes_all = [open(p, "rb").read() for p in outputs]
    run_walls, floor_walls, core_walls = [run_wall], [], [[] for _ in cores]
    for _ in range(repeats):
        wall, rss = best_of(1, floor, directory, "I/O floor")
        floor_walls.append(wall)
        wall, rss = best_of(1, tool, directory, "panelize")
        run_walls.append(wall)
        run_rss = max(run_rss, rss)
        for walls, prefix in zip(core_walls, cores):
            wall, rss = best_of(1, prefix + tool, directory, "panelize on %s" % prefix[-1])
            walls.append(wall)
            if [open(p, "rb").read() for p in outputs] != panel_bytes_all:
                sys.exit("the panel made on cores %s differs" % prefix[-1])
    os.remove(floor_out)
    # The panel must hold every flash and every hole of the placed boards.
    flashes_in = count_in(files_of(directory, "top.gbr"), b"D03*")
    flashes_out = count_in(outputs[:1], b"D03*")
    holes_out = sum(1 for line in open(outputs[2], "rb") if line.startswith(b"X"))
    if flashes_in != flashes_out or holes_out != holes:
        sys.exit("panel lost data: %d of %d flashes, %d of %d holes"
                 % (flashes_out, flashes_in, holes_out, holes))
    return {"films_mb": total_size(films) / 1e6, "panel_mb": panel_bytes / 1e6,
            "run": min(run_walls), "rss": run_rss, "floor": min(floor_walls),
            "one": min(core_walls[0]) if cores else None,
            "two": min(core_walls[1]) if cores else None}


def gerbv_case(directory, boards, repeats):
    """gerbv's merge of the placed top films against the tool's merge of the same films."""
    tops = files_of(directory, "top.gbr", boards)
    placements = [(i, offset(i)) for i in range(boards)]
    # Every placed board needs a drill layer: here one without holes.
    layers = [("top", "top.gbr"), ("drill", "empty.drl")]
    write_job(os.path.join(directory, "top-only.txt"), "top_only", layers, placements)
    tool_wall, tool_rss = best_of(repeats, [PANELIZE, "top-only.txt"], directory,
                                  "panelize (top films)")
    argv = ["gerbv", "-x", "rs274x", "-o", os.path.join(directory, "gerbv-top.gbr")]
    for path, (_, (x, y)) in zip(tops, placements):
        argv += ["-T", "%gx%g" % (x / 1000.0, y / 1000.0), path]
    wall, rss, err, status = run(argv, directory)
    if status != 0:
        sys.exit("gerbv failed (status %d): %s" % (status, err[:2000]))
    return {"boards": boards, "films_mb": total_size(tops) / 1e6, "tool": tool_wall,
            "tool_rss": tool_rss, "gerbv": wall, "gerbv_rss": rss}


def units_case(inch_dir, mm_dir, film_mb, holes, repeats):
    """The film merge of the inch panel against a millimetre panel of the same size, both
    with drill files without holes, timed alternately."""
    make_pool(mm_dir, film_mb, holes, "mm")
    placements = [(i, offset(i)) for i in range(BOARDS)]
    layers = [("top", "top.gbr"), ("bottom", "bottom.gbr"), ("drill", "empty.drl")]
    result = {}
    for name, directory in (("inch", inch_dir), ("mm", mm_dir)):
        write_job(os.path.join(directory, "films-only.txt"), "films_only", layers, placements)
        best_of(1, [PANELIZE, "films-only.txt"], directory, "panelize (%s films)" % name)
        result[name] = {"films_mb": total_size(files_of(directory, "top.gbr") +
                                               files_of(directory, "bottom.gbr")) / 1e6,
                        "walls": [], "rss": 0.0}
    for _ in range(repeats):
        for name, directory in (("inch", inch_dir), ("mm", mm_dir)):
            wall, rss = best_of(1, [PANELIZE, "films-only.txt"], directory,
                                "panelize (%s films)" % name)
            result[name]["walls"].append(wall)
            result[name]["rss"] = max(result[name]["rss"], rss)
    # Both panels must hold every flash of their boards.
    for name, directory in (("inch", inch_dir), ("mm", mm_dir)):
        flashes_in = count_in(files_of(directory, "top.gbr"), b"D03*")
        flashes_out = count_in([os.path.join(directory, "films_only", "top.gbr")], b"D03*")
        if flashes_in != flashes_out:
            sys.exit("%s panel lost flashes: %d of %d" % (name, flashes_out, flashes_in))
    for case in result.values():
        case["wall"] = min(case["walls"])
    return result


def drill_case(directory, copies, boards, repeats):
    """The drill merge alone: boards with only a drill layer, each placed copies times."""
    placements = [(i, offset(i)) for _ in range(copies) for i in range(boards)]
    name = "drills-%dx%d" % (boards, copies)
    write_job(os.path.join(directory, name + ".txt"), name, [("drill", "holes.drl")],
              placements)
    wall, rss = best_of(repeats, [PANELIZE, name + ".txt"], directory, "panelize (drills)")
    out = os.path.join(directory, name, "holes.drl")
    holes = sum(1 for line in open(out, "rb") if line.startswith(b"X"))
    per_board = count_in(files_of(directory, "holes.drl", 1), b"\nX")
    if holes != per_board * boards * copies:
        sys.exit("drill merge lost holes: %d of %d" % (holes, per_board * boards * copies))
    return {"holes": holes, "wall": wall, "rss": rss}


def format_case(directory, repeats):
    """The whole run (top and bottom films, drill file) and the drill merge alone (every board
    placed twice), each in today's format and with panel_format mm 4.6, timed alternately.
    Both panels of each must hold every flash and every hole."""
    placements = [(i, offset(i)) for i in range(BOARDS)]
    twice = [(i, offset(i)) for _ in range(2) for i in range(BOARDS)]
    jobs = {"whole": (FILM_LAYERS, placements), "drills": ([("drill", "holes.drl")], twice)}
    result = {}
    for what, (layers, where) in jobs.items():
        for fmt in ("today", "mm46"):
            name = "format-%s-%s" % (what, fmt)
            write_job(os.path.join(directory, name + ".txt"), name, layers, where)
            if fmt == "mm46":
                with open(os.path.join(directory, name + ".txt"), "a") as out:
                    out.write("panel_format mm 4.6\n")
            best_of(1, [PANELIZE, name + ".txt"], directory, "panelize (%s)" % name)
            result[(what, fmt)] = {"walls": [], "rss": 0.0}
    for _ in range(repeats):
        for what, fmt in result:
            name = "format-%s-%s" % (what, fmt)
            wall, rss = best_of(1, [PANELIZE, name + ".txt"], directory, "panelize (%s)" % name)
            result[(what, fmt)]["walls"].append(wall)
            result[(what, fmt)]["rss"] = max(result[(what, fmt)]["rss"], rss)
    for (what, fmt), case in result.items():
        case["wall"] = min(case["walls"])
        out = os.path.join(directory, "format-%s-%s" % (what, fmt))
        case["holes"] = sum(1 for line in open(os.path.join(out, "holes.drl"), "rb")
                            if line.startswith(b"X"))
        if what == "whole":
            case["flashes"] = count_in([os.path.join(out, "top.gbr")], b"D03*")
    for what, (layers, where) in jobs.items():
        today, fine = result[(what, "today")], result[(what, "mm46")]
        want = count_in(files_of(directory, "holes.drl", 1), b"\nX") * len(where)
        if today["holes"] != want or fine["holes"] != want:
            sys.exit("%s: panels hold %d and %d holes of %d" % (what, today["holes"],
                                                                fine["holes"], want))
        if what == "whole" and today["flashes"] != fine["flashes"]:
            sys.exit("the mm 4.6 panel holds %d flashes, today's %d" % (fine["flashes"],
                                                                        today["flashes"]))
    return result


# The ten films of a whole board, and the board film each is a copy of.
WHOLE_FILMS = [("top", "top.gbr"), ("bottom", "bottom.gbr"), ("inner1", "top.gbr"),
               ("inner2", "bottom.gbr"), ("top_mask", "top.gbr"), ("bottom_mask", "bottom.gbr"),
               ("top_silk", "top.gbr"), ("bottom_silk", "bottom.gbr"), ("top_paste", "top.gbr"),
               ("bottom_paste", "bottom.gbr")]


def whole_board_case(pool, directory, repeats):
    """The whole run on 20 boards of ten films and two drill files each (all_layers) against
    the two-film panel of the same boards, per input megabyte. The further films are copies
    of each board's top and bottom films in files of their own, the unplated holes a copy of
    its drill file."""
    for i in range(BOARDS):
        src, dst = os.path.join(pool, board_name(i)), os.path.join(directory, board_name(i))
        os.makedirs(dst, exist_ok=True)
        for layer, film in WHOLE_FILMS:
            target = os.path.join(dst, layer + ".gbr")
            if not os.path.exists(target) or os.path.getsize(target) != os.path.getsize(
                    os.path.join(src, film)):
                shutil.copyfile(os.path.join(src, film), target)
        for drill in ("holes.drl", "npth.drl"):
            if not os.path.exists(os.path.join(dst, drill)):
                shutil.copyfile(os.path.join(src, "holes.drl"), os.path.join(dst, drill))
    everyone = [(i, offset(i)) for i in range(BOARDS)]
    two = [("top", "top.gbr"), ("bottom", "bottom.gbr"), ("drill", "holes.drl")]
    whole = [(layer, layer + ".gbr") for layer, _ in WHOLE_FILMS] + [("drill", "holes.drl"),
                                                                     ("npth", "npth.drl")]
    write_job(os.path.join(directory, "two.txt"), "two", two, everyone)
    write_job(os.path.join(directory, "whole.txt"), "whole", whole, everyone)
    with open(os.path.join(directory, "whole.txt"), "a") as out:
        out.write("all_layers\n")
    result = {}
    for name, layers in (("two", two), ("whole", whole)):
        inputs = [os.path.join(directory, board_name(i), f) for i in range(BOARDS)
                  for _, f in layers]
        best_of(1, [PANELIZE, name + ".txt"], directory, "panelize")   # warms the page cache
        wall, rss = best_of(repeats, [PANELIZE, name + ".txt"], directory, "panelize")
        mb = total_size(inputs) / 1e6
        result[name] = {"mb": mb, "wall": wall, "rss": rss, "per_mb": wall / mb}
    return result


def median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def pictures_case(directory, repeats):
    """The whole-board panel (whole_board_case must have written its boards and job) with and
    without `picture`, timed alternately: median wall time of each, the pictures' own time
    (the difference) against the panel's, peak memory, and the sizes of top.svg and
    bottom.svg."""
    with open(os.path.join(directory, "whole.txt")) as src:
        text = src.read().replace("output whole\n", "output pictures\n")
    with open(os.path.join(directory, "pictures.txt"), "w") as out:
        out.write(text + "picture\n")
    jobs = {"panel": "whole.txt", "pictures": "pictures.txt"}
    for job in jobs.values():
        best_of(1, [PANELIZE, job], directory, "panelize")   # warms the page cache
    walls = {name: [] for name in jobs}
    rss = {name: 0.0 for name in jobs}
    for _ in range(repeats):
        for name, job in jobs.items():
            wall, peak, err, status = run([PANELIZE, job], directory)
            if status != 0 or err:
                sys.exit("panelize %s failed (status %d): %s" % (job, status, err[:2000]))
            walls[name].append(wall)
            rss[name] = max(rss[name], peak)
    result = {name: {"wall": median(walls[name]), "rss": rss[name]} for name in jobs}
    # Each run's pictures against the panel run beside it, then their median.
    result["ratio"] = median([(p - w) / w for p, w in zip(walls["pictures"], walls["panel"])])
    result["svg_mb"] = [os.path.getsize(os.path.join(directory, "pictures", name)) / 1e6
                        for name in ("top.svg", "bottom.svg")]
    return result


def print_pictures(c):
    print()
    print("Pictures of the whole-board panel (medians of runs timed alternately):")
    print("| run | wall s | peak RSS MB |")
    print("|---|---:|---:|")
    print("| panel | %.2f | %.1f |" % (c["panel"]["wall"], c["panel"]["rss"]))
    print("| panel and pictures | %.2f | %.1f |" % (c["pictures"]["wall"], c["pictures"]["rss"]))
    print("pictures' own time / panel's (median of each run's): %.2f; top.svg %.1f MB, "
          "bottom.svg %.1f MB" % (c["ratio"], c["svg_mb"][0], c["svg_mb"][1]))
    sys.stdout.flush()


def main():
    global PANELIZE, LAUNCHER
    PANELIZE, LAUNCHER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    scratch, size_mb = sys.argv[3], float(sys.argv[4])
    small_mb = float(os.environ.get("SMALL_MB", size_mb / 4))
    holes = int(os.environ.get("HOLES", 1000000))
    repeats = int(os.environ.get("REPEATS", 5))
    gerbv_boards = int(os.environ.get("GERBV_BOARDS", BOARDS))
    big_dir = os.path.join(scratch, "films-%g" % size_mb)
    small_dir = os.path.join(scratch, "films-%g" % small_mb)

    if os.environ.get("PICTURES_ONLY"):
        make_pool(small_dir, small_mb, holes)
        whole = os.path.join(scratch, "whole-%g" % small_mb)
        whole_board_case(small_dir, whole, 1)
        print_pictures(pictures_case(whole, repeats))
        return
    print("panelize: %s" % PANELIZE)
    print("scratch:  %s (%d cores; shared machine, figures are the fastest of %d runs)"
          % (scratch, os.cpu_count(), repeats))
    large_mb = float(os.environ.get("LARGE_MB", size_mb * 4))
    cases = [(small_dir, small_mb), (big_dir, size_mb)]
    if large_mb > 0:
        cases.append((os.path.join(scratch, "films-%g" % large_mb), large_mb))
    sizes = []
    for directory, mb in cases:
        case = film_size_case(directory, mb, holes, repeats)
        sizes.append(case)
    print()
    print("Whole run: %d boards, top+bottom films, %d holes; every core, then one and two"
          % (BOARDS, holes))
    print("| films MB | panel MB | run s | I/O floor s | run / floor | peak RSS MB "
          "| 1 core s | 2 cores s |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for c in sizes:
        one = "%.2f" % c["one"] if c["one"] is not None else "-"
        two = "%.2f" % c["two"] if c["two"] is not None else "-"
        print("| %.0f | %.0f | %.2f | %.3f | %.2f | %.1f | %s | %s |"
              % (c["films_mb"], c["panel_mb"], c["run"], c["floor"], c["run"] / c["floor"],
                 c["rss"], one, two))
    sys.stdout.flush()

    u = units_case(big_dir, os.path.join(scratch, "films-mm-%g" % size_mb), size_mb, holes,
                   repeats)
    print()
    print("Film merge of %d boards, top and bottom, in inches and in millimetres:" % BOARDS)
    print("| films | films MB | wall s | peak RSS MB |")
    print("|---|---:|---:|---:|")
    for name, text in (("inch", "inch (2.4, 2.5, 2.6)"), ("mm", "millimetre (4.6)")):
        print("| %s | %.0f | %.2f | %.1f |" % (text, u[name]["films_mb"], u[name]["wall"],
                                              u[name]["rss"]))
    print("millimetre / inch: %.2f" % (u["mm"]["wall"] / u["inch"]["wall"]))
    sys.stdout.flush()

    if shutil.which("gerbv"):
        g = gerbv_case(big_dir, gerbv_boards, repeats)
        print()
        print("Top films of %d boards (%.1f MB) merged with -T offsets:" % (g["boards"],
                                                                          g["films_mb"]))
        print("| merge | wall s | peak RSS MB |")
        print("|---|---:|---:|")
        print("| panelize | %.2f | %.1f |" % (g["tool"], g["tool_rss"]))
        print("| gerbv -x rs274x | %.2f | %.1f |" % (g["gerbv"], g["gerbv_rss"]))
        print("gerbv / panelize: %.1f" % (g["gerbv"] / g["tool"]))
    else:
        print("\ngerbv is not installed: apt-get install -y gerbv")
    sys.stdout.flush()

    f = format_case(big_dir, repeats)
    print()
    print("Panel format: today's (thousandths of an inch) against panel_format mm 4.6:")
    print("| run | holes | today's s | mm 4.6 s | mm 4.6 / today's | peak RSS MB, today's, "
          "mm 4.6 |")
    print("|---|---:|---:|---:|---:|---:|")
    for what, text in (("whole", "whole run, top and bottom films and drill file"),
                       ("drills", "drill merge alone, every board placed twice")):
        today, fine = f[(what, "today")], f[(what, "mm46")]
        print("| %s | %d | %.2f | %.2f | %.2f | %.1f, %.1f |" % (
            text, today["holes"], today["wall"], fine["wall"], fine["wall"] / today["wall"],
            today["rss"], fine["rss"]))
    sys.stdout.flush()

    w = whole_board_case(small_dir, os.path.join(scratch, "whole-%g" % small_mb), repeats)
    print()
    print("Whole boards: %d boards of ten films and two drill files (all_layers) against the "
          "same boards' top and bottom films and drill file:" % BOARDS)
    print("| panel | input MB | wall s | s per input MB | peak RSS MB |")
    print("|---|---:|---:|---:|---:|")
    for name, text in (("two", "two films, one drill file"),
                       ("whole", "ten films, two drill files")):
        print("| %s | %.0f | %.2f | %.4f | %.1f |" % (text, w[name]["mb"], w[name]["wall"],
                                                    w[name]["per_mb"], w[name]["rss"]))
    print("per input MB, whole / two films: %.2f" % (w["whole"]["per_mb"] / w["two"]["per_mb"]))
    sys.stdout.flush()
    print_pictures(pictures_case(os.path.join(scratch, "whole-%g" % small_mb), repeats))

    print()
    print("Drill merge alone (drill layers only):")
    print("| holes | wall s | peak RSS MB |")
    print("|---:|---:|---:|")
    for copies, boards in ((1, BOARDS // 2), (1, BOARDS), (2, BOARDS)):
        d = drill_case(big_dir, copies, boards, repeats)
        print("| %d | %.2f | %.1f |" % (d["holes"], d["wall"], d["rss"]))


if __name__ == "__main__":
    main()
