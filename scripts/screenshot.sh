#!/usr/bin/env bash
# Renders the main window with a demo character loaded, with the real widgets on Qt's offscreen
# platform: docs/screenshot.png (Simplified Chinese), docs/screenshot-en.png (English),
# docs/screenshot-zh-TW.png (Traditional Chinese), docs/screenshot-2x.png (at a scale factor
# of 2, as on a high-DPI screen), docs/screenshot-no-characters.png (no save found) and
# docs/screenshot-all-data.png (the page of every value).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target gui_tests gui_hidpi_tests
mkdir -p docs
shots=(docs/screenshot.png docs/screenshot-en.png docs/screenshot-zh-TW.png docs/screenshot-2x.png
       docs/screenshot-no-characters.png docs/screenshot-all-data.png)
rm -f "${shots[@]}"
# The language screenshots are named after the main one's path.
FENDRA_SCREENSHOT="$PWD/docs/screenshot.png" \
  FENDRA_SCREENSHOT_EMPTY="$PWD/docs/screenshot-no-characters.png" \
  FENDRA_SCREENSHOT_TREE="$PWD/docs/screenshot-all-data.png" build/dev/bin/gui_tests \
  --gtest_filter='Screenshot.*:Languages.*'
FENDRA_SCREENSHOT_2X="$PWD/docs/screenshot-2x.png" build/dev/bin/gui_hidpi_tests
for shot in "${shots[@]}"; do
  test -s "$shot"
  echo "Wrote $shot"
done
