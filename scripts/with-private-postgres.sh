#!/bin/bash
# with-private-postgres.sh COMMAND [ARG...]
#
# Runs COMMAND against a private PostgreSQL server: its cluster, its log and its Unix socket
# live in one temporary folder, it listens on no TCP port, and the system's own cluster is
# neither used nor touched. initdb and pg_ctl refuse to run as root, so under root both run as
# the user postgres (or nobody), who owns the folder.
#
# COMMAND sees:
#   NUMBROOK_TEST_PG_HOST   the folder holding the server's socket (libpq's host=)
#   NUMBROOK_TEST_PG_USER   the server's superuser, with trust authentication
#   NUMBROOK_TEST_PG_START  a command that starts the server again and waits until it answers
#   NUMBROOK_TEST_PG_STOP   a command that stops it and waits until it is gone
# The database "numbrook" exists and the server runs when COMMAND starts.
#
# When no server can be started, COMMAND runs anyway with NUMBROOK_TEST_PG_UNAVAILABLE saying
# why, so that its tests skip with that reason outside CI and fail under it.
#
# Returns COMMAND's exit code.

set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

log() { echo "with-private-postgres: $*" >&2; }

dir=
bin=
stop_server() {
    if [ -n "$dir" ] && [ -x "$dir/stop" ]; then
        "$dir/stop" >/dev/null 2>&1
    fi
    [ -n "$dir" ] && rm -rf "$dir"
    dir=
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

unavailable() {
    local why=$1
    shift
    log "$why"
    export NUMBROOK_TEST_PG_UNAVAILABLE="$why"
    "$@"
}

find_bin() {
    local candidate
    for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
            echo "$candidate"
            return 0
        fi
    done
    return 1
}

run_server() {
    dir=$(mktemp -d) || return 1
    chmod 755 "$dir"
    local as=()
    if [ "$(id -u)" = 0 ]; then
        local user=postgres
        id -u "$user" >/dev/null 2>&1 || user=nobody
        chown "$user" "$dir" || return 1
        as=(runuser -u "$user" --)
    fi
    "${as[@]}" "$bin/initdb" -D "$dir/data" -A trust -U numbrook -E UTF8 --no-sync \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
    # Quoted once for the scripts below; the folder name comes from mktemp.
    cat >"$dir/start" <<SCRIPT
#!/bin/sh
exec ${as[*]} "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-k $dir -c listen_addresses='' -c fsync=off" start
SCRIPT
    cat >"$dir/stop" <<SCRIPT
#!/bin/sh
exec ${as[*]} "$bin/pg_ctl" -D "$dir/data" -w -t 30 -m fast stop
SCRIPT
    chmod 755 "$dir/start" "$dir/stop"
    "$dir/start" >/dev/null || { cat "$dir/server.log" >&2; return 1; }
    "$bin/psql" -h "$dir" -U numbrook -d postgres -q -c "CREATE DATABASE numbrook" \
        >/dev/null || return 1
}

bin=$(find_bin) || { unavailable "no PostgreSQL server binaries under /usr/lib/postgresql" "$@"; exit $?; }
if ! run_server; then
    stop_server
    unavailable "the private PostgreSQL server would not start" "$@"
    exit $?
fi

export NUMBROOK_TEST_PG_HOST="$dir"
export NUMBROOK_TEST_PG_USER=numbrook
export NUMBROOK_TEST_PG_START="$dir/start"
export NUMBROOK_TEST_PG_STOP="$dir/stop"
"$@"
