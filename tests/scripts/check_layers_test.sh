#!/usr/bin/env bash
# The layer check fails on a tree with an upward include and a Qt header in the engine, naming
# both, and passes on the repository itself.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../scripts/check-layers.sh"

out=$("$check" "$here/data/layers-bad" 2>&1)
rc=$?
fail=0
[ $rc -eq 1 ] || { echo "expected exit 1 on the bad tree, got $rc"; fail=1; }
grep -q '^model/upward.h:4: model may not include from storage/$' <<<"$out" ||
    { echo "upward include not reported"; fail=1; }
grep -q '^statement/widget.cpp:1: statement is standard library only (includes <QString>)$' \
    <<<"$out" || { echo "Qt header in the engine not reported"; fail=1; }
if grep -q 'view/fine.cpp' <<<"$out"; then
    echo "an allowed include was reported"
    fail=1
fi
"$check" "$here/../.." >/dev/null || { echo "the repository breaks its layers"; fail=1; }
[ $fail -eq 0 ] && echo "The layer check reports what it must."
exit $fail
