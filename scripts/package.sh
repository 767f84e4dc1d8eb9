#!/usr/bin/env bash
# Builds the Debian package: a Release tree of its own (build-package/), stripped binaries, the
# .deb in dist/. Then checks it as a distribution would (lintian, appstreamcli) and prints its
# path. Exits non-zero when the build fails or either checker finds an error or a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# The checkers and the tools cpack calls; only packaging needs them, so they are not build deps.
scripts/deps.sh --with dpkg-dev file lintian appstream man-db

# The same sources give the same package: every time stamp (the archive's and the user's guide
# inside the program) is the last commit's.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH

# Debian's hardening flags, all of them (stack protector, fortified calls, read-only relocations
# bound at start), and stack clash protection, which this dpkg does not add by itself. Their -O2
# is left out (Release optimises); -g stays, for the debug files beside the package.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS | sed -e 's/-O2//') -fstack-clash-protection"
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build=build-package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLOWMERE_GUI=ON \
    -DFLOWMERE_TESTS=OFF -DFLOWMERE_BENCH=OFF -DFLOWMERE_FUZZ=OFF -DFLOWMERE_SANITIZE=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

mkdir -p dist
# The debug information goes into dist/*.debug, named by the programs' debug links so that a
# debugger finds it; the packed programs carry neither it nor the compiler's .comment notes.
for program in app/flowmere cli/flowmere-cli; do
    [ -f "$build/$program" ] || continue
    name=$(basename "$program")
    # A program left as it was by an earlier run has given its debug information already.
    readelf -S "$build/$program" | grep -q '\.debug_info' || continue
    objcopy --only-keep-debug --compress-debug-sections "$build/$program" "dist/$name.debug"
    objcopy --strip-debug --remove-section=.comment --add-gnu-debuglink="dist/$name.debug" \
        "$build/$program"
done
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
mv -f "$deb" dist/
deb="dist/$(basename "$deb")"

echo "== lintian"
lintian --fail-on error,warning --info "$deb"
echo "== appstreamcli validate"
# The metadata as installed, taken from the package itself.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml

echo "$root/$deb"
