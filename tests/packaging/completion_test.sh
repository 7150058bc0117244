#!/usr/bin/env bash
# Bash completion of tarnsize-cli, driven as bash drives it: the script registers _tarnsize_cli for
# tarnsize-cli (complete -p), and each case fills COMP_WORDS and COMP_CWORD, calls it and compares the
# completions (COMPREPLY, sorted) with what the program's own help and station listing say.
#   completion_test.sh TARNSIZE_CLI COMPLETION_SCRIPT
set -uo pipefail
cli=$1
# shellcheck source=/dev/null
source "$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

complete -p tarnsize-cli 2>/dev/null | grep -q -- '-F _tarnsize_cli tarnsize-cli$' ||
    fail "complete -p: tarnsize-cli is not completed by _tarnsize_cli"

# complete WORD...: the completions of the last word of "tarnsize-cli WORD...", one a line, sorted.
complete_line() {
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    _tarnsize_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() { # WHAT EXPECTED ACTUAL (EXPECTED in any order)
    local expected
    expected=$(sort <<<"$2")
    [ "$expected" = "$3" ] || fail "$1: expected [$(echo $expected)], got [$(echo $3)]"
}
expect_has() { # WHAT WORD ACTUAL
    grep -qx -- "$2" <<<"$3" || fail "$1: $2 not among [$(echo $3)]"
}
expect_lacks() { # WHAT WORD ACTUAL
    grep -qx -- "$2" <<<"$3" && fail "$1: $2 should not be among [$(echo $3)]"
}

# A folder with one file of each kind the commands take, and a subfolder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch site.bzp "other site.bzp" record.ndc hourly.TXT notes.md series.tsf
mkdir sub

# Commands, options and subcommands, as the help lists them.
expect "commands" "$(printf '%s\n' --help design-table graph new report size stations)" "$(complete_line "")"
expect "a command by its start" "stations" "$(complete_line st)"
expect "stations subcommands" "$(printf '%s\n' add check delete)" "$(complete_line stations "")"
expect "size options" "$(printf '%s\n' --help --install-dir --json --scenarios --work-dir -h)" \
    "$(complete_line size site.bzp -)"
expect_has "new options" --imperviousness "$(complete_line new site.bzp --imp)"
expect_has "stations add options" --replace "$(complete_line stations add record.ndc --)"
expect_has "graph options (hand-written help)" --ymax "$(complete_line graph series.tsf 1 out.png --y)"

# Files by what the command takes; folders to go into.
expect "projects for size" "$(printf '%s\n' 'other site.bzp' site.bzp sub)" "$(complete_line size "")"
expect "projects for report" "$(printf '%s\n' 'other site.bzp' site.bzp sub)" "$(complete_line report "")"
expect "records for stations check" "$(printf '%s\n' hourly.TXT record.ndc sub)" "$(complete_line stations check "")"
expect "records for stations add" "$(printf '%s\n' hourly.TXT record.ndc sub)" \
    "$(complete_line stations add --state Colorado "")"
expect "time series for graph" "$(printf '%s\n' series.tsf sub)" "$(complete_line graph "")"
expect "folders for --work-dir" "sub" "$(complete_line size site.bzp --work-dir "")"
expect "nothing after a project" "" "$(complete_line size site.bzp "")"

# Values: station ids from the program's own listing, the unit systems.
ids=$("$cli" stations | awk 'NR > 1 { print $1 }' | sort)
[ -n "$ids" ] || fail "tarnsize-cli stations lists no station"
expect "station ids for new --station" "$ids" "$(complete_line new site.bzp --station "")"
expect_has "station 3005 by its start" 3005 "$(complete_line new site.bzp --station 30)"
expect "station ids for stations delete" "$ids" "$(complete_line stations delete "")"
expect "no ids for an installation that is not there" "" \
    "$(complete_line new site.bzp --install-dir "$work/none" --station "")"
expect "units" "$(printf '%s\n' Metric US)" "$(complete_line new site.bzp --units "")"
expect "no completion for a number" "" "$(complete_line new site.bzp --area "")"

[ "$failures" -eq 0 ] && echo "completion: every case gives what the program's help and listing say"
exit $((failures > 0))
