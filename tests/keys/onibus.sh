#!/usr/bin/env bash
# Runs a test program on a private X server with IBus as its input method:
# onibus.sh PROGRAM [ARGS...]. IBus runs on a D-Bus session of its own, with
# its settings and files in the session's folder; no panel, so
# the keyboard layout stays as it is. The test chooses the engine.
# Skips (77) where no X server or IBus is here, outside CI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
for tool in xdotool ibus ibus-daemon dbus-daemon; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done
start_xsession || skip "no X server here"
export HOME=$XSESSION_DIR XDG_CONFIG_HOME=$XSESSION_DIR/config XDG_CACHE_HOME=$XSESSION_DIR/cache
# Settings in a file of the session's own: Anthy starts in Hiragana, not in Latin.
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf '[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n' >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
# Anthy's engine is a shell script that runs python3 from PATH and needs
# Debian's own, with its GObject bindings.
export PATH=/usr/bin:$PATH
dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$XSESSION_DIR/bus" 2>"$XSESSION_DIR/dbus.log" &
XSESSION_PIDS+=($!)
for _ in $(seq 50); do
    [ -s "$XSESSION_DIR/bus" ] && break
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$XSESSION_DIR/bus")
export DBUS_SESSION_BUS_ADDRESS
ibus-daemon --panel=disable --emoji-extension= --xim=false --daemonize=false --replace \
    >"$XSESSION_DIR/ibus.log" 2>&1 &
XSESSION_PIDS+=($!)
for _ in $(seq 100); do
    ibus list-engine >/dev/null 2>&1 && break
    sleep 0.1
done
ibus list-engine >/dev/null 2>&1 || { echo "ibus-daemon did not start:"; cat "$XSESSION_DIR/ibus.log"; exit 1; }
for engine in libpinyin anthy; do
    ibus list-engine | grep -q "^ *$engine - " || skip "IBus has no $engine engine"
done
# Each engine is a program of its own that IBus starts when first chosen:
# started here, so that a slow machine has them ready before the first key.
for engine in anthy libpinyin; do
    ibus engine "$engine" || true # it may report a failure and switch all the same
done
for _ in $(seq 100); do
    pgrep -f ibus-anthy/engine >/dev/null && pgrep -f ibus-engine-libpinyin >/dev/null && break
    sleep 0.1
done
IBUS_ADDRESS=$(ibus address)
export IBUS_ADDRESS
QT_QPA_PLATFORM=xcb QT_IM_MODULE=ibus "$@" || { s=$?; cat "$XSESSION_DIR/ibus.log"; exit $s; }
