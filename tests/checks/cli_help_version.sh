#!/usr/bin/env bash
# -h, --help and --version answer on standard output with status 0 and nothing on standard
# error, wherever they stand, without loading a job or opening the debug log; the version is
# the project version of CMakeLists.txt, and the help names every job-file keyword that the
# keyword tables of README.md document.
#   cli_help_version.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2
fail=0

# A job that would fail if it were loaded, and a valid one that would write a panel.
printf 'frobnicate\n' >bad.job
printf 'board a\n/board\nplace a 0 0 0\n' >good.job

# run NAME ARGS...: runs the tool; its standard output lands in NAME.out.
run() {
  local name=$1; shift
  "$bin" "$@" >"$name.out" 2>"$name.err"
  local status=$?
  if [ "$status" -ne 0 ]; then echo "panelize $*: exit status $status"; fail=1; fi
  if [ -s "$name.err" ]; then echo "panelize $*: standard error:"; cat "$name.err"; fail=1; fi
  if [ ! -s "$name.out" ]; then echo "panelize $*: nothing on standard output"; fail=1; fi
}

run help --help
run h -h
run late -d bad.job --help
run version --version
run version_first good.job --version -h
run help_first -h --version

cmp -s help.out h.out || { echo "-h and --help differ"; fail=1; }
cmp -s help.out late.out || { echo "--help after other arguments prints something else"; fail=1; }
cmp -s help.out help_first.out || { echo "-h before --version does not print the help"; fail=1; }
cmp -s version.out version_first.out || { echo "--version before -h does not print the version"; fail=1; }
for f in db_log.txt panel saved.txt; do
  [ -e "$f" ] && { echo "$f exists: something was opened or loaded"; fail=1; }
done

want=$(sed -n 's/^project(panelize VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
[ -n "$want" ] || { echo "no project version in CMakeLists.txt"; fail=1; }
if [ "$(cat version.out)" != "panelize $want" ]; then
  echo "--version printed '$(cat version.out)', expected 'panelize $want'"; fail=1
fi
[ "$(wc -l <version.out)" -eq 1 ] || { echo "--version printed more than one line"; fail=1; }

grep -q '^usage: panelize' help.out || { echo "the help has no usage line"; fail=1; }
grep -q 'man panelize' help.out || { echo "the help does not say where the manual page is"; fail=1; }
# The keyword column of the README tables under "Keywords at the top level" and "Keywords
# inside a board block": every keyword there must begin a line of the help.
keywords=$(awk '/^Keywords (at the top level|inside a board block)/ {on = 1; seen = 0; next}
                on && /^\| `/ {split($0, cell, "`"); split(cell[2], word, " "); print word[1]}
                on && /^$/ && seen {on = 0} on && /^\|/ {seen = 1}' "$repo/README.md" | sort -u)
[ "$(echo "$keywords" | wc -w)" -ge 5 ] || { echo "found no keyword tables in README.md"; fail=1; }
for k in $keywords; do
  grep -qE "^ +$k( |$)" help.out || { echo "the help does not list the keyword $k"; fail=1; }
done
exit $fail
