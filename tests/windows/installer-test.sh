#!/usr/bin/env bash
# Installs Keyloom silently into the build's Wine prefix and checks what the installer put in
# place (programs, user guide and licence with Windows line ends, the Start-menu entries and their
# targets, .keyloom association, uninstall entry) and runs the installed keyloom-cli. With the
# installed editor running on the X display in DISPLAY, a silent install and a silent uninstall
# both refuse with their exit code and change nothing. Once it is closed, a second install over the
# first (as an upgrade does, with the README older versions shipped) keeps everything working, and
# a silent uninstall leaves nothing behind.
# usage: installer-test.sh WINE_RUN INSTALLER VERSION
set -euo pipefail

wine_run=$1
installer=$2
version=$3

prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$wine_run")
folder="$prefix/drive_c/Program Files/Keyloom"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
guide="Keyloom User Guide.html"
shipped=(Keyloom.exe keyloom-cli.exe Uninstall.exe LICENSE.txt "$guide")
# The Start-menu entries and the files they open.
entries=("Keyloom.lnk:Keyloom.exe" "Keyloom User Guide.lnk:$guide")
keys=(
    'HKLM\Software\Classes\.keyloom'
    'HKLM\Software\Classes\Keyloom.Mapping'
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keyloom'
)
# The exit code of a silent run that found Keyloom running (keyloom.nsi.in).
exit_keyloom_running=3

source "$(dirname "${BASH_SOURCE[0]}")/wine-window.sh"

# Unlike the window tests, this one goes on after a failure, to report every missing piece.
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

# Every line of a text file ends with CR LF.
has_windows_line_ends() {
    [ -s "$1" ] && [ "$(grep -c '' "$1")" = "$(grep -c $'\r$' "$1")" ]
}

# The Windows path a shortcut opens, as the Linux path of this prefix (without its dosdevices link).
shortcut_target() {
    local target
    target=$(grep -aoE 'C:\\[^[:cntrl:]]*\.(exe|html)' "$1" | head -n 1) || return 1
    realpath -m "$("$wine_run" winepath -u "$target" | tr -d '\r')"
}

check_installed() {
    local stage=$1 file entry
    for file in "${shipped[@]}"; do
        [ -f "$folder/$file" ] || fail "$stage: not installed: $file"
    done
    [ ! -e "$folder/README.md" ] || fail "$stage: the README is installed"
    for file in LICENSE.txt "$guide"; do
        has_windows_line_ends "$folder/$file" || fail "$stage: $file has lines without Windows line ends"
    done
    grep -q '<title>Keyloom User Guide</title>' "$folder/$guide" || fail "$stage: $guide is not the user guide"

    for entry in "${entries[@]}"; do
        local shortcut="$menu/${entry%%:*}" opens="${entry#*:}" target
        if [ ! -f "$shortcut" ]; then
            fail "$stage: no Start-menu entry ${entry%%:*}"
            continue
        fi
        target=$(shortcut_target "$shortcut") || target=""
        [ "$target" = "$(realpath -m "$folder/$opens")" ] || fail "$stage: ${entry%%:*} opens '$target', not $opens"
        [ -f "$target" ] || fail "$stage: ${entry%%:*} opens a file that is not there"
    done

    [ "$(default_value 'HKLM\Software\Classes\.keyloom')" = "Keyloom.Mapping" ] || fail "$stage: .keyloom is not associated with Keyloom.Mapping"
    [ "$(default_value 'HKLM\Software\Classes\Keyloom.Mapping\shell\open\command')" = '"C:\Program Files\Keyloom\Keyloom.exe" "%1"' ] ||
        fail "$stage: mapping files do not open in Keyloom.exe: $(default_value 'HKLM\Software\Classes\Keyloom.Mapping\shell\open\command')"
    [ "$(default_value 'HKLM\Software\Classes\Keyloom.Mapping\DefaultIcon')" = 'C:\Program Files\Keyloom\Keyloom.exe,0' ] ||
        fail "$stage: mapping files do not show Keyloom's icon"
    key_exists 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keyloom' || fail "$stage: no uninstall entry"
}

# A test that ran before may have left an installation behind.
if [ -e "$folder/Uninstall.exe" ]; then
    "$wine_run" "$folder/Uninstall.exe" /S
    for _ in $(seq 120); do
        [ -e "$folder" ] || break
        sleep 0.5
    done
fi

"$wine_run" "$installer" /S || fail "the installer exited with $?"
check_installed "installed"

reported=$("$wine_run" "$folder/keyloom-cli.exe" --version | tr -d '\r')
[[ "$reported" == *"$version"* ]] || fail "the installed keyloom-cli.exe --version printed: $reported"

echo "=== with the installed Keyloom running"
KEYLOOM_SETTINGS_FILE="$("$wine_run" winepath -w "$work/settings.conf" | tr -d '\r')" \
    KEYLOOM_PREFERENCES_FILE="$("$wine_run" winepath -w "$work/preferences.xml" | tr -d '\r')" \
    "$wine_run" "$folder/Keyloom.exe" >"$work/keyloom.log" 2>&1 &
keyloom_pid=$!
for _ in $(seq 120); do
    xdotool search --onlyvisible --name '^Keyloom V' >/dev/null 2>&1 && break
    sleep 0.5
done
if ! xdotool search --onlyvisible --name '^Keyloom V' >/dev/null 2>&1; then
    cat "$work/keyloom.log" >&2
    fail "the installed Keyloom.exe showed no window"
    exit 1
fi

before=$(cd "$folder" && ls -l --time-style=+%s.%N)
status=0
"$wine_run" "$installer" /S || status=$?
[ "$status" -eq "$exit_keyloom_running" ] || fail "installing over a running Keyloom exited with $status"

# The uninstaller runs in place, and so reports how it ended, when told its folder (without quotes:
# Wine's short name of the folder has no blank).
status=0
"$wine_run" "$folder/Uninstall.exe" /S "_?=$("$wine_run" winepath -s 'C:\Program Files\Keyloom' | tr -d '\r')" || status=$?
[ "$status" -eq "$exit_keyloom_running" ] || fail "uninstalling a running Keyloom exited with $status"

[ "$(cd "$folder" && ls -l --time-style=+%s.%N)" = "$before" ] || fail "the folder changed while Keyloom ran"
check_installed "while Keyloom ran"
kill -0 "$keyloom_pid" 2>/dev/null || fail "Keyloom ended while it was installed over or uninstalled"

# Closed as its close button does; it has no edits to ask about.
"$wine_run" taskkill /IM Keyloom.exe >/dev/null
for _ in $(seq 60); do
    kill -0 "$keyloom_pid" 2>/dev/null || break
    sleep 0.5
done
kill -0 "$keyloom_pid" 2>/dev/null && fail "Keyloom did not end when asked to close"
keyloom_pid=""

echo "=== installed again, over the first installation"
echo "the README of an older version" >"$folder/README.md"
"$wine_run" "$installer" /S || fail "installing over the first installation exited with $?"
check_installed "installed over"

# The uninstaller runs a copy of itself from the temporary folder and returns at once: wait for
# the copy to remove the folder.
"$wine_run" "$folder/Uninstall.exe" /S
for _ in $(seq 120); do
    [ -e "$folder" ] || break
    sleep 0.5
done

[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder" | tr '\n' ' ')"
for entry in "${entries[@]}"; do
    [ ! -e "$menu/${entry%%:*}" ] || fail "the Start-menu entry ${entry%%:*} is left"
done
for key in "${keys[@]}"; do
    ! key_exists "$key" || fail "the registry key $key is left"
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "Installed, refused while Keyloom ran, installed over and uninstalled without a trace."
