#!/usr/bin/env bash
# sound_server_hangs.sh PROGRAM (run under scripts/with-xvfb.sh)
# Starts the real program with a sound device that never opens: SDL's disk driver writing into
# a FIFO that nobody reads, so opening it blocks for good. Once the operation-choice screen has
# started the opening, the welcome screen's menu must still answer: "E&xit" must end the
# program, and so must SIGTERM.
set -u
program=$1
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/nobody-reads"
mkdir -m 700 "$work/runtime"

start_program() {
    env -u QT_QPA_PLATFORM HOME="$work" XDG_RUNTIME_DIR="$work/runtime" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$work/nobody-reads" "$program" >>"$work/program.log" 2>&1 &
    app_pid=$!
}

# Prints the id of the visible window captioned exactly $1 once there is one; 10 s at most.
wait_for_window() {
    for _ in $(seq 1 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Waits until one of the program's threads is stuck opening the FIFO, as it will stay; 30 s at
# most (the history module is loaded at the same moment, and on two busy cores under the
# sanitizers the two loads take turns). Only then does the menu tell whether that thread is the
# one that runs the screens.
wait_for_stuck_opening() {
    for _ in $(seq 1 600); do
        for task in /proc/"$app_pid"/task/*; do
            [ "$(cat "$task/wchan" 2>/dev/null)" = wait_for_partner ] && return 0
        done
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Waits up to 10 s for the program to end; its exit status is left in $status.
wait_for_end() {
    for _ in $(seq 1 200); do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            status=$?
            app_pid=""
            return 0
        fi
        sleep 0.05
    done
    return 1
}

fail() {
    echo "$1"
    cat "$work/program.log"
    exit 1
}

# The menu bar is reached by keyboard: Alt, then arrows along "Exit", "Help", "Continue".
start_program
welcome=$(wait_for_window 'NUMBROOK ') || fail "the welcome screen did not appear"
# The device is opened once a session may follow: when the operation-choice screen opens.
xdotool windowfocus --sync "$welcome" key alt key Right key Right key Return
wait_for_window 'Numbrook' >/dev/null ||
    fail "the menu entry Continue did not open the operation-choice screen"
wait_for_stuck_opening || fail "the program never started opening the sound device"
echo "the sound device is opening, and stays stuck"

xdotool windowfocus --sync "$welcome" key alt key Return key x
wait_for_end || fail "the program did not end after E&xit while the sound device was opening"
[ "$status" -eq 0 ] || fail "the program ended with status $status after E&xit"
echo "E&xit ended the program"

start_program
wait_for_window 'NUMBROOK ' >/dev/null || fail "the welcome screen did not appear again"
kill -TERM "$app_pid"
wait_for_end || fail "the program ignored SIGTERM"
echo "SIGTERM ended the program"
exit 0
