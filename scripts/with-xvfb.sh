#!/usr/bin/env bash
# Runs COMMAND... against a private Xvfb server on a free display number, then stops the server.
# Used by tests that must see what a real X server shows.
set -u
for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || { echo "no free X display number"; exit 1; }

log=$(mktemp)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
x_pid=$!
trap 'kill "$x_pid" 2>/dev/null; wait "$x_pid" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb did not start:"; cat "$log"; exit 1
fi
env -u QT_QPA_PLATFORM DISPLAY="$display" "$@"
