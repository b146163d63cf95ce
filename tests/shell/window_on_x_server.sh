#!/usr/bin/env bash
# Starts a private X server, launches the real program on it and checks from outside that the
# welcome screen's window appears with its caption; then stops both. Given the launcher entry
# too, it checks that the window carries the class the entry's StartupWMClass names, by which
# docks and task bars tie the window to its launcher.
#
#     window_on_x_server.sh PROGRAM [LAUNCHER.desktop]
set -u
program=$1
launcher=${2:-}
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

if [ -n "$launcher" ]; then
    wanted=$(sed -n 's/^StartupWMClass=//p' "$launcher")
    [ -n "$wanted" ] || { echo "the launcher $launcher names no StartupWMClass"; exit 1; }
    # Every window the program shows (the backdrop too), by the process id Qt puts on each.
    windows=$( (echo "$found"; DISPLAY=$display xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null) | sort -u)
    for id in $windows; do
        # WM_CLASS holds the instance and then the class, each quoted.
        class=$(DISPLAY=$display xprop -id "$id" WM_CLASS |
            sed -n 's/^WM_CLASS([A-Z_]*) = "[^"]*", "\([^"]*\)"$/\1/p')
        if [ "$class" != "$wanted" ]; then
            echo "window $id carries the class '$class', the launcher's StartupWMClass is '$wanted'"
            exit 1
        fi
    done
    echo "$(echo "$windows" | wc -w) window(s) carry the class '$wanted' that the launcher names"
fi

# The program must still end on SIGTERM, whatever its sound library does with signals.
kill -TERM "$app_pid"
for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid" 2>/dev/null; app_pid=""; break; }
    sleep 0.05
done
[ -z "$app_pid" ] || { echo "the program ignored SIGTERM"; exit 1; }
exit 0
