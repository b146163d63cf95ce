#!/bin/bash
# with-private-cups.sh COMMAND [ARG...]
#
# Runs COMMAND against a private CUPS server whose default printer keeps every job it is sent,
# unchanged, as a file in a folder. Configuration, spool, logs and the server's socket live in
# one temporary folder; the server listens on that socket only, so it neither meets a CUPS
# server of the system nor touches its configuration.
#
# COMMAND sees:
#   CUPS_SERVER              the private server's socket
#   CUPS_SERVERROOT          the private configuration (no system lpoptions or client.conf)
#   NUMBROOK_TEST_PRINT_DIR  where each job arrives, as job-<id>.pdf
#   NUMBROOK_TEST_PRINT_QUEUE the default queue's name
#   NUMBROOK_TEST_CUPSD_PID  the server's process, for tests that hold it to play a server
#                            that does not answer
#   HOME                     a temporary home, so ~/.cups/lpoptions cannot pick another default
# LPDEST and PRINTER are removed for the same reason.
#
# When no server can be started (cupsd missing, or it will not start here), COMMAND runs
# anyway, without CUPS_SERVER and with NUMBROOK_TEST_PRINT_UNAVAILABLE saying why, so tests
# that need the printer skip with that reason instead of passing unnoticed.
#
# Returns COMMAND's exit code. NUMBROOK_KEEP_CUPS_DIR=1 keeps the temporary folder.

set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

readonly queue=NumbrookPDF
PATH=$PATH:/usr/sbin:/sbin
dir=
cupsd_pid=
watchdog_pid=

log() { echo "with-private-cups: $*" >&2; }

stop_server() {
    if [ -n "$watchdog_pid" ]; then
        kill "$watchdog_pid" 2>/dev/null
        wait "$watchdog_pid" 2>/dev/null
        watchdog_pid=
    fi
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$cupsd_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$cupsd_pid" 2>/dev/null
        wait "$cupsd_pid" 2>/dev/null
        cupsd_pid=
    fi
    if [ -n "$dir" ]; then
        if [ "${NUMBROOK_KEEP_CUPS_DIR:-}" = 1 ]; then
            log "kept $dir"
        else
            rm -rf "$dir"
        fi
        dir=
    fi
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

find_server_bin() {
    local candidate
    for candidate in /usr/lib/cups /usr/libexec/cups /usr/lib64/cups; do
        if [ -x "$candidate/daemon/cups-exec" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

# The device for the default queue: stores the job's document under the folder named in the
# device URI, renamed into place once complete so that a reader never sees half a file.
write_backend() {
    cat >"$1" <<'EOF'
#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct numbrook-folder "Unknown" "Numbrook test folder"'
    exit 0
fi
folder=${DEVICE_URI#numbrook-folder:}
part="$folder/.job-$1.part"
if [ $# -ge 6 ]; then
    cat "$6" >"$part" || exit 1
else
    cat >"$part" || exit 1
fi
mv "$part" "$folder/job-$1.pdf" || exit 1
echo "INFO: stored job $1" >&2
exit 0
EOF
    # Mode 0700: a root cupsd runs such a backend as root, so it can write the folder it owns.
    chmod 0700 "$1"
}

# Leaves the reason in `reason` when the server cannot be started.
reason=
start_server() {
    command -v cupsd >/dev/null || { reason="cupsd is not installed"; return 1; }
    command -v lpadmin >/dev/null || { reason="lpadmin is not installed"; return 1; }
    command -v lpstat >/dev/null || { reason="lpstat is not installed"; return 1; }
    local system_bin
    system_bin=$(find_server_bin) || { reason="CUPS' program folder was not found"; return 1; }

    # A short, plain path: the socket's name must fit a socket address and the folder's name
    # goes into a device URI unescaped.
    dir=$(mktemp -d /tmp/numbrook-cups.XXXXXX) || { reason="no temporary folder"; return 1; }
    mkdir -p "$dir"/{conf,bin/backend,spool/tmp,log,cache,state,home,out}

    # The system's programs, except for the backends: only the test device is offered.
    local entry
    for entry in "$system_bin"/*; do
        [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$dir/bin/"
    done
    write_backend "$dir/bin/backend/numbrook-folder"

    local user group system_group=root
    if [ "$(id -u)" = 0 ]; then
        user=lp
        group=lp
        getent passwd lp >/dev/null || { reason="there is no user lp to run filters as"; return 1; }
    else
        user=$(id -un)
        group=$(id -gn)
    fi
    # cupsd insists on a group of administrators apart from its own; nobody logs in here.
    [ "$group" != root ] || system_group=sys

    cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
ServerBin $dir/bin
StateDir $dir/state
CacheDir $dir/cache
RequestRoot $dir/spool
TempDir $dir/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
User $user
Group $group
SystemGroup $system_group
EOF
    cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

    export CUPS_SERVER="$dir/cups.sock"
    export CUPS_SERVERROOT="$dir/conf"
    cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        >"$dir/log/cupsd.out" 2>&1 </dev/null &
    cupsd_pid=$!

    # Should this script be killed outright, the server must not outlive it.
    (
        while kill -0 $$ 2>/dev/null; do sleep 1; done
        kill "$cupsd_pid" 2>/dev/null
    ) </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!

    local ready=
    for _ in $(seq 100); do
        if ! kill -0 "$cupsd_pid" 2>/dev/null; then
            reason="cupsd stopped at start: $(tail -q -n 3 "$dir/log/cupsd.out" \
                "$dir/log/error_log" 2>/dev/null | tr '\n' ' ')"
            return 1
        fi
        if lpstat -r 2>/dev/null | grep -q "is running"; then
            ready=1
            break
        fi
        sleep 0.1
    done
    [ -n "$ready" ] || { reason="cupsd did not answer within 10 s"; return 1; }

    local out
    if ! out=$(lpadmin -p "$queue" -E -v "numbrook-folder:$dir/out" 2>&1) ||
        ! out=$(lpadmin -d "$queue" 2>&1); then
        reason="the test queue could not be set up: $out"
        return 1
    fi
    if ! lpstat -d 2>/dev/null | grep -q "$queue"; then
        reason="the test queue did not become the default printer"
        return 1
    fi
    return 0
}

unset LPDEST PRINTER
if start_server; then
    export NUMBROOK_TEST_PRINT_DIR="$dir/out"
    export NUMBROOK_TEST_PRINT_QUEUE=$queue
    export NUMBROOK_TEST_CUPSD_PID=$cupsd_pid
    export HOME="$dir/home"
    unset NUMBROOK_TEST_PRINT_UNAVAILABLE
    "$@"
    rc=$?
    if [ $rc -ne 0 ]; then
        log "COMMAND failed ($rc); the server's log ends with:"
        tail -n 20 "$dir/log/error_log" >&2 2>/dev/null
    fi
else
    stop_server
    unset CUPS_SERVER CUPS_SERVERROOT NUMBROOK_TEST_PRINT_DIR NUMBROOK_TEST_PRINT_QUEUE \
        NUMBROOK_TEST_CUPSD_PID
    export NUMBROOK_TEST_PRINT_UNAVAILABLE="no private CUPS server: $reason"
    log "$NUMBROOK_TEST_PRINT_UNAVAILABLE"
    "$@"
    rc=$?
fi
exit $rc
