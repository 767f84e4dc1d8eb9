#!/usr/bin/env bash
# The source package builds with what the project's own build installs: debian/control's
# Build-Depends (debhelper aside) name exactly the build packages of scripts/deps.sh.
set -euo pipefail
root=$1
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control" | sed '$d' \
    | sed -e 's/^Build-Depends://' | tr ',' '\n' | sed -e 's/(.*)//' -e 's/<.*>//' -e 's/ //g' \
    | grep -v '^$' | grep -v '^debhelper-compat$' | sort)
installed=$("$root/scripts/deps.sh" --print-build | sort)
if [ "$declared" != "$installed" ]; then
    echo "debian/control Build-Depends and scripts/deps.sh differ:" >&2
    diff <(echo "$installed") <(echo "$declared") >&2 || true
    exit 1
fi
echo "Build-Depends match scripts/deps.sh"
