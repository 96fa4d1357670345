#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets from the test fixtures and the example job:
#   make_seeds.sh REPO_ROOT OUT_DIR
# OUT_DIR/job_reader, film, drill, placement and run receive the job files, films, drill
# files, placement lists and whole job directories (in the run target's "@@ PATH" form) of tests/cases/*/input and
# examples/. Each text seed also comes in variants that reach the bytes a text reader must
# take as defined: CR LF line ends, no final line end, a NUL byte, a byte above 127.
set -euo pipefail
repo=$(realpath "$1"); out=$2
rm -rf "$out"
mkdir -p "$out"/{job_reader,film,drill,run,placement}
n=0

# add_seed TARGET FILE: the file and its byte-class variants.
add_seed() {
  local dir=$out/$1 src=$2
  n=$((n + 1))
  cp "$src" "$dir/$n"
  sed 's/$/\r/' "$src" >"$dir/$n.crlf"
  printf '%s' "$(cat "$src")" >"$dir/$n.nolf"
  { head -c 40 "$src"; printf '\000'; tail -c +41 "$src"; } >"$dir/$n.nul"
  { head -c 25 "$src"; printf '\351\377'; tail -c +26 "$src"; } >"$dir/$n.high"
}

# What a file is, by what it holds.
kind_of() {
  case $1 in
    *.pos | *.mnt | *.mnb | *-pos.csv | *"Pick Place"* | */parts.csv | */easy-pnp.csv)
      echo placement; return ;;
  esac
  if grep -qE '^(board|place|output|hole_offset|panel_offset)( |$)' "$1"; then echo job_reader
  elif grep -q '[*]' "$1"; then echo film
  elif grep -qE '^(T[0-9]|X-?[0-9]|M48|G90)' "$1"; then echo drill
  fi
}

# emit_run_seed JOBFILE: the job file and every other file of its directory, in the run
# target's "@@ PATH" form.
emit_run_seed() {
  local jobfile=$1 jobdir seed files=0
  jobdir=$(dirname "$jobfile")
  n=$((n + 1)); seed=$out/run/$n
  cat "$jobfile" >"$seed"
  # The marker line must begin a line, so a job file without a final line end gets one.
  [ -n "$(tail -c 1 "$jobfile")" ] && echo >>"$seed"
  while IFS= read -r f; do
    [ "$f" = "$jobfile" ] && continue
    files=$((files + 1)); [ $files -gt 12 ] && break
    printf '@@ %s\n' "${f#"$jobdir"/}" >>"$seed"
    cat "$f" >>"$seed"
    [ -n "$(tail -c 1 "$f")" ] && echo >>"$seed"
  done < <(find "$jobdir" -type f -size -64k | LC_ALL=C sort)
  # A seed that the target would skip is no seed.
  if grep -q '[.][.]' "$seed"; then rm -f "$seed"; fi
}

shopt -s nullglob
for input in "$repo"/tests/cases/*/input "$repo"/examples; do
  [ -d "$input" ] || continue
  while IFS= read -r f; do
    kind=$(kind_of "$f")
    [ -n "$kind" ] && add_seed "$kind" "$f"
    [ "$kind" = job_reader ] && emit_run_seed "$f"
  done < <(find "$input" -type f -size -64k | LC_ALL=C sort)
done
# A board read from a zip archive: the run target's form with the archive's bytes, built from
# a few lines here (the archive is binary, so no fixture holds it).
n=$((n + 1))
python3 - "$out/run/$n" <<'PY'
import io, sys, zipfile
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w") as z:
    z.writestr("g/a.GTL", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.010*%\nD10*\nX0Y0D02*\nX5000Y3000D01*\nM02*\n")
    z.writestr("g/a-PTH.drl", "M48\nINCH,LZ\nT01C0.032\n%\nT01\nX0100Y0100\nM30\n")
job = b"board a\nfrom a.zip\nfind_layers\n/board\nplace a 0 0\n@@ a.zip\n"
open(sys.argv[1], "wb").write(job + buf.getvalue())
PY
# The empty file is an input of every reader.
for t in job_reader film drill run placement; do : >"$out/$t/empty"; done
for t in job_reader film drill run placement; do
  echo "seeds for $t: $(find "$out/$t" -type f | wc -l)"
done
