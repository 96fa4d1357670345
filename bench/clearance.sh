#!/usr/bin/env bash
# The cost of the checks before the order on the bench's whole-board panel: the 20 boards of
# bench/make_panel.py (SIZE_MB of top and bottom films, default 50, the whole-board panel of
# bench/run.sh), each with ten films (top, bottom, inner1, inner2 among them: four copper films
# to measure) and an edge film of its 4 x 3 inch box, placed edge to edge as 5 x 4 in a frame
# of two rails 5 mm wide with V-score lines, fiducials and tooling holes; the same job with
# "clearance off" for the panel's own time. Prints both times (best of REPEATS, default 5,
# run alternately) and the check's share: (checked - unchecked) / unchecked.
#   bash bench/clearance.sh [PANELIZE] [SIZE_MB]   (default build-bench/panelize, Release)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$repo/build-bench/panelize}")
size=${2:-50}
dir=${BENCH_DIR:-/tmp/panelize-bench-clearance}
repeats=${REPEATS:-5}
case "$(realpath -m "$dir")/" in
  "$repo"/*) echo "BENCH_DIR must lie outside the repository" >&2; exit 2 ;;
esac
mkdir -p "$dir"
# The boards are made once for a size and kept.
if [ ! -f "$dir/pool-$size/b20/top.gbr" ]; then
  python3 "$repo/bench/make_panel.py" "$dir/pool-$size" "$size" 0 20 inch
fi
cd "$dir"
python3 - "$dir/pool-$size" <<'PY'
import os, shutil, sys
pool = sys.argv[1]
films = [("top", "top"), ("bottom", "bottom"), ("inner1", "top"), ("inner2", "bottom"),
         ("top_mask", "top"), ("bottom_mask", "bottom"), ("top_silk", "top"),
         ("bottom_silk", "bottom"), ("top_paste", "top"), ("bottom_paste", "bottom")]
boards = []
for i in range(20):
    name = "b%02d" % (i + 1)
    os.makedirs(name, exist_ok=True)
    for layer, source in films:
        target = os.path.join(name, layer + ".gbr")
        if not os.path.exists(target):
            shutil.copyfile(os.path.join(pool, name, source + ".gbr"), target)
    shutil.copyfile(os.path.join(pool, name, "holes.drl"), os.path.join(name, "holes.drl"))
    with open(os.path.join(name, "outline.gbr"), "w") as out:
        out.write("G04 bench board edge, 4 by 3 inches*\n%FSLAX24Y24*MOIN*%\n%ADD10C,0.0040*%\n"
                  "D10*\nX0Y0D02*\nX40000Y0D01*\nX40000Y30000D01*\nX0Y30000D01*\nX0Y0D01*\nM02*\n")
    boards.append(name)
for job, extra in (("checked", ""), ("unchecked", "clearance off\n")):
    with open(job + ".txt", "w") as out:
        out.write("output %s\nframe 5mm x\nvscore\nfiducials 1mm 2mm 10mm\ntooling_holes 3mm 5mm\n%s"
                  % (job, extra))
        for name in boards:
            out.write("board %s\n" % name)
            for layer, _ in films:
                out.write("layer %s %s.gbr\n" % (layer, layer))
            out.write("layer outline outline.gbr\nlayer drill holes.drl\n/board\n")
        for i, name in enumerate(boards):
            out.write("place %s %d %d 0\n" % (name, (i % 5) * 4000, (i // 5) * 3000))
PY
# One run of job $1: its wall time in seconds; its standard error kept in $1.err.
once() {
  local start=$EPOCHREALTIME
  "$bin" "$1.txt" >/dev/null 2>"$1.err"
  awk "BEGIN{print ${EPOCHREALTIME/,/.} - ${start/,/.}}"
}
"$bin" unchecked.txt >/dev/null 2>&1; "$bin" checked.txt >/dev/null 2>&1   # the page cache
best_checked="" best_unchecked=""
for _ in $(seq "$repeats"); do
  t=$(once unchecked)
  if [ -z "$best_unchecked" ] || awk "BEGIN{exit !($t < $best_unchecked)}"; then best_unchecked=$t; fi
  t=$(once checked)
  if [ -z "$best_checked" ] || awk "BEGIN{exit !($t < $best_checked)}"; then best_checked=$t; fi
done
[ -s unchecked.err ] && { echo "the unchecked run printed:"; head -3 unchecked.err; exit 1; }
cmp -s unchecked/top.gbr checked/top.gbr || { echo "the check changed top.gbr"; exit 1; }
films=$(du -cb b*/*.gbr | tail -1 | cut -f1)
echo "films: $((films / 1000000)) MB in 20 boards; findings printed: $(wc -l <checked.err) lines"
echo "panel with clearance off: ${best_unchecked} s; with the check: ${best_checked} s"
awk "BEGIN{printf \"the check's share: %.2f of the panel's own time\n\", ($best_checked - $best_unchecked) / $best_unchecked}"
