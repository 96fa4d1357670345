#!/usr/bin/env bash
# The manual page doc/panelize.1 must format without a single groff warning, render through
# man, hold its sections, and, like README.md, name every error message that the tool's
# sources can print (each log_error format of src/, without its line end, with %lld as %d; a
# format of two lines as each of its lines).
#   manpage.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
page=$repo/doc/panelize.1
fail=0
[ -f "$page" ] || { echo "no doc/panelize.1"; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then echo "groff warnings:"; echo "$warnings"; fail=1; fi

# man renders the page from its path (as "man ./doc/panelize.1" does for a user).
# (Its formatter warnings are the groff check's business above.)
if ! (cd "$repo" && MANWIDTH=80 MANPAGER=cat PAGER=cat man ./doc/panelize.1) >"$scratch/man.txt" 2>"$scratch/man.err" ||
   [ ! -s "$scratch/man.txt" ]; then
  echo "man ./doc/panelize.1 failed:"; cat "$scratch/man.err"; fail=1
fi
for section in NAME SYNOPSIS DESCRIPTION "JOB FILE FORMAT" FILES "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
  grep -qx "$section" "$scratch/man.txt" || { echo "the rendered page has no section $section"; fail=1; }
done

# Plain text on lines too long to break, so that each message stands whole on one line.
groff -man -Tascii -rLL=2000n -P-cbou "$page" >"$scratch/plain.txt" 2>/dev/null

grep -ohE 'log_error\("([^"\\]|\\.)*"' "$repo"/src/*/*.cpp --exclude='*_test.cpp' |
  sed -e 's/^log_error("//' -e 's/"$//' -e 's/\\n$//' -e 's/^\\t//' -e 's/%lld/%d/g' -e 's/\\n/\n/g' |
  sort -u >"$scratch/messages.txt"
count=$(wc -l <"$scratch/messages.txt")
if [ "$count" -lt 30 ]; then
  echo "found only $count messages in src/: the extraction is broken"; fail=1
fi
while IFS= read -r message; do
  grep -qF -- "$message" "$scratch/plain.txt" || { echo "doc/panelize.1 lacks the message: $message"; fail=1; }
  grep -qF -- "$message" "$repo/README.md" || { echo "README.md lacks the message: $message"; fail=1; }
done <"$scratch/messages.txt"
exit $fail
