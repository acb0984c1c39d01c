#!/usr/bin/env bash
# Runs a command with the program on a private X server (no window manager),
# a private D-Bus session bus and the accessibility bus, as a screen reader
# meets it. Usage: session.sh PROGRAM COMMAND...  The command writes a line to
# the fifo SESSION_READY once the program may start.
# Skips (77) where the tools are not installed, outside CI.
set -euo pipefail
program=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"

launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb dbus-daemon; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$launcher" ] || skip "at-spi-bus-launcher is not installed"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "pyatspi is not installed"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
pids=()
# Prints the process's descendants, deepest first.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}

stop() {
    local pid all=()
    # The launcher starts the accessibility bus, which starts the registry: stop them by id too.
    for pid in "${pids[@]}"; do
        all+=($(descendants "$pid") "$pid")
    done
    for pid in "${all[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    stop_xsession
}

# -noreset (as start_xserver gives): the accessibility bus launcher sets a property on the X
# server and leaves; an X server whose last client leaves resets, and turns the program away.
start_xserver || { echo "no X server"; exit 1; }
trap stop EXIT
dir=$XSESSION_DIR
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$dir/bus" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$dir/bus" ] && break
    sleep 0.1
done
[ -s "$dir/bus" ] || { echo "no session bus"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$dir/bus")
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately --a11y=1 >"$dir/launcher.log" 2>&1 &
pids+=($!)

# The command starts first and says when its listeners are registered: Qt
# asks the registry for them once as it joins the bus and then follows the
# registry's news of new ones, and a listener registered in between reaches
# it by neither. A reader is there before the programs it reads.
mkfifo "$dir/ready"
export SESSION_READY=$dir/ready
"$@" &
command=$!
pids+=($command)
status=0
if read -r -t 60 <>"$dir/ready" _; then
    # The program talks to the accessibility bus even when no desktop says a reader is running.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$dir/program.err" &
    pids+=($!)
    wait "$command" || status=$?
else
    echo "the command never said it was ready"
    status=1
fi
if [ -s "$dir/program.err" ]; then
    echo "the program wrote to stderr:"
    cat "$dir/program.err"
fi
exit "$status"
