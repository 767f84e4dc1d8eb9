#!/usr/bin/env bash
# Formats every C++ source of ours in place.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/sources.sh
flowmere_sources | xargs -r clang-format -i
