#!/usr/bin/env bash
# Runs a test program natively on Weston: onwayland.sh PROGRAM [ARGS...]
# Weston runs as a window on a private X server (its x11 backend), so that
# xdotool's keys and clicks on that server reach the program through the
# compositor as they would from a keyboard and a mouse; its kiosk shell
# centres the window on the output and gives it the keyboard.
# With --layout "ARGS", setxkbmap ARGS sets the X server's layout first,
# which Weston takes as it starts.
# Skips (77) where no X server, weston or Qt's Wayland plugin is here, outside CI.
set -euo pipefail
layout=
if [ "${1:-}" = --layout ]; then
    layout=$2
    shift 2
fi
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
command -v weston >/dev/null || skip "weston is not installed"
export XSESSION_WM=none
start_xsession || skip "no X server here"
if [ -n "$layout" ]; then
    # shellcheck disable=SC2086 # the layout is setxkbmap's arguments
    setxkbmap $layout
fi
socket=tabwright-keys
weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --socket=$socket --idle-time=0 \
    --no-config --width=1024 --height=640 >"$XSESSION_DIR/weston.log" 2>&1 &
XSESSION_PIDS+=($!)
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston did not start:"; cat "$XSESSION_DIR/weston.log"; exit 1; }
# The window draws into shared memory either way; without the EGL client
# buffers no graphics driver is loaded, whose allocations outlive the test.
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$@"
