#!/usr/bin/env bash
# Every way the program cannot reach a screen ends in one line on stderr and
# exit status 1: no signal, no core, no hang. Each row of the table: its name,
# the words the line must hold (comma-separated), and the environment and
# arguments. A Wayland socket that accepts and never answers stands in for a
# hung compositor, an X socket that does the same for a stalled forwarded X
# connection. Display numbers this high are never served here.
set -uo pipefail
program=$1
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
command -v python3 >/dev/null || skip "python3 is not installed"

dir=$(mktemp -d)
listener=
xlistener=
xrefusing=
cleanup() {
    [ -z "$listener" ] || kill "$listener" 2>/dev/null || true
    [ -z "$xlistener" ] || kill "$xlistener" 2>/dev/null || true
    [ -z "$xrefusing" ] || kill "$xrefusing" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
chmod 700 "$dir"
python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])
' "$dir/silent" &
listener=$!
for _ in $(seq 100); do [ -S "$dir/silent" ] && break; sleep 0.1; done
[ -S "$dir/silent" ] || { echo "the silent socket did not appear"; exit 1; }
# xcb tries the abstract socket first, one that no file names, so parallel
# runs each take the first free display number from 64999 down.
python3 -c '
import os, socket, sys
server = socket.socket(socket.AF_UNIX)
for number in range(64999, 64899, -1):
    try:
        server.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        pass
else:
    sys.exit("no free display number")
server.listen(16)
with open(sys.argv[1] + ".part", "w") as f:
    f.write("%d\n" % number)
os.rename(sys.argv[1] + ".part", sys.argv[1])
held = []
while True:
    held.append(server.accept()[0])
' "$dir/xsilent" &
xlistener=$!
for _ in $(seq 100); do [ -s "$dir/xsilent" ] && break; sleep 0.1; done
[ -s "$dir/xsilent" ] || { echo "the silent X socket did not appear"; exit 1; }
x=$(cat "$dir/xsilent")
# An X server that answers and refuses: it asks for credentials the program is not given.
refusing=
if command -v Xvfb >/dev/null && command -v xauth >/dev/null; then
    xauth -q -f "$dir/credentials" add :0 . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
    Xvfb -displayfd 3 -auth "$dir/credentials" -screen 0 640x480x24 -nolisten tcp 3>"$dir/refusing" 2>"$dir/refusing.log" &
    xrefusing=$!
    for _ in $(seq 100); do [ -s "$dir/refusing" ] && break; sleep 0.1; done
    [ -s "$dir/refusing" ] || { echo "the refusing X server did not start: $(cat "$dir/refusing.log")"; exit 1; }
    refusing=$(cat "$dir/refusing")
fi

# Each row runs in the background, all at once: they share nothing but the
# listeners, which hold every connection they accept. The report is in table order.
run_row() {
    local row=$1 start status
    start=$EPOCHREALTIME
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$dir" \
        timeout 60 env "${@:2}" 2>"$dir/$row.err" >/dev/null </dev/null
    status=$?
    echo "$status $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')" >"$dir/$row.status"
}

rows=()
while IFS='|' read -r name words setting; do
    [ -n "$name" ] || continue
    [[ $setting != *'DISPLAY=:refusing'* ]] || [ -n "$refusing" ] || { echo "$name: skipped, no Xvfb or xauth"; continue; }
    setting=${setting//:refusing/:$refusing}
    words=${words//:refusing/:$refusing}
    read -ra setting <<<"$setting"
    row=${#rows[@]}
    rows+=("$name|$words")
    run_row "$row" "${setting[@]}" &
done <<TABLE
no session|needs a graphical session,neither DISPLAY nor WAYLAND_DISPLAY is set|$program
an X server that does not answer|needs a graphical session,DISPLAY=:65000,WAYLAND_DISPLAY is not set|DISPLAY=:65000 $program
an X server that accepts and never answers|needs a graphical session,DISPLAY=:$x does not answer within 5 seconds,set DISPLAY|DISPLAY=:$x $program
an X server that never answers beside a silent compositor|WAYLAND_DISPLAY=silent,does not answer within 5 seconds,QT_QPA_PLATFORM=xcb|DISPLAY=:$x WAYLAND_DISPLAY=silent $program
-display with an X server that accepts and never answers|-display :$x does not answer within 5 seconds,with -display|$program -display :$x
a Wayland socket that is not there|needs a graphical session,WAYLAND_DISPLAY=tabwright-none,DISPLAY is not set|WAYLAND_DISPLAY=tabwright-none $program
a compositor that never answers|cannot use the Wayland compositor in WAYLAND_DISPLAY=silent,does not answer within 5 seconds,set QT_QPA_PLATFORM=xcb|WAYLAND_DISPLAY=silent $program
a platform no plugin has|QT_QPA_PLATFORM=garbage,unset QT_QPA_PLATFORM|QT_QPA_PLATFORM=garbage DISPLAY=:65000 $program
xcb named, no X server|QT_QPA_PLATFORM=xcb,DISPLAY is not set|QT_QPA_PLATFORM=xcb $program
xcb named, an X server that does not answer|QT_QPA_PLATFORM=xcb,DISPLAY=:65000|QT_QPA_PLATFORM=xcb DISPLAY=:65000 $program
wayland named, no socket|QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=tabwright-none|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tabwright-none $program
a list of platforms, none there|QT_QPA_PLATFORM=wayland;xcb,unset QT_QPA_PLATFORM|QT_QPA_PLATFORM=wayland;xcb $program
wayland named, a compositor that never answers|QT_QPA_PLATFORM=wayland,no answer within 15 seconds|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=silent $program
-platform without a value|needs a graphical session,neither DISPLAY nor WAYLAND_DISPLAY is set|$program -platform
-platform with a name no plugin has|-platform garbage,leave out -platform|$program -platform garbage
-platform xcb, an X server that does not answer|-platform xcb,DISPLAY=:65000|DISPLAY=:65000 $program -platform xcb
-display with an X server that does not answer|needs a graphical session,-display :65000|$program -display :65000
an X server that refuses the connection|DISPLAY=:refusing refuses the connection,Authorization required,set XAUTHORITY|XAUTHORITY=$dir/none DISPLAY=:refusing $program
xcb named, an X server that refuses the connection|QT_QPA_PLATFORM=xcb names,DISPLAY=:refusing refuses the connection,Authorization required,set XAUTHORITY|XAUTHORITY=$dir/none QT_QPA_PLATFORM=xcb DISPLAY=:refusing $program
-platform xcb, an X server that refuses the connection|-platform xcb names,DISPLAY=:refusing refuses the connection,set XAUTHORITY|XAUTHORITY=$dir/none DISPLAY=:refusing $program -platform xcb
TABLE
wait_rows() {
    local row
    for row in "${!rows[@]}"; do
        for _ in $(seq 900); do [ -s "$dir/$row.status" ] && break; sleep 0.1; done
    done
}
wait_rows

failures=0
for row in "${!rows[@]}"; do
    IFS='|' read -r name words <<<"${rows[row]}"
    read -r status seconds <"$dir/$row.status" || { echo "$name: never ended"; failures=$((failures + 1)); continue; }
    echo "$name: status $status after ${seconds}s, said: $(cat "$dir/$row.err")"
    problem=
    [ "$status" = 1 ] || problem="expected status 1"
    [ "$(wc -l <"$dir/$row.err")" = 1 ] || problem="expected one line"
    IFS=, read -ra expected <<<"$words"
    for word in "${expected[@]}"; do
        grep -qF -- "$word" "$dir/$row.err" || problem="expected \"$word\" in it"
    done
    [ -z "$problem" ] || { echo "  $problem"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || { echo "$failures of the cases above failed"; exit 1; }
echo "every case ended in one line and status 1"
