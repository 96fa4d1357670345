#!/usr/bin/env bash
# Packed panels, judged from the panel's own files: the box of each board's section of top.gbr
# (its X and Y words, between the "merging" comments) must lie inside the pack line's size
# (with a frame, inside its rails; the frame's outline in outline.gbr inside the size) and
# at least the space away from every other board's. Also: the place lines that -v prints,
# pasted in place of the copies lines, give the same panel byte for byte; a run on one core
# gives the same lines and the same files as a run on all of them.
#   pack_apart_inside.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2
fail=0
boards=$repo/tests/cases/pack_fits_exactly/input

# The boxes of the boards in FILM (thousandths of an inch, the panel's default format), one
# "xmin ymin xmax ymax" line per board section.
boxes() {
  awk '
    /^%FS/ { if ($0 !~ /^%FSLAX53Y53/) { print "unexpected format " $0; exit 1 } }
    /^G04 merging/ { if (n) print x0, y0, x1, y1; n = 1; first = 1; next }
    n && /^[XYD]/ {
      if (match($0, /X-?[0-9]+/)) x = substr($0, RSTART + 1, RLENGTH - 1) + 0
      if (match($0, /Y-?[0-9]+/)) y = substr($0, RSTART + 1, RLENGTH - 1) + 0
      if (!/[XY]/) next
      if (first) { x0 = x1 = x; y0 = y1 = y; first = 0 }
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y
    }
    END { if (n) print x0, y0, x1, y1 }' "$1"
}

# check NAME XMIN YMIN XMAX YMAX SPACE COUNT: the boards of NAME/panel/top.gbr lie inside the
# rectangle and SPACE apart, and there are COUNT of them.
check() {
  local dir=$1 xa=$2 ya=$3 xb=$4 yb=$5 space=$6 count=$7
  boxes "$dir/panel/top.gbr" >"$dir/boxes.txt" || { cat "$dir/boxes.txt"; fail=1; return; }
  local found
  found=$(wc -l <"$dir/boxes.txt")
  [ "$found" -eq "$count" ] || { echo "$dir: $found boards in top.gbr, not $count"; fail=1; }
  awk -v xa="$xa" -v ya="$ya" -v xb="$xb" -v yb="$yb" -v s="$space" -v d="$dir" '
    { a[NR] = $1; b[NR] = $2; c[NR] = $3; e[NR] = $4 }
    END {
      bad = 0
      for (i = 1; i <= NR; ++i) {
        if (a[i] < xa || b[i] < ya || c[i] > xb || e[i] > yb) {
          print d ": board " i " at " a[i] "," b[i] "-" c[i] "," e[i] " lies outside"; bad = 1
        }
        for (k = i + 1; k <= NR; ++k)
          if (!(c[i] + s <= a[k] || c[k] + s <= a[i] || e[i] + s <= b[k] || e[k] + s <= b[i])) {
            print d ": boards " i " and " k " are nearer than " s; bad = 1
          }
      }
      exit bad
    }' "$dir/boxes.txt" || fail=1
}

# same A B: the panels A and B hold the same files, byte for byte, but for the creation date of
# panel.gbrjob, which is the time of the run.
same() {
  diff -r -x panel.gbrjob "$1" "$2" >/dev/null || return 1
  [ -f "$1/panel.gbrjob" ] || return 0
  diff <(grep -v CreationDate "$1/panel.gbrjob") <(grep -v CreationDate "$2/panel.gbrjob") >/dev/null
}

# run_job NAME: runs NAME/job.txt with -v, then the job with the printed place lines in place
# of the copies lines (NAME.pasted), and the job on one core (NAME.one); all three panels
# must be the same.
run_job() {
  local dir=$1
  cp -r "$boards/long" "$boards/square" "$boards/small" "$dir/"
  (cd "$dir" && "$bin" -v job.txt >v.out 2>v.err) || { echo "$dir failed:"; cat "$dir/v.err"; fail=1; return; }
  # The boards' copper runs to their edges, which the checks before the order warn of; any
  # other message is a fault.
  grep -v '^Warning: check: ' "$dir/v.err" >"$dir/v.other"
  [ -s "$dir/v.other" ] && { echo "$dir printed:"; cat "$dir/v.other"; fail=1; }
  grep '^place ' "$dir/v.out" >"$dir/lines.txt"
  rm -rf "$dir.pasted" "$dir.one" && cp -r "$dir" "$dir.pasted" && cp -r "$dir" "$dir.one"
  rm -rf "$dir.pasted/panel" "$dir.one/panel"
  { grep -v '^\(pack\|copies\) ' "$dir/job.txt"; cat "$dir/lines.txt"; } >"$dir.pasted/job.txt"
  (cd "$dir.pasted" && "$bin" job.txt) || { echo "$dir.pasted failed"; fail=1; }
  same "$dir/panel" "$dir.pasted/panel" || { echo "$dir: the pasted place lines give another panel"; fail=1; }
  (cd "$dir.one" && taskset -c 0 "$bin" -v job.txt >v.out 2>v.err) || { echo "$dir.one failed"; fail=1; }
  cmp -s "$dir/v.out" "$dir.one/v.out" || { echo "$dir: one core printed other place lines"; fail=1; }
  cmp -s "$dir/v.err" "$dir.one/v.err" || { echo "$dir: one core printed other messages"; fail=1; }
  same "$dir/panel" "$dir.one/panel" || { echo "$dir: one core wrote another panel"; fail=1; }
}

common='board long
layer top top.gbr
layer drill long.drl
/board
board square
layer top top.gbr
layer drill square.drl
/board
board small
layer top top.gbr
layer drill small.drl
origin corner
/board'

# Many copies of three sizes, turned where that helps, 50 apart in 4 by 3 inches.
mkdir -p many
printf '%s\npack 4000 3000 space 50 rotate\ncopies long 5\ncopies square 6\ncopies small 12\n' "$common" >many/job.txt
run_job many && check many 0 0 4000 3000 50 23

# Around a place line and a grid (the packing fills around them), 100 apart.
mkdir -p around
printf '%s\nplace square 1000 1000\ngrid small 3 1 space 100 at 0 2300\npack 3000 2500 space 100 rotate\ncopies long 4\ncopies small 4\n' "$common" >around/job.txt
run_job around && check around 0 0 3000 2500 100 12

# In a frame with a gap: the boards inside the rails, the frame inside the size.
mkdir -p framed
{ printf 'all_layers\nframe 200 gap 100\ntabs 100\n'; printf '%s\n' "$common" | sed 's/^layer top top.gbr$/layer top top.gbr\nlayer outline top.gbr/'; printf 'pack 3000 2000 space 100 rotate\ncopies long 3\ncopies square 2\n'; } >framed/job.txt
run_job framed && check framed 0 0 2400 1400 100 5
if [ -f framed/panel/outline.gbr ]; then
  read -r fx0 fy0 fx1 fy1 < <(awk '/^X/ { match($0, /X-?[0-9]+/); x = substr($0, RSTART + 1, RLENGTH - 1) + 0
      match($0, /Y-?[0-9]+/); y = substr($0, RSTART + 1, RLENGTH - 1) + 0
      if (!n++) { a = c = x; b = d = y } if (x < a) a = x; if (x > c) c = x; if (y < b) b = y; if (y > d) d = y }
      END { print a, b, c, d }' framed/panel/outline.gbr)
  [ $((fx1 - fx0)) -le 3000 ] && [ $((fy1 - fy0)) -le 2000 ] ||
    { echo "framed: the frame is $((fx1 - fx0)) x $((fy1 - fy0)), more than 3000 x 2000"; fail=1; }
fi
exit $fail
