#!/usr/bin/env bash
# Starts a private X server, launches the real program on it and checks from outside that the
# welcome screen's window appears with its caption; then stops both.
set -u
program=$1
caption='NUMBROOK '

work=$(mktemp -d)
. "$(dirname "$0")/../../scripts/lib/private-xvfb.sh"
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work" 1280x1024 || { echo "no private Xvfb could be started"; exit 1; }
display=$x_display

mkdir -m 700 "$work/runtime"
env -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" \
    SDL_AUDIODRIVER=dummy "$program" >"$work/program.log" 2>&1 &
app_pid=$!

found=""
for _ in $(seq 1 200); do
    for id in $(DISPLAY=$display xdotool search --onlyvisible --name 'NUMBROOK' 2>/dev/null); do
        if [ "$(DISPLAY=$display xdotool getwindowname "$id")" = "$caption" ]; then
            found=$id
            break 2
        fi
    done
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
done

if [ -z "$found" ]; then
    echo "no visible window captioned '$caption' appeared"
    cat "$work/program.log"
    exit 1
fi
echo "window $found captioned '$caption' is visible on $display"

# The program must still end on SIGTERM, whatever its sound library does with signals.
kill -TERM "$app_pid"
for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" 2>/dev/null; app_pid=""; break; }
    sleep 0.05
done
[ -z "$app_pid" ] || { echo "the program ignored SIGTERM"; exit 1; }
exit 0
