#!/usr/bin/env bash
# Starts the real program on headless Wayland compositors the way a Wayland
# desktop would. On Weston, which draws no title bars: natively where no X
# server answers, through X11 where one does (Xvfb, or Weston's own Xwayland),
# and then it speaks no Wayland beyond the start-up probe's one round trip. On
# KWin, which draws title bars (server-side decorations): natively, with an X
# server there too. Qt's -platform and -display work as in any Qt program.
# Each time it must keep running and print nothing; the protocol trace
# (WAYLAND_DEBUG=client) shows what it told the compositor.
# Skips (77) where weston, Xwayland, kwin_wayland, Xvfb or Qt's Wayland plugin
# is missing, outside CI.
set -euo pipefail
program=$1
plugins=$2
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
command -v weston >/dev/null || skip "weston is not installed"
command -v Xwayland >/dev/null || skip "Xwayland is not installed"
command -v kwin_wayland >/dev/null || skip "kwin_wayland is not installed"
[ -e "$plugins/platforms/libqwayland-generic.so" ] || skip "Qt's Wayland plugin is not installed"
start_xsession || skip "no X server here"
x_display=$DISPLAY

stop() {
    local pid child
    # The compositors start helpers (shell, keyboard, Xwayland); they are stopped by id too.
    for pid in "${XSESSION_PIDS[@]}"; do
        for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
            kill "$child" 2>/dev/null || true
        done
    done
    stop_xsession
}
trap stop EXIT

# Starts a compositor listening on socket $1: compositor socket command...
start_compositor() {
    local socket=$1
    shift
    "$@" >"$XSESSION_DIR/$socket.log" 2>&1 &
    XSESSION_PIDS+=($!)
    for _ in $(seq 300); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        sleep 0.1
    done
    echo "the compositor on $socket did not start:"
    cat "$XSESSION_DIR/$socket.log"
    exit 1
}

weston=tabwright-weston
start_compositor $weston weston --backend=headless-backend.so --socket=$weston --idle-time=0 --no-config

# Weston again, with the Xwayland a GNOME or Weston desktop runs beside it.
xweston=tabwright-xwayland
start_compositor $xweston weston --backend=headless-backend.so --socket=$xweston --idle-time=0 --no-config --xwayland
xweston_pid=${XSESSION_PIDS[-1]}
for _ in $(seq 100); do
    xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XSESSION_DIR/$xweston.log")
    [ -n "$xwayland_display" ] && break
    sleep 0.1
done
[ -n "$xwayland_display" ] || { echo "weston started no Xwayland:"; cat "$XSESSION_DIR/$xweston.log"; exit 1; }

# The file capability Debian gives kwin_wayland makes exec fail in a container
# that may not grant it ("Operation not permitted"); a copy carries none.
kwin=tabwright-kwin
cp "$(command -v kwin_wayland)" "$XSESSION_DIR/kwin_wayland"
start_compositor $kwin env -u DISPLAY KWIN_COMPOSE=Q "$XSESSION_DIR/kwin_wayland" --virtual --no-lockscreen \
    --socket $kwin --width 1024 --height 640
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

# start compositor-socket [env arguments...] [-- program arguments...]
start() {
    local socket=$1 settings=() arguments=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        settings+=("$1")
        shift
    done
    [ $# -eq 0 ] || { shift; arguments=("$@"); }
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client env "${settings[@]}" \
        "$program" "${arguments[@]}" >/dev/null 2>"$log" &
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

# The program's protocol trace, one message a line as "-> " for a request
# (nothing for an event) and interface@id.message(arguments), whatever
# libwayland's release: 1.23 names each message's queue first ("{Default
# Queue} ") and writes an object's id after "#" where 1.21 writes "@".
trace() {
    sed -En 's/^\[ *[0-9]+\.[0-9]+\] (\{[^}]*\} )?( -> )?/\2/; T; s/^ -> /-> /; s/\b([a-z_0-9]+)#([0-9]+)/\1@\2/g; p' "$log"
}

# Everything on stderr that is not the protocol trace is a warning, but for
# one line holding each of the comma-separated words in $said, where set.
said=
expect_quiet() {
    local lines word
    lines=$(grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$log" || true)
    if [ -n "$said" ]; then
        [ "$(grep -c . <<<"$lines")" = 1 ] || fail "expected one line besides the protocol trace:"
        IFS=, read -ra words <<<"$said"
        for word in "${words[@]}"; do
            grep -qF -- "$word" <<<"$lines" || fail "expected \"$word\" in: $lines"
        done
        echo "  said: $lines"
    elif [ -n "$lines" ]; then
        fail "it wrote more than the protocol trace:"
    fi
}

# Waits for the first frame on the compositor, then reads the toplevel's
# requests; with "server-side", also that the compositor draws the title bar.
expect_native() {
    local i
    # A minute: a sanitized program on a machine whose every core is busy.
    for i in $(seq 600); do
        trace | grep -E '^-> wl_surface@[0-9]+\.attach\(wl_buffer' >/dev/null && break
        running || fail "it ended"
        sleep 0.1
    done
    trace | grep -E '^-> wl_surface@[0-9]+\.attach\(wl_buffer' >/dev/null || fail "no frame reached the compositor"
    # The compositor's answer to the first frame, once the program has read it.
    for i in $(seq 150); do
        trace | awk '/^-> wl_surface@[0-9]+\.attach\(wl_buffer/ { a = 1 } a && /^wl_callback@[0-9]+\.done\(/ { f = 1 } END { exit !f }' && break
        sleep 0.1
    done
    running || fail "it did not keep running"
    local app_id min max mode geometry form
    app_id=$(trace | grep -Eo '^-> xdg_toplevel@[0-9]+\.set_app_id\("[^"]*"\)' | tail -1 | sed 's/.*("\(.*\)")/\1/' || true)
    min=$(trace | grep -Eo '^-> xdg_toplevel@[0-9]+\.set_min_size\([0-9]+, [0-9]+\)' | tail -1 | sed 's/.*(\(.*\))/\1/' || true)
    max=$(trace | grep -Eo '^-> xdg_toplevel@[0-9]+\.set_max_size\([0-9]+, [0-9]+\)' | tail -1 | sed 's/.*(\(.*\))/\1/' || true)
    # The decoration's configure event: 1 the client draws its title bar, 2 the compositor does.
    mode=$(trace | grep -Eo '^zxdg_toplevel_decoration_v1@[0-9]+\.configure\([0-9]+\)' | tail -1 | sed 's/.*(\(.*\))/\1/' || true)
    # The window's part that is the form, opaque inside any title bar and
    # border Qt draws: the region last given to set_opaque_region.
    form=$(trace | awk '/^-> wl_region@[0-9]+\.add\(/ { split($2, id, /[@.]/); sub(/^[^(]*\(/, "", $0); sub(/\)$/, "", $0); added[id[2]] = $0 }
        /^-> wl_surface@[0-9]+\.set_opaque_region\(wl_region@/ { match($0, /wl_region@[0-9]+/); shown = added[substr($0, RSTART + 10, RLENGTH - 10)] }
        END { n = split(shown, v, ", "); if (n == 4) print v[3] ", " v[4] }')
    geometry=$(trace | grep -Eo '^-> xdg_surface@[0-9]+\.set_window_geometry\([0-9]+, [0-9]+, [0-9]+, [0-9]+\)' | tail -1 |
        sed -E 's/.*\([0-9]+, [0-9]+, (.*)\)/\1/' || true)
    echo "  app_id \"$app_id\", min size $min, max size $max, form $form in a window of ${geometry:-no set size}, decoration mode ${mode:-none}"
    [ "$app_id" = tabwright ] || fail "expected the app_id tabwright, which names its desktop entry"
    # A fixed size, in the window geometry's terms as xdg-shell has it (Qt 6.8
    # counts its frame), or the form's alone (Qt 6.4).
    [ "$form" = "799, 478" ] || fail "expected a form of 799x478"
    [ "$min" = "$max" ] && { [ "$min" = "$form" ] || [ "$min" = "$geometry" ]; } ||
        fail "expected a fixed size, the form's or its window's"
    [ "${1:-}" != server-side ] || [ "$mode" = 2 ] || fail "expected the compositor to draw the title bar"
    expect_quiet
}

# The Wayland the X11 path may speak: nothing, or with "probe" exactly the
# start-up probe's round trip (the list of globals and one sync, binding none).
expect_wayland() {
    local requests events
    requests=$(trace | sed -En 's/^-> ([a-z_0-9]+@[0-9]+\.[a-z_]+)\(.*/\1/p' | paste -sd' ')
    events=$(trace | sed -En 's/^([a-z_0-9]+@[0-9]+\.[a-z_]+)\(.*/\1/p' | sort -u | paste -sd' ')
    echo "  Wayland requests: ${requests:-none}; events: ${events:-none}"
    if [ "${1:-}" = probe ]; then
        [ "$requests" = "wl_display@1.get_registry wl_display@1.sync" ] || fail "expected the probe's two requests alone"
        [ -z "$(echo "$events" | tr ' ' '\n' | grep -Evx 'wl_registry@2\.global|wl_callback@3\.done|wl_display@1\.delete_id')" ] ||
            fail "expected only the answers to the probe"
    else
        [ -z "$requests$events" ] || fail "expected no Wayland at all"
    fi
    expect_quiet
}

# Waits for the window on X server $1, then checks it and what was said on Wayland.
expect_x11() {
    local display=$1 window
    window=$(DISPLAY=$display wait_for_window Tabwright) || fail "no window on the X server $display"
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    DISPLAY=$display "$XPING" "$window" || fail "the window does not answer"
    running || fail "it did not keep running"
    echo "  window $window on $display, ${WIDTH}x${HEIGHT}"
    [ "$WIDTH" = 799 ] && [ "$HEIGHT" = 478 ] || fail "expected 799x478"
    expect_wayland "${2:-}"
}

echo "Weston, no X server: native Wayland"
start $weston -u DISPLAY
expect_native
stop_program

echo "Weston, an X server that does not answer: native Wayland"
start $weston DISPLAY=:65000
expect_native
stop_program

# The X server of a GNOME desktop reached without its credentials (XAUTHORITY unset or wrong).
echo "Weston, an X server that refuses: native Wayland, and why X11 was not used said once"
xauth -q -f "$XSESSION_DIR/credentials" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
Xvfb -displayfd 3 -auth "$XSESSION_DIR/credentials" -screen 0 640x480x24 -nolisten tcp \
    3>"$XSESSION_DIR/refusing" 2>"$XSESSION_DIR/refusing.log" &
XSESSION_PIDS+=($!)
for _ in $(seq 100); do [ -s "$XSESSION_DIR/refusing" ] && break; sleep 0.1; done
[ -s "$XSESSION_DIR/refusing" ] || fail "the refusing X server did not start: $(cat "$XSESSION_DIR/refusing.log")"
start $weston DISPLAY=":$(cat "$XSESSION_DIR/refusing")" XAUTHORITY="$XSESSION_DIR/none"
said="natively on Wayland,refuses the connection,to use X11, set XAUTHORITY" expect_native
stop_program

echo "Weston, an X server that answers: X11"
start $weston DISPLAY="$x_display"
expect_x11 "$x_display" probe
stop_program

echo "Weston with its Xwayland: X11"
start $xweston DISPLAY="$xwayland_display"
expect_x11 "$xwayland_display" probe
stop_program

echo "-display alone, neither DISPLAY nor WAYLAND_DISPLAY set: X11 there"
start $weston -u DISPLAY -u WAYLAND_DISPLAY -- -display "$x_display"
expect_x11 "$x_display"
stop_program

echo "-display without DISPLAY: X11 there, nothing asked of the compositor"
start $weston -u DISPLAY -- -display "$x_display"
expect_x11 "$x_display"
stop_program

echo "-platform xcb on a Wayland desktop: X11, nothing asked of the compositor"
start $weston DISPLAY="$x_display" -- -platform xcb
expect_x11 "$x_display"
stop_program

echo "-platform wayland with an X server: native Wayland"
start $weston DISPLAY="$x_display" -- -platform wayland
expect_native
stop_program

echo "KWin, which draws title bars, with an X server: native Wayland"
start $kwin DISPLAY="$x_display"
expect_native server-side
stop_program
# A hung compositor whose Xwayland still answers: the program says so rather
# than open a window no one would see.
echo "Weston stopped, its Xwayland still answering: one line, status 1"
kill -STOP "$xweston_pid"
status=0
DISPLAY=$xwayland_display timeout 5 xdpyinfo >/dev/null 2>&1 || status=$?
if [ "$status" = 0 ]; then
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=$xweston DISPLAY="$xwayland_display" timeout 30 "$program" \
        >/dev/null 2>"$log" || status=$?
fi
kill -CONT "$xweston_pid"
[ "$status" != 0 ] || fail "Xwayland did not answer with its compositor stopped"
echo "  status $status after the wait, said: $(cat "$log")"
[ "$status" = 1 ] || fail "expected status 1"
[ "$(wc -l <"$log")" = 1 ] && grep -q 'set QT_QPA_PLATFORM=xcb' "$log" || fail "expected one line naming QT_QPA_PLATFORM=xcb"
echo "all started quietly, each where it should, and the hung compositor was named"
