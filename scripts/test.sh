#!/usr/bin/env bash
# Installs what is missing, builds Numbrook and runs the whole test suite headless: once in a
# plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer; then builds, checks
# and (under CI) installs the Debian package, and fuzzes the settings reader and the dialog's
# number conversion.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"

jobs=$(nproc)
status=0

run_suite() {
    local dir=$1; shift
    echo "== $(basename "$dir"): configure and build"
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== $(basename "$dir"): tests"
    # No display and no sound server are assumed: widget tests run offscreen, the X-server
    # and printing tests start their own servers.
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=1
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DNUMBROOK_SANITIZE=ON

# The Debian package, once per run: built in a configuration of its own (installed under /usr),
# checked by lintian, and under CI installed with apt-get, started and purged again.
echo "== package: build, lintian, install"
if "$root/scripts/package.sh" -j "$jobs" --output "$root/build-package"; then
    version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
    "$root/tests/install/installed_package.sh" \
        "$root/build-package/numbrook_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" || status=1
else
    status=1
fi

# libFuzzer needs clang, so the fuzz targets are a project of their own (fuzz/).
echo "== build-fuzz: configure and build"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs"
echo "== build-fuzz: fuzzing"
ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" || status=1

exit $status
