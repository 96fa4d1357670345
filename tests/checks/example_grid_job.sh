#!/usr/bin/env bash
# The bundled grid job, run from the top of the tree (job path examples/grid.job), must
# produce exactly the checked-in panel (file.txt, both films, holes.drl and map.svg, byte for
# byte) without a message; the same job with its grid line replaced by the six place lines it
# stands for, worked out here from the board's films, must produce the same five files; and
# README.md must show the job as it stands under "A grid of copies".
#   example_grid_job.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/grid" "$scratch/places" || exit 2
fail=0
files="file.txt top.gbr bottom.gbr holes.drl map.svg"
for run in grid places; do
  cp -r "$repo/examples" "$scratch/$run/examples" || exit 2
  # A panel left from an earlier run in the source tree must not make this run look good.
  rm -rf "$scratch/$run/examples/grid_panel"
done
cd "$scratch" || exit 2

# The place lines: alpha's box from the X and Y words of its films' blocks (2.4 inch format
# and positive: tenths of a thousandth), then
# copy (c, r) at c * (width + 200), r * (height + 200), row by row from the bottom.
grep -qx 'grid alpha 3 2 space 200' grid/examples/grid.job ||
  { echo "examples/grid.job has no line 'grid alpha 3 2 space 200'"; exit 1; }
places=$(cat grid/examples/alpha/alpha.gtl grid/examples/alpha/alpha.gbl | python3 -c '
import re, sys
text = re.sub(r"%[^%]*%|G04[^*]*\*", "", sys.stdin.read())  # parameters and comments
words = re.findall(r"([XY])(-?\d+)", text)
xs = [int(v) // 10 for k, v in words if k == "X"]
ys = [int(v) // 10 for k, v in words if k == "Y"]
w, h = max(xs) - min(xs), max(ys) - min(ys)
n = 0
for r in range(2):
    for c in range(3):
        n += 1
        print(f"place alpha {c * (w + 200)} {r * (h + 200)} {n}")
') || exit 2
python3 - "$places" <<'PY' || exit 2
import sys
job = open("places/examples/grid.job").read()
open("places/examples/grid.job", "w").write(
    job.replace("grid alpha 3 2 space 200\n", sys.argv[1] + "\n"))
PY

for run in grid places; do
  (cd "$run" && "$bin" examples/grid.job >out.txt 2>err.txt)
  status=$?
  if [ "$status" -ne 0 ]; then echo "$run: exit status $status, expected 0"; fail=1; fi
  if [ -s "$run/out.txt" ] || [ -s "$run/err.txt" ]; then
    echo "$run: unexpected output:"; cat "$run/out.txt" "$run/err.txt"; fail=1
  fi
done
expected=$repo/tests/example_expected/grid
for f in $files; do
  if [ ! -f "grid/examples/grid_panel/$f" ]; then
    echo "missing examples/grid_panel/$f"; fail=1
  elif ! cmp -s "$expected/$f" "grid/examples/grid_panel/$f"; then
    echo "examples/grid_panel/$f differs from tests/example_expected/grid/$f:"
    diff "$expected/$f" "grid/examples/grid_panel/$f" | head -40; fail=1
  fi
  if ! cmp -s "grid/examples/grid_panel/$f" "places/examples/grid_panel/$f"; then
    echo "the grid's $f differs from that of the place lines:"
    echo "$places"
    diff "grid/examples/grid_panel/$f" "places/examples/grid_panel/$f" | head -20; fail=1
  fi
done
extra=$(cd grid/examples/grid_panel 2>/dev/null && ls -A | grep -vxE 'file\.txt|top\.gbr|bottom\.gbr|holes\.drl|map\.svg')
if [ -n "$extra" ]; then echo "unexpected files in the panel directory: $extra"; fail=1; fi

# README.md shows this job file under "A grid of copies"; it must be the file as it stands.
awk '/^## A grid of copies/ {on = 1; next} on && /^```/ {if (inside) exit; inside = 1; next}
     inside {print}' "$repo/README.md" >readme_job.txt
if ! cmp -s readme_job.txt "$repo/examples/grid.job"; then
  echo "the job file shown in README.md differs from examples/grid.job:"
  diff readme_job.txt "$repo/examples/grid.job" | head -20; fail=1
fi
exit $fail
