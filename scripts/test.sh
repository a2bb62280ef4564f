#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
# GUI tests run on Qt's offscreen platform: no display needed.
export QT_QPA_PLATFORM=offscreen
ctest --preset dev -j "$(nproc)"
