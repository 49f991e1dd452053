#!/usr/bin/env bash
# The manual page of velmora-cfg describes every command with all of its options, as the
# program's own help lists them.
# Usage: velmora_cfg_manpage_test.sh VELMORA_CFG MANPAGE_SOURCE
set -uo pipefail
export VELMORA_CFG=$(realpath "$1")
page=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/velmora_cfg_help.sh"

passed=0
failed=0
check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
    fi
}
# The entry of COMMAND in the page: its line "*COMMAND* operands [options]".
entry_of() { grep -m1 "^\*$1\* " "$page"; }

commands=$(velmora_cfg_commands)
check "velmora-cfg --help lists commands" test -n "$commands"
for command in $commands; do
    entry=$(entry_of "$command")
    check "the page has an entry for '$command'" test -n "$entry"
    for option in $(velmora_cfg_command_options "$command"); do
        check "the entry of '$command' shows $option" grep -qF -- "*$option*" <<<"$entry"
    done
done
for option in --help --version; do
    check "the page describes $option" grep -q "^\*$option\*$" "$page"
done

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
