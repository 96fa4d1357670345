#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from seeds built out of the test fixtures:
#   run_fuzzers.sh FUZZ_BUILD_DIR REPO_ROOT WORK_DIR [SECONDS_PER_TARGET]
# Fails when a target reports a crash, a sanitizer finding, a leak, a time-out or too much
# memory; the input that did it is left in WORK_DIR/artifacts and dumped on the log.
set -uo pipefail
build=$(realpath "$1"); repo=$(realpath "$2"); work=$3; seconds=${4:-30}
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts" || exit 2
work=$(realpath "$work")
bash "$repo/fuzz/make_seeds.sh" "$repo" "$work/seeds" || exit 2
# The targets build their job directories below the temporary directory; a target that stops
# on a finding leaves its own there, inside the work directory.
mkdir -p "$work/tmp" && export TMPDIR=$work/tmp

status=0
for t in job_reader film drill run layout placement picture; do
  dict=""
  case $t in
    job_reader) dict=$repo/fuzz/job.dict ;;
    film | picture) dict=$repo/fuzz/film.dict ;;
    drill) dict=$repo/fuzz/drill.dict ;;
    placement) dict=$repo/fuzz/placement.dict ;;
  esac
  # The pictures read the films the film target starts from.
  seeds=$t
  [ "$t" = picture ] && seeds=film
  mkdir -p "$work/corpus/$t" "$work/seeds/$seeds"
  echo "fuzzing $t for ${seconds}s"
  # -close_fd_mask=3 keeps the tool's own messages off the log; reports still come through.
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 ${dict:+-dict="$dict"} \
    -artifact_prefix="$work/artifacts/$t-" "$work/corpus/$t" "$work/seeds/$seeds" \
    >"$work/$t.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    status=1
    echo "fuzz_$t FAILED (exit $rc):"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written|timeout|out-of-memory' "$work/$t.log" | head -20
    for a in "$work/artifacts/$t-"*; do
      [ -f "$a" ] || continue
      echo "input $a:"; od -A d -c "$a" | head -40
    done
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)|cov:' "$work/$t.log" | tail -3
  fi
done
exit $status
