#!/usr/bin/env bash
# A bare X server (X :1, Xephyr, a kiosk) resets itself when its last client
# leaves, and turns clients away meanwhile. The program is the first and only
# client of such a server here, one that ends at its first reset
# (-terminate) so that a reset cannot pass unseen: its window must appear and
# stay, and once it is shown the program holds one connection, Qt's, the
# start-up probe's being released. Skips (77) where Xvfb, xdotool or ss is
# missing, outside CI.
set -euo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb or xdotool is not installed"
command -v ss >/dev/null || skip "ss is not installed"

dir=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT

# No -noreset, and no window manager: nothing else talks to it first.
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp -terminate 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
pids+=($xvfb)
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"
export XDG_RUNTIME_DIR=$dir
chmod 700 "$dir"

# The program's connections to this X server: its sockets whose peers are the server's.
x_connections() {
    local server
    server=$(ss -xpH | awk -v p="pid=$xvfb," 'index($0, p) { print $6 }' | sort -u)
    ss -xpH | awk -v p="pid=$1," 'index($0, p) { print $8 }' | sort -u | comm -12 - <(echo "$server") | wc -l
}

env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >/dev/null 2>"$dir/program.log" &
pid=$!
pids+=($pid)
# No other client may come first: wait for the program's own connection before looking.
for _ in $(seq 200); do
    [ "$(x_connections "$pid")" -ge 1 ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
window=$(wait_for_window Tabwright) || { echo "no window:"; cat "$dir/program.log" "$dir/xvfb.log"; exit 1; }
# Its answer to a ping comes once it has handled all that came before.
"$XPING" "$window" || { echo "the window does not answer:"; cat "$dir/program.log"; exit 1; }
kill -0 "$pid" 2>/dev/null || { echo "it ended:"; cat "$dir/program.log"; exit 1; }
xdotool getwindowname "$window" >/dev/null || { echo "the window is gone"; exit 1; }
connections=$(x_connections "$pid")
echo "window $window on $DISPLAY, a server that resets (and here ends) when its last client leaves; the program holds $connections connection(s) to it"
[ "$connections" = 1 ] || { echo "expected Qt's connection alone"; exit 1; }
[ ! -s "$dir/program.log" ] || { echo "it wrote:"; cat "$dir/program.log"; exit 1; }
