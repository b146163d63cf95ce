#!/usr/bin/env bash
# Refreshes the README's pictures in docs/: the screenshot test plays a session on a private X
# server and saves each window as the server shows it. Kept: the welcome, operation-choice and
# drill screens, the results of a whole ten-card session, and the progress window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tst_screenshots
rm -rf "$build/screenshots"
ctest --test-dir "$build" -R '^tst_screenshots$' --output-on-failure
mkdir -p "$root/docs"
shots="$build/screenshots"
pictures=(
    "startfrm-1x.png welcome-screen.png"
    "Form6-1x.png operation-choice.png"
    "Form1-1x.png drill-screen.png"
    "Form3-session-1x.png results-screen.png"
    "ProgressWindow-1x.png progress-window.png"
)
for pair in "${pictures[@]}"; do
    read -r taken kept <<<"$pair"
    cp "$shots/$taken" "$root/docs/$kept"
    echo "docs/$kept refreshed"
done
