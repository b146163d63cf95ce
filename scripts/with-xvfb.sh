#!/usr/bin/env bash
# with-xvfb.sh [--wm openbox] [--size WxH] COMMAND [ARG...]
# Runs COMMAND against a private Xvfb server, then stops the server. Each server holds its
# display number under a lock for as long as it runs (scripts/lib/private-xvfb.sh), so several
# of these can start and stop at once without disturbing one another. With --wm openbox a real window manager runs on the server too, and COMMAND starts
# only once it manages the screen; NUMBROOK_WM is then set to "openbox" (else to "none"), so
# a test can tell which desktop it runs on. Used by tests that must see what a real X server
# shows.
set -u
wm=none
size=1280x1024
while [ $# -gt 0 ]; do
    case "$1" in
        --wm) wm=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        *) break ;;
    esac
done

work=$(mktemp -d)
. "$(dirname "$0")/lib/private-xvfb.sh"
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
if ! start_private_xvfb "$work" "$size"; then
    echo "no private Xvfb could be started"; exit 1
fi
display=$x_display

case "$wm" in
    none) ;;
    openbox)
        # A private configuration home keeps the user's own openbox settings out of the test.
        mkdir -p "$work/config"
        env DISPLAY="$display" XDG_CONFIG_HOME="$work/config" HOME="$work" \
            openbox --sm-disable >"$work/openbox.log" 2>&1 &
        wm_pid=$!
        # The window manager has taken the screen once the root window names its check window.
        for _ in $(seq 1 250); do
            DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.02
        done
        if ! DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            echo "openbox did not start:"; cat "$work/openbox.log"; exit 1
        fi
        ;;
    *) echo "with-xvfb.sh: unknown window manager '$wm'"; exit 2 ;;
esac

env -u QT_QPA_PLATFORM DISPLAY="$display" NUMBROOK_WM="$wm" "$@"
