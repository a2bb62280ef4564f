#!/usr/bin/env bash
# The Debian package as users and packagers meet it:
#   its control fields, and each file where the desktop, `man` and software centres look for it;
#   lintian (errors and warnings fail), the AppStream metadata through appstreamcli;
#   the window's X class, which must be the desktop entry's StartupWMClass for the dock to group it.
#   tests/packaging/check_debian.sh BUILD_FOLDER     (an optimised build: the release preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$1"
failed=0
expect() {  # expect WHAT TEXT PATTERN
  if grep -qE -- "$3" <<<"$2"; then echo "ok: $1"; else echo "MISSING: $1 ($3)"; failed=$((failed + 1)); fi
}

deb=$(bash scripts/package-debian.sh "$build" | tail -1)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
version=$(dpkg-deb --field "$deb" Version)
echo "$deb: $(stat -c %s "$deb") bytes"
expect "package name" "$info" '^ Package: fendra-editor$'
expect "depends on Qt 6 Widgets" "$info" 'Depends:.*libqt6widgets6'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$deb" "$work"
metainfo=$(cd "$work" && ls usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -1 || true)
for file in usr/bin/fendra-editor usr/bin/fendra-cli usr/lib/fendra-editor/fendra-editor \
            usr/lib/fendra-editor/fendra-cli usr/lib/fendra-editor/data.ini \
            usr/lib/fendra-editor/data_.ini usr/share/applications/fendra-editor.desktop \
            usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/fendra-editor.png \
            usr/share/icons/hicolor/scalable/apps/fendra-editor.svg \
            usr/share/man/man1/fendra-cli.1.gz usr/share/man/man6/fendra-editor.6.gz \
            usr/share/doc/fendra-editor/copyright usr/share/doc/fendra-editor/changelog.gz \
            "${metainfo:-usr/share/metainfo/<id>.metainfo.xml}"; do
  expect "$file" "$contents" " \./$file( |$)"
done

# The menu entry names the icon the package installs, and the metadata names the menu entry.
desktop=$(cat "$work/usr/share/applications/fendra-editor.desktop" 2>/dev/null || true)
expect "the desktop entry's icon" "$desktop" '^Icon=fendra-editor$'
expect "Traditional Chinese name" "$desktop" '^Name\[zh_TW\]=簡單修改工具$'
expect "Traditional Chinese comment" "$desktop" '^Comment\[zh_TW\]='
expect "the window's class" "$desktop" '^StartupWMClass=fendra-editor$'
[ -n "$metainfo" ] && expect "the metadata launches the desktop entry" "$(cat "$work/$metainfo")" \
  '<launchable type="desktop-id">fendra-editor.desktop</launchable>'
# man finds the pages in the package's tree, and they say what they are.
expect "man fendra-cli" "$(MANPATH="$work/usr/share/man" man -P cat fendra-cli 2>/dev/null | head -5)" \
  'fendra-cli - inspect, script and edit'
expect "man 6 fendra-editor" "$(MANPATH="$work/usr/share/man" man -P cat 6 fendra-editor 2>/dev/null | head -5)" \
  'fendra-editor - edit the character saves'
expect "copyright in the machine-readable format" "$(head -1 "$work/usr/share/doc/fendra-editor/copyright")" \
  '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'
expect "the changelog's newest entry is this version" \
  "$(zcat "$work/usr/share/doc/fendra-editor/changelog.gz" | head -1)" "^fendra-editor \(${version//./\\.}\) "
for program in fendra-cli fendra-editor; do
  expect "$program stripped" "$(file -L "$work/usr/lib/fendra-editor/$program")" ', stripped$'
done

# Debian's own checks. Each left at info level is listed in the README's packaging notes.
if command -v lintian >/dev/null; then
  if lintian --fail-on error,warning --display-info "$deb"; then echo "ok: lintian"
  else echo "MISSING: lintian without errors and warnings"; failed=$((failed + 1)); fi
else
  echo "MISSING: lintian (bash scripts/install-deps.sh installs it)"; failed=$((failed + 1))
fi
if command -v appstreamcli >/dev/null && [ -n "$metainfo" ]; then
  if appstreamcli validate --no-net "$work/$metainfo"; then echo "ok: appstreamcli validate"
  else echo "MISSING: valid AppStream metadata"; failed=$((failed + 1)); fi
else
  echo "MISSING: appstreamcli and the metadata (bash scripts/install-deps.sh installs it)"
  failed=$((failed + 1))
fi

# The packaged window on a display of its own: its X class (instance and class) as xwininfo
# shows it, "fendra-editor" both.
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
  # Up to two minutes: a first start on a busy machine (fonts not yet cached) can take long.
  # The test script sends every other window offscreen; this one must reach the X display.
  windows=$(HOME="$work" timeout 150 env -u QT_QPA_PLATFORM xvfb-run -a sh -c '
    "$1" "$2" 2>/dev/null & program=$!
    for i in $(seq 1 240); do
      sleep 0.5
      listed=$(xwininfo -root -tree | grep -F "(\"fendra-editor\"" || true)
      [ -n "$listed" ] && break
    done
    echo "$listed"; kill $program' sh "$work/usr/lib/fendra-editor/fendra-editor" \
      "$PWD/demo/characters" || true)
  echo "$windows"
  expect "the window's class is StartupWMClass" "$windows" '\("fendra-editor" "fendra-editor"\)'
else
  echo "MISSING: xvfb-run and xwininfo (bash scripts/install-deps.sh installs them)"
  failed=$((failed + 1))
fi
echo "$failed missing"
[ "$failed" -eq 0 ]
