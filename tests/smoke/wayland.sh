#!/usr/bin/env bash
# Starts the real program on a headless Wayland compositor (weston) the way a
# Wayland desktop would: natively where no X server answers, and through X11
# where one does. Each time it must keep running and print nothing; the
# protocol trace (WAYLAND_DEBUG=client) shows what it told the compositor.
# Skips (77) where weston, Xvfb or Qt's Wayland plugin is missing, outside CI.
set -euo pipefail
program=$1
plugins=$2
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
command -v weston >/dev/null || skip "weston is not installed"
[ -e "$plugins/platforms/libqwayland-generic.so" ] || skip "Qt's Wayland plugin is not installed"
start_xsession || skip "no X server here"
x_display=$DISPLAY

stop() {
    local pid child
    # weston starts its shell and keyboard helpers; they are stopped by id too.
    for pid in "${XSESSION_PIDS[@]}"; do
        for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
            kill "$child" 2>/dev/null || true
        done
    done
    stop_xsession
}
trap stop EXIT

socket=tabwright-test
weston --backend=headless-backend.so --socket=$socket --idle-time=0 --no-config \
    >"$XSESSION_DIR/weston.log" 2>&1 &
XSESSION_PIDS+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston did not start:"; cat "$XSESSION_DIR/weston.log"; exit 1; }

log=$XSESSION_DIR/program.log
pid=

fail() {
    echo "$1"
    echo "--- what the program wrote:"
    tail -40 "$log"
    exit 1
}

running() {
    [ -n "$pid" ] && [ -e "/proc/$pid" ] && ! grep -q '^[^)]*) Z' "/proc/$pid/stat"
}

start() {
    WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client "$@" "$program" >/dev/null 2>"$log" &
    pid=$!
    XSESSION_PIDS+=($pid)
}

stop_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    # Stopped and reaped: the session must not signal its id again, which may be another's by then.
    local kept=() p
    for p in "${XSESSION_PIDS[@]}"; do
        [ "$p" = "$pid" ] || kept+=("$p")
    done
    XSESSION_PIDS=("${kept[@]}")
    pid=
}

# Everything on stderr that is not the protocol trace is a warning.
expect_quiet() {
    if grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$log" | grep -q .; then
        fail "it wrote more than the protocol trace:"
    fi
}

# Waits for the first frame on the compositor, then reads the toplevel's requests.
expect_native() {
    local i
    for i in $(seq 150); do
        grep -Eq 'wl_surface@[0-9]+\.attach\(wl_buffer' "$log" && break
        running || fail "it ended"
        sleep 0.1
    done
    grep -Eq 'wl_surface@[0-9]+\.attach\(wl_buffer' "$log" || fail "no frame reached the compositor"
    sleep 1
    running || fail "it did not keep running"
    local app_id min max
    app_id=$(grep -Eo 'xdg_toplevel@[0-9]+\.set_app_id\("[^"]*"\)' "$log" | tail -1 | sed 's/.*("\(.*\)")/\1/' || true)
    min=$(grep -Eo 'xdg_toplevel@[0-9]+\.set_min_size\([0-9]+, [0-9]+\)' "$log" | tail -1 | sed 's/.*(\(.*\))/\1/' || true)
    max=$(grep -Eo 'xdg_toplevel@[0-9]+\.set_max_size\([0-9]+, [0-9]+\)' "$log" | tail -1 | sed 's/.*(\(.*\))/\1/' || true)
    echo "  app_id \"$app_id\", min size $min, max size $max"
    [ "$app_id" = tabwright ] || fail "expected the app_id tabwright, which names its desktop entry"
    [ "$min" = "799, 478" ] && [ "$max" = "799, 478" ] || fail "expected a fixed 799x478"
    expect_quiet
}

echo "no X server: native Wayland"
start env -u DISPLAY -u QT_QPA_PLATFORM
expect_native
stop_program

echo "an X server that does not answer: native Wayland"
start env -u QT_QPA_PLATFORM DISPLAY=:65000
expect_native
stop_program

echo "an X server that answers: X11"
start env -u QT_QPA_PLATFORM DISPLAY="$x_display"
window=$(wait_for_window Tabwright) || fail "no window on the X server"
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1
running || fail "it did not keep running"
echo "  window $window on $x_display, ${WIDTH}x${HEIGHT}; Wayland requests: $(grep -c ' -> ' "$log" || true)"
[ "$WIDTH" = 799 ] && [ "$HEIGHT" = 478 ] || fail "expected 799x478"
grep -q . "$log" && fail "it wrote to stderr, or spoke Wayland"
stop_program
echo "all three started quietly"
