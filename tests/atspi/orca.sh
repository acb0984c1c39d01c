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
# Orca starts once per user: it looks for another process of the user's named
# orca and leaves. The session runs in a user and process namespace of its
# own, whose processes are only its own, so that a user's own Orca runs on
# beside it. Where namespaces are not allowed, hear.py skips beside one.
if [ -z "${ORCA_SESSION_ALONE:-}" ] &&
    unshare --user --map-current-user --pid --fork --mount-proc true 2>/dev/null; then
    export ORCA_SESSION_ALONE=1
    exec unshare --user --map-current-user --pid --fork --mount-proc bash "${BASH_SOURCE[0]}" "$@"
fi
# Without auto-repeat: hear.py holds a key until Orca has said what it brought.
XSESSION_SERVER_OPTIONS=-r start_xsession || skip "no X server here"
# A home of its own, which goes with the X session's folder.
export HOME=$XSESSION_DIR/home
mkdir "$HOME"
dbus-run-session -- /usr/bin/python3 "$here/hear.py" "$@"
