#!/usr/bin/env bash
# Runs COMMAND... against a private Xvfb server, then stops the server. Xvfb picks a free
# display number itself (-displayfd), so several of these can start at once without racing
# for the same number. Used by tests that must see what a real X server shows.
set -u
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
x_pid=$!
trap 'kill "$x_pid" 2>/dev/null; wait "$x_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    kill -0 "$x_pid" 2>/dev/null || break
    sleep 0.02
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
fi
display=":$(tr -d '[:space:]' < "$work/display")"
env -u QT_QPA_PLATFORM DISPLAY="$display" "$@"
