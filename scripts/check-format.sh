#!/usr/bin/env bash
# Fails when any C++ source of ours is not clang-format clean. Fix with: scripts/format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format not installed: skipped"; exit 0; }
. scripts/sources.sh
flowmere_sources | xargs -r clang-format --dry-run --Werror
