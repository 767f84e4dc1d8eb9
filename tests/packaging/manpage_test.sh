#!/usr/bin/env bash
# Keeps a manual page true to its program: every command that `PROGRAM --help` lists under
# "Commands:" must have its own section in the page, and every option the help text names must
# be described there.
#
# Usage: manpage_test.sh PROGRAM PAGE   (PAGE as written, roff source)
set -euo pipefail
program=$1
page=$2

help=$("$program" --help)

# The page as a reader sees its words: roff's escaped minus signs and font changes removed.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(..//g' "$page")

failures=0
fail() {
    echo "$page: $1"
    failures=$((failures + 1))
}

# A command's synopsis line is indented by two spaces under "Commands:"; the continuation lines
# of a long synopsis are indented further and name no command.
commands=$(printf '%s\n' "$help" | awk '/^Commands:/ { on = 1; next }
                                         on && /^$/ { on = 0 }
                                         on && /^  [^ ]/ { print $1 }')
for command in $commands; do
    grep -Eq "^\.SS \"?$command( |\"|$)" <<<"$text" || fail "no section for the command \"$command\""
done

options=$(printf '%s\n' "$help" | grep -oE '(^|[][ |(])--?[a-z][a-z-]*' | sed -E 's/^[][ |(]//' |
    sort -u)
for option in $options; do
    grep -Eq -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$text" || fail "the option \"$option\" is not described"
done

if [ -z "$options" ]; then
    fail "\"$program --help\" names no option: is it the right program?"
fi
[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$page"): $(wc -w <<<"$commands") commands and $(wc -w <<<"$options") options described"
