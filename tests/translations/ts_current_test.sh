#!/usr/bin/env bash
# Fails when translations/flowmere.ts lacks a text of the program or keeps one it no longer has:
# lupdate writes the file afresh into a temporary folder and the texts are compared.
# Usage: ts_current_test.sh SOURCE_DIR LUPDATE
set -euo pipefail
source_dir=$1
lupdate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# As scripts/update-translations.sh writes it.
(cd "$source_dir" && "$lupdate" -silent -locations none -extensions cpp,h -no-obsolete app view \
    -ts "$work/flowmere.ts")

# The contexts and texts in order; the file's layout and the tool's version do not matter.
texts() {
    awk '/<(name|source|comment|extracomment)>/ { on = 1 }
         on { sub(/^ */, ""); print }
         /<\/(name|source|comment|extracomment)>/ { on = 0 }' "$1"
}
if ! diff -u <(texts "$source_dir/translations/flowmere.ts") <(texts "$work/flowmere.ts") \
    >"$work/diff"; then
    echo "translations/flowmere.ts is out of date with the program's texts; run" >&2
    echo "scripts/update-translations.sh and commit translations/. The differences:" >&2
    cat "$work/diff" >&2
    exit 1
fi
echo "translations/flowmere.ts is current"
