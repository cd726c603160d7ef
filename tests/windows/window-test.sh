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

source "$(dirname "${BASH_SOURCE[0]}")/wine-window.sh"
mkdir -p "$shots"

# The expected table: what the simulated unit prints for the factory Mackie transfer.
"$wine_run" "$cli" send --simulate vantor --mode mackie | tr -d '\r' | sed '1d' >"$work/expected.txt"
[ -s "$work/expected.txt" ] || fail "keyloom-cli.exe printed no table"

start_keyloom "$keyloom"

window=$(wait_for_window '^Keyloom V') || fail "no editor window"
sleep 2
import -window root "$shots/editor.png"

# The surface picture: the window's middle shows the unit's dark body, not an empty window.
read -r width height < <(window_size "$window")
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
choose_preselected_device "Select your device"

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
open_wizard "$window" >/dev/null
sleep 2
import -window root "$shots/wizard.png"

stop_keyloom
echo "Keyloom.exe under Wine sent the mapping the editor holds to the simulated Vantor."
