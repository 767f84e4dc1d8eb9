#!/usr/bin/env bash
# Fails when any C++ source of ours is not clang-format clean. Fix with: scripts/format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format not installed: skipped"; exit 0; }
dirs=$(ls -d app bench cli export fuzz import model statement storage tests tools update \
    2>/dev/null || true)
# shellcheck disable=SC2086
find $dirs -name '*.cpp' -o -name '*.h' | xargs -r clang-format --dry-run --Werror
