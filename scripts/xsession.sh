# Starts a private X server with a window manager; source it, then call start_xsession
# (or start_xserver for the X server alone). Sets DISPLAY and stops everything it
# started when the calling script exits; a script that sets its own EXIT trap
# afterwards calls stop_xsession from it.
# XSESSION_SCREEN sets the screen's size and depth (default 1024x640x24),
# XSESSION_SERVER_OPTIONS adds options of the X server's own (such as -r);
# XSESSION_WM=none makes start_xsession start no window manager; otherwise
# XSESSION_WM_PID is the window manager's process, for tests that make it slow.

XSESSION_PIDS=()

stop_xsession() {
    local i
    # Newest first, so that clients go before the X server they talk to.
    # A window manager a test stopped (SIGSTOP) and could not resume takes SIGTERM only once resumed.
    for ((i = ${#XSESSION_PIDS[@]} - 1; i >= 0; i--)); do
        kill -CONT "${XSESSION_PIDS[i]}" 2>/dev/null || true
        kill "${XSESSION_PIDS[i]}" 2>/dev/null || true
    done
    # Programs they started may still write there as they exit (an input
    # method engine saves its cache): the folder goes once they are done.
    for i in $(seq 20); do
        rm -rf "${XSESSION_DIR:-}" 2>/dev/null && return 0
        sleep 0.1
    done
    rm -rf "${XSESSION_DIR:-}" || true
}

# Starts a private X server alone: sets DISPLAY and XDG_RUNTIME_DIR (a fresh
# folder, XSESSION_DIR). Arguments are a command to start it under, such as
# taskset. Returns non-zero when no X server can be started here.
start_xserver() {
    command -v Xvfb >/dev/null || return 1
    XSESSION_DIR=$(mktemp -d)
    chmod 700 "$XSESSION_DIR"
    trap stop_xsession EXIT
    "$@" Xvfb -displayfd 3 -screen 0 "${XSESSION_SCREEN:-1024x640x24}" -nolisten tcp -noreset ${XSESSION_SERVER_OPTIONS:-} 3>"$XSESSION_DIR/display" 2>"$XSESSION_DIR/xvfb.log" &
    XSESSION_PIDS+=($!)
    local i
    for i in $(seq 100); do
        [ -s "$XSESSION_DIR/display" ] && break
        sleep 0.1
    done
    [ -s "$XSESSION_DIR/display" ] || return 1
    export DISPLAY=":$(cat "$XSESSION_DIR/display")"
    export XDG_RUNTIME_DIR=$XSESSION_DIR
}

# The X server with a window manager. Returns non-zero when no X server can be started here.
start_xsession() {
    command -v openbox >/dev/null && command -v xdotool >/dev/null || return 1
    start_xserver || return 1
    [ "${XSESSION_WM:-}" = none ] && return 0
    openbox --sm-disable --config-file "$(dirname "${BASH_SOURCE[0]}")/openbox-rc.xml" >/dev/null 2>&1 &
    XSESSION_PIDS+=($!)
    export XSESSION_WM_PID=$!
    local i
    for i in $(seq 50); do
        xdotool search --class openbox >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Prints the id of the visible window with this exact title, waiting up to 20 seconds.
wait_for_window() {
    local title=$1 id i
    for i in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
