#!/usr/bin/env bash
# Formats every C++ source of ours in place.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=$(ls -d app bench cli export fuzz import model statement storage tests tools update \
    2>/dev/null || true)
# shellcheck disable=SC2086
find $dirs -name '*.cpp' -o -name '*.h' | xargs -r clang-format -i
