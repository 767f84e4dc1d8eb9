#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# --print-build lists the packages the build alone needs; --with PACKAGE... installs those too
# (the packaging scripts' tools).
set -euo pipefail

# What building the programs needs; debian/control's Build-Depends names the same (a test checks).
build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    libxlsxwriter-dev libssl-dev zlib1g-dev
    libzip-dev libexpat1-dev
    qt6-l10n-tools
)
# What the tests and benchmarks need besides.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation xvfb xauth
    poppler-utils
    clang-format
    libreoffice-calc-nogui
)
if [ "${1:-}" = --print-build ]; then
    printf '%s\n' "${build_packages[@]}"
    exit 0
fi
packages=("${build_packages[@]}" "${test_packages[@]}")
if [ "${1:-}" = --with ]; then
    shift
    packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These Debian packages are missing and neither root nor sudo is available:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
