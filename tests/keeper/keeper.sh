#!/usr/bin/env bash
# What the clipboard holds after Tabwright has quit, read with xclip as any
# program would, on a private X server with a window manager:
#   keeper.sh CASE PROGRAM PROBE [BUILD]
# The cases are rows of the table in CMakeLists.txt. Skips (77) where xclip or
# an X server is missing, outside CI.
set -euo pipefail
case=$1
program=$2
probe=$3
build=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/../skip.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
command -v xclip >/dev/null || skip "xclip is not installed"
start_xsession || skip "no X server here"
work=$XSESSION_DIR
pid=
# The keeper lets go of its output once it holds the clipboard, so the
# sanitizers write their findings to files, read when the session ends.
if [ -n "${SANITIZED:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$work/sanitizer"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$work/sanitizer"
fi

fail() {
    echo "FAIL: $*"
    exit 1
}

# Waits up to TENTHS tenths of a second for the command to succeed.
within() {
    local tenths=$1 i
    shift
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Keepers on this display: a keeper that has ended but is not yet reaped counts as gone.
keepers() {
    local p comm
    for p in /proc/[0-9]*; do
        read -r comm 2>/dev/null <"$p/comm" || continue
        [ "$comm" = tabwright-keepe ] || continue
        grep -q '^State:[[:space:]]*Z' "$p/status" 2>/dev/null && continue
        tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "DISPLAY=$DISPLAY" && echo "${p#/proc/}"
    done
    return 0
}
no_keeper() { [ -z "$(keepers)" ]; }
one_keeper() { [ "$(keepers | wc -l)" = 1 ]; }
program_gone() { ! kill -0 "$pid" 2>/dev/null; }
prompts_open() { [ "$(xdotool search --onlyvisible --name '^Tabwright$' 2>/dev/null | wc -l)" -ge 2 ]; }
no_prompt() { ! prompts_open; }

memory() {
    echo "keeper memory: $(grep -E '^Vm(RSS|HWM)' "/proc/$1/status" | tr -s ' \t' ' ' | paste -sd ' ')"
}
kilobytes() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"; }

# Lines of the printf pattern up to BYTES bytes, the last character whole.
repeat() {
    local line
    line=$(printf "$1")
    (yes "$line" || true) | head -c "$2" | iconv -c -f UTF-8 -t UTF-8
}

# A short readable form of what xclip read.
shown() { od -An -c "$1" | tr -s ' \n' ' ' | cut -c1-160; }

# Runs the command given, or the program. With piped set, the program's
# output goes through a pipe, and pid is the reader's, which ends only when
# nothing holds the pipe open any more.
start_program() {
    if [ -n "${piped:-}" ]; then
        "${@:-$program}" 2>&1 | cat >"$work/output" &
    else
        "${@:-$program}" &
    fi
    pid=$!
    XSESSION_PIDS+=($pid)
    window=$(wait_for_window Tabwright) || fail "the window never appeared"
    xdotool windowactivate --sync "$window"
}

# Offers the file's bytes on the clipboard from xclip, as another program
# would, and waits until xclip serves them.
offer() {
    xclip -i -selection clipboard <"$1"
    within 50 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 || fail "xclip does not serve the clipboard"
}

# Answers Make New Table by pasting the file into the prompt, and adds the line.
add_table() {
    offer "$1"
    xdotool key --clearmodifiers alt+m
    within 100 prompts_open || fail "the prompt did not open"
    xdotool key --clearmodifiers ctrl+v Return
    within 100 no_prompt || fail "the prompt did not close"
    xdotool key --clearmodifiers alt+a
}

# Selects the whole box and copies it, as the user does, and waits until the program serves it.
copy_box() {
    xdotool mousemove --window "$window" 550 200 click 1
    local before
    before=$("$probe" owner)
    xdotool key --clearmodifiers ctrl+a ctrl+c
    # A paste of megabytes takes the box a while.
    within "${COPY_TENTHS:-50}" eval '[ "$("$probe" owner)" != "$before" ]' || fail "the copy did not take the clipboard"
}

# Pastes the file into the box, then copies the whole box.
paste_and_copy() {
    offer "$1"
    xdotool mousemove --window "$window" 550 200 click 1
    xdotool key --clearmodifiers ctrl+v
    copy_box
}

quit_by_dragon() { xdotool mousemove --window "$window" 730 412 click 1; }

# Clicks the close box in the window manager's title bar, at the frame's top right.
quit_by_close_box() {
    local frame X Y WIDTH HEIGHT
    frame=$(xwininfo -id "$window" -tree | awk '/Parent window id/ { print $4 }')
    eval "$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ { print "X=" $4 } /Absolute upper-left Y/ { print "Y=" $4 }
                                          /Width:/ { print "WIDTH=" $2 } /Height:/ { print "HEIGHT=" $2 }')"
    xdotool mousemove "$((X + WIDTH - 12))" "$((Y + (HEIGHT - 478) / 2))" click 1
}

# Another client destroys the program's window, which Qt is not told of.
quit_by_destroy() { "$probe" destroy "$window" || fail "the window could not be destroyed"; }

# Quits as a terminal or a session's end asks a program to.
quit_by_sigterm() { kill -TERM "$pid"; }
quit_by_sigint() { kill -INT "$pid"; }
quit_by_sighup() { kill -HUP "$pid"; }

# The program's exit status, once it has ended.
ended_with() {
    local status=0
    wait "$pid" || status=$?
    [ "$status" = "$1" ] || fail "the program ended with status $status, not $1"
    echo "  the program ended with status $status"
}

# Reads each text target; FILE.TARGET holds what xclip read.
read_targets() {
    local t
    for t in text/plain UTF8_STRING STRING TEXT; do
        xclip -o -selection clipboard -t "$t" >"$1.${t//\//_}" || fail "$t: xclip read nothing"
    done
    xclip -o -selection clipboard -t TARGETS >"$1.targets" || fail "TARGETS: xclip read nothing"
    "$probe" answers >"$1.answers"
}

# Every text target reads back byte for byte as the program served it, and
# each answer has the type the program gave it.
same_as_before() {
    local t
    for t in text_plain UTF8_STRING STRING TEXT; do
        cmp -s "$work/before.$t" "$work/after.$t" || fail "$t differs: before $(shown "$work/before.$t"), after $(shown "$work/after.$t")"
        echo "  $t: before $(wc -c <"$work/before.$t") bytes, after the same: $(shown "$work/after.$t")"
    done
    # The program's toolkit claims SAVE_TARGETS without writing an answer; the keeper writes an empty one.
    # The box's own exact copy is for pasting back into the running program, so it is not kept:
    # the keeper offers every other target the program offered, with the same answers.
    local own=application/x-tabwright-statement
    diff <(grep -vx "$own" "$work/before.targets") "$work/after.targets" || fail "the targets differ"
    diff <(grep -v -e '^SAVE_TARGETS ' -e '^TARGETS ' -e "^$own " "$work/before.answers") \
        <(grep -v -e '^SAVE_TARGETS ' -e '^TARGETS ' "$work/after.answers") ||
        fail "the targets' answers or their types differ"
    grep -q '^TARGETS ATOM 32 ' "$work/after.answers" || fail "TARGETS is not answered as a list of atoms"
    grep -qx 'SAVE_TARGETS NULL 32 0' "$work/after.answers" || fail "SAVE_TARGETS: $(grep SAVE_TARGETS "$work/after.answers")"
    echo "  targets: $(cut -d' ' -f1 "$work/after.answers" | paste -sd' ')"
}

# The statement with every kind of line break the box keeps, in two lines.
# What the box puts on the clipboard: the lines separated by LF, each kept break as itself.
write_statement() {
    printf 'Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 a\rb\nc\xe2\x80\xa8d\xe2\x80\xa9e' >"$work/answer1"
    printf '\xc3\x85SA' >"$work/answer2"
    printf 'CREATE TABLE Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 a\rb\nc\xe2\x80\xa8d\xe2\x80\xa9e(\nCREATE TABLE \xc3\x85SA(' \
        >"$work/utf8"
    # As Latin-1: what Latin-1 lacks is '?', one for each UTF-16 unit.
    printf 'CREATE TABLE Caf\xe9 ? ?? a\rb\nc?d?e(\nCREATE TABLE \xc5SA(' >"$work/latin1"
}

compose_and_copy() {
    write_statement
    start_program "$@"
    add_table "$work/answer1"
    add_table "$work/answer2"
    copy_box
    read_targets "$work/before"
    cmp -s "$work/before.UTF8_STRING" "$work/utf8" || fail "the program served $(shown "$work/before.UTF8_STRING")"
    cmp -s "$work/before.STRING" "$work/latin1" || fail "the program served STRING $(shown "$work/before.STRING")"
}

# Quits, and waits for the program to go and one keeper to hold the clipboard.
quit_to_keeper() {
    local start
    start=$(date +%s%N)
    "quit_by_$1"
    within 50 program_gone || fail "the program did not end"
    gone_after=$((($(date +%s%N) - start) / 1000000))
    one_keeper || fail "no keeper holds the clipboard"
    keeper=$(keepers)
}

case $case in
dragon | close_box)
    [ "$case" = dragon ] && piped=yes
    compose_and_copy
    copied_at=$(xclip -o -selection clipboard -t TIMESTAMP)
    [ "$("$probe" owner PRIMARY)" != 0 ] || fail "selecting the box did not take the primary selection"
    quit_to_keeper "$case"
    echo "  the program was gone $gone_after ms after the click"
    read_targets "$work/after"
    same_as_before
    # Taken with the server's time, after the program's own.
    taken_at=$(xclip -o -selection clipboard -t TIMESTAMP)
    [ "$taken_at" -gt "$copied_at" ] || fail "the keeper's TIMESTAMP $taken_at is not after the program's $copied_at"
    [ "$("$probe" owner PRIMARY)" = 0 ] || fail "the primary selection was kept"
    [ "$("$probe" convert UTF8_STRING none)" = "UTF8_STRING 8 $(wc -c <"$work/utf8") in UTF8_STRING" ] ||
        fail "a request with no property was not answered in the target's property"
    printf 'UTF8_STRING UTF8_STRING 8 %s\nBOGUS refused\nSTRING STRING 8 %s\nMULTIPLE refused\nTIMESTAMP INTEGER 32 4\n' \
        "$(wc -c <"$work/utf8")" "$(wc -c <"$work/latin1")" >"$work/multiple"
    "$probe" multiple UTF8_STRING BOGUS STRING MULTIPLE TIMESTAMP | diff "$work/multiple" - || fail "MULTIPLE"
    memory "$keeper"
    ;;
destroyed)
    # The window destroyed by another client ends the program as any quit does.
    compose_and_copy
    quit_to_keeper destroy
    ended_with 0
    read_targets "$work/after"
    same_as_before
    ;;
sigterm | sigint | sighup)
    # Ended by the signal, as a program that does not catch it is, after the hand-over.
    compose_and_copy
    quit_to_keeper "$case"
    ended_with $((128 + $(kill -l "${case#sig}")))
    read_targets "$work/after"
    same_as_before
    ;;
signal_in_prompt)
    # A prompt left open with an answer typed: the signal cancels it, and the copy is what it was.
    compose_and_copy
    xdotool key --clearmodifiers alt+m
    within 100 prompts_open || fail "the prompt did not open"
    xdotool type --delay 20 "NOT ADDED"
    quit_to_keeper sigterm
    ended_with 143
    read_targets "$work/after"
    same_as_before
    ;;
second_signal)
    # A clipboard manager that never answers holds the quit for Qt's five seconds;
    # a second signal ends the program at once.
    "$probe" deaf-manager 30 >"$work/manager" &
    XSESSION_PIDS+=($!)
    within 50 grep -qx ready "$work/manager" || fail "the deaf manager did not start"
    compose_and_copy
    kill -TERM "$pid"
    # A span of time is what is tested: a second on, the program still waits.
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the clipboard manager"
    start=$(date +%s%N)
    kill -TERM "$pid"
    within 10 program_gone || fail "the program outlived a second signal by a second"
    echo "  the program was gone $((($(date +%s%N) - start) / 1000000)) ms after the second signal"
    ended_with 143
    ;;
installed)
    [ -n "$build" ] || fail "no build folder given"
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    compose_and_copy "$work/prefix/bin/tabwright"
    quit_to_keeper dragon
    where=$(readlink "/proc/$keeper/exe")
    echo "  keeper started from $where"
    [[ $where == "$(realpath "$work/prefix")"/*/tabwright-keeper ]] || fail "not the installed keeper"
    read_targets "$work/after"
    same_as_before
    ;;
display_option | display_option_elsewhere)
    # The X display named on the command line, and DISPLAY unset or naming no server.
    if [ "$case" = display_option ]; then
        compose_and_copy env -u DISPLAY "$program" -display "$DISPLAY"
    else
        compose_and_copy env DISPLAY=:65000 "$program" -display "$DISPLAY"
    fi
    quit_to_keeper dragon
    read_targets "$work/after"
    same_as_before
    ;;
another_copies)
    compose_and_copy
    quit_to_keeper dragon
    printf 'SELECT 1 FROM dual;' >"$work/other"
    xclip -i -selection clipboard <"$work/other"
    within 10 no_keeper || fail "the keeper still runs a second after another client copied"
    xclip -o -selection clipboard | cmp -s - "$work/other" || fail "xclip did not read the new text"
    echo "  before: $(shown "$work/before.UTF8_STRING"); after the other copy: $(xclip -o -selection clipboard)"
    ;;
server_ends)
    compose_and_copy
    quit_to_keeper dragon
    echo "  the keeper holds: $(shown "$work/before.UTF8_STRING")"
    kill "${XSESSION_PIDS[0]}"
    within 30 no_keeper || fail "the keeper outlived the X server"
    echo "  the X server ended; the keeper is gone"
    ;;
manager)
    command -v xfce4-clipman >/dev/null || skip "xfce4-clipman is not installed"
    command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
    # The session bus an Xfce session gives it: xfce4-clipman 1.6.6 reads its
    # settings over it, and ends where there is none.
    dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>"$work/dbus.log" &
    XSESSION_PIDS+=($!)
    within 100 test -s "$work/bus" || fail "the session bus did not start: $(cat "$work/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus") xfce4-clipman >"$work/clipman.log" 2>&1 &
    XSESSION_PIDS+=($!)
    within 100 eval '[ "$("$probe" owner CLIPBOARD_MANAGER)" != 0 ]' || fail "xfce4-clipman did not take CLIPBOARD_MANAGER: $(tail -5 "$work/clipman.log")"
    compose_and_copy
    quit_by_dragon
    start=$(date +%s%N)
    # Qt waits up to 5 seconds for the manager's answer as the application ends.
    within 70 program_gone || fail "the program did not end within Qt's wait"
    echo "  the program was gone $((($(date +%s%N) - start) / 1000000)) ms after the click"
    no_keeper || fail "a keeper started beside the clipboard manager"
    xclip -o -selection clipboard -t UTF8_STRING >"$work/after.UTF8_STRING" || fail "the manager holds nothing"
    cmp -s "$work/after.UTF8_STRING" "$work/utf8" || fail "the manager holds $(shown "$work/after.UTF8_STRING")"
    echo "  UTF8_STRING: before $(shown "$work/before.UTF8_STRING"); after, from xfce4-clipman, the same"
    ;;
nothing_copied)
    start_program
    quit_by_dragon
    within 50 program_gone || fail "the program did not end"
    # A keeper the program starts is running before the program ends.
    no_keeper || fail "a keeper started with nothing copied"
    [ "$("$probe" owner)" = 0 ] || fail "someone owns the clipboard"
    echo "  nothing copied: after the quit the clipboard has no owner, and xclip reads nothing"
    ;;
other_owner)
    compose_and_copy
    printf 'copied elsewhere' >"$work/other"
    offer "$work/other"
    quit_by_close_box
    within 50 program_gone || fail "the program did not end"
    no_keeper || fail "a keeper started for a clipboard the program no longer owned"
    xclip -o -selection clipboard | cmp -s - "$work/other" || fail "the other program's text is gone"
    echo "  before the quit xclip read $(xclip -o -selection clipboard), and after it the same"
    ;;
large)
    # Twenty megabytes of lines with characters of one to four bytes, pasted into the box.
    repeat 'abcdefghij Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 0123456789' 20971520 >"$work/large"
    start_program
    start=$(date +%s%N)
    COPY_TENTHS=1200 paste_and_copy "$work/large"
    echo "  pasted and copied in $((($(date +%s%N) - start) / 1000000)) ms"
    for t in UTF8_STRING STRING; do
        xclip -o -selection clipboard -t "$t" >"$work/before.$t" || fail "$t: the program served nothing"
    done
    cmp -s "$work/before.UTF8_STRING" "$work/large" || fail "the box did not give back the pasted text"
    quit_to_keeper dragon
    echo "  the program was gone $gone_after ms after the click"
    for t in UTF8_STRING STRING; do
        xclip -o -selection clipboard -t "$t" >"$work/after.$t" || fail "$t: the keeper served nothing"
        cmp -s "$work/before.$t" "$work/after.$t" || fail "$t differs"
        echo "  $t: before $(wc -c <"$work/before.$t") bytes, after the same $(wc -c <"$work/after.$t") bytes"
    done
    memory "$keeper"
    text=$(($(wc -c <"$work/large") / 1024))
    # Sanitizers keep memory of their own.
    [ -n "${SANITIZED:-}" ] || [ "$(kilobytes "$keeper" VmHWM)" -lt $((text + 8192)) ] ||
        fail "the keeper took more than 8 MB beyond the text"
    ;;
misbehaving)
    # Two megabytes: beyond one request, so every answer goes in INCR chunks.
    repeat 'SELECT Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 FROM dual;' 2097152 >"$work/text"
    start_program
    paste_and_copy "$work/text"
    quit_to_keeper dragon
    memory "$keeper"
    start_rss=$(kilobytes "$keeper" VmRSS)

    echo "  requestor destroyed in the middle of INCR, twenty times:"
    for _ in $(seq 20); do "$probe" destroy-mid-incr >/dev/null || fail "destroy-mid-incr"; done
    "$probe" destroy-mid-incr
    echo "  a stalled transfer, and xclip reading meanwhile:"
    "$probe" stall 7 >"$work/stall" &
    stalled=$!
    xclip -o -selection clipboard -t UTF8_STRING | cmp -s - "$work/text" || fail "xclip was not served beside the stalled transfer"
    wait "$stalled"
    [ "$(cat "$work/stall")" = dropped ] || fail "the stalled transfer was $(cat "$work/stall")"
    echo "    xclip read all $(wc -c <"$work/text") bytes; the stalled transfer was dropped"
    echo "  sixteen readers stalled in INCR, and xclip reading meanwhile:"
    "$probe" stall-many 16 8 >"$work/stalled" &
    stalled=$!
    within 100 grep -qx 'stalled 16' "$work/stalled" || fail "the sixteen transfers did not start"
    timeout 4 xclip -o -selection clipboard -t UTF8_STRING | cmp -s - "$work/text" ||
        fail "xclip was not served beside sixteen stalled transfers"
    kill "$stalled" 2>/dev/null || true
    wait "$stalled" 2>/dev/null || true
    echo "    xclip read all $(wc -c <"$work/text") bytes"
    echo "  one MULTIPLE request of 600 INCR transfers left unread, and xclip reading meanwhile:"
    [ "$("$probe" multiple-unread 600)" = answered ] || fail "the MULTIPLE request was refused"
    timeout 4 xclip -o -selection clipboard -t UTF8_STRING | cmp -s - "$work/text" ||
        fail "xclip was not served after 600 unread transfers"
    echo "    xclip read all $(wc -c <"$work/text") bytes"
    echo "  two clients at once:"
    "$probe" read UTF8_STRING "$work/one" "$work/two" | sed 's/^/    /'
    cmp -s "$work/one" "$work/text" && cmp -s "$work/two" "$work/text" || fail "the two readers did not both get the text"
    echo "  unknown target: $("$probe" convert BOGUS)"
    [ "$("$probe" convert BOGUS)" = refused ] || fail "an unknown target was not refused"
    echo "  no property, TARGETS: $("$probe" convert TARGETS none)"
    [ "$("$probe" convert TARGETS none)" = "ATOM 32 32 in TARGETS" ] || fail "TARGETS with no property"
    one_keeper || fail "the keeper did not survive them"
    xclip -o -selection clipboard -t STRING >"$work/latin1" || fail "STRING after all that"
    memory "$keeper"
    [ -n "${SANITIZED:-}" ] || [ "$(kilobytes "$keeper" VmRSS)" -lt $((start_rss + 2048)) ] ||
        fail "the keeper's memory grew"
    ;;
sway_xwayland)
    # sway's Xwayland, where wlroots' window manager owns CLIPBOARD_MANAGER and keeps nothing.
    # sway will not run as root, so there it and the program run as nobody, whom its Xwayland admits.
    command -v sway >/dev/null && command -v swaymsg >/dev/null || skip "sway is not installed"
    as=()
    swaydir=$(mktemp -d)
    if [ "$(id -u)" = 0 ]; then
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody:nogroup "$swaydir"
    fi
    chmod 700 "$swaydir"
    # The build folder may be out of that user's reach: the program, its keeper where it looks
    # for it, and the probe are copied into the user's own.
    keeper_built=$(dirname "$program")/libexec/tabwright/tabwright-keeper
    [ -x "$keeper_built" ] || fail "no keeper beside the program at $keeper_built"
    mkdir -p "$swaydir/libexec/tabwright"
    cp "$program" "$swaydir/tabwright"
    cp "$keeper_built" "$swaydir/libexec/tabwright/"
    cp "$probe" "$swaydir/probe"
    program=$swaydir/tabwright
    probe=$swaydir/probe
    [ "${#as[@]}" = 0 ] || chown -R nobody:nogroup "$swaydir"
    printf 'xwayland enable\noutput * resolution 1024x640\n' >"$swaydir/sway.conf"
    # What runs in the background is exec'd, so that its id is the program's own.
    user_env=(env -i PATH="$PATH" HOME="$swaydir" XDG_RUNTIME_DIR="$swaydir")
    as_user() { (cd / && exec "${user_env[@]}" "$@"); }
    (cd / && exec "${user_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" \
        sway -c "$swaydir/sway.conf") >"$work/sway.log" 2>&1 &
    sway=$!
    XSESSION_PIDS+=($sway)
    within 100 eval 'compgen -G "$swaydir/sway-ipc.*.sock" >/dev/null' || fail "sway did not start: $(tail -5 "$work/sway.log")"
    # sway starts its Xwayland for the first X client, and tells the programs it starts where it is.
    as_user SWAYSOCK="$(compgen -G "$swaydir/sway-ipc.*.sock")" "${as[@]}" \
        swaymsg exec "echo \$DISPLAY >$swaydir/display.part && mv $swaydir/display.part $swaydir/display" >/dev/null
    within 50 test -s "$swaydir/display" || fail "sway told no X display"
    xdisplay=$(cat "$swaydir/display")
    on_sway() { as_user DISPLAY="$xdisplay" "${as[@]}" "$@"; }
    (cd / && exec "${user_env[@]}" DISPLAY="$xdisplay" QT_QPA_PLATFORM=xcb LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
        ${SANITIZED:+ASAN_OPTIONS=log_path=$swaydir/sanitizer UBSAN_OPTIONS=log_path=$swaydir/sanitizer} \
        "${as[@]}" "$program") >"$work/program.log" 2>&1 &
    pid=$!
    XSESSION_PIDS+=($pid)
    window=$(on_sway xdotool search --sync --onlyvisible --name '^Tabwright$' | head -1) || fail "no window on sway's Xwayland"
    [ "$(on_sway "$probe" owner CLIPBOARD_MANAGER)" != 0 ] || fail "nothing owns CLIPBOARD_MANAGER on sway's Xwayland"
    wm=$(on_sway xprop -root _NET_SUPPORTING_WM_CHECK | awk '{ print $NF }')
    echo "  CLIPBOARD_MANAGER on $xdisplay is owned; the window manager is $(on_sway xprop -id "$wm" _NET_WM_NAME | sed 's/.*= //')"
    printf 'create table t' >"$work/typed"
    on_sway xdotool mousemove --window "$window" 550 200 click 1
    on_sway xdotool type --delay 20 "$(cat "$work/typed")"
    on_sway xdotool key --clearmodifiers ctrl+a ctrl+c
    within 50 eval 'on_sway xclip -o -selection clipboard >"$work/before" 2>/dev/null && cmp -s "$work/before" "$work/typed"' ||
        fail "the copy did not reach the clipboard: $(shown "$work/before")"
    kill -TERM "$pid"
    within 50 program_gone || fail "the program did not end"
    DISPLAY=$xdisplay one_keeper || fail "no keeper holds the clipboard on sway's Xwayland"
    on_sway xclip -o -selection clipboard >"$work/after" || fail "the copy is gone after the quit"
    cmp -s "$work/after" "$work/typed" || fail "after the quit xclip read $(shown "$work/after")"
    echo "  after the quit the keeper serves: $(cat "$work/after")"
    kill "$sway"
    DISPLAY=$xdisplay within 50 no_keeper || fail "the keeper outlived sway's Xwayland"
    ! compgen -G "$swaydir/sanitizer.*" >/dev/null || cp "$swaydir"/sanitizer.* "$work"/
    rm -rf "$swaydir"
    ;;
weston)
    # Weston in a window of the X server, for a keyboard and a mouse; the
    # program runs on it natively, and says in its Wayland log where the
    # pointer meets its window, which Weston places at random.
    command -v weston >/dev/null && command -v wl-paste >/dev/null || skip "weston or wl-paste is not installed"
    socket=tabwright-keeper-test
    weston --backend=x11-backend.so --use-pixman --socket=$socket --idle-time=0 --no-config \
        --width=840 --height=560 >"$work/weston.log" 2>&1 &
    XSESSION_PIDS+=($!)
    within 100 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(tail -5 "$work/weston.log")"
    export WAYLAND_DISPLAY=$socket
    compositor=$(within 100 xdotool search --onlyvisible --class weston | head -1) || fail "no weston window"
    # Qt's Wayland plugin leaves its objects, and the clipboard's data they
    # hold, to the end of the process: leaks are looked for on X11 alone.
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client ${SANITIZED:+ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0} \
        "$program" 2>"$work/program.log" &
    pid=$!
    XSESSION_PIDS+=($pid)
    running() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $(logs)"; }
    logs() {
        printf '\n--- program.log:\n%s\n--- weston.log:\n%s\n' "$(grep -v 'wl_pointer\|wl_keyboard\|wl_callback\|frame' "$work/program.log" | tail -20)" \
            "$(tail -20 "$work/weston.log")"
        ! compgen -G "$work/sanitizer.*" >/dev/null || head -20 "$work"/sanitizer.*
    }
    # The pointer, at X, Y in Weston's window, meets the program's window at
    # its last enter or motion; ORIGIN_X, ORIGIN_Y are then that window's top
    # left in Weston's window. (libwayland 1.23 writes an object's id after
    # "#", 1.21 after "@".)
    met() {
        local line
        line=$(grep -E 'wl_pointer[@#][0-9]+\.(enter|motion)\(' "$work/program.log" | tail -1)
        [ -n "$line" ] || return 1
        eval "$(sed -E 's/.*\(([^)]*)\).*/\1/' <<<"$line" | awk -F', ' -v x="$1" -v y="$2" \
            '{ printf "ORIGIN_X=%d ORIGIN_Y=%d\n", x - $(NF - 1), y - $NF }')"
    }
    # Weston moves its pointer by how far the X pointer moved, from where the
    # X pointer entered its window: so it enters anew, from outside.
    pointed() {
        running
        xdotool mousemove 0 0
        sleep 0.1
        xdotool mousemove --window "$compositor" "$1" "$2"
        sleep 0.1
        xdotool mousemove --window "$compositor" "$(($1 + 1))" "$2"
        within 10 met "$(($1 + 1))" "$2"
    }
    # Mapped once the pointer meets it; asked again at the place measured, to be sure of it.
    within 150 pointed 420 280 || fail "the window never met the pointer$(logs)"
    pointed $((ORIGIN_X + 30)) $((ORIGIN_Y + 60)) || fail "the pointer lost the window$(logs)"
    # Qt draws the title bar into the window: the widgets lie below it and
    # inside its border, as far in as the window is bigger than the form (799 by 478).
    size=$(grep -E -- '-> wl_shm_pool[@#][0-9]+\.create_buffer\(' "$work/program.log" |
        sed -E 's/.*\(([^)]*)\).*/\1/' | awk -F', ' '$3 > 700 { print $3, $4 }' | tail -1)
    [ -n "$size" ] || fail "no window buffer in the program's log$(logs)"
    read -r width height <<<"$size"
    border=$(((width - 799) / 2))
    form_x=$((ORIGIN_X + border))
    form_y=$((ORIGIN_Y + height - 478 - border))
    echo "  the window is at $ORIGIN_X,$ORIGIN_Y in Weston's, ${width}x$height; the form at $form_x,$form_y"
    # Letters without Shift: the nested compositor takes typing at a gentle pace.
    printf 'create table t' >"$work/typed"
    : >"$work/before"
    for try in $(seq 10); do
        [ "$try" = 1 ] || echo "  RETRY: typed and copied again, try $try, before the compositor had the copy"
        running
        xdotool mousemove --window "$compositor" $((form_x + 550)) $((form_y + 200)) click 1
        xdotool key ctrl+a BackSpace
        # The nested compositor may still count Ctrl as held for a moment.
        sleep 0.3
        xdotool type --delay 40 "$(cat "$work/typed")"
        xdotool key ctrl+a ctrl+c
        within 30 eval 'timeout 5 wl-paste -n >"$work/before" 2>/dev/null && cmp -s "$work/before" "$work/typed"' && break
    done
    cmp -s "$work/before" "$work/typed" || fail "the copy did not reach the compositor: $(shown "$work/before")$(logs)"
    echo "  before the quit: $(timeout 5 wl-paste -l | paste -sd' ') offered; wl-paste read $(cat "$work/before")"
    # The dragon, as the user quits.
    xdotool mousemove --window "$compositor" $((form_x + 728)) $((form_y + 408)) click 1
    within 100 program_gone || fail "the program did not end at the dragon$(logs)"
    wait "$pid" || fail "the program ended with status $?$(logs)"
    timeout 5 wl-paste -n >"$work/after" || fail "weston kept nothing$(logs)"
    cmp -s "$work/after" "$work/typed" || fail "weston kept $(shown "$work/after")"
    types=$(timeout 5 wl-paste -l | paste -sd' ')
    echo "  after it: weston offers $types; wl-paste read $(cat "$work/after")"
    [ "$types" = text/plain ] || fail "weston kept $types"
    for p in /proc/[0-9]*; do
        read -r comm 2>/dev/null <"$p/comm" || continue
        if [ "$comm" = tabwright-keepe ] &&
            tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WAYLAND_DISPLAY=$socket"; then
            fail "a keeper started on Wayland"
        fi
    done
    ;;
*)
    fail "no case $case"
    ;;
esac

# Every keeper ends with the X server, and says nothing as it ends.
kill "${XSESSION_PIDS[0]}" 2>/dev/null || true
within 50 no_keeper || fail "a keeper outlived the X server"
# LeakSanitizer also writes which suppressions it used: that alone is no finding.
if compgen -G "$work/sanitizer.*" >/dev/null && grep -qE 'ERROR: |runtime error' "$work"/sanitizer.*; then
    cat "$work"/sanitizer.*
    fail "the sanitizers found the above"
fi
echo "$case: passed"
