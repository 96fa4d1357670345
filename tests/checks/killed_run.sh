#!/usr/bin/env bash
# A run of a large job killed with SIGKILL while it writes leaves the previous panel intact;
# the runs after it remove the temporaries it left: one that ends at its first error before
# it writes a film, and then the job again, which makes the same panel as before.
#   killed_run.sh PANELIZE REPO_ROOT SCRATCH_DIR
# The boards (four of about 10 MB of films each, placed twice) come from the benchmark's
# generator.
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2
fail=0
outputs=(file.txt top.gbr bottom.gbr holes.drl)

python3 "$repo/bench/make_panel.py" boards 40 20000 4 || { echo "make_panel.py failed"; exit 2; }
{
  echo "% four generated boards, each placed twice, one over another; the panel goes to panel/"
  echo "allow_overlap"
  for b in b01 b02 b03 b04; do
    printf 'board %s\nlayer top top.gbr\nlayer bottom bottom.gbr\nlayer drill holes.drl\n/board\n' "$b"
  done
  for b in b01 b02 b03 b04; do
    echo "place $b 0 0 0"
    echo "place $b 5000 0 0"
  done
  echo "output panel"
} >boards/job.txt
# The same output directory, with a board first whose top film holds an aperture the tool
# refuses: the run ends at its first film, after the marker's temporary is written.
mkdir -p boards/bad
printf 'G04 an aperture without a shape*\n%%FSLAX23Y23*MOIN*%%\n%%ADD11*%%\nM02*\n' >boards/bad/top.gbr
printf '; no holes\nM48\nINCH\n%%\nM30\n' >boards/bad/bad.drl
{
  printf 'board bad\nlayer top top.gbr\nlayer drill bad.drl\n/board\nplace bad 0 0 0\n'
  grep -v '^%' boards/job.txt
} >boards/broken.txt

# panel_is_previous WHEN: the panel files are those of the first run.
panel_is_previous() {
  for f in "${outputs[@]}"; do
    cmp -s "previous/$f" "boards/panel/$f" || { echo "$1: panel/$f is not the previous panel's"; fail=1; }
  done
}
# no_temporaries WHEN: nothing but the panel files in the output directory.
no_temporaries() {
  local extra
  extra=$(cd boards/panel && ls -A | grep -vxE 'file\.txt|top\.gbr|bottom\.gbr|holes\.drl')
  [ -z "$extra" ] || { echo "$1: left in panel/: $extra"; fail=1; }
}

timeout 300 "$bin" boards/job.txt 2>first.err || { echo "the first run failed:"; cat first.err; exit 1; }
cp -r boards/panel previous || exit 2

# The kill, as soon as the top film's temporary appears (the tool itself is the background
# job here, so that the kill reaches it).
"$bin" boards/job.txt 2>killed.err &
run=$!
while [ ! -e boards/panel/top.gbr.tmp ] && kill -0 "$run" 2>/dev/null; do :; done
kill -9 "$run" 2>/dev/null
wait "$run" 2>/dev/null
status=$?
# 137 is death by SIGKILL.
if [ "$status" != 137 ] || [ ! -e boards/panel/top.gbr.tmp ]; then
  echo "the run was not killed while it wrote (status $status): the job is too small"; exit 1
fi
panel_is_previous "after the kill"

status=0
timeout 300 "$bin" boards/broken.txt 2>broken.err || status=$?
[ "$status" = 1 ] || { echo "the broken job exited with $status"; fail=1; }
printf 'unrecognized apperture definition ADD11\nwhere: boards/bad/top.gbr:3 (board bad)\n' |
  cmp -s - broken.err ||
  { echo "the broken job printed:"; cat broken.err; fail=1; }
panel_is_previous "after a run that failed"
no_temporaries "after a run that failed"

timeout 300 "$bin" boards/job.txt 2>again.err || { echo "the job failed again:"; cat again.err; fail=1; }
[ -s again.err ] && { echo "the job printed:"; cat again.err; fail=1; }
panel_is_previous "after the job ran again"
no_temporaries "after the job ran again"

# The generated boards and panels are large; keep only what explains a failure.
[ "$fail" = 0 ] && rm -rf boards previous
exit $fail
