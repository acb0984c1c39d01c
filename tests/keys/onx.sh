#!/usr/bin/env bash
# Runs a test program on a private X server: onx.sh [--no-wm] PROGRAM [ARGS...]
# With --no-wm no window manager runs, as in a kiosk session or under xinit.
# Skips (77) where no X server can be started, outside CI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
if [ "${1:-}" = --no-wm ]; then
    export XSESSION_WM=none
    shift
fi
for tool in xdotool setxkbmap; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
start_xsession || skip "no X server here"
QT_QPA_PLATFORM=xcb "$@"
