# Helpers to drive Kivrel's real windows on a private X server (Xvfb), sourced by the install-tree
# tests and by ./dev screenshots. Every wait is bounded; xsession_stop ends what xsession_start
# started.

# xsession_start <work folder>: starts Xvfb on a free display and exports DISPLAY.
xsession_start() {
    local work="$1" i
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    XSESSION_XVFB=$!
    for i in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; return 1; }
    export DISPLAY=":$(head -n 1 "$work/display")"
}

xsession_stop() {
    if [ -n "${XSESSION_XVFB:-}" ]; then
        kill "$XSESSION_XVFB" 2>/dev/null || true
        wait "$XSESSION_XVFB" 2>/dev/null || true
    fi
    XSESSION_XVFB=""
}

# xsession_window <title> [seconds]: prints the id of the visible window with exactly that title,
# waiting for it up to the given time (10 s).
xsession_window() {
    local title="$1" seconds="${2:-10}" id i
    for i in $(seq $((seconds * 10))); do
        id=$(timeout 5 xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window \"$title\" within ${seconds} s" >&2
    return 1
}

# xsession_gone <title> [seconds]: waits until no visible window has that title.
xsession_gone() {
    local title="$1" seconds="${2:-10}" i
    for i in $(seq $((seconds * 10))); do
        timeout 5 xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    echo "the window \"$title\" is still there after ${seconds} s" >&2
    return 1
}

# xsession_keys <window id> <key>...: gives the window the keyboard and presses the keys.
xsession_keys() {
    local id="$1"
    shift
    timeout 10 xdotool windowfocus --sync "$id" key --delay 50 "$@"
}

# xsession_type <window id> <text>: gives the window the keyboard and types the text.
xsession_type() {
    timeout 10 xdotool windowfocus --sync "$1" type --delay 20 "$2"
}

# xsession_click <window id> <x> <y>: a left click at that place of the window.
xsession_click() {
    timeout 10 xdotool mousemove --window "$1" "$2" "$3" click 1
}
