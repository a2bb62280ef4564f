#!/usr/bin/env bash
# The packages as users get them:
#   the Debian package (from the given Linux build folder, an optimised one): check_debian.sh;
#   the Windows zip (scripts/package-windows.sh, from the given Windows build folder): its files,
#   its size, the DLLs its programs import (system ones only), and fendra-cli.exe run from the
#   unpacked folder under Wine.
#   tests/packaging/check_packages.sh LINUX_BUILD_FOLDER WINDOWS_BUILD_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$1"
windows_build="$2"
failed=0
expect() {  # expect WHAT TEXT PATTERN
  if grep -qE -- "$3" <<<"$2"; then echo "ok: $1"; else echo "MISSING: $1 ($3)"; failed=$((failed + 1)); fi
}

if ! bash tests/packaging/check_debian.sh "$build"; then
  echo "MISSING: the Debian package as checked above"; failed=$((failed + 1))
fi

zip=$(bash scripts/package-windows.sh "$windows_build" | tail -1)
listing=$(unzip -l "$zip")
echo "$zip: $(stat -c %s "$zip") bytes"
echo "$listing"
name=$(basename "$zip" .zip)
for file in fendra-editor.exe fendra-cli.exe data.ini data_.ini README.txt demo-characters/Aria.json; do
  expect "$file in the zip" "$listing" " $name/$file$"
done
readme_start=$(unzip -p "$zip" "$name/README.txt" | head -c 3 | od -An -tx1 | tr -d ' \n')
expect "README.txt starts with the UTF-8 byte-order mark" "$readme_start" '^efbbbf$'
# The programs need nothing beside them: no DLL in the zip, and only system DLLs imported.
if grep -qi '\.dll$' <<<"$listing"; then echo "MISSING: a zip without DLLs"; failed=$((failed + 1)); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
for program in fendra-editor.exe fendra-cli.exe; do
  imports=$(x86_64-w64-mingw32-objdump -p "$work/$name/$program" | sed -n 's/^\s*DLL Name: //p' | tr 'a-z' 'A-Z')
  unexpected=$(grep -vxE 'ADVAPI32.DLL|COMCTL32.DLL|GDI32.DLL|KERNEL32.DLL|MSVCRT.DLL|OLE32.DLL|SHELL32.DLL|USER32.DLL|VERSION.DLL' <<<"$imports" || true)
  expect "$program imports only system DLLs${unexpected:+ (not: $unexpected)}" "${unexpected:-none}" '^none$'
done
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
