#!/usr/bin/env bash
# Start-up time and memory of Tabwright against a bare Qt window of the same
# size with one text box, measured from outside on one private X server:
#   bench/startup.sh [runs] [build folder]     (defaults: 15, build)
# Each run spawns the program, waits for the X server to report its window
# mapped, waits a moment for the first paint, reads its resident memory and
# ends it. The two programs alternate so that both see the same machine.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-15}
build=$(realpath "${2:-$top/build}")
programs=("$build/tabwright" "$build/bench/baseline_window")

source "$top/scripts/xsession.sh"
dir=$(mktemp -d)

# With two or more cores the X server and the measured program get one each,
# so neither waits for the other's core and runs vary less.
xcpu=() pcpu=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
    xcpu=(taskset -c 0) pcpu=(taskset -c 1)
fi

start_xserver "${xcpu[@]}" || { echo "cannot start an X server" >&2; exit 1; }
cleanup() { kill $(jobs -p) 2>/dev/null || true; rm -rf "$dir"; stop_xsession; }
trap cleanup EXIT
unset QT_QPA_PLATFORM

# Every window mapped on the root window shows up here as a MapNotify line.
mkfifo "$dir/events"
stdbuf -oL xev -root -event substructure >"$dir/events" &
exec 4<"$dir/events"
sleep 0.5

# Prints "milliseconds-to-map resident-kB" for one start of $1.
measure() {
    local start line pid rss
    start=$EPOCHREALTIME
    "${pcpu[@]}" "$1" &
    pid=$!
    while read -r -t 20 line <&4; do
        case $line in MapNotify*) break ;; esac
    done
    local mapped=$EPOCHREALTIME
    sleep 0.5
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # Drain the unmap and destroy events of this run.
    while read -r -t 0.2 line <&4; do :; done
    awk -v a="$start" -v b="$mapped" -v r="$rss" 'BEGIN { printf "%.1f %d\n", (b - a) * 1000, r }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One unmeasured start of each warms the file cache.
for p in "${programs[@]}"; do measure "$p" >/dev/null; done
for i in $(seq "$runs"); do
    for p in "${programs[@]}"; do
        echo "$(basename "$p") $(measure "$p")" >>"$dir/results"
    done
done

for name in tabwright baseline_window; do
    grep "^$name " "$dir/results" | awk '{print $2}' | median >"$dir/$name.time"
    grep "^$name " "$dir/results" | awk '{print $3}' | median >"$dir/$name.rss"
done
awk -v runs="$runs" \
    -v tt="$(cat "$dir/tabwright.time")" -v bt="$(cat "$dir/baseline_window.time")" \
    -v tr="$(cat "$dir/tabwright.rss")" -v br="$(cat "$dir/baseline_window.rss")" 'BEGIN {
    printf "median over %d runs each        start-up to mapped   resident memory\n", runs
    printf "  tabwright                    %8.1f ms          %8d kB\n", tt, tr
    printf "  bare window with a text box  %8.1f ms          %8d kB\n", bt, br
    printf "  ratio                        %8.2f             %8.2f\n", tt / bt, tr / br
}'
