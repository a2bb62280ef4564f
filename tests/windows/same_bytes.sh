#!/usr/bin/env bash
# The same edit saved by fendra-cli on Linux and by fendra-cli.exe under Wine gives the same
# bytes: `set NAME Stats.Gold 12345` on a copy of each demo character, then cmp. The listing and
# the statistics printed are compared too.
#   tests/windows/same_bytes.sh LINUX_CLI WINDOWS_CLI_EXE
# Wine runs in WINEPREFIX (default: build/windows/wine-home/prefix, the test preset's).
set -euo pipefail
cd "$(dirname "$0")/../.."
linux_cli=$(realpath "$1")
windows_cli=$(realpath "$2")
export HOME="${WINE_HOME:-$PWD/build/windows/wine-home}"
export WINEPREFIX="${WINEPREFIX:-$HOME/prefix}"
export WINEDEBUG=-all
mkdir -p "$HOME"
wine=/usr/lib/wine/wine64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r demo/characters "$work/linux"
cp -r demo/characters "$work/windows"
data="$PWD/demo"

passed=0
failed=0
check() {  # check WHAT FILE_A FILE_B
  if cmp "$2" "$3"; then
    echo "same bytes: $1"
    passed=$((passed + 1))
  else
    echo "DIFFERENT: $1"
    failed=$((failed + 1))
  fi
}

"$linux_cli" list --saves "$work/linux" --data "$data" | sort >"$work/list.linux"
"$wine" "$windows_cli" list --saves "Z:$work/windows" --data "Z:$data" | sort >"$work/list.windows"
check "list" "$work/list.linux" "$work/list.windows"

while IFS= read -r name; do
  "$linux_cli" set "$name" Stats.Gold 12345 --saves "$work/linux" --data "$data"
  "$wine" "$windows_cli" set "$name" Stats.Gold 12345 --saves "Z:$work/windows" --data "Z:$data"
  check "$name.json" "$work/linux/$name.json" "$work/windows/$name.json"
  "$linux_cli" stats "$name" --saves "$work/linux" --data "$data" >"$work/stats.linux"
  "$wine" "$windows_cli" stats "$name" --saves "Z:$work/windows" --data "Z:$data" >"$work/stats.windows"
  check "stats $name" "$work/stats.linux" "$work/stats.windows"
  grep -q 12345 "$work/stats.linux" || { echo "the edit is missing: $name"; failed=$((failed + 1)); }
done <"$work/list.linux"

wineserver -w  # let Wine's server end before the next step starts its own
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
