#!/usr/bin/env bash
# Builds the benchmarks in release mode (the `bench` preset) and runs the character benchmark:
# generated saves of 1, 4, 16 and 64 MB loaded and saved by the editor's engine, nlohmann::json
# and RapidJSON, peak memory and first-run time per library, then the editor's own operations.
# It ends with the summary tables of bench/README.md.
#
#   bash bench/run.sh                      everything (a few minutes)
#   bash bench/run.sh --sizes=1,4          fewer sizes; other arguments go to Google Benchmark
#   BUILD_DIR=build/mine bash bench/run.sh another build folder (default: the preset's build/bench)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${BUILD_DIR:-build/bench}"
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target character_bench json_scaling_bench affix_search_bench affix_view_bench
exec "$build/bin/character_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_color=false "$@"
