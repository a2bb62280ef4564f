#!/usr/bin/env bash
# The packages as users get them:
#   the Debian package (from the given Linux build folder): its control fields and its files;
#   the Windows zip (scripts/package-windows.sh, from the given Windows build folder): its files,
#   its size, and fendra-cli.exe run from the unpacked folder under Wine.
#   tests/packaging/check_packages.sh LINUX_BUILD_FOLDER WINDOWS_BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$1"
windows_build="$2"
failed=0
expect() {  # expect WHAT TEXT PATTERN
  if grep -qE -- "$3" <<<"$2"; then echo "ok: $1"; else echo "MISSING: $1 ($3)"; failed=$((failed + 1)); fi
}

deb=$(bash scripts/package-debian.sh "$build" | tail -1)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
echo "$deb: $(stat -c %s "$deb") bytes"
expect "package name" "$info" '^ Package: fendra-editor$'
expect "depends on Qt 6 Widgets" "$info" 'Depends:.*libqt6widgets6'
for file in usr/bin/fendra-editor usr/bin/fendra-cli usr/lib/fendra-editor/fendra-editor \
            usr/lib/fendra-editor/fendra-cli usr/lib/fendra-editor/data.ini \
            usr/lib/fendra-editor/data_.ini usr/share/applications/fendra-editor.desktop; do
  expect "$file" "$contents" " \./$file( |$)"
done

zip=$(bash scripts/package-windows.sh "$windows_build" | tail -1)
listing=$(unzip -l "$zip")
echo "$zip: $(stat -c %s "$zip") bytes"
echo "$listing"
name=$(basename "$zip" .zip)
files=(fendra-cli.exe data.ini data_.ini README.txt demo-characters/Aria.json)
[ -f "$windows_build/bin/fendra-editor.exe" ] && files+=(fendra-editor.exe)
for file in "${files[@]}"; do
  expect "$file in the zip" "$listing" " $name/$file$"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
export HOME="${WINE_HOME:-$PWD/build/windows/wine-home}"
export WINEPREFIX="${WINEPREFIX:-$HOME/prefix}"
export WINEDEBUG=-all
mkdir -p "$HOME"
# From the unpacked folder, as a player starts it: the demo characters are not where it looks.
listed=$(cd "$work/$name" && /usr/lib/wine/wine64 fendra-cli.exe list --saves demo-characters)
echo "fendra-cli.exe list --saves demo-characters:"
echo "$listed"
expect "the demo characters listed" "$listed" '^Aria$'
catalogue=$(cd "$work/$name" && /usr/lib/wine/wine64 fendra-cli.exe catalogue)
expect "data.ini read beside the program" "$catalogue" '^Affix_MaxHealth'
wineserver -w
echo "$failed missing"
[ "$failed" -eq 0 ]
