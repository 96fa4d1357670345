#!/usr/bin/env bash
# Runs started together on one output directory take turns: 20 runs of the example job at
# once all succeed and leave exactly the panel that one run makes, with no temporary; a run
# waits, without a file of its own in the directory, while another holds the directory; and
# the messages of runs that share one standard error each stand whole on their own line.
#   concurrent_runs.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
scratch=$(realpath "$scratch")
cd "$scratch" || exit 2
fail=0
outputs=(file.txt top.gbr bottom.gbr holes.drl map.svg)

# The reference: one run alone in its own copy of the example.
cp -r "$repo/examples" single && rm -rf single/demo_panel || exit 2
if ! (cd single && "$bin" demo.job) >single.err 2>&1; then
  echo "the single run failed:"; cat single.err; exit 1
fi

# start_together N DIR ARGS...: N runs of the tool in DIR, released at one moment; run i
# writes its status to status.i and its standard error to err.i. Waits for all of them.
start_together() {
  local n=$1 dir=$2; shift 2
  rm -f go status.* err.*
  local pids=()
  for ((i = 0; i < n; i++)); do
    (
      while [ ! -e "$scratch/go" ]; do sleep 0.01; done
      cd "$dir" && timeout 120 "$bin" "$@" 2>"$scratch/err.$i"
      echo $? >"$scratch/status.$i"
    ) &
    pids+=($!)
  done
  touch go
  wait "${pids[@]}"
}

# Twice: into a directory that does not exist yet, then over the panel the first round made.
cp -r "$repo/examples" many && rm -rf many/demo_panel || exit 2
for round in new existing; do
  start_together 20 many demo.job
  for ((i = 0; i < 20; i++)); do
    status=$(cat "status.$i")
    if [ "$status" != 0 ] || [ -s "err.$i" ]; then
      echo "$round directory: run $i exited with $status:"; cat "err.$i"; fail=1
    fi
  done
  for f in "${outputs[@]}"; do
    cmp -s "single/demo_panel/$f" "many/demo_panel/$f" ||
      { echo "$round directory: demo_panel/$f differs from what one run makes"; fail=1; }
  done
  extra=$(cd many/demo_panel && ls -A | grep -vxE 'file\.txt|top\.gbr|bottom\.gbr|holes\.drl|map\.svg')
  [ -z "$extra" ] || { echo "$round directory: files left in demo_panel: $extra"; fail=1; }
done

# While another process holds the directory, a run waits and writes nothing there; it goes
# on once the directory is free. (A run that did not wait would be done long before.)
before=$(ls -A many/demo_panel)
flock many/demo_panel -c "touch '$scratch/held'; while [ ! -e '$scratch/release' ]; do sleep 0.05; done" &
holder=$!
for ((i = 0; i < 600; i++)); do [ -e held ] && break; sleep 0.05; done
[ -e held ] || { echo "flock did not take the directory"; kill "$holder"; exit 1; }
(cd many && timeout 120 "$bin" demo.job) 2>waiting.err &
waiting=$!
sleep 1
if ! kill -0 "$waiting" 2>/dev/null; then
  echo "a run did not wait for the directory another process held"; fail=1
fi
during=$(ls -A many/demo_panel)
[ "$during" = "$before" ] || { echo "files appeared while the run waited: $during"; fail=1; }
touch release
wait "$holder"
wait "$waiting"
status=$?
[ "$status" = 0 ] && [ ! -s waiting.err ] ||
  { echo "the waiting run exited with $status:"; cat waiting.err; fail=1; }
for f in "${outputs[@]}"; do
  cmp -s "single/demo_panel/$f" "many/demo_panel/$f" ||
    { echo "after waiting: demo_panel/$f differs from what one run makes"; fail=1; }
done

# Messages of 20 runs on one standard error, five times: each run fails with a long message
# naming its missing job file, and every line must be one whole message.
long=$(printf 'missing%.0s' {1..500})
for ((round = 0; round < 5; round++)); do
  rm -f go status.*
  : >shared.err
  pids=()
  for ((i = 0; i < 20; i++)); do
    (
      while [ ! -e "$scratch/go" ]; do sleep 0.01; done
      timeout 120 "$bin" "$long$i.job" 2>>"$scratch/shared.err"
      echo $? >"$scratch/status.$i"
    ) &
    pids+=($!)
  done
  touch go
  wait "${pids[@]}"
  for ((i = 0; i < 20; i++)); do
    [ "$(cat "status.$i")" = 1 ] || { echo "failing run $i exited with $(cat "status.$i")"; fail=1; }
  done
  awk -v long="$long" '
    # Each message and its reason line, in order: the two go out together.
    expect_reason { expect_reason = 0; if ($0 ~ "^reason: [A-Z][a-z ]+$") next; bad++; next }
    $0 ~ "^load job: can.t open " long "[0-9]+[.]job$" { whole++; expect_reason = 1; next }
    { bad++ }
    END {
      if (whole != 20 || bad) {
        printf "shared standard error: %d whole messages, %d broken lines\n", whole, bad
        exit 1
      }
    }' shared.err || { fail=1; break; }
done

leftovers=$(find . -name '*.tmp' | head -5)
[ -z "$leftovers" ] || { echo "temporary files left: $leftovers"; fail=1; }
exit $fail
