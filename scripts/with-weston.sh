#!/usr/bin/env bash
# with-weston.sh [--size WxH] COMMAND [ARG...]
# Runs COMMAND against a private Weston compositor, then stops it. Weston runs on its X11
# backend inside a private Xvfb (scripts/with-xvfb.sh), which gives it a seat: the pointer and
# the keyboard of that X server, which xdotool drives. Its output (WxH, 1024x768 unless told)
# lies at the top left of the X screen, which is 64 pixels larger each way so that the pointer
# can leave the compositor's window and enter it again where it is sent.
#
# COMMAND gets WAYLAND_DISPLAY and XDG_RUNTIME_DIR (a private, empty runtime folder) for the
# compositor, DISPLAY for the X server beneath it (for xdotool; a program under test should not
# be given it) and NUMBROOK_WM=weston. Weston's debugging protocol is on, so weston-debug and
# weston-screenshooter can see what it shows; its desktop has no panel, lock or animations.
set -u
size=1024x768
if [ "${1:-}" = --inside ]; then
    inside=yes
    shift
fi
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size=$2; shift 2 ;;
        *) break ;;
    esac
done
width=${size%x*}
height=${size#*x}

if [ -z "${inside:-}" ]; then
    exec "$(dirname "$0")/with-xvfb.sh" --size "$((width + 64))x$((height + 64))" \
        "$0" --inside --size "$size" "$@"
fi

work=$(mktemp -d)
mkdir -m 700 "$work/runtime"
socket=numbrook-weston
weston_pid=""
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
background-color=0xff336699
EOF

env XDG_RUNTIME_DIR="$work/runtime" HOME="$work" \
    weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
    --socket="$socket" --config="$work/weston.ini" --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 250); do
    [ -S "$work/runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.02
done
if [ ! -S "$work/runtime/$socket" ]; then
    echo "weston did not start:"; cat "$work/weston.log"; exit 1
fi

env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" XDG_RUNTIME_DIR="$work/runtime" \
    NUMBROOK_WM=weston "$@"
