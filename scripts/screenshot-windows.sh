#!/usr/bin/env bash
# docs/screenshot-windows.png: the Windows window (native Win32 controls) under Wine on an X
# display of its own, with the demo character 星月 selected and the affixes of an item shown.
# The window test WindowsWindow.Screenshot captures it as a BMP; it becomes a PNG here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh windows
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target win32_gui_tests
# A Wine session apart from a test run's.
export HOME="$PWD/build/windows/screenshot-home"
export WINEPREFIX="$HOME/prefix"
export WINEDEBUG=-all
bash tests/windows/wine_session.sh start
trap 'bash tests/windows/wine_session.sh stop' EXIT
bmp="$HOME/screenshot-windows.bmp"
rm -f "$bmp"
FENDRA_SCREENSHOT="Z:${bmp//\//\\}" tests/windows/with_display.sh build/windows/bin/win32_gui_tests.exe \
  --gtest_filter='WindowsWindow.Screenshot'
mkdir -p docs
python3 - "$bmp" docs/screenshot-windows.png <<'PY'
# A 24-bit bottom-up BMP as an RGB PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
assert bits == 24, "a 24-bit BMP is expected"
stride = (width * 3 + 3) & ~3
rows = []
for y in range(abs(height)):
    start = offset + (abs(height) - 1 - y if height > 0 else y) * stride
    bgr = data[start:start + width * 3]
    rgb = bytearray(len(bgr))
    rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
echo "Wrote docs/screenshot-windows.png"
