#!/usr/bin/env bash
# Keyloom.exe under Wine, read from another process through UI Automation as a screen reader reads
# it: uia-probe.exe finds the editor's window by its title and JUCE's provider describes it.
# usage: accessibility-test.sh WINE_RUN KEYLOOM_EXE UIA_PROBE_EXE
set -euo pipefail

wine_run=$1
keyloom=$2
probe_exe=$3

source "$(dirname "${BASH_SOURCE[0]}")/wine-window.sh"

# Runs the probe; what it says of its calls collects in probe.log, shown when the test fails.
probe() {
    timeout 60 "$wine_run" "$probe_exe" "$@" 2>>"$work/probe.log" | tr -d '\r'
}

probe_fail() {
    echo "--- the probe's calls:" >&2
    cat "$work/probe.log" >&2 || true
    fail "$@"
}

start_keyloom "$keyloom"
window=$(wait_for_window '^Keyloom V') || fail "no editor window"
title=$(xdotool getwindowname "$window")
sleep 2

# The window: JUCE's provider answers the probe's WM_GETOBJECT with the window's role and title.
# The framework "JUCE" shows that JUCE's provider answered, not Wine's stand-in for a plain window.
seen=$(probe --depth 0) || probe_fail "the probe could not read the window"
[ "$seen" = "0 Window JUCE \"$title\"" ] || probe_fail "the window read as: $seen"

# Nothing below the window is asked for: Wine 8 does not get there. When a client asks for the
# window's first child, Wine's uiautomationcore (as JUCE asks it to, with
# ProviderOptions_UseComThreading) adds the child's node from Keyloom's message thread with a
# SendMessage to its own provider thread, which asks the child for its runtime id through COM, that
# is through the message thread blocked in the SendMessage. The walk never returns, and Keyloom
# stops answering clicks. The names and values of the controls are tested in-process.

stop_keyloom
echo "UI Automation under Wine read Keyloom's window: $seen"
