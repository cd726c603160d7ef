#!/usr/bin/env bash
# Under Wine a program that returns from main goes on to the teardown of its Linux-side libraries
# after Wine has counted it as ended, and Wine kills a process still in that teardown after half a
# second, which a busy machine can take: the program then ends by SIGKILL instead of with its own
# status. Keyloom's programs end without that teardown; here each is given a library whose teardown
# takes a second, and must still end with its own status and all of its output.
# usage: exit-status-test.sh WINE_RUN KEYLOOM_CLI_EXE KEYLOOM_TESTS_EXE
set -euo pipefail

wine_run=$1
cli=$2
tests=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/slow-teardown.c" <<'SOURCE'
#include <unistd.h>
__attribute__((destructor)) static void slowTeardown (void) { sleep (1); }
SOURCE
cc -shared -fPIC -o "$work/slow-teardown.so" "$work/slow-teardown.c"

failures=0
# expect STATUS TEXT PROGRAM ARGUMENT...: the program ends with STATUS and prints TEXT.
expect() {
    local expected=$1 text=$2 status=0
    shift 2
    LD_PRELOAD="$work/slow-teardown.so" "$wine_run" "$@" >"$work/output" 2>&1 || status=$?
    if [ "$status" -ne "$expected" ] || ! grep -qF -- "$text" "$work/output"; then
        echo "FAIL: $(basename "$1") ${*:2} ended with $status (expected $expected) and printed:" >&2
        cat "$work/output" >&2
        failures=$((failures + 1))
    fi
}

expect 0 "Keyloom V" "$cli" --version
expect 2 "Unknown command" "$cli" no-such-command
expect 0 "[  PASSED  ] 1 test." "$tests" --gtest_filter=DeviceWorker.RunsJobsInTurnOffTheMessageThreadAndReportsOnIt

[ "$failures" -eq 0 ]
