#!/usr/bin/env bash
# Start-up time and memory of Tabwright against a bare Qt window of the same
# size with one text box, measured from outside on one private X server:
#   bench/startup.sh [--wayland] [runs] [build folder]     (defaults: 15, build)
# Each run spawns the program, waits for the X server to report its window
# mapped, waits a moment for the first paint, reads its resident memory and
# ends it. The two programs alternate so that both see the same machine.
# With --wayland the X server is the Xwayland of a headless Weston, and
# WAYLAND_DISPLAY names Weston too, as on a GNOME or Weston desktop: Tabwright
# asks the compositor first, then goes through X11, where the bare window is
# sent (QT_QPA_PLATFORM=xcb) for the comparison.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wayland=0
if [ "${1:-}" = --wayland ]; then
    wayland=1
    shift
fi
runs=${1:-15}
build=$(realpath "${2:-$top/build}")
programs=("$build/tabwright" "$build/bench/baseline_window")

dir=$(mktemp -d)
cleanup() { kill $(jobs -p) 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT

# With two or more cores the X server and the measured program get one each,
# so neither waits for the other's core and runs vary less.
xcpu=() pcpu=()
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
    xcpu=(taskset -c 0) pcpu=(taskset -c 1)
fi

export XDG_RUNTIME_DIR=$dir
unset QT_QPA_PLATFORM XDG_SESSION_TYPE WAYLAND_DISPLAY
if [ $wayland -eq 1 ]; then
    # Weston starts Xwayland, on its core too, when the first X client connects.
    "${xcpu[@]}" weston --backend=headless-backend.so --socket=tabwright-bench --idle-time=0 --no-config \
        --xwayland >"$dir/weston.log" 2>&1 &
    for _ in $(seq 100); do
        grep -qs 'xserver listening on display' "$dir/weston.log" && [ -S "$dir/tabwright-bench" ] && break
        sleep 0.1
    done
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log")
    [ -n "$DISPLAY" ] || { cat "$dir/weston.log"; echo "weston started no Xwayland" >&2; exit 1; }
    export DISPLAY
    export WAYLAND_DISPLAY=tabwright-bench
else
    "${xcpu[@]}" Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$dir/display")"
fi

# Every window mapped on the root window shows up here as a MapNotify line.
mkfifo "$dir/events"
stdbuf -oL xev -root -event substructure >"$dir/events" &
exec 4<"$dir/events"
sleep 0.5

# Prints "milliseconds-to-map resident-kB" for one start of $1.
measure() {
    local start line pid rss seen=0 launch=("$1")
    # A bare Qt program runs natively wherever WAYLAND_DISPLAY is set; the
    # comparison is with its X11 path, the one Tabwright takes on Weston.
    [ $wayland -eq 0 ] || [ "$(basename "$1")" = tabwright ] || launch=(env QT_QPA_PLATFORM=xcb "$1")
    start=$EPOCHREALTIME
    "${pcpu[@]}" "${launch[@]}" &
    pid=$!
    while read -r -t 20 line <&4; do
        case $line in MapNotify*) seen=1 && break ;; esac
    done
    local mapped=$EPOCHREALTIME
    [ $seen -eq 1 ] || { echo "$1 mapped no window on $DISPLAY" >&2; exit 1; }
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
        result=$(measure "$p") || exit 1
        echo "$(basename "$p") $result" >>"$dir/results"
    done
done

for name in tabwright baseline_window; do
    grep "^$name " "$dir/results" | awk '{print $2}' | median >"$dir/$name.time"
    grep "^$name " "$dir/results" | awk '{print $3}' | median >"$dir/$name.rss"
done
awk -v runs="$runs" -v wayland=$wayland \
    -v tt="$(cat "$dir/tabwright.time")" -v bt="$(cat "$dir/baseline_window.time")" \
    -v tr="$(cat "$dir/tabwright.rss")" -v br="$(cat "$dir/baseline_window.rss")" 'BEGIN {
    printf "median over %d runs each%s start-up to mapped   resident memory\n", runs, wayland ? ", Weston and Xwayland:" : "       "
    printf "  tabwright                    %8.1f ms          %8d kB\n", tt, tr
    printf "  bare window with a text box  %8.1f ms          %8d kB\n", bt, br
    printf "  ratio                        %8.2f             %8.2f\n", tt / bt, tr / br
}'
