#!/usr/bin/env bash
# Tab completion of velmora-cfg, run in bash-completion as an interactive shell runs it.
# Usage: velmora_cfg_completion_test.sh VELMORA_CFG COMPLETION_FILE
set -uo pipefail
export VELMORA_CFG=$(realpath "$1")
completion_file=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C

source /usr/share/bash-completion/bash_completion || exit 1
source "$completion_file" || exit 1
source "$here/../support/velmora_cfg_help.sh"

# The candidates offered for Tab at the end of LINE, sorted, on one line. Readline splits the
# line at blanks and makes each "=" a word of its own; bash-completion joins them again.
complete_line() {
    local line=$1
    read -ra COMP_WORDS <<<"${line//=/ = }"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _velmora_cfg velmora-cfg "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

passed=0
failed=0
expect() {
    local line=$1 expected=$2 got
    got=$(complete_line "$line")
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAILED: "%s<Tab>" offered [%s], expected [%s]\n' "$line" "$got" "$expected"
    fi
}
sorted() { printf '%s\n' "$@" | sort | paste -sd ' '; }

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
cd "$fixture" || exit 1
mkdir keys
touch site.cfg OLD.CFG admin.key notes.txt tool.exe list.json apps.csv
cfg_files="OLD.CFG keys site.cfg"
key_files="admin.key keys"
all_files="OLD.CFG admin.key apps.csv keys list.json notes.txt site.cfg tool.exe"

# Every command the program has, and every option each command takes.
commands=$(velmora_cfg_commands)
[[ -n $commands ]] || { echo "FAILED: no commands in velmora-cfg --help"; exit 1; }
expect "velmora-cfg " "$(sorted $commands help)"
expect "velmora-cfg help " "$(sorted $commands help)"
for command in $commands; do
    expect "velmora-cfg $command --" "$(sorted $(velmora_cfg_command_options "$command") --help)"
done

# Words being typed, and operands in their places around options and their values.
expect "velmora-cfg ad" "add-hash add-path"
expect "velmora-cfg -" "--help --version"
expect "velmora-cfg verify " "$cfg_files"
expect "velmora-cfg sign s" "site.cfg"
expect "velmora-cfg keygen " "keys"
expect "velmora-cfg fingerprint " "$key_files"
expect "velmora-cfg hash " "$all_files"
expect "velmora-cfg add-hash site.cfg " "$all_files"
expect "velmora-cfg add-hash site.cfg tool.exe " "$all_files"
expect "velmora-cfg add-hash site.cfg --recursive " "keys"
expect "velmora-cfg add-hash site.cfg --ext " ""
expect "velmora-cfg add-hash site.cfg --recursive keys " "$all_files"
expect "velmora-cfg add-path site.cfg " ""
expect "velmora-cfg delete site.cfg " ""
expect "velmora-cfg help show " ""
expect "velmora-cfg show --public-key " "$key_files"
expect "velmora-cfg show --public-key=" "$key_files"
expect "velmora-cfg sign --private-key=ad" "admin.key"
expect "velmora-cfg new --private-key admin.key " "$cfg_files"
expect "velmora-cfg show --pairs " "$cfg_files"
expect "velmora-cfg add-hash site.cfg --command-line " ""
expect "velmora-cfg add-hash --command-line backup.exe site.cfg " "$all_files"
expect "velmora-cfg verify -- " "$cfg_files"
expect "velmora-cfg import " "$(sorted apps.csv keys list.json)"
expect "velmora-cfg import --to " "$cfg_files"
expect "velmora-cfg import --to site.cfg " "$(sorted apps.csv keys list.json)"
expect "velmora-cfg add-path site.cfg --from-file " "$all_files"
expect "velmora-cfg add-path site.cfg --from-file tool.exe --drive d" "D:"
expect "velmora-cfg add-path --drive E: " "$cfg_files"
expect "velmora-cfg add-path --from-file tool.exe site.cfg " ""
expect "velmora-cfg show --codepage 125" "1250 1251 1252 1253 1254 1255 1256 1257 1258"
expect "velmora-cfg show --codepage 932 " "$cfg_files"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
