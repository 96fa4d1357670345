#!/usr/bin/env bash
# The bundled example job, run as a new user runs it (from the top of the tree, job path
# examples/demo.job), must produce exactly the checked-in panel: file.txt, both films,
# holes.drl and map.svg, byte for byte, with nothing on standard output or standard error;
# and without its drill_header line the same holes.drl without the header.
#   example_job.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cp -r "$repo/examples" "$scratch/examples" || exit 2
# A panel left from an earlier run in the source tree must not make this run look good.
rm -rf "$scratch/examples/demo_panel"
cd "$scratch" || exit 2

"$bin" examples/demo.job >out.txt 2>err.txt
status=$?
fail=0
if [ "$status" -ne 0 ]; then echo "exit status $status, expected 0"; fail=1; fi
if [ -s out.txt ] || [ -s err.txt ]; then
  echo "unexpected output:"; cat out.txt err.txt; fail=1
fi

expected=$repo/tests/example_expected
for f in file.txt top.gbr bottom.gbr holes.drl map.svg; do
  if [ ! -f "examples/demo_panel/$f" ]; then
    echo "missing examples/demo_panel/$f"; fail=1
  elif ! cmp -s "$expected/$f" "examples/demo_panel/$f"; then
    echo "examples/demo_panel/$f differs from tests/example_expected/$f:"
    diff "$expected/$f" "examples/demo_panel/$f" | head -40
    fail=1
  fi
done
# The panel directory holds the five files and nothing else (no temporaries).
extra=$(cd examples/demo_panel 2>/dev/null && ls -A | grep -vxE 'file\.txt|top\.gbr|bottom\.gbr|holes\.drl|map\.svg')
if [ -n "$extra" ]; then echo "unexpected files in the panel directory: $extra"; fail=1; fi
# Without drill_header the panel drill file is the same but for its four header lines.
mkdir -p plain && cp -r "$repo/examples" plain/examples && rm -rf plain/examples/demo_panel
if ! grep -qx drill_header plain/examples/demo.job; then
  echo "examples/demo.job has no drill_header line"; fail=1
fi
sed -i '/^drill_header$/d' plain/examples/demo.job
if ! (cd plain && "$bin" examples/demo.job >out.txt 2>&1 && [ ! -s out.txt ]); then
  echo "the example job without drill_header failed:"; cat plain/out.txt; fail=1
elif ! tail -n +5 "$expected/holes.drl" | cmp -s - plain/examples/demo_panel/holes.drl; then
  echo "without drill_header, holes.drl differs from tests/example_expected/holes.drl after its header:"
  tail -n +5 "$expected/holes.drl" | diff - plain/examples/demo_panel/holes.drl | head -20
  fail=1
fi
# The whole-board example: the panel of the whole-board case, but for the boards' paths in the
# merging comments and the creation date, which is the copied files' time.
rm -rf examples/whole_panel
"$bin" examples/whole.job >whole_out.txt 2>&1
if [ $? -ne 0 ] || [ -s whole_out.txt ]; then
  echo "examples/whole.job failed:"; cat whole_out.txt; fail=1
fi
case_panel=$repo/tests/cases/whole_board_found_layers/expected/panel
for f in $(cd "$case_panel" && ls | grep -vx file.txt); do
  if ! sed -e 's|^G04 merging \./|G04 merging examples/|' -e '/"CreationDate"/d' "$case_panel/$f" |
       cmp -s - <(sed -e '/"CreationDate"/d' "examples/whole_panel/$f" 2>/dev/null); then
    echo "examples/whole_panel/$f differs from the whole-board case's $f"; fail=1
  fi
done
awk '/^An example job, `examples\/whole.job`/ {on = 1; next} on && /^```/ {if (inside) exit; inside = 1; next}
     inside {print}' "$repo/README.md" >readme_whole.txt
if ! cmp -s readme_whole.txt "$repo/examples/whole.job"; then
  echo "the job file shown in README.md differs from examples/whole.job:"
  diff readme_whole.txt "$repo/examples/whole.job" | head -20; fail=1
fi
# The run reads the example; it must leave the board files as they were.
if ! diff -r -x demo_panel -x grid_panel -x whole_panel "$repo/examples" examples >/dev/null; then
  echo "the run changed files of the example boards"; fail=1
fi
# README.md shows this job file under "Job file format"; it must be the file as it stands.
awk '/^## Job file format/ {on = 1; next} on && /^```/ {if (inside) exit; inside = 1; next}
     inside {print}' "$repo/README.md" >readme_job.txt
if ! cmp -s readme_job.txt "$repo/examples/demo.job"; then
  echo "the job file shown in README.md differs from examples/demo.job:"
  diff readme_job.txt "$repo/examples/demo.job" | head -20; fail=1
fi
exit $fail
