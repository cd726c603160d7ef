#!/usr/bin/env bash
# The upgrade wizard of Keyloom.exe under Wine on the X display in DISPLAY, driven as a user
# would: it flashes a 64 KiB image from a local file into the simulated Vantor by clicks. While the
# flash runs the progress keeps painting, Escape asks whether to stop, Return answers Continue, the
# flash goes on, and the unit ends up holding exactly the image. A screenshot of the question is
# kept in SHOT_FOLDER.
# usage: wizard-test.sh WINE_RUN KEYLOOM_EXE SHOT_FOLDER
set -euo pipefail

wine_run=$1
keyloom=$2
shots=$3

source "$(dirname "${BASH_SOURCE[0]}")/wine-window.sh"
mkdir -p "$shots"

# The centre of step button i in the wizard's 514 x 464 window, as the Linux window tests use it.
step_button() { echo "$((17 + 96 * $1 + 45)) 102"; }
status_line="257 20"

# Clicks until a window whose title matches opens (a click while the focus moves may be lost).
click_until_window() {
    local window=$1 x=$2 y=$3 pattern=$4
    for _ in $(seq 10); do
        click "$window" "$x" "$y"
        for _ in $(seq 8); do
            xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 && return 0
            sleep 0.25
        done
    done
    fail "no window $pattern"
}

wait_for_log() {
    local text=$1 seconds=$2
    for _ in $(seq $((seconds * 4))); do
        tr -d '\r' <"$work/keyloom.log" | grep -qF "$text" && return 0
        sleep 0.25
    done
    return 1
}

# The image: 64 KiB that differ from block to block (long enough a flash to answer the question
# while it runs), and what the unit prints once it holds it.
image=$work/vantor_2.1.bin
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 31 + 7) % 256 for i in range(65536)))' >"$image"
holding="leaves firmware-upgrade mode holding 65536 image bytes, SHA-256 $(sha256sum "$image" | cut -d' ' -f1)"

start_keyloom "$keyloom"
window=$(wait_for_window '^Keyloom V') || fail "no editor window"
sleep 2
wizard=$(open_wizard "$window")

# Connect, Enter and Activate, each chooser answered with its preselection.
click_until_window "$wizard" $(step_button 0) '^Choose Your Corvane Device$'
choose_preselected_device "Choose Your Corvane Device"
wait_for_window '^Firmware Upgrade: Vantor$' >/dev/null || fail "Connect did not find the Vantor"
click "$wizard" $(step_button 1)
wait_for_log "enters firmware-upgrade mode" 20 || fail "Enter did not put the unit in firmware-upgrade mode"
click_until_window "$wizard" $(step_button 2) '^Choose Your Corvane Device$'
choose_preselected_device "Choose Your Corvane Device"

# M, then the firmware step asks for a local file: its path is typed into Wine's file dialog.
click "$wizard" $status_line
xdotool key m
wait_for_window '^Firmware Upgrade \[M\]$' >/dev/null || fail "M did not switch to a local file"
click_until_window "$wizard" $(step_button 3) '^Choose The Firmware File$'
sleep 1
xdotool type --delay 10 "$("$wine_run" winepath -w "$image" | tr -d '\r')"
xdotool key Return
wait_until_gone '^Choose The Firmware File$' || fail "the file dialog stayed open"

click "$wizard" $(step_button 4)
sleep 1

# The status line and the progress bar must change at least four times while the flash runs. The
# looks go on until they have, so that a slow machine only makes the test longer.
changes=0
looks=0
import -window "$wizard" -crop 514x50+0+10 "$work/progress-0.png"
while [ "$changes" -lt 4 ] && [ "$looks" -lt 100 ]; do
    sleep 0.15
    looks=$((looks + 1))
    import -window "$wizard" -crop 514x50+0+10 "$work/progress-$looks.png"
    differing=$(compare -metric AE "$work/progress-$((looks - 1)).png" "$work/progress-$looks.png" null: 2>&1 || true)
    [ "${differing%%.*}" -gt 0 ] 2>/dev/null && changes=$((changes + 1))
done
[ "$changes" -ge 4 ] || fail "the progress did not paint while the flash ran ($changes changes in $looks looks)"
tr -d '\r' <"$work/keyloom.log" | grep -qF "$holding" && fail "the flash ended before its progress had painted four times"

click "$wizard" $status_line
escaped=$(date +%s%N)
xdotool key Escape
wait_for_window '^Firmware Upgrade$' >/dev/null || fail "Escape during the flash brought no question"
waited_ms=$((($(date +%s%N) - escaped) / 1000000))
import -window root "$shots/wizard-stop-question.png"
tr -d '\r' <"$work/keyloom.log" | grep -qF "$holding" && fail "the flash ended before the question opened"

# Return answers Continue, the default: the question goes while the flash runs, and the flash goes
# on to the end. Under Wine on a display without a window manager, each top-level window that hides
# waits 2 s for a manager that never answers (Wine's x11drv trace shows it), and a JUCE box goes
# with its four drop-shadow windows: the question takes about ten seconds to go.
box=$(wait_for_window '^Firmware Upgrade$') || fail "the question went before it was answered"
xdotool mousemove --window "$box" 10 10 click 1 key Return
answered=$(date +%s%N)
wait_until_gone '^Firmware Upgrade$' 30 || fail "Return did not answer the question"
tr -d '\r' <"$work/keyloom.log" | grep -qF "$holding" && fail "the flash ended before the answer was taken"
answer_ms=$((($(date +%s%N) - answered) / 1000000))
wait_for_log "$holding" 120 || fail "the flash did not go on to the end after Continue"
answer_box "Firmware Upgrade Success"

stop_keyloom
echo "The wizard flashed the image under Wine with $changes progress changes in $looks looks; the question opened $waited_ms ms after Escape and went $answer_ms ms after Return."
