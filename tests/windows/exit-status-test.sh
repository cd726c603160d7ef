#!/usr/bin/env bash
# Under Wine a program that returns from main goes on to the teardown of its Linux-side libraries
# after Wine has counted it as ended, and Wine kills a process still in that teardown after half a
# second, which a busy machine can take: the program then ends by SIGKILL instead of with its own
# status. Keyloom's programs end without that teardown; here each is given a library whose teardown
# takes a second, and must still end with its own status and all of its output. The editor runs on
# the X display in DISPLAY and is closed as Windows closes a program, with a close message.
# usage: exit-status-test.sh WINE_RUN KEYLOOM_EXE KEYLOOM_CLI_EXE KEYLOOM_TESTS_EXE
set -euo pipefail

wine_run=$1
keyloom=$2
cli=$3
tests=$4

source "$(dirname "${BASH_SOURCE[0]}")/wine-window.sh"

cat >"$work/slow-teardown.c" <<'SOURCE'
#include <unistd.h>
__attribute__((destructor)) static void slowTeardown (void) { sleep (1); }
SOURCE
cc -shared -fPIC -o "$work/slow-teardown.so" "$work/slow-teardown.c"
slow_teardown=$work/slow-teardown.so

failures=0
# expect STATUS TEXT PROGRAM ARGUMENT...: the program ends with STATUS and prints TEXT.
expect() {
    local expected=$1 text=$2 status=0
    shift 2
    LD_PRELOAD=$slow_teardown "$wine_run" "$@" >"$work/output" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" "$work/output"; then
        echo "FAIL: $(basename "$1") ${*:2} ended with $status (expected $expected) and printed:" >&2
        cat "$work/output" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "Keyloom V" "$cli" --version
expect 2 "Unknown command" "$cli" no-such-command
expect 0 "[  PASSED  ] 1 test." "$tests" --gtest_filter=DeviceWorker.RunsJobsInTurnOffTheMessageThreadAndReportsOnIt

LD_PRELOAD=$slow_teardown start_keyloom "$keyloom"
wait_for_window '^Keyloom V' >/dev/null || fail "no editor window"
"$wine_run" taskkill /im "$(basename "$keyloom")" >/dev/null 2>&1 || fail "taskkill could not ask Keyloom to close"
keyloom_has_ended || fail "Keyloom did not close within 30 s of the close message"
status=0
wait "$keyloom_pid" || status=$?
keyloom_pid=""
if [ "$status" -ne 0 ]; then
    echo "FAIL: $(basename "$keyloom"), asked to close, ended with $status (expected 0); its output:" >&2
    cat "$work/keyloom.log" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
