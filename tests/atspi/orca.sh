#!/usr/bin/env bash
# Runs hear.py, a keyboard-only session under Orca, on a private X server with
# a window manager and a private session bus, which hear.py puts the
# accessibility bus on. Usage: orca.sh PROGRAM REPLAY
# Skips (77) where the tools are not installed, outside CI.
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../skip.sh"
source "$here/../../scripts/xsession.sh"

for tool in orca dbus-run-session xdotool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher is not installed"
start_xsession || skip "no X server here"
dbus-run-session -- /usr/bin/python3 "$here/hear.py" "$@"
