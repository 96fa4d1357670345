#!/usr/bin/env bash
# Runs one end-to-end case: copies its input/ into a scratch directory, runs the tool there
# and compares standard error, exit status and the expected files byte for byte.
#   run_case.sh PANELIZE CASE_DIR SCRATCH_DIR [--bless]
# A case holds: args (command-line arguments, default "job.txt"), input/ (job file, boards,
# perhaps a previous panel), expected/ (files that must exist afterwards, compared byte for
# byte), stderr (expected standard error, default empty), status (default 0), absent (paths
# that must not exist afterwards), and optionally run (a bash script run instead of the plain
# command, with $PANELIZE set). Standard output must always be empty and no temporary
# output file may be left anywhere. A case without a run script is run a second time on one
# core (taskset), that is with one thread, and must leave the same files, standard error and
# status. With --bless, stderr, status and the files already under expected/ are rewritten
# from this run: read the diff before committing it.
set -u
bin=$(realpath "$1"); case_dir=$(realpath "$2"); scratch=$3; bless=${4:-}
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
[ -d "$case_dir/input" ] && cp -rp "$case_dir/input/." "$scratch/"
args="job.txt"
[ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
cd "$scratch" || exit 2
if [ -f "$case_dir/run" ]; then
  PANELIZE=$bin bash "$case_dir/run" >"$scratch/.stdout" 2>"$scratch/.stderr"
else
  # shellcheck disable=SC2086
  "$bin" $args >"$scratch/.stdout" 2>"$scratch/.stderr"
fi
status=$?

if [ "$bless" = "--bless" ]; then
  cp "$scratch/.stderr" "$case_dir/stderr"
  echo "$status" >"$case_dir/status"
  if [ -d "$case_dir/expected" ]; then
    (cd "$case_dir/expected" && find . -type f) | while read -r f; do
      cp "$scratch/$f" "$case_dir/expected/$f"
    done
  fi
  echo "blessed $(basename "$case_dir")"
  exit 0
fi

fail=0
want_status=0
[ -f "$case_dir/status" ] && want_status=$(cat "$case_dir/status")
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"; fail=1
fi
want_stderr=/dev/null
[ -f "$case_dir/stderr" ] && want_stderr="$case_dir/stderr"
if ! cmp -s "$want_stderr" "$scratch/.stderr"; then
  echo "standard error differs:"; diff "$want_stderr" "$scratch/.stderr" | head -20; fail=1
fi
if [ -s "$scratch/.stdout" ]; then
  echo "standard output is not empty:"; head -5 "$scratch/.stdout"; fail=1
fi
if [ -d "$case_dir/expected" ]; then
  while read -r f; do
    if [ ! -f "$scratch/$f" ]; then
      echo "missing output $f"; fail=1
    elif ! cmp -s "$case_dir/expected/$f" "$scratch/$f"; then
      echo "output $f differs:"; diff "$case_dir/expected/$f" "$scratch/$f" | head -20; fail=1
    fi
  done < <(cd "$case_dir/expected" && find . -type f)
fi
if [ -f "$case_dir/absent" ]; then
  while read -r f; do
    [ -z "$f" ] && continue
    if [ -e "$scratch/$f" ]; then echo "$f should not exist"; fail=1; fi
  done <"$case_dir/absent"
fi
leftovers=$(find . -name '*.tmp' | head -5)
if [ -n "$leftovers" ]; then echo "temporary files left: $leftovers"; fail=1; fi

# The same run on one core: the passes then use one thread. Both copies of the inputs keep
# the files' times, so that the Gerber job file's date, the newest input's, is the same.
if [ ! -f "$case_dir/run" ] && command -v taskset >/dev/null && taskset -c 0 true 2>/dev/null; then
  single="$scratch.one-core"
  rm -rf "$single" && mkdir -p "$single" || exit 2
  [ -d "$case_dir/input" ] && cp -rp "$case_dir/input/." "$single/"
  # shellcheck disable=SC2086
  (cd "$single" && taskset -c 0 "$bin" $args >"$single/.stdout" 2>"$single/.stderr")
  single_status=$?
  if [ "$single_status" != "$status" ]; then
    echo "on one core: exit status $single_status, with every core $status"; fail=1
  fi
  if ! diff -r "$scratch" "$single" >/dev/null; then
    echo "on one core the run leaves other files or messages:"; diff -r "$scratch" "$single" | head -10
    fail=1
  fi
  rm -rf "$single"
fi
exit $fail
