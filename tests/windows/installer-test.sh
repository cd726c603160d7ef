#!/usr/bin/env bash
# Installs Keyloom silently into the build's Wine prefix, checks what the installer put in place
# (programs, Start-menu entry, .keyloom association, uninstall entry), runs the installed
# keyloom-cli, then uninstalls silently and checks that nothing is left.
# usage: installer-test.sh WINE_RUN INSTALLER VERSION
set -euo pipefail

wine_run=$1
installer=$2
version=$3

prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$wine_run")
folder="$prefix/drive_c/Program Files/Keyloom"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Keyloom.lnk"
keys=(
    'HKLM\Software\Classes\.keyloom'
    'HKLM\Software\Classes\Keyloom.Mapping'
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keyloom'
)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The default value of a registry key, as reg prints it (CR removed), or nothing.
default_value() {
    "$wine_run" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ[[:space:]]*//p'
}

key_exists() {
    "$wine_run" reg query "$1" >/dev/null 2>&1
}

# A test that ran before may have left an installation behind.
if [ -e "$folder/Uninstall.exe" ]; then
    "$wine_run" "$folder/Uninstall.exe" /S
fi

"$wine_run" "$installer" /S

for file in Keyloom.exe keyloom-cli.exe Uninstall.exe LICENSE.txt README.md; do
    [ -f "$folder/$file" ] || fail "not installed: $file"
done

# The shortcut names the program and takes its icon from it.
if [ -f "$shortcut" ]; then
    grep -qa 'Keyloom\\Keyloom.exe' "$shortcut" || fail "the Start-menu entry does not start Keyloom.exe"
else
    fail "no Start-menu entry"
fi

[ "$(default_value 'HKLM\Software\Classes\.keyloom')" = "Keyloom.Mapping" ] || fail ".keyloom is not associated with Keyloom.Mapping"
[ "$(default_value 'HKLM\Software\Classes\Keyloom.Mapping\shell\open\command')" = '"C:\Program Files\Keyloom\Keyloom.exe" "%1"' ] ||
    fail "mapping files do not open in Keyloom.exe: $(default_value 'HKLM\Software\Classes\Keyloom.Mapping\shell\open\command')"
[ "$(default_value 'HKLM\Software\Classes\Keyloom.Mapping\DefaultIcon')" = 'C:\Program Files\Keyloom\Keyloom.exe,0' ] ||
    fail "mapping files do not show Keyloom's icon"
key_exists 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keyloom' || fail "no uninstall entry"

reported=$("$wine_run" "$folder/keyloom-cli.exe" --version | tr -d '\r')
[[ "$reported" == *"$version"* ]] || fail "the installed keyloom-cli.exe --version printed: $reported"

# The uninstaller runs a copy of itself from the temporary folder and returns at once: wait for
# the copy to remove the folder.
"$wine_run" "$folder/Uninstall.exe" /S
for _ in $(seq 120); do
    [ -e "$folder" ] || break
    sleep 0.5
done

[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left"
for key in "${keys[@]}"; do
    ! key_exists "$key" || fail "the registry key $key is left"
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "Installed, checked and uninstalled without a trace."
