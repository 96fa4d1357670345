#!/usr/bin/env bash
# Renders the example job's panel films with gerbv, a Gerber reader independent of this tool,
# and checks that gerbv reads every board film and both panel films without a warning, that
# each rendering has drawn pixels, and, in a fixed window over the panel (1.8 by 1.3 inches
# from the panel origin, 100 dots per inch, so one pixel is ten thousandths of an inch), that
# every placement has drawn copper inside its own board area and nothing lies where no board
# was placed. gerbv needs no display for "-x png".
#   example_gerbv_png.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$3
command -v gerbv >/dev/null || { echo "gerbv is not installed"; exit 1; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cp -r "$repo/examples" "$scratch/examples" || exit 2
rm -rf "$scratch/examples/demo_panel"
cd "$scratch" || exit 2
"$bin" examples/demo.job || { echo "panelize failed on the example job"; exit 1; }

# png_counts PNG [X0 Y0 X1 Y1]...: prints the width, the height, the number of pixels of the
# whole image that differ from its top-left (background) pixel, then that number for each box.
png_counts() {
  perl -e '
use strict; use warnings; use Compress::Zlib;
my $file = shift;
open(my $fh, "<:raw", $file) or die "cannot open $file\n";
local $/; my $png = <$fh>; close $fh;
substr($png, 0, 8) eq "\x89PNG\r\n\x1a\n" or die "$file is not a PNG file\n";
my ($pos, $w, $h, $depth, $type, $idat) = (8, 0, 0, 0, 0, "");
while ($pos + 8 <= length $png) {
  my ($len, $tag) = unpack("N a4", substr($png, $pos, 8));
  my $data = substr($png, $pos + 8, $len);
  ($w, $h, $depth, $type) = unpack("N N C C", $data) if $tag eq "IHDR";
  $idat .= $data if $tag eq "IDAT";
  $pos += 12 + $len;
}
$depth == 8 && ($type == 2 || $type == 6) or die "$file: unsupported layout depth=$depth type=$type\n";
my $bpp = $type == 6 ? 4 : 3;
my $raw = uncompress($idat) // die "$file: bad image data\n";
my $stride = $w * $bpp;
length($raw) == $h * ($stride + 1) or die "$file: image data of the wrong size\n";
my (@rows, @prev);
@prev = (0) x $stride;
for my $y (0 .. $h - 1) {
  my ($ft, @cur) = unpack("C*", substr($raw, $y * ($stride + 1), $stride + 1));
  for my $i (0 .. $stride - 1) {
    my $a = $i >= $bpp ? $cur[$i - $bpp] : 0;
    my $b = $prev[$i];
    my $c = $i >= $bpp ? $prev[$i - $bpp] : 0;
    my $p;
    if    ($ft == 0) { $p = 0 }
    elsif ($ft == 1) { $p = $a }
    elsif ($ft == 2) { $p = $b }
    elsif ($ft == 3) { $p = int(($a + $b) / 2) }
    elsif ($ft == 4) {
      my $e = $a + $b - $c;
      my ($pa, $pb, $pc) = (abs($e - $a), abs($e - $b), abs($e - $c));
      $p = ($pa <= $pb && $pa <= $pc) ? $a : ($pb <= $pc ? $b : $c);
    } else { die "$file: bad row filter $ft\n" }
    $cur[$i] = ($cur[$i] + $p) & 255;
  }
  push @rows, [@cur];
  @prev = @cur;
}
my $bg = join(",", @{$rows[0]}[0 .. $bpp - 1]);
my @boxes = ([0, 0, $w - 1, $h - 1]);
push @boxes, [splice(@ARGV, 0, 4)] while @ARGV >= 4;
my @counts;
for my $box (@boxes) {
  my ($x0, $y0, $x1, $y1) = @$box;
  my $n = 0;
  for my $y ($y0 .. $y1) {
    for my $x ($x0 .. $x1) {
      next if $x < 0 || $y < 0 || $x >= $w || $y >= $h;
      $n++ if join(",", @{$rows[$y]}[$x * $bpp .. $x * $bpp + $bpp - 1]) ne $bg;
    }
  }
  push @counts, $n;
}
print "$w $h @counts\n";
' "$@"
}

fail=0
# gerbv_png OUT FILM [OPTIONS]: renders FILM to OUT; any message of gerbv is a failure.
gerbv_png() {
  local out=$1 film=$2; shift 2
  if ! gerbv -x png "$@" -o "$out" "$film" >gerbv.log 2>&1 || [ -s gerbv.log ]; then
    echo "gerbv on $film:"; cat gerbv.log; fail=1
  fi
  [ -s "$out" ] || { echo "gerbv wrote no image for $film"; fail=1; }
}

for film in examples/*/*.gtl examples/*/*.gbl; do
  gerbv_png board.png "$film"
done

# Board areas in pixels of the fixed window (x to the right, y downwards from the top edge at
# 1.3 inches): alpha at 0,0 and at 900,0 is 800 by 600, beta at 0,700 is 1000 by 500.
alpha1="0 70 80 129"; alpha2="90 70 170 129"; beta="0 10 100 60"
# Where no board stands: right of beta above the second alpha, and the strip between the rows.
empty_right="105 0 179 60"; empty_strip="0 63 179 67"
for layer in top bottom; do
  film=examples/demo_panel/$layer.gbr
  gerbv_png "$layer.png" "$film"
  [ -s "$layer.png" ] || continue
  read -r w h drawn <<<"$(png_counts "$layer.png")"
  if [ "${drawn:-0}" -eq 0 ]; then echo "$layer.png ($w x $h) is empty"; fail=1; fi

  gerbv_png "$layer-window.png" "$film" --dpi=100 --origin=0x0 --window_inch=1.8x1.3 --border=0
  [ -s "$layer-window.png" ] || continue
  # shellcheck disable=SC2086
  read -r w h all a1 a2 b er es <<<"$(png_counts "$layer-window.png" $alpha1 $alpha2 $beta $empty_right $empty_strip)"
  if [ "$w x $h" != "180 x 130" ]; then echo "$layer-window.png is $w x $h, expected 180 x 130"; fail=1; continue; fi
  for pair in "first alpha:$a1" "second alpha:$a2" "beta:$b"; do
    if [ "${pair#*:}" -lt 50 ]; then
      echo "$layer: the ${pair%%:*} placement drew ${pair#*:} pixels in its board area"; fail=1
    fi
  done
  if [ "$er" -ne 0 ] || [ "$es" -ne 0 ]; then
    echo "$layer: $er and $es pixels drawn where no board is placed"; fail=1
  fi
  if [ "$all" -ne $((a1 + a2 + b)) ]; then
    echo "$layer: $((all - a1 - a2 - b)) pixels drawn outside the board areas"; fail=1
  fi
done
exit $fail
