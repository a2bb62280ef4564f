#!/usr/bin/env bash
# Makes dist/fendra-editor-<version>-windows-x64.zip: fendra-editor.exe, fendra-cli.exe, data.ini,
# data_.ini, the demo characters in a folder of their own, and a short README (简体中文, English).
# Unpacked anywhere, it runs without installing anything.
#
#   bash scripts/package-windows.sh               builds the `windows-release` preset (MinGW-w64)
#   bash scripts/package-windows.sh BUILD_FOLDER  from a Windows build folder built already
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-}"
if [ -z "$build" ]; then
  bash scripts/install-deps.sh windows
  cmake --preset windows-release >/dev/null
  cmake --build --preset windows-release -j "$(nproc)" --target fendra-editor fendra-cli
  build=build/windows-release
fi
version=$(sed -n 's/^project(fendra VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="fendra-editor-${version}-windows-x64"
stage="dist/$name"
rm -rf "$stage" "dist/$name.zip"
mkdir -p "$stage/demo-characters"
cp "$build/bin/fendra-editor.exe" "$build/bin/fendra-cli.exe" "$stage/"
cp demo/data.ini demo/data_.ini "$stage/"
cp demo/characters/*.json "$stage/demo-characters/"
# Windows text: CR LF line ends, and the UTF-8 byte-order mark, without which Notepad on a Chinese
# system reads the file in the ANSI code page.
{ printf '\357\273\277'; sed 's/$/\r/' packaging/README-windows.txt; } > "$stage/README.txt"
(cd dist && cmake -E tar cf "$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "dist/$name.zip"
