#!/usr/bin/env bash
# The Windows window (native Win32 controls) under Wine on an X display of its own:
#   docs/screenshot-windows.png              the demo character 星月 and the affixes of an item
#   docs/screenshot-windows-no-characters.png  no save found: the notice and 选择文件夹…
#   docs/screenshot-windows-192dpi-en.png    the statistics page at 192 DPI, in English
#   docs/screenshot-windows-all-data.png     the page of every value, two nodes opened
# Window tests capture them as BMPs; they become PNGs here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target win32_gui_tests
mkdir -p docs
# Each shot in a Wine session of its own, apart from a test run's:
#   shot PNG TEST [VARIABLE=VALUE...]   runs window test TEST, which saves its BMP, as PNG.
export WINEDEBUG=-all
shot() {
  local png="$1" test="$2"
  shift 2
  # A session with registry files of its own has a prefix of its own: they stay in a prefix.
  export HOME="$PWD/build/windows/screenshot-home${FENDRA_SESSION_REG:+-$(basename "$FENDRA_SESSION_REG" .reg)}"
  export WINEPREFIX="$HOME/prefix"
  bash tests/windows/wine_session.sh start
  local bmp="$HOME/shot.bmp"
  rm -f "$bmp"
  local variable=FENDRA_SCREENSHOT
  [ "$test" = WindowsWindowWithoutCharacters.NoticeAndChooseFolderAreOnTopAndAnswer ] && variable=FENDRA_SCREENSHOT_EMPTY
  env "$variable=Z:${bmp//\//\\}" "$@" tests/windows/with_display.sh build/windows/bin/win32_gui_tests.exe \
    --gtest_filter="$test"
  bash tests/windows/wine_session.sh stop
  python3 scripts/bmp-to-png.py "$bmp" "$png"
  echo "Wrote $png"
}
shot docs/screenshot-windows.png WindowsWindow.Screenshot
shot docs/screenshot-windows-all-data.png WindowsWindow.ScreenshotAllData
shot docs/screenshot-windows-no-characters.png WindowsWindowWithoutCharacters.NoticeAndChooseFolderAreOnTopAndAnswer
# At 192 DPI (twice the usual scale) in English, on a screen big enough for the doubled window.
reg="$PWD/build/windows/screenshot-192dpi.reg"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:000000c0\n\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]\n"LogPixels"=dword:000000c0\n' >"$reg"
FENDRA_SCREEN=1600x1200 FENDRA_SESSION_REG="$reg" shot docs/screenshot-windows-192dpi-en.png WindowsWindow.Screenshot \
  FENDRA_SCREENSHOT_LANGUAGE=en FENDRA_SCREENSHOT_STATS=1
