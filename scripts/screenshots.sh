#!/usr/bin/env bash
# Makes packaging/screenshots/*.png, the pictures the AppStream metadata names, from the program
# drawn off screen with the example workbook. Run it after a change the window shows, and commit
# the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DFLOWMERE_GUI=ON >/dev/null
cmake --build build --target flowmere-screenshots
mkdir -p packaging/screenshots
QT_QPA_PLATFORM=offscreen build/tests/app/flowmere-screenshots packaging/screenshots \
    examples/example.cfs
ls packaging/screenshots/*.png
