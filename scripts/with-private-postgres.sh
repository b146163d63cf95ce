#!/bin/bash
# with-private-postgres.sh [--class-server] COMMAND [ARG...]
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
# With --class-server the server is set up as docs/class-server.md sets up a class's: the lines
# of data/class-server/postgresql.conf.lines and pg_hba.conf.lines added to its configuration,
# with the loopback address in place of the class's network, so that it listens on 127.0.0.1
# and lets the class's roles in over TCP by SCRAM password alone (initdb's own TCP lines are
# dropped, so those added lines are the only way in by TCP); then data/class-server/setup.sql
# run by the superuser. The server listens on a free port, which COMMAND also sees as PGPORT,
# and each of the two roles gets a password of its own, in a password file of mode 0600:
#   NUMBROOK_TEST_PG_ADDRESS  127.0.0.1
#   NUMBROOK_TEST_PG_PORT     the port, on that address and for the socket in the folder
#   PGPASSFILE                that password file
#
# When no server can be started, COMMAND runs anyway with NUMBROOK_TEST_PG_UNAVAILABLE saying
# why, so that its tests skip with that reason outside CI and fail under it.
#
# Returns COMMAND's exit code.

set -u

class_server=
if [ "${1:-}" = --class-server ]; then
    class_server=yes
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--class-server] COMMAND [ARG...]" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)

log() { echo "with-private-postgres: $*" >&2; }

dir=
bin=
port=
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
    local listen="-c listen_addresses=''"
    if [ -n "$class_server" ]; then
        configure_class_server || return 1
        listen=
    fi
    # Quoted once for the scripts below; the folder name comes from mktemp.
    cat >"$dir/start" <<SCRIPT
#!/bin/sh
exec ${as[*]} "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-k $dir $listen -c fsync=off" start
SCRIPT
    cat >"$dir/stop" <<SCRIPT
#!/bin/sh
exec ${as[*]} "$bin/pg_ctl" -D "$dir/data" -w -t 30 -m fast stop
SCRIPT
    chmod 755 "$dir/start" "$dir/stop"
    "$dir/start" >/dev/null || { cat "$dir/server.log" >&2; return 1; }
    if [ -n "$class_server" ]; then
        set_up_class_server
        return
    fi
    "$bin/psql" -h "$dir" -U numbrook -d postgres -q -c "CREATE DATABASE numbrook" \
        >/dev/null || return 1
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The class's lines, with the loopback address for the class's network and the server's own.
configure_class_server() {
    port=$(free_port) || return 1
    local conf="$dir/data/postgresql.conf" hba="$dir/data/pg_hba.conf"
    {
        sed "s/^listen_addresses = .*/listen_addresses = '127.0.0.1'/" \
            "$source_dir/data/class-server/postgresql.conf.lines"
        echo "port = $port"
    } >>"$conf" || return 1
    sed -i '/^host/d' "$hba" || return 1
    sed 's#192\.168\.1\.0/24#127.0.0.1/32#' "$source_dir/data/class-server/pg_hba.conf.lines" \
        >>"$hba" || return 1
    export PGPORT=$port
}

set_up_class_server() {
    "$bin/psql" -h "$dir" -U numbrook -d postgres -q -X -v ON_ERROR_STOP=1 \
        -f "$source_dir/data/class-server/setup.sql" >"$dir/setup.log" 2>&1 ||
        { cat "$dir/setup.log" >&2; return 1; }
    local role password
    : >"$dir/pgpass"
    chmod 600 "$dir/pgpass" || return 1
    for role in numbrook_teacher numbrook_pupil; do
        password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_') || return 1
        "$bin/psql" -h "$dir" -U numbrook -d postgres -q -X -v ON_ERROR_STOP=1 \
            >/dev/null <<SQL || return 1
ALTER ROLE $role PASSWORD '$password';
SQL
        echo "127.0.0.1:$port:numbrook:$role:$password" >>"$dir/pgpass"
    done
    export NUMBROOK_TEST_PG_ADDRESS=127.0.0.1
    export NUMBROOK_TEST_PG_PORT=$port
    export PGPASSFILE="$dir/pgpass"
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
