#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and
# runs them on seed corpora made at run time from demo/ and the shared JSONTestSuite corpus.
#
#   fuzz/run.sh build                      build every target
#   fuzz/run.sh prepare                    build, and write the seed corpora
#   fuzz/run.sh run TARGET SECONDS [ARG..] fuzz TARGET for SECONDS (prepares first when nothing
#                                          is built yet; extra libFuzzer arguments are passed on;
#                                          two runs may go side by side after one prepare)
#   fuzz/run.sh all SECONDS                prepare, then each target in turn for SECONDS
#   fuzz/run.sh replay TARGET FILE..       run TARGET once on each FILE (a crash to look at)
#
# Targets: fuzz_json_parser, fuzz_json_fast_lane, fuzz_json_edit, fuzz_ini_loader,
# fuzz_save_restore.
# Environment: FENDRA_FUZZ_DIR (default build/fuzz) holds the binaries, seeds/, corpus/ (what the
# fuzzer keeps), crashes/ and logs/; CXX (default clang++-14, else clang++).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${FENDRA_FUZZ_DIR:-build/fuzz}
mkdir -p "$out"
out=$(cd "$out" && pwd)
corpus_dir=${FENDRA_CORPUS_DIR:-$root/../shared/corpus}/JSONTestSuite
cxx=${CXX:-$(command -v clang++-14 || command -v clang++)}
targets=(fuzz_json_parser fuzz_json_fast_lane fuzz_json_edit fuzz_ini_loader fuzz_save_restore)

common=(-std=c++20 -g -O1 -fno-omit-frame-pointer -I"$root" -Wall -Wextra
        -fsanitize=address,undefined -fno-sanitize-recover=undefined)

build() {
  mkdir -p "$out/obj"
  # The engines, the code pages and the loader's conversion: what the targets exercise.
  local sources=("$root"/json/*.cpp "$root"/ini/*.cpp "$root"/platform/codepage.cpp
                 "$root"/platform/codepage_tables_posix.cpp "$root"/tables/codepage/codepage_936_table.cpp
                 "$root"/platform/pump.cpp "$root"/platform/fresh_pages_posix.cpp
                 "$root"/platform/files_posix.cpp "$root"/platform/file_failure.cpp
                 "$root"/platform/file_failure_posix.cpp
                 "$root"/app/text_encoding.cpp
                 "$root"/app/save_check.cpp "$root"/app/character_file.cpp "$root"/app/backups.cpp
                 "$root"/app/backup_rows.cpp "$root"/app/save_lock.cpp "$root"/app/standard_json_check.cpp
                 "$root"/platform/file_names.cpp "$root"/platform/folders.cpp
                 "$root"/platform/folders_posix.cpp "$root"/platform/find_files_posix.cpp)
  local src
  for src in "${sources[@]}"; do
    "$cxx" "${common[@]}" -fsanitize=fuzzer-no-link -c "$src" \
      -o "$out/obj/$(echo "${src#"$root"/}" | tr / _).o" &
    if [ "$(jobs -rp | wc -l)" -ge 2 ]; then wait -n; fi
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
  local target
  for target in "${targets[@]}"; do
    "$cxx" "${common[@]}" -fsanitize=fuzzer "$root/fuzz/$target.cpp" "$out"/obj/*.o -o "$out/$target"
  done
}

# Seeds: written fresh on every run, never kept in the repository.
seed_file() {  # seed_file DIR NAME PREFIX-HEX FILE
  local hex=$3
  { printf "$(sed 's/../\\x&/g' <<<"$hex")"; cat "$4"; } >"$1/$2"
}

# Operation records for the edit target: 32 records of 8 bytes, a fixed function of the name.
records_hex() {
  local i hex=""
  for i in 1 2 3 4 5 6 7 8; do hex+=$(printf '%s-%s' "$1" "$i" | sha256sum | cut -c1-64); done
  printf '20%s' "$hex"
}

make_seeds() {
  local dir="$out/seeds" file name
  rm -rf "$dir"
  mkdir -p "$dir"/fuzz_json_parser "$dir"/fuzz_json_fast_lane "$dir"/fuzz_json_edit "$dir"/fuzz_ini_loader \
    "$dir"/fuzz_save_restore
  local json_files=("$root"/demo/characters/*.json)
  if [ -d "$corpus_dir" ]; then
    json_files+=("$corpus_dir"/test_parsing/*.json "$corpus_dir"/test_transform/*.json)
  else
    echo "note: $corpus_dir not found; seeds from demo/ only" >&2
  fi
  for file in "${json_files[@]}"; do
    name=$(basename "$file")
    # lax; strict; lax through the loader's conversion; strict in the naming mode
    for control in 00 01 08 03; do seed_file "$dir/fuzz_json_parser" "$control-$name" "$control" "$file"; done
    # the same modes, each with other split points
    for control in 50 a1 78 f3; do seed_file "$dir/fuzz_json_fast_lane" "$control-$name" "$control" "$file"; done
    case $name in
      n_*|i_*) ;;
      *) seed_file "$dir/fuzz_json_edit" "$name" "$(records_hex "$name")" "$file" ;;
    esac
  done
  cp "$root"/demo/*.ini "$dir/fuzz_ini_loader/"
  # The demo characters, each with a failing step of the save and of the restore (the first four
  # bytes: step, error, step, error and backup).
  for file in "$root"/demo/characters/*.json; do
    name=$(basename "$file")
    for plan in 00000000 03000500 07010b21 0d020209 11031343; do
      seed_file "$dir/fuzz_save_restore" "$plan-$name" "$plan" "$file"
    done
  done
  # A few INI shapes the demo files lack: full-width spaces, an encoded line break, duplicates,
  # lone LF, a header without "]", a NUL inside a line.
  printf '[A]\r\nx=1\r\n  y = two  \r\n[B]\r\nx=3\r\n[A]\r\nz=1\r\nk=a=b=c\r\n' >"$dir/fuzz_ini_loader/shapes.ini"
  printf '\xa1\xa1[\xb5\xc8]\xa1\xa1\r\nk\xa1\xa1=v{\\r\\n}w\xa1\xa1\r\n;x=1\r\n=v\r\nk=\r\n' >"$dir/fuzz_ini_loader/gbk.ini"
  printf '[A]\nx=1\n[abc\r\nk=v\x00tail\r\n[ a ]\r\n k =\x81\r\n' >"$dir/fuzz_ini_loader/odd.ini"
}

run() {  # run TARGET SECONDS [ARGS..]
  local target=$1 seconds=$2
  shift 2
  mkdir -p "$out/corpus/$target" "$out/crashes/$target" "$out/logs"
  local log="$out/logs/$target.log"
  echo "fuzzing $target for $seconds s (log: $log)"
  # Each target runs in a folder of its own: with -jobs libFuzzer writes its workers' logs
  # (fuzz-N.log) to the current folder, and runs side by side would write into each other's.
  local work="$out/work/$target"
  mkdir -p "$work"
  set +e
  (cd "$work" && exec "$out/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$out/crashes/$target/" "$@" \
    "$out/corpus/$target" "$out/seeds/$target") >"$log" 2>&1
  local status=$?
  set -e
  grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -n 2
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" || true
  echo "corpus kept: $(ls "$out/corpus/$target" | wc -l) files; crashes: $(ls "$out/crashes/$target" | wc -l)"
  return $status
}

case ${1:-} in
  build)
    build ;;
  prepare)
    build
    make_seeds ;;
  run)
    [ $# -ge 3 ] || { echo "usage: $0 run TARGET SECONDS [ARG..]" >&2; exit 2; }
    if [ ! -x "$out/$2" ] || [ ! -d "$out/seeds/$2" ]; then
      build
      make_seeds
    fi
    run "${@:2}" ;;
  all)
    [ $# -eq 2 ] || { echo "usage: $0 all SECONDS" >&2; exit 2; }
    build
    make_seeds
    status=0
    for target in "${targets[@]}"; do run "$target" "$2" || status=1; done
    exit $status ;;
  replay)
    [ $# -ge 3 ] || { echo "usage: $0 replay TARGET FILE.." >&2; exit 2; }
    "$out/$2" "${@:3}" ;;
  *)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 2 ;;
esac
