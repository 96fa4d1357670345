#!/usr/bin/env bash
# Runs the tool on job.txt in each of two job directories and requires both runs to succeed
# without a message and to leave the same output directory "panel": the same files, byte for
# byte. The board directories BOARD... are copied into both first.
#   same_panels.sh DIR_A DIR_B BOARD...   (with $PANELIZE set)
set -u
a=$1; b=$2; shift 2
fail=0
for dir in "$a" "$b"; do
  cp -r "$@" "$dir/" || exit 2
  (cd "$dir" && "$PANELIZE" job.txt >run.out 2>&1)
  status=$?
  if [ "$status" -ne 0 ] || [ -s "$dir/run.out" ]; then
    echo "$dir: exit status $status:" >&2; cat "$dir/run.out" >&2; fail=1
  fi
  if [ ! -s "$dir/panel/file.txt" ] || [ ! -s "$dir/panel/top.gbr" ]; then
    echo "$dir: no panel written" >&2; fail=1
  fi
done
if ! diff -r "$a/panel" "$b/panel" >&2; then
  echo "$a and $b write different panels" >&2; fail=1
fi
exit $fail
