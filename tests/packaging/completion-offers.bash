# Sourced by the completion tests: what keyloom-cli's bash completion offers for a command line.

# offers COMPLETION_FILE WORD... : runs the completion function in a fresh non-interactive bash as
# bash would on Tab, the last word being the one completed, and prints the offers sorted, one a
# line.
offers()
{
    local file=$1
    shift
    bash --norc --noprofile -c '
        source "$1" || exit 1
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        _keyloom_cli "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' completion "$file" "$@" | sed '/^$/d' | LC_ALL=C sort
}
