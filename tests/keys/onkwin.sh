#!/usr/bin/env bash
# Runs a key test program natively on KWin, headless: onkwin.sh FAKEKEYS PROGRAM [ARGS...]
# KWin 5.27 offers no virtual keyboard protocol, so wtype cannot type there;
# FAKEKEYS types with wtype's arguments through KWin's own fake-input
# protocol, the way KDE Connect and krfb do, and the test sends its keys with
# it (TABWRIGHT_TEST_KEYS=wtype, TABWRIGHT_TEST_WTYPE=FAKEKEYS). KWin hides
# that protocol from clients with no desktop file naming it: the permission
# check is switched off for this private KWin. Unlike sway, KWin runs as root.
# Skips (77) where kwin_wayland is not installed, outside CI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
fakekeys=$(realpath "$1")
program=$(realpath "$2")
shift 2
kwin=$(command -v kwin_wayland) || skip "kwin_wayland is not installed"
[ -x "$fakekeys" ] || { echo "no fakekeys at $fakekeys"; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
chmod 700 "$dir"
# Debian gives kwin_wayland the file capability CAP_SYS_RESOURCE; where the
# bounding set lacks it, as in many containers, exec fails (EPERM). A copy
# has no capabilities, and KWin only asks for them for real-time scheduling.
if ! "$kwin" --version >/dev/null 2>&1; then
    cp "$kwin" "$dir/kwin_wayland"
    kwin=$dir/kwin_wayland
fi
user_env=(env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" LANG="${LANG:-C.UTF-8}")
socket=kwin-keys
# No Xwayland (none is asked for), no screen locker, no global shortcuts to take Alt's chords.
(cd / && exec "${user_env[@]}" KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$kwin" --virtual --width 1024 --height 640 \
    --socket "$socket" --no-lockscreen --no-global-shortcuts --no-kactivities) >"$dir/kwin.log" 2>&1 &
pids+=($!)
# Ready once a client is offered fake input: fakekeys with nothing to type checks just that.
ready=
for _ in $(seq 100); do
    [ -S "$dir/$socket" ] && (cd / && "${user_env[@]}" WAYLAND_DISPLAY="$socket" "$fakekeys") 2>/dev/null && ready=1 && break
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.1
done
[ -n "$ready" ] || { echo "KWin did not start, or offers no fake input:"; tail -5 "$dir/kwin.log"; exit 1; }
# Run in the foreground: the test's own status is this script's.
cd /
"${user_env[@]}" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none \
    QT_IM_MODULE="${QT_IM_MODULE:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" TABWRIGHT_TEST_KEYS=wtype TABWRIGHT_TEST_WTYPE="$fakekeys" \
    WAYLAND_DEBUG="${WAYLAND_DEBUG:-}" "$program" "$@"
