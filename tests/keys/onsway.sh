#!/usr/bin/env bash
# Runs a key test program natively on sway, headless: onsway.sh PROGRAM [ARGS...]
# Keys come from wtype's virtual keyboard, as from an on-screen keyboard or
# an automation tool, and the compositor hands them to the program's window
# itself (TABWRIGHT_TEST_KEYS=wtype tells the test to send them so); sway
# gives a new window the keyboard as it maps it. sway will not run as root,
# so there it and the test run as nobody, from a copy in that user's folder.
# Skips (77) where sway, wtype or Qt's Wayland plugin is not here, outside CI.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
program=$1
shift
for tool in sway swaymsg wtype; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
as=()
if [ "$(id -u)" = 0 ]; then
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$dir"
cp "$program" "$dir/test"
[ -z "${LSAN_OPTIONS:-}" ] || { cp "$(dirname "${BASH_SOURCE[0]}")/../lsan.supp" "$dir/lsan.supp"
    LSAN_OPTIONS="suppressions=$dir/lsan.supp"; }
printf 'xwayland disable\noutput * resolution 1024x640\n' >"$dir/sway.conf"
[ "${#as[@]}" = 0 ] || chown -R nobody:nogroup "$dir"
user_env=(env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir" LANG="${LANG:-C.UTF-8}")
(cd / && exec "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" \
    sway -c "$dir/sway.conf") >"$dir/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    socket=$(cd "$dir" && compgen -G 'wayland-*' | grep -v lock | head -1) && [ -n "$socket" ] && break
    sleep 0.1
done
[ -n "${socket:-}" ] || { echo "sway did not start:"; tail -5 "$dir/sway.log"; exit 1; }
# The seat has a keyboard only while a virtual keyboard exists, and a client
# asks for its keyboard only once the seat has one: one waits here the whole
# time, so that the keys each wtype of the test sends find the window listening.
(cd / && exec "${user_env[@]}" WAYLAND_DISPLAY="$socket" "${as[@]}" wtype -s 3600000) &
pids+=($!)
# Once sway lists it among its inputs, the seat has its keyboard.
keyboard() {
    local ipc
    ipc=$(compgen -G "$dir/sway-ipc.*.sock" | head -1) && [ -n "$ipc" ] &&
        SWAYSOCK=$ipc swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'
}
for _ in $(seq 100); do
    keyboard && break
    sleep 0.1
done
keyboard || { echo "sway never had the virtual keyboard:"; tail -5 "$dir/sway.log"; exit 1; }
# Run in the foreground: the test's own status is this script's.
cd /
"${user_env[@]}" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none \
    QT_IM_MODULE="${QT_IM_MODULE:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" ASAN_OPTIONS="${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" TABWRIGHT_TEST_KEYS=wtype WAYLAND_DEBUG="${WAYLAND_DEBUG:-}" "${as[@]}" "$dir/test" "$@"
