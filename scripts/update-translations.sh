#!/usr/bin/env bash
# Brings the translation files up to date with the program's texts: translations/flowmere.ts
# (every text, for translators to start from) is written afresh; each language's
# flowmere_<locale>.ts keeps its translations and gains the new texts, unfinished.
# Usage: scripts/update-translations.sh [lupdate]
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${1:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
sources=(app view)
# No file names or line numbers: the files change only when a text does.
options=(-silent -locations none -extensions cpp,h)

rm -f translations/flowmere.ts
"$lupdate" "${options[@]}" -no-obsolete "${sources[@]}" -ts translations/flowmere.ts
for ts in translations/flowmere_*.ts; do
    [ -e "$ts" ] || continue
    "$lupdate" "${options[@]}" "${sources[@]}" -ts "$ts"
done
