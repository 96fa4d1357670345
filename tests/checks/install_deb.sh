#!/usr/bin/env bash
# Installs the tool as a user would, once with "cmake --install" into a prefix and once from
# the Debian package that "cpack -G DEB" builds (unpacked with dpkg-deb into a scratch root),
# and checks that each installs bin/panelize, the compressed manual page
# share/man/man1/panelize.1.gz, the changelog and the copyright file, and that the installed
# binary produces the example panel byte for byte; the package must pass lintian without an
# error or a warning.
#   install_deb.sh PANELIZE REPO_ROOT SCRATCH_DIR   (the build directory is PANELIZE's directory)
set -u
bin=$(realpath "$1"); repo=$(realpath "$2"); scratch=$(realpath -m "$3")
build=$(dirname "$bin")
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
fail=0

# check_tree ROOT: the two installed files, then a run of the installed binary on the example.
check_tree() {
  local root=$1 what=$2
  if [ ! -x "$root/bin/panelize" ]; then echo "$what: no executable bin/panelize"; fail=1; return; fi
  if ! gzip -dc "$root/share/man/man1/panelize.1.gz" 2>/dev/null | cmp -s "$repo/doc/panelize.1" -; then
    echo "$what: share/man/man1/panelize.1.gz is missing or differs from doc/panelize.1"; fail=1
  fi
  if ! gzip -dc "$root/share/doc/panelize/changelog.gz" 2>/dev/null |
      cmp -s "$repo/packaging/changelog" -; then
    echo "$what: share/doc/panelize/changelog.gz is missing or differs"; fail=1
  fi
  cmp -s "$repo/packaging/copyright" "$root/share/doc/panelize/copyright" ||
    { echo "$what: share/doc/panelize/copyright is missing or differs"; fail=1; }
  local run=$scratch/run-$what
  rm -rf "$run" && mkdir -p "$run" && cp -r "$repo/examples" "$run/examples" || exit 2
  rm -rf "$run/examples/demo_panel"
  if ! (cd "$run" && "$root/bin/panelize" examples/demo.job >out.txt 2>&1 && [ ! -s out.txt ]); then
    echo "$what: the installed binary failed on the example job:"; cat "$run/out.txt"; fail=1; return
  fi
  for f in file.txt top.gbr bottom.gbr holes.drl; do
    if ! cmp -s "$repo/tests/example_expected/$f" "$run/examples/demo_panel/$f"; then
      echo "$what: examples/demo_panel/$f differs from tests/example_expected/$f"; fail=1
    fi
  done
}

if ! cmake --install "$build" --prefix "$scratch/prefix" >install.log 2>&1; then
  echo "cmake --install failed:"; cat install.log; fail=1
fi
check_tree "$scratch/prefix" prefix

if ! (cd "$build" && cpack -G DEB -B "$scratch/deb") >"$scratch/cpack.log" 2>&1; then
  echo "cpack -G DEB failed:"; cat "$scratch/cpack.log"; exit 1
fi
debs=("$scratch"/deb/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "cpack made ${#debs[@]} packages, expected one: ${debs[*]}"; exit 1
fi
deb=${debs[0]}
name=$(dpkg-deb -f "$deb" Package)
[ "$name" = panelize ] || { echo "package name is '$name', expected panelize"; fail=1; }
for field in Version Maintainer Description Depends; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "package field $field is empty"; fail=1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "package does not depend on libc6"; fail=1; }
dpkg-deb -x "$deb" "$scratch/root" || { echo "dpkg-deb -x failed"; exit 1; }
check_tree "$scratch/root/usr" package
# The package holds these files and nothing else.
extra=$(cd "$scratch/root" && find . -type f |
  grep -vxE '\./usr/bin/panelize|\./usr/share/man/man1/panelize\.1\.gz|\./usr/share/doc/panelize/(changelog\.gz|copyright)')
[ -z "$extra" ] || { echo "unexpected files in the package: $extra"; fail=1; }
# The installed binary is stripped.
if file "$scratch/root/usr/bin/panelize" | grep -q 'not stripped'; then
  echo "the packaged binary is not stripped"; fail=1
fi
# lintian finds no error and no warning (informational tags are no faults).
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed"; fail=1
elif ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
  echo "lintian on the package:"; grep -v 'root privileges' "$scratch/lintian.log"; fail=1
fi
exit $fail
