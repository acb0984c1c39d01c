#!/usr/bin/env bash
# Starts the real program on a private X server, waits for its window, closes
# it with the window manager's close command and expects a clean exit.
# Skips (77) where no X server can be started, outside CI.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
start_xsession || skip "no X server here"

"$program" &
pid=$!
XSESSION_PIDS+=($pid)

window=$(wait_for_window Tabwright) || { echo "the window never appeared"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window: ${WIDTH}x${HEIGHT}"
[ "$WIDTH" = 799 ] && [ "$HEIGHT" = 478 ] || { echo "expected 799x478"; exit 1; }

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running after its window was closed"
    exit 1
fi
wait "$pid"
echo "closed, exit status $?"
