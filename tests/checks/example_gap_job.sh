#!/usr/bin/env bash
# The bundled gap example (examples/gap.job) must make, with the warnings of its case, the panel of the
# end-to-end case frame_gap_tabs_mouse_bites, whose job it is (its films and drill files byte
# for byte; the case's job says all_layers, the example leaves it to the frame); the first-panel
# example (examples/first.job) must run without a message and make a whole-board panel with
# its V-score film; and README.md must show both jobs as they stand.
#   example_gap_job.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cp -r "$repo/examples" "$scratch/examples" || exit 2
rm -rf "$scratch/examples/gap_panel" "$scratch/examples/first_panel"
cd "$scratch" || exit 2
fail=0
# Run from inside examples/, as the case runs its job from its own directory, so that the
# films' "merging" comments name the same paths.
# The gap example warns as its case does: a track of the board corner crosses its window, the
# milled path (the checks before the order, see README.md).
for job in gap first; do
  (cd examples && "$bin" $job.job) >$job.out 2>$job.err
  status=$?
  want=/dev/null
  [ $job = gap ] && want=$repo/tests/cases/frame_gap_tabs_mouse_bites/stderr
  if [ "$status" -ne 0 ] || [ -s $job.out ] || ! cmp -s $job.err "$want"; then
    echo "examples/$job.job: status $status, printed:"; cat $job.out $job.err; fail=1
  fi
done
expected=$repo/tests/cases/frame_gap_tabs_mouse_bites/expected/panel
for f in outline.gbr top.gbr holes.drl npth.drl; do
  cmp -s "$expected/$f" "examples/gap_panel/$f" ||
    { echo "examples/gap_panel/$f differs from the case's $f"; fail=1; }
done
for f in top.gbr top_mask.gbr top_silk.gbr outline.gbr vscore.gbr npth.drl panel.gbrjob map.svg; do
  [ -s "examples/first_panel/$f" ] || { echo "examples/first_panel/$f is missing"; fail=1; }
done
# Each job stands in README.md in a block that begins with its first line.
for job in gap first; do
  first=$(head -1 "$repo/examples/$job.job")
  awk -v first="$first" '$0 == first && !done {inside = 1} inside && /^```/ {inside = 0; done = 1}
       inside {print}' "$repo/README.md" >readme_$job.txt
  if ! cmp -s readme_$job.txt "$repo/examples/$job.job"; then
    echo "the job file shown in README.md differs from examples/$job.job:"
    diff readme_$job.txt "$repo/examples/$job.job" | head -10; fail=1
  fi
done
exit $fail
