#!/usr/bin/env bash
# Peak memory and time of `fendra-cli stats` with a generated affix catalogue (data.ini) of
# SIZE_MB megabytes (default 50): sections of seven keys, GBK, CR LF, as the game's file is laid
# out. Usage: bash bench/catalogue_memory.sh [path/to/fendra-cli] [SIZE_MB]
set -euo pipefail
cli=${1:-build/release/bin/fendra-cli}
size_mb=${2:-50}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/saves"
cp "$here/demo/characters/Aria.json" "$work/saves/"
cp "$here/demo/data_.ini" "$work/"
awk -v bytes=$((size_mb * 1024 * 1024)) 'BEGIN {
  ORS = "\r\n"
  for (i = 0; total < bytes; ++i) {
    line = sprintf("[%d]\r\nname=力量加成%d\r\nEffectId=Effect_%d\r\nEffectName=StrengthBonus%d\r\nparama1=value\r\nparama1_value=%d\r\nsemantic=Strength", i, i, i, i, i)
    print line
    total += length(line) + 2
  }
}' | iconv -f UTF-8 -t GBK > "$work/data.ini"
echo "data.ini: $(stat -c %s "$work/data.ini") bytes"
for run in 1 2 3; do
  /usr/bin/time -f "run $run: %e s elapsed, %U s user, %M KB peak" \
    "$cli" stats Aria --saves "$work/saves" --data "$work" > /dev/null
done
