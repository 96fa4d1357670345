#!/usr/bin/env bash
# Layout benchmark: large grids of one small board, timed whole (wall seconds, one run each).
#   bash bench/layout.sh
# 1. a 50 x 50 grid in a frame with a gap and tabs (2,500 boards, some 10,000 tabs joined
#    into the milled path; to take under 5 s); 2. a 20 x 20 grid of the same, for the ratio
#    that shows how the time grows with the count (a square law would make it 6.25 x 6.25 =
#    39 times, n log n about 7); 3. a 1000 x 1000 grid placed by the corner (a million
#    placements: the overlap check and the film and drill passes, whose board files are read
#    once and whose placements go to the threads many at a time; to take under 10 s); 4. a
#    300 x 300 grid of the same, for its ratio.
# Environment: BENCH_DIR (default /tmp/panelize-layout-bench), PANELIZE (a built binary;
# else the tool is built in Release mode in build-bench).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
scratch=${BENCH_DIR:-/tmp/panelize-layout-bench}
if [ -z "${PANELIZE:-}" ]; then
  build=${BUILD_DIR:-$repo/build-bench}
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j4 --target panelize >/dev/null
  PANELIZE=$build/panelize
fi
rm -rf "$scratch" && mkdir -p "$scratch/r" && cd "$scratch"
head='%FSLAX24Y24*%
%MOIN*%'
printf '%s\n' "$head" '%ADD10C,0.0040*%' 'D10*' 'G01*' 'X0Y0D02*' 'X10000Y0D01*' 'X10000Y6000D01*' \
  'X0Y6000D01*' 'X0Y0D01*' 'M02*' >r/edge.gbr
printf '%s\n' "$head" '%ADD10C,0.0500*%' 'D10*' 'X2000Y2000D03*' 'X8000Y4000D03*' 'M02*' >r/top.gbr
printf '%s\n' M48 INCH T1C0.030 % T1 X0.2Y0.2 X0.8Y0.4 M30 >r/r.drl
job() {  # NAME FRAME_LINES GRID_LINE
  printf '%s\n' all_layers "$2" 'board r' 'layer top top.gbr' 'layer outline edge.gbr' \
    'layer drill r.drl' 'origin corner' '/board' "$3" "output out_$1" >"$1.txt"
}
job tabs50 $'frame 200 gap 100\ntabs 100' 'grid r 50 50 space 100'
job tabs20 $'frame 200 gap 100\ntabs 100' 'grid r 20 20 space 100'
job corner1000 '% no frame' 'grid r 1000 1000'
job corner300 '% no frame' 'grid r 300 300'
declare -A took
for name in tabs20 tabs50 corner300 corner1000; do
  start=$(date +%s.%N)
  "$PANELIZE" "$name.txt"
  took[$name]=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  printf '%-12s %8.2f s\n' "$name" "${took[$name]}"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
printf 'ratio tabs50 / tabs20:         %6s (boards x 6.25)\n' "$(ratio "${took[tabs50]}" "${took[tabs20]}")"
printf 'ratio corner1000 / corner300:  %6s (placements x 11.11)\n' \
  "$(ratio "${took[corner1000]}" "${took[corner300]}")"
target() {  # NAME SECONDS
  awk -v t="${took[$1]}" -v n="$1" -v most="$2" \
    'BEGIN { printf "%-12s %8.2f s, target under %d s: %s\n", n, t, most, t < most ? "met" : "NOT met" }'
}
target tabs50 5
target corner1000 10
