#!/usr/bin/env bash
# Builds the benchmarks in release mode (the `bench` preset) and runs them:
#  1. character_bench, in one process: generated saves of 1, 4, 16 and 64 MB loaded and saved by
#     the editor's engine, nlohmann::json and RapidJSON, peak memory and first-run time per
#     library, then the editor's own operations;
#  2. process_bench, whole processes: `fendra-cli json print FILE --pretty` against
#     print_rapidjson and print_nlohmann on the same sizes (wall, user+sys, peak memory).
# It ends with the summary tables of bench/README.md.
#
#   bash bench/run.sh                      everything (a few minutes)
#   bash bench/run.sh --sizes=1,4          fewer sizes; other arguments go to Google Benchmark
#   bash bench/run.sh --whole-process      only the whole-process table (--runs=N: rounds, 5;
#                                          --also=NAME=PATH/fendra-cli: another build beside it)
#   BUILD_DIR=build/mine bash bench/run.sh another build folder (default: the preset's build/bench)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-build/bench}"
in_process=1
bench_args=()
process_args=()
for arg in "$@"; do
  case "$arg" in
    --whole-process) in_process=0 ;;
    --sizes=*) bench_args+=("$arg"); process_args+=("$arg") ;;
    --runs=* | --also=*) process_args+=("$arg") ;;
    --keep-files) bench_args+=("$arg"); process_args+=("$arg") ;;
    *) bench_args+=("$arg") ;;
  esac
done
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target character_bench json_scaling_bench affix_search_bench all_data_page_bench \
  affix_view_bench process_bench fendra-cli print_rapidjson print_nlohmann
if [ "$in_process" = 1 ]; then
  "$build/bin/character_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_color=false "${bench_args[@]+"${bench_args[@]}"}"
fi
exec "$build/bin/process_bench" --bin="$build/bin" "${process_args[@]+"${process_args[@]}"}"
