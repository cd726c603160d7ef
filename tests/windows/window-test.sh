#!/usr/bin/env bash
# Keyloom.exe under Wine on the X display in DISPLAY, driven with the mouse as a user would: the
# window shows the surface picture and repaints when a knob is clicked, Connect chooses the
# simulated Vantor, Send Data sends, and the unit receives exactly the mapping the editor holds
# after start-up, which is the factory Mackie one (as keyloom-cli.exe sends it). Screenshots of the editor and of the upgrade wizard are kept
# in SHOT_FOLDER.
# usage: window-test.sh WINE_RUN KEYLOOM_EXE KEYLOOM_CLI_EXE SHOT_FOLDER
set -euo pipefail

wine_run=$1
keyloom=$2
cli=$3
shots=$4

work=$(mktemp -d)
keyloom_pid=""
cleanup() {
    [ -n "$keyloom_pid" ] && kill "$keyloom_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"

# Points of the editor's content (1000 x 600, master layout), as the Linux window tests use them.
connect_button="372 557"
send_button="478 557"
upgrade_button="94 557"
first_knob="53 151"

fail() {
    echo "FAIL: $*" >&2
    echo "--- Keyloom's output:" >&2
    cat "$work/keyloom.log" >&2 || true
    exit 1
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

wait_until_gone() {
    for _ in $(seq 6); do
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

# The expected table: what the simulated unit prints for the factory Mackie transfer.
"$wine_run" "$cli" send --simulate vantor --mode mackie | tr -d '\r' | sed '1d' >"$work/expected.txt"
[ -s "$work/expected.txt" ] || fail "keyloom-cli.exe printed no table"

KEYLOOM_SIMULATE=vantor KEYLOOM_SETTINGS_FILE="$("$wine_run" winepath -w "$work/settings.conf" | tr -d '\r')" \
    "$wine_run" "$keyloom" >"$work/keyloom.log" 2>&1 &
keyloom_pid=$!

window=$(wait_for_window '^Keyloom V') || fail "no editor window"
sleep 2
import -window root "$shots/editor.png"

# The surface picture: the window's middle shows the unit's dark body, not an empty window.
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
import -window "$window" "$work/window.png"
body=$(convert "$work/window.png" -crop 200x100+300+200 -colorspace Gray -format '%[fx:mean]' info:)
awk -v b="$body" 'BEGIN { exit !(b < 0.35) }' || fail "no surface picture in the ${width}x${height} window (mean grey $body)"

# A click on the first knob selects it and fills the message boxes: the window repaints after its
# first paint, also where the display cannot wait for the vertical blank (as under Wine).
click "$window" $first_knob
changed=0
for _ in $(seq 20); do
    import -window "$window" "$work/after-click.png"
    changed=$(compare -metric AE "$work/window.png" "$work/after-click.png" null: 2>&1 || true)
    [ "${changed%%.*}" -gt 1000 ] 2>/dev/null && break
    sleep 0.5
done
[ "${changed%%.*}" -gt 1000 ] 2>/dev/null || fail "the window did not repaint after a click on a knob ($changed pixels changed)"
import -window root "$shots/editor-knob-selected.png"

click "$window" $connect_button
chooser=$(wait_for_window '^Select your device$') || fail "Connect opened no chooser"
read -r cw ch < <(xdotool getwindowgeometry "$chooser" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
click "$chooser" $((140 + (cw - 300) / 2)) $((ch - 25))
wait_until_gone '^Select your device$' || fail "the chooser stayed open"

click "$window" $send_button
for _ in $(seq 40); do
    tr -d '\r' <"$work/keyloom.log" | grep -qF -f <(head -n 1 "$work/expected.txt") && break
    sleep 0.5
done
tr -d '\r' <"$work/keyloom.log" >"$work/received.txt"
python3 - "$work/expected.txt" "$work/received.txt" <<'PY' || fail "the unit did not print the mapping the editor holds"
import sys
expected, received = (open(p).read() for p in sys.argv[1:])
sys.exit(0 if expected.strip() and expected in received else 1)
PY

# The box that tells the mapping was sent is answered, then the wizard opens for a look.
answer_box "Send Mapping"
# A click while the program is still moving the focus may be lost: click until the warning shows,
# then answer it; the wizard's title names the connected unit after its first words.
for _ in $(seq 10); do
    click "$window" $upgrade_button
    sleep 2
    xdotool search --onlyvisible --name '^Firmware Upgrader about to start$' >/dev/null 2>&1 && break
done
answer_box "Firmware Upgrader about to start"
wait_for_window '^Firmware Upgrade(: .*)?$' >/dev/null || fail "the warning was answered but no wizard opened"
sleep 2
import -window root "$shots/wizard.png"

kill "$keyloom_pid" 2>/dev/null || true
keyloom_pid=""
echo "Keyloom.exe under Wine sent the mapping the editor holds to the simulated Vantor."
