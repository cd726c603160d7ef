#!/usr/bin/env bash
# The Windows keyloom-cli.exe must send exactly the bytes the Linux keyloom-cli sends: the
# transfer of every mode's factory mapping (master and extender), and a whole flash to a
# simulated Vantor as recorded on its ports.
# usage: same-bytes-test.sh LINUX_CLI WINE_RUN WINDOWS_CLI
set -euo pipefail

linux_cli=$1
wine_run=$2
windows_cli=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"

windows_path() {
    "$wine_run" winepath -w "$1" | tr -d '\r'
}

failures=0
compare() {
    local name=$1
    if ! cmp "$work/linux/$name" "$work/windows/$name"; then
        echo "FAIL: $name differs between the Linux and the Windows build" >&2
        failures=$((failures + 1))
    fi
}

for mode in mackie logic pro-tools usrdef-mcp usrdef-hui; do
    for layout in master extender; do
        name=$mode-$layout.bin
        extender=()
        [ "$layout" = extender ] && extender=(--extender)
        "$linux_cli" export --mode "$mode" "${extender[@]}" --output "$work/linux/$name" >/dev/null
        "$wine_run" "$windows_cli" export --mode "$mode" "${extender[@]}" --output "$(windows_path "$work/windows/$name")" >/dev/null
        compare "$name"
    done
done

# An image that is not a whole number of blocks, so that the padding of the last block counts.
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 17 + 3) & 0xff for i in range(3000)))' >"$work/vantor_fw_test.bin"
"$linux_cli" flash --simulate vantor --image "$work/vantor_fw_test.bin" --record "$work/linux/flash.raw" >/dev/null
"$wine_run" "$windows_cli" flash --simulate vantor --image "$(windows_path "$work/vantor_fw_test.bin")" \
    --record "$(windows_path "$work/windows/flash.raw")" >/dev/null
compare flash.raw

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "The Windows and the Linux keyloom-cli sent the same bytes."
