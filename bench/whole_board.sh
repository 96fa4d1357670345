#!/usr/bin/env bash
# The whole-board panel (20 boards of eleven films of 2 MB and two drill files each,
# all_layers) against its I/O floor in one run, and its scaling over 1, 2, 4, 8 and all cores.
#   bash bench/whole_board.sh
# Environment: BENCH_DIR (default /tmp/panelize-whole-bench; the boards are kept and reused),
# BUILD_DIR (default build-bench), PANELIZE (a built binary: skips the build), and
# FILM_MB_EACH, HOLES_PER_BOARD, REPEATS, CORES, BASELINE as described in bench/whole_board.py.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
scratch=${BENCH_DIR:-/tmp/panelize-whole-bench}
case "$(realpath -m "$scratch")/" in
  "$repo"/*) echo "BENCH_DIR must lie outside the repository" >&2; exit 2 ;;
esac
mkdir -p "$scratch"
if [ -z "${PANELIZE:-}" ]; then
  build=${BUILD_DIR:-$repo/build-bench}
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j4 --target panelize >/dev/null
  PANELIZE=$build/panelize
fi
launcher=$scratch/peak_rss
if [ ! -x "$launcher" ] || [ "$repo/bench/peak_rss.cpp" -nt "$launcher" ]; then
  "${CXX:-c++}" -O2 -o "$launcher" "$repo/bench/peak_rss.cpp"
fi
exec python3 "$repo/bench/whole_board.py" "$PANELIZE" "$launcher" "$scratch"
