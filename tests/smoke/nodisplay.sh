#!/usr/bin/env bash
# Started with no graphical session, the program says so in one line and
# ends with a failure status of its own, not a signal.
set -uo pipefail
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT

check() {
    local what=$1
    shift
    env -u QT_QPA_PLATFORM "$@" "$program" 2>"$out" >/dev/null </dev/null
    local status=$?
    echo "$what: status $status, said: $(cat "$out")"
    [ "$status" -ge 1 ] && [ "$status" -lt 128 ] || { echo "expected a failure status, not $status"; exit 1; }
    [ "$(wc -l <"$out")" = 1 ] || { echo "expected one line"; exit 1; }
    grep -q 'needs a graphical session' "$out" && grep -q 'WAYLAND_DISPLAY' "$out" && grep -q 'DISPLAY' "$out" ||
        { echo "expected the reason and the variables looked at"; exit 1; }
}

check "no DISPLAY, no WAYLAND_DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
# Display numbers this high are never served here.
check "an X server that does not answer" -u WAYLAND_DISPLAY DISPLAY=:65000
grep -q 'DISPLAY=:65000' "$out" || { echo "expected the display it tried"; exit 1; }
