#!/bin/sh
# Brings the source texts of the program into the catalogues under translations/: new texts
# arrive unfinished, for a translator to fill in (Qt Linguist, or by hand); texts no longer in
# the program are kept, marked as vanished. Every catalogue there is brought up to date, so a
# new language needs no change here. Run from anywhere.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
exec /usr/lib/qt6/bin/lupdate -locations none -no-ui-lines src -ts translations/numbrook_*.ts
