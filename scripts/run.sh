#!/usr/bin/env bash
# Installs what is missing, builds Numbrook and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBROOK_TESTS=OFF
cmake --build "$root/build-release" --target numbrook
exec "$root/build-release/src/numbrook"
