#!/usr/bin/env bash
# Runs a test program on a private X server: onx.sh [--load] [--no-wm] PROGRAM [ARGS...]
# With --no-wm no window manager runs, as in a kiosk session or under xinit.
# With --load stress-ng keeps every core busy beside it.
# Skips (77) where no X server can be started, outside CI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
load=
if [ "${1:-}" = --load ]; then
    load=1
    shift
fi
if [ "${1:-}" = --no-wm ]; then
    export XSESSION_WM=none
    shift
fi
for tool in xdotool setxkbmap; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
start_xsession || skip "no X server here"
if [ -n "$load" ]; then
    command -v stress-ng >/dev/null || skip "stress-ng is not installed"
    stress-ng --cpu "$(nproc)" --timeout 600 >/dev/null 2>&1 &
    XSESSION_PIDS+=($!)
fi
QT_QPA_PLATFORM=xcb "$@"
