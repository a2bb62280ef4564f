#!/usr/bin/env bash
# Checks that a change to the engine's load and save paths gives the same bytes: fendra-cli of
# revision REV (default: main) and of the work tree, both built in release mode, print and save
# every file of a set, and every output, exit status and saved file must be identical.
#
#   bash bench/compare_outputs.sh [REV]
#   OLD_BUILD=build/old bash bench/compare_outputs.sh   keeps the old build there (and reuses it)
#
# The set: the JSON files under tests/ and demo/, ../shared/corpus/JSONTestSuite when it is there,
# and the generated saves of 1, 4 and 16 MB (process_bench --generate). For each file:
#   json print FILE --pretty, json print FILE, json print FILE --pretty --raw   (stdout + status)
#   json insert COPY "" --write --force                                         (the saved file)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
rev="${1:-main}"
build="${BUILD_DIR:-build/bench}"
work="$(mktemp -d /tmp/fendra-compare-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The old program, from the revision's files.
old_build="${OLD_BUILD:-$work/old-build}"
if [ ! -x "$old_build/bin/fendra-cli" ]; then
  mkdir -p "$work/old-src"
  git archive "$rev" | tar -x -C "$work/old-src"
  cmake -S "$work/old-src" -B "$old_build" -DCMAKE_BUILD_TYPE=Release -DFENDRA_BUILD_TESTS=OFF \
    -DFENDRA_BUILD_GUI=OFF >/dev/null
  cmake --build "$old_build" -j2 --target fendra-cli >/dev/null 2>&1
fi
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j2 --target fendra-cli process_bench >/dev/null 2>&1
old="$old_build/bin/fendra-cli"
new="$build/bin/fendra-cli"

files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(find tests demo -name '*.json' -print0)
corpus="$root/../shared/corpus/JSONTestSuite"
if [ -d "$corpus" ]; then
  while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$corpus" -name '*.json' -print0)
fi
"$build/bin/process_bench" --generate="$work/saves" --sizes=1,4,16
for f in "$work"/saves/*.json; do files+=("$f"); done

differ=0
compared=0
run_both() {  # label, arguments...; the file is the last argument
  local label="$1"; shift
  local so=0 sn=0
  "$old" "$@" >"$work/o" 2>"$work/oe" || so=$?
  "$new" "$@" >"$work/n" 2>"$work/ne" || sn=$?
  if [ "$so" != "$sn" ] || ! cmp -s "$work/o" "$work/n" || ! cmp -s "$work/oe" "$work/ne"; then
    echo "DIFFERS: $label (status $so / $sn)"
    differ=$((differ + 1))
  fi
  compared=$((compared + 1))
}
for f in "${files[@]}"; do
  run_both "print --pretty $f" json print "$f" --pretty
  run_both "print $f" json print "$f"
  run_both "print --pretty --raw $f" json print "$f" --pretty --raw
  cp "$f" "$work/old.json"
  cp "$f" "$work/new.json"
  so=0 sn=0
  "$old" json insert "$work/old.json" "" --write --force >/dev/null 2>&1 || so=$?
  "$new" json insert "$work/new.json" "" --write --force >/dev/null 2>&1 || sn=$?
  if [ "$so" != "$sn" ] || ! cmp -s "$work/old.json" "$work/new.json"; then
    echo "DIFFERS: save of $f (status $so / $sn)"
    differ=$((differ + 1))
  fi
  compared=$((compared + 1))
done
echo "${#files[@]} files, $compared comparisons, $differ differ (old: $rev, new: the work tree)"
[ "$differ" = 0 ]
