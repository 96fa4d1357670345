#!/usr/bin/env bash
# tools/install-deps, given a list of installed packages in place of dpkg's, must ask for
# exactly the missing ones (for the build, --tests, --fuzz), through sudo when not run as root
# and for nothing when all are there; and README's two quick-start lines and .ci/run must both
# go through it, so that its list is the only one. This stands in for a build on a fresh machine,
# which CI does for real, starting with the same script.
#   install_deps.sh PANELIZE REPO_ROOT SCRATCH_DIR
set -u
repo=$(realpath "$2"); scratch=$3
rm -rf "$scratch" && mkdir -p "$scratch/bin" || exit 2
script=$repo/tools/install-deps
fail=0

build="cmake g++ pkg-config nlohmann-json3-dev libboost-dev libzip-dev"
tests="libgtest-dev gerbv groff-base man-db dpkg-dev file python3 chromium libxml2-utils lintian zlib1g-dev"
fuzz="clang-14 libclang-rt-14-dev"

# options | installed packages (blank-separated) | the command expected, or nothing.
while IFS='|' read -r options have want; do
  tr ' ' '\n' <<<"$have" | sed '/^$/d' >"$scratch/installed"
  # shellcheck disable=SC2086
  got=$(PANELIZE_INSTALLED=$scratch/installed bash "$script" --dry-run $options 2>&1)
  if [ "$got" != "$want" ]; then
    echo "install-deps $options with [$have] installed:"
    echo "  got:  $got"; echo "  want: $want"; fail=1
  fi
done <<TABLE
||apt-get install -y --no-install-recommends $build
|cmake g++|apt-get install -y --no-install-recommends pkg-config nlohmann-json3-dev libboost-dev libzip-dev
|$build|
|$build lintian gerbv|
--tests|$build lintian gerbv|apt-get install -y --no-install-recommends libgtest-dev groff-base man-db dpkg-dev file python3 chromium libxml2-utils zlib1g-dev
--tests|$build $tests|
--tests|cmake-data g++-12 $tests|apt-get install -y --no-install-recommends $build
--tests --fuzz|$build $tests clang-14|apt-get install -y --no-install-recommends libclang-rt-14-dev
--fuzz|$build|apt-get install -y --no-install-recommends $fuzz
TABLE

# Not root: through sudo. A stand-in id says so.
printf '#!/bin/sh\necho 1000\n' >"$scratch/bin/id" && chmod +x "$scratch/bin/id"
printf 'cmake\n' >"$scratch/installed"
got=$(PATH=$scratch/bin:$PATH PANELIZE_INSTALLED=$scratch/installed bash "$script" --dry-run)
want="sudo apt-get install -y --no-install-recommends g++ pkg-config nlohmann-json3-dev libboost-dev libzip-dev"
[ "$got" = "$want" ] || { echo "not as root: got [$got], want [$want]"; fail=1; }

# An unknown option is refused, not passed over.
if PANELIZE_INSTALLED=$scratch/installed bash "$script" --test --dry-run >/dev/null 2>&1; then
  echo "install-deps took the unknown option --test"; fail=1
fi

# With dpkg asked (the default): on this machine, where the suite runs, every package of
# --tests is installed.
got=$(bash "$script" --tests --dry-run)
[ -z "$got" ] || { echo "install-deps --tests on the test machine asks for: $got"; fail=1; }

# README's quick start: two lines, each beginning with the script.
lines=$(awk '/^## Quick start/ {on = 1} on && /^```sh/ {inside = 1; next}
             inside && /^```/ {exit} inside {print}' "$repo/README.md")
[ "$(wc -l <<<"$lines")" -eq 2 ] || { echo "README's quick start is not two lines:"; echo "$lines"; fail=1; }
grep -qx 'tools/install-deps && .*build/panelize examples/demo.job' <<<"$lines" ||
  { echo "README's first quick-start line does not install, build and run the example"; fail=1; }
grep -qx 'tools/install-deps --tests && .*ctest --test-dir build.*' <<<"$lines" ||
  { echo "README's second quick-start line does not install with --tests and run ctest"; fail=1; }
# .ci/run installs through the script and holds no package list of its own.
grep -q '^tools/install-deps --tests --fuzz$' "$repo/.ci/run" ||
  { echo ".ci/run does not call tools/install-deps --tests --fuzz"; fail=1; }
if grep -q 'apt-get install\|libgtest-dev' "$repo/.ci/run"; then
  echo ".ci/run still holds a package list of its own"; fail=1
fi
# The second quick-start line is the test command that .ci/run runs.
second=$(sed -n 2p <<<"$lines" | sed 's/^tools\/install-deps --tests && //')
grep -qxF "$second" "$repo/.ci/run" || { echo ".ci/run does not run README's test command: $second"; fail=1; }
exit $fail
