#!/usr/bin/env bash
# -v prints one line on standard output after a run that made its panel: the output
# directory, the panel's size in inches and millimetres, the placements, the files written and
# the holes; without -v, and after an error, standard output stays empty.
#   cli_verbose_summary.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2
fail=0

# Two placements of a 1 by 0.8 inch board (two holes, a slot), 0.5 inch apart: 2.5 by 0.8.
mkdir -p a
cp "$repo/tests/cases/drill_fit_accepts_holes_near_films/input/a/top.gbr" a/top.gbr
printf '; two holes and a slot of one tool\nM48\nINCH,LZ\nT01C0.035\n%%\nT01\nX0500Y0400\nX0600Y0400\nX0100Y0100G85X0200Y0100\nM30\n' >a/a.drl
printf 'board a\nlayer top top.gbr\nlayer drill a.drl\n/board\nplace a 0 0\nplace a 1500 0\noutput out\n' >job.txt

"$bin" -v job.txt >v.out 2>v.err || { echo "the run with -v failed:"; cat v.err; fail=1; }
want='./out: panel 2.500 x 0.800 in (63.50 x 20.32 mm), 2 placements, films top.gbr bottom.gbr, drill files holes.drl, 6 holes'
printf '%s\n' "$want" | cmp -s - v.out || { echo "-v printed:"; cat v.out; echo "instead of:"; echo "$want"; fail=1; }
[ -s v.err ] && { echo "-v printed on standard error:"; cat v.err; fail=1; }

# The same panel, byte for byte, with and without -v.
cp -r out out.v
"$bin" job.txt >plain.out 2>plain.err || { echo "the run without -v failed"; fail=1; }
[ -s plain.out ] && { echo "without -v the run printed:"; cat plain.out; fail=1; }
diff -r out out.v >/dev/null || { echo "-v changed the panel"; fail=1; }

# An error: the message, and nothing on standard output.
printf 'place a 0.5 0\n' >>job.txt
status=0
"$bin" -v job.txt >bad.out 2>bad.err || status=$?
[ "$status" = 1 ] || { echo "the bad job exited with $status"; fail=1; }
[ -s bad.out ] && { echo "-v printed after an error:"; cat bad.out; fail=1; }
grep -q '^load job: bad number 0.5 (a plain number' bad.err || { echo "the bad job printed:"; cat bad.err; fail=1; }
# With a frame the panel's size is the frame's outer rectangle: the frame case's 2 by 1.6 inch
# grid of boards with rails 0.2 inch wide along X, 2 by 2 inches.
mkdir -p framed && cp -r "$repo/tests/cases/frame_grid_vscore_fiducials_tooling_holes/input/." framed/
"$bin" -v framed/job.txt >frame.out 2>frame.err || { echo "the frame run with -v failed:"; cat frame.err; fail=1; }
want='framed/panel: panel 2.000 x 2.000 in (50.80 x 50.80 mm), 4 placements, films top.gbr bottom.gbr top_mask.gbr bottom_mask.gbr outline.gbr vscore.gbr, drill files holes.drl npth.drl, 12 holes'
printf '%s\n' "$want" | cmp -s - frame.out || { echo "-v printed:"; cat frame.out; echo "instead of:"; echo "$want"; fail=1; }
# With find_layers, what was found in the board's directory comes first, one line a file.
mkdir -p found && cp -r "$repo/tests/cases/find_layers_unplated_name_kept_apart/input/." found/
"$bin" -v found/job.txt >found.out 2>found.err || { echo "the find_layers run with -v failed:"; cat found.err; fail=1; }
cat >found.want <<'EOF'
found/a/a - Top Copper.gbr: top (name "top copper")
found/a/a-nonplated.drl: npth (name "nonplated")
found/a/a.drl: drill (name "drl")
found/panel: panel 0.394 x 0.197 in (10.00 x 5.00 mm), 1 placement, films top.gbr, drill files holes.drl npth.drl, 3 holes, written in mm 6.3, which holds the boards' coordinates
EOF
cmp -s found.want found.out || { echo "-v with find_layers printed:"; cat found.out; fail=1; }
exit $fail
