# Sourced by the scripts that need an X server of their own.
#
# start_private_xvfb WORKDIR SIZE: starts Xvfb on a display number no other server of ours can
# hold at the same time, waits until it answers a client, and sets x_display and x_pid.
# Returns non-zero, with the server's log on stdout, when no server could be started.
# stop_private_xvfb: stops it and frees the number only once the server has gone.
#
# The server inherits the lock, so a server that outlives its script keeps its number.
#
# Why not -displayfd: a server searching for a free number binds each candidate's socket path
# on the way, unlinking the path of a server already on that number; that server then drops
# its listeners at its next reset, and a client connecting just then is refused. Here each
# number is taken under a lock that lives as long as the server, explicit numbers never probe
# a neighbour's socket, and -noreset keeps a server's listeners as they are when its last
# client leaves.

x_display=""
x_pid=""
x_lock_fd=""

start_private_xvfb() {
    local work=$1 size=$2
    local locks="${TMPDIR:-/tmp}/numbrook-displays-$(id -u)"
    mkdir -p "$locks" || return 1
    local attempt n fd
    for attempt in $(seq 1 40); do
        n=$((200 + RANDOM % 700))
        exec {fd}>"$locks/$n.lock" || continue
        if ! flock -n "$fd"; then exec {fd}>&-; continue; fi
        # Someone else's server (a real desktop, another user's tests) may hold the number.
        if [ -e "/tmp/.X$n-lock" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
            exec {fd}>&-; continue
        fi
        Xvfb ":$n" -noreset -nolisten tcp -screen 0 "${size}x24" >"$work/xvfb.log" 2>&1 &
        x_pid=$!
        local _
        for _ in $(seq 1 500); do
            DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && { x_display=":$n"; x_lock_fd=$fd; return 0; }
            kill -0 "$x_pid" 2>/dev/null || break
            sleep 0.02
        done
        kill "$x_pid" 2>/dev/null; wait "$x_pid" 2>/dev/null
        x_pid=""
        exec {fd}>&-
        echo "Xvfb on :$n did not come up (attempt $attempt):"; cat "$work/xvfb.log"
    done
    return 1
}

stop_private_xvfb() {
    if [ -n "$x_pid" ]; then
        kill "$x_pid" 2>/dev/null
        wait "$x_pid" 2>/dev/null
        x_pid=""
    fi
    if [ -n "$x_lock_fd" ]; then
        exec {x_lock_fd}>&-
        x_lock_fd=""
    fi
}
