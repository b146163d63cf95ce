#!/usr/bin/env bash
# Installs what is missing, builds Numbrook and runs the whole test suite headless: once in a
# plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the
# settings reader and the dialog's number conversion.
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

# libFuzzer needs clang, so the fuzz targets are a project of their own (fuzz/).
echo "== build-fuzz: configure and build"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs"
echo "== build-fuzz: fuzzing"
ctest --test-dir "$root/build-fuzz" --output-on-failure -j "$jobs" || status=1

exit $status
