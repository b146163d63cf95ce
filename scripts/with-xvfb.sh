#!/usr/bin/env bash
# with-xvfb.sh [--wm openbox|xfwm4|icewm] [--size WxH] COMMAND [ARG...]
# Runs COMMAND against a private Xvfb server, then stops the server. Each server holds its
# display number under a lock for as long as it runs (scripts/lib/private-xvfb.sh), so several
# of these can start and stop at once without disturbing one another. With --wm a real window manager runs on the server too, and COMMAND starts
# only once it manages the screen; NUMBROOK_WM is then set to its name (else to "none"), so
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
    openbox|xfwm4|icewm)
        # A private configuration home keeps the user's own settings out of the test.
        mkdir -p "$work/config"
        case "$wm" in
            openbox) command=(openbox --sm-disable) ;;
            # No session manager and no compositor; its settings daemon (xfconf) needs a bus.
            xfwm4) command=(dbus-run-session -- xfwm4 --compositor=off --sm-client-disable) ;;
            # The window manager alone, with its taskbar, as icewm-session would start it.
            icewm) command=(icewm) ;;
        esac
        env DISPLAY="$display" XDG_CONFIG_HOME="$work/config" HOME="$work" \
            "${command[@]}" >"$work/wm.log" 2>&1 &
        wm_pid=$!
        # The window manager has taken the screen once the root window names its check window.
        for _ in $(seq 1 250); do
            DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.02
        done
        if ! DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            echo "$wm did not start:"; cat "$work/wm.log"; exit 1
        fi
        ;;
    *) echo "with-xvfb.sh: unknown window manager '$wm'"; exit 2 ;;
esac

env -u QT_QPA_PLATFORM DISPLAY="$display" NUMBROOK_WM="$wm" "$@"
