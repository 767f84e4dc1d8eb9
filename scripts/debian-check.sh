#!/usr/bin/env bash
# Builds the Debian source package's binary packages as a distribution would and checks them:
# dpkg-buildpackage -us -uc -b in a clean copy of the last commit, lintian (pedantic, with the
# informational tags; anything it reports fails unless an override gives the reason), the
# command-line package free of Qt, and the AppStream metadata. With --twice it builds again in a
# second folder and compares the packages byte for byte (reproducible builds).
#
# Usage: scripts/debian-check.sh [--twice] [OUTDIR]   (default OUTDIR: dist/debian)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
twice=false
if [ "${1:-}" = --twice ]; then
    twice=true
    shift
fi
out=${1:-"$root/dist/debian"}

# What building and checking a source package needs beyond the project's own build.
scripts/deps.sh --with debhelper dpkg-dev lintian appstream file man-db git

# Both builds take this commit, whatever lands while they run.
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the last commit in folder $1 (a fresh clone: nothing of this checkout's build trees
# or uncommitted files); leaves the packages beside it.
build() {
    git clone -q --no-hardlinks "$root" "$1"
    git -C "$1" checkout -q --detach "$commit"
    (cd "$1" && dpkg-buildpackage -us -uc -b >"$1.log" 2>&1) || {
        tail -n 40 "$1.log" >&2
        echo "dpkg-buildpackage failed in $1" >&2
        exit 1
    }
}

build "$work/a/flowmere"
changes=$(ls "$work"/a/*.changes)

echo "== lintian"
lintian --pedantic --info --display-experimental --fail-on error,warning,info,pedantic \
    "$changes"

echo "== flowmere-cli without Qt"
cli=$(ls "$work"/a/flowmere-cli_*.deb)
depends=$(dpkg-deb -f "$cli" Depends)
echo "Depends: $depends"
if grep -qi 'qt\|libx11\|libxcb\|libgl' <<<"$depends"; then
    echo "flowmere-cli depends on graphical libraries: $depends" >&2
    exit 1
fi

echo "== appstreamcli validate"
unpacked="$work/unpacked"
dpkg-deb -x "$(ls "$work"/a/flowmere_*.deb)" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

echo "== debug symbols"
ls "$work"/a/*-dbgsym_*.deb >/dev/null

if $twice; then
    echo "== a second build in another folder"
    build "$work/b/elsewhere/flowmere"
    differ=0
    for deb in "$work"/a/*.deb; do
        other="$work/b/elsewhere/$(basename "$deb")"
        if ! cmp -s "$deb" "$other"; then
            echo "not reproducible: $(basename "$deb") differs between the two builds" >&2
            differ=1
        fi
    done
    [ "$differ" -eq 0 ] || exit 1
    echo "both builds are identical"
fi

mkdir -p "$out"
cp "$work"/a/*.deb "$work"/a/*.buildinfo "$changes" "$out"/
ls "$out"/*.deb
