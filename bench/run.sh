#!/usr/bin/env bash
# Benchmark of the film and drill merge.
#   bash bench/run.sh [SIZE_MB]
# Builds the tool in Release mode, writes a panel of 20 boards whose top and bottom films
# total SIZE_MB megabytes (default 200), one of a quarter and one of four times that size,
# and reports, measured in this one run: the whole panelize run against its I/O floor (on
# every core, and confined to one core and to two with taskset), the film merge of
# the inch panel against a panel of millimetre films of the same size, gerbv's merge of the
# placed top films against panelize's merge of the same films, and the drill merge of a
# million holes and more. Peak memory is given for each.
# Environment: BENCH_DIR (scratch directory, default /tmp/panelize-bench; the generated
# boards are kept there and reused while their parameters stay the same), BUILD_DIR
# (default build-bench in the repository), PANELIZE (a built binary: skips the build),
# and SMALL_MB, LARGE_MB, HOLES, REPEATS, GERBV_BOARDS as described in bench/measure.py.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-200}
scratch=${BENCH_DIR:-/tmp/panelize-bench}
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
command -v gerbv >/dev/null ||
  echo "note: gerbv is missing (apt-get update && apt-get install -y gerbv)" >&2

launcher=$scratch/peak_rss
if [ ! -x "$launcher" ] || [ "$repo/bench/peak_rss.cpp" -nt "$launcher" ]; then
  "${CXX:-c++}" -O2 -o "$launcher" "$repo/bench/peak_rss.cpp"
fi
exec python3 "$repo/bench/measure.py" "$PANELIZE" "$launcher" "$scratch" "$size"
