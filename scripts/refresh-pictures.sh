#!/usr/bin/env bash
# Refreshes the README's pictures in docs/: the screenshot test plays a session on a private X
# server and saves each window as the server shows it; the drill and results screens are kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tst_screenshots
rm -rf "$build/screenshots"
ctest --test-dir "$build" -R '^tst_screenshots$' --output-on-failure
mkdir -p "$root/docs"
cp "$build/screenshots/Form1-1x.png" "$root/docs/drill-screen.png"
cp "$build/screenshots/Form3-1x.png" "$root/docs/results-screen.png"
echo "docs/drill-screen.png and docs/results-screen.png refreshed"
