#!/usr/bin/env bash
# Installs what is missing, builds Numbrook and its benchmarks in a Release build (build-bench/)
# and runs every benchmark; the window benchmarks run on a private Xvfb, the class-server ones
# against a private PostgreSQL (scripts/with-private-postgres.sh, started and stopped here).
# Each benchmark sets its figure against a baseline measured in the same run, and a table of the
# ratios closes the output. Benchmarks are not tests: nothing here fails on a slow figure.
#
# Names on the command line run only those benchmarks: start-up, click, burst, pool, sound,
# session-memory, results-history, progress, and the history's: class-view, class-progress, class-writers,
# outbox-drain, stalled-click and history-memory, which "history" names all together.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh"

history_benches="class-view class-progress class-writers outbox-drain stalled-click history-memory"
server_benches="class-view class-progress class-writers outbox-drain stalled-click"
only=" $* "
[[ "$only" == *" history "* ]] && only+="$history_benches "
needs_server=0
for name in $server_benches; do
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] && needs_server=1
done
# The class server's benchmarks run against a server of their own, for this run only.
if [ $needs_server = 1 ] && [ -z "${NUMBROOK_TEST_PG_HOST:-}${NUMBROOK_TEST_PG_UNAVAILABLE:-}" ]; then
    exec "$root/scripts/with-private-postgres.sh" "$0" "$@"
fi

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUMBROOK_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target numbrook two_windows startup_probe startup_bench click_bench \
    burst_bench pool_bench sound_bench session_memory_bench \
    results_history_bench progress_bench class_view_bench numbrook-history class_progress_bench class_writers_bench \
    outbox_drain_bench stalled_server_click_bench

work=$(mktemp -d)
. "$root/scripts/lib/private-xvfb.sh"
cleanup() {
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work" 1280x1024 || { echo "Xvfb did not start"; exit 1; }
display=$x_display

# Nothing of the user's session is read or needed: own home, runtime directory and display, no
# sound server (the start-up runs use SDL's dummy driver, the sound benchmark its disk driver).
mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
export DISPLAY=$display HOME=$work/home XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

machine="$(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
machine+=", $(. /etc/os-release && echo "$PRETTY_NAME")"
machine+=", Qt $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | cut -d+ -f1)"
echo "== machine: $machine; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

status=0
run() {
    local name=$1
    shift
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || return 0
    echo
    echo "== $name"
    if ! "$@" >"$work/$name.out" 2>"$work/$name.err"; then
        status=1
        echo "(failed:)"
        cat "$work/$name.err"
    fi
    grep -v '^RATIO' "$work/$name.out" || true
    grep '^RATIO' "$work/$name.out" >>"$work/ratios" || true
}

run start-up "$build/bench/startup_bench" --runs 21 "$build/bench/startup_probe.so" \
    "$build/src/numbrook" "$build/bench/two_windows"
run click "$build/bench/click_bench"
run burst "$build/bench/burst_bench"
run pool "$build/bench/pool_bench"
run sound "$build/bench/sound_bench"
run session-memory "$build/bench/session_memory_bench"
run results-history "$build/bench/results_history_bench"
run progress "$build/bench/progress_bench"
run class-view "$build/bench/class_view_bench"
# The history at class scale and with the class server in trouble, then the memory over 1000
# sessions with the history written (about 11 minutes).
run class-progress "$build/bench/class_progress_bench"
run class-writers "$build/bench/class_writers_bench"
run outbox-drain "$build/bench/outbox_drain_bench"
run stalled-click "$build/bench/stalled_server_click_bench"
run history-memory "$build/bench/session_memory_bench" --sessions 1000 --history

echo
echo "== ratios ($machine; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
touch "$work/ratios"
{
    printf 'RATIO\tbenchmark\tratio\tagainst\tfigures\taim\t\n'
    cat "$work/ratios"
} >"$work/table"
# Two passes: the widest entry of each column, then the rows.
awk -F'\t' '
    NR == FNR { for (i = 2; i <= NF; i++) if (length($i) > w[i]) w[i] = length($i); next }
    { line = ""; for (i = 2; i <= NF; i++) line = line sprintf("%-*s  ", w[i], $i); print line }
' "$work/table" "$work/table"
exit $status
