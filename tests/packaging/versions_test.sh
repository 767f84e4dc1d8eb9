#!/usr/bin/env bash
# The package's changelog and its AppStream release list must start with the version being
# built; lintian and software centres read them, and a new version needs its entry in both.
#
# Usage: versions_test.sh VERSION CHANGELOG METAINFO
set -euo pipefail
version=$1
changelog=$2
metainfo=$3

failures=0
latest=$(sed -nE '1s/^flowmere \(([^)]*)\).*/\1/p' "$changelog")
if [ "$latest" != "$version" ]; then
    echo "$changelog: the latest entry is \"$latest\", not $version"
    failures=$((failures + 1))
fi
release=$(grep -oE '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 |
    sed -E 's/.*version="([^"]*)"/\1/')
if [ "$release" != "$version" ]; then
    echo "$metainfo: the latest release is \"$release\", not $version"
    failures=$((failures + 1))
fi
# Software centres show what each release brought: every release has its description.
undescribed=$(awk '/<release /{open=1; described=0; if ($0 ~ /\/>/) {print; open=0}}
    open && /<description>/{described=1}
    open && /<\/release>/{if (!described) print; open=0}' "$metainfo")
if [ -n "$undescribed" ]; then
    echo "$metainfo: releases without a description: $undescribed"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "changelog and metainfo name $version"
[ "$failures" -eq 0 ]
