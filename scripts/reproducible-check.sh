#!/usr/bin/env bash
# Builds the last commit's packages twice, in two clean clones at different depths of the file
# system, and compares them byte for byte: the maker's package (scripts/package.sh) and, with
# --debian, the source package's binary packages as well (scripts/debian-check.sh --twice).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for place in a b/elsewhere; do
    git clone -q --no-hardlinks "$root" "$work/$place/flowmere"
    git -C "$work/$place/flowmere" checkout -q --detach "$commit"
    (cd "$work/$place/flowmere" && scripts/package.sh >"$work/$place.log" 2>&1) || {
        tail -n 40 "$work/$place.log" >&2
        exit 1
    }
done
for deb in "$work"/a/flowmere/dist/*.deb; do
    if ! cmp -s "$deb" "$work/b/elsewhere/flowmere/dist/$(basename "$deb")"; then
        echo "not reproducible: $(basename "$deb") differs between the two builds" >&2
        exit 1
    fi
done
echo "scripts/package.sh: both builds are identical"

if [ "${1:-}" = --debian ]; then
    scripts/debian-check.sh --twice "$work/debian"
fi
