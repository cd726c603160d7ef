# What the Windows window tests share: finding Keyloom's windows on the X display under Wine and
# driving them with xdotool as a user would. Sourced once the sourcing script has set `wine_run`;
# it makes the scratch folder `work` (which holds keyloom.log) and, when the test ends, stops
# Keyloom and removes the folder.

# Points of the editor's content (1000 x 600, master layout), as the Linux window tests use them.
connect_button="372 557"
send_button="478 557"
upgrade_button="94 557"
first_knob="53 151"

keyloom_pid=""

# True once Keyloom has ended, waiting up to 30 s: under load a Keyloom asked to end took seconds.
keyloom_has_ended() {
    for _ in $(seq 60); do
        kill -0 "$keyloom_pid" 2>/dev/null || return 0
        sleep 0.5
    done
    return 1
}

# Waits until Keyloom has ended, not only been asked to: the next test looks for its window (the
# installer refuses while one is open).
stop_keyloom() {
    [ -n "$keyloom_pid" ] || return 0
    kill "$keyloom_pid" 2>/dev/null || true
    keyloom_has_ended || kill -KILL "$keyloom_pid" 2>/dev/null || true
    wait "$keyloom_pid" 2>/dev/null || true
    keyloom_pid=""
}

work=$(mktemp -d)
cleanup() {
    stop_keyloom
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- Keyloom's output:" >&2
    cat "$work/keyloom.log" >&2 || true
    exit 1
}

# Starts KEYLOOM_EXE with a simulated Vantor, its settings in the scratch folder and its output in
# keyloom.log, and prints the editor window's id.
start_keyloom() {
    KEYLOOM_SIMULATE=vantor KEYLOOM_SETTINGS_FILE="$("$wine_run" winepath -w "$work/settings.conf" | tr -d '\r')" \
        "$wine_run" "$1" >"$work/keyloom.log" 2>&1 &
    keyloom_pid=$!
}

wait_for_window() {
    local pattern=$1
    for _ in $(seq 120); do
        local found
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Waits until no window's title matches, up to the seconds given (3 by default).
wait_until_gone() {
    for _ in $(seq $((${2:-3} * 2))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.5
    done
    return 1
}

# Answers a message box with Return until it has gone.
answer_box() {
    local box
    box=$(wait_for_window "^$1\$") || fail "no box $1"
    for _ in $(seq 10); do
        xdotool mousemove --window "$box" 10 10 click 1 key Return 2>/dev/null || true
        wait_until_gone "^$1\$" && break
    done
}

click() {
    local window=$1 x=$2 y=$3
    xdotool mousemove --window "$window" "$x" "$y" sleep 0.2 click 1
}

# Prints a window's width and height.
window_size() {
    xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p'
}

# Takes the device chooser's preselection with its OK button.
choose_preselected_device() {
    local chooser cw ch
    chooser=$(wait_for_window "^$1\$") || fail "no chooser $1"
    read -r cw ch < <(window_size "$chooser")
    click "$chooser" $((140 + (cw - 300) / 2)) $((ch - 25))
    wait_until_gone "^$1\$" || fail "the chooser $1 stayed open"
}

# Clicks the editor's Firmware Upgrade until the warning shows (a click while the program is still
# moving the focus may be lost), answers it and prints the wizard window's id.
open_wizard() {
    local window=$1
    for _ in $(seq 10); do
        click "$window" $upgrade_button
        sleep 2
        xdotool search --onlyvisible --name '^Firmware Upgrader about to start$' >/dev/null 2>&1 && break
    done
    answer_box "Firmware Upgrader about to start"
    wait_for_window '^Firmware Upgrade(: .*)?$' || fail "the warning was answered but no wizard opened"
}
