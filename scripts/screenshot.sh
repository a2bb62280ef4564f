#!/usr/bin/env bash
# Renders the main window with a demo character loaded, with the real widgets on Qt's offscreen
# platform, to docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target gui_tests
mkdir -p docs
rm -f docs/screenshot.png
FENDRA_SCREENSHOT="$PWD/docs/screenshot.png" build/dev/bin/gui_tests --gtest_filter='Screenshot.*'
test -s docs/screenshot.png
echo "Wrote docs/screenshot.png"
