#!/usr/bin/env bash
# The manual pages say what the programs' --help says: tarnsize-cli(1) has every command of the help's
# list, each with every option its own --help lists, and the exit status, environment, files and example;
# tarnsize(1) has the desktop program's options. man reads both without a warning.
#   man_page_test.sh TARNSIZE_CLI TARNSIZE MAN_DIR
set -uo pipefail
cli=$1 desktop=$2 mandir=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The page as man shows it (one long line a paragraph).
render() { MANWIDTH=400 man -l "$1" 2>/dev/null; }
# Nothing for groff to warn about, at the width of a terminal.
for page in "$mandir/tarnsize-cli.1.gz" "$mandir/tarnsize.1.gz"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: man warns: $warnings"
done
# The options of a --help text, one a line: "-o", "--output", "--xmin", ...
options_of() {
    awk '/^ +-/ && index($0, "-") <= 5 { sub(/^ +/, ""); sub(/  .*/, ""); n = split($0, names, /, /)
                      for (i = 1; i <= n; i++) { split(names[i], w, " "); print w[1] } }'
}
# The subsection of COMMAND in a rendered page, up to the next subsection or section.
subsection() {
    awk -v heading="   $2" '$0 == heading { on = 1; next } on && /^[^ ]|^ [^ ]|^  [^ ]|^   [^ ]/ { exit } on' <<<"$1"
}

page=$(render "$mandir/tarnsize-cli.1.gz")
for section in NAME SYNOPSIS DESCRIPTION COMMANDS "EXIT STATUS" ENVIRONMENT FILES EXAMPLE; do
    grep -qx "$section" <<<"$page" || fail "tarnsize-cli(1) has no section $section"
done
grep -q '^ *tarnsize-cli - sizes a separator' <<<"$page" || fail "tarnsize-cli(1): no NAME line"
for text in TARNSIZE_HOME TARNSIZE_QT_MESSAGES Sizing.db '$ tarnsize-cli size site.bzp'; do
    grep -qF -- "$text" <<<"$page" || fail "tarnsize-cli(1) does not mention $text"
done
grep -A1 -E '^ +2( |$)' <<<"$page" | grep -q 'command line is wrong' || fail "tarnsize-cli(1): exit status 2 not explained"

commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^$/ { exit }
                                on { sub(/^ +/, ""); sub(/  .*/, ""); print }')
[ "$(wc -l <<<"$commands")" -ge 6 ] || fail "tarnsize-cli --help lists only: $commands"
while IFS= read -r command; do
    part=$(subsection "$page" "$command")
    [ -n "$part" ] || { fail "tarnsize-cli(1) has no subsection \"$command\""; continue; }
    grep -qF "tarnsize-cli $command" <<<"$part" || fail "tarnsize-cli(1), $command: no usage line"
    # shellcheck disable=SC2086  # the command's words are separate arguments
    for option in $("$cli" $command --help | options_of); do
        grep -qF -- "$option" <<<"$part" || fail "tarnsize-cli(1), $command: option $option missing"
    done
done <<<"$commands"

page=$(render "$mandir/tarnsize.1.gz")
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "SEE ALSO"; do
    grep -qx "$section" <<<"$page" || fail "tarnsize(1) has no section $section"
done
for option in $("$desktop" --help | options_of) PROJECT.bzp tarnsize-cli; do
    grep -qF -- "$option" <<<"$page" || fail "tarnsize(1) does not mention $option"
done

[ "$failures" -eq 0 ] && echo "manual pages: every command and option of --help is on its page"
exit $((failures > 0))
