// How the editing and reading operations of JsonDocument scale with the size of the table: each
// benchmark runs on arrays of 12,500 to 100,000 number elements and fits the cost to O(N). A
// quadratic step (renumbering per moved element, one tail move per filler, concatenating the output)
// shows as a fit far from linear and a time that quadruples when N doubles.
#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <string>
#include <vector>

#include "json/json_document.h"

namespace {

// [0, 1, 2, ..., n - 1], built as a table directly so that parser speed plays no part.
JsonDocument MakeArray(int32_t n) {
  std::vector<JsonNode> table;
  table.reserve(static_cast<size_t>(n) + 1);
  table.push_back(JsonNode{"", "[ " + std::to_string(n) + " ]", 1, kArray, 0});
  for (int32_t i = 0; i < n; ++i)
    table.push_back(JsonNode{"[" + std::to_string(i) + "]", std::to_string(i), 2, kNumber, 5});
  JsonDocument document;
  document.取全部节点_交换变量(table);
  return document;
}

// Runs `edit` on a fresh copy of the document each iteration; the copy is not timed.
template <typename Edit>
void TimeEdit(benchmark::State& state, Edit edit) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const JsonDocument prototype = MakeArray(n);
  for (auto _ : state) {
    state.PauseTiming();
    JsonDocument document = prototype;
    state.ResumeTiming();
    edit(document, n);
    benchmark::DoNotOptimize(document);
    state.PauseTiming();
    document = JsonDocument();  // the release is not timed either
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

// Before the first element: every element after it is renamed.
void InsertChildAtFront(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t) { benchmark::DoNotOptimize(d.InsertChild("", {}, 0)); });
}

// Position 2N of an N-element array: N null elements are filled in before the new one.
void InsertChildPastEnd(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t n) {
    benchmark::DoNotOptimize(d.InsertChild("", {}, 2 * n));
  });
}

// The first element: the rest move down and are renamed.
void DeleteFirstElement(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t) { benchmark::DoNotOptimize(d.DeleteNode("[0]", {})); });
}

// The root array becomes a number: its whole subtree goes.
void SetValueOnRoot(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t) { benchmark::DoNotOptimize(d.SetValue("", {}, "7")); });
}

// The last element, found by path.
void SetValueOnLastElement(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t n) {
    benchmark::DoNotOptimize(d.SetValue("[" + std::to_string(n - 1) + "]", {}, "7"));
  });
}

// The first element moved past the end, behind N null elements.
void SetNameMovePastEnd(benchmark::State& state) {
  TimeEdit(state, [](JsonDocument& d, int32_t n) {
    benchmark::DoNotOptimize(d.SetName("[0]", {}, std::to_string(2 * n)));
  });
}

void ToJsonTextPretty(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const JsonDocument document = MakeArray(n);
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(document.ToJsonText({}, {}, text, true));
  state.SetComplexityN(n);
}

void ToJsonTextCompact(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const JsonDocument document = MakeArray(n);
  std::string text;
  for (auto _ : state) benchmark::DoNotOptimize(document.ToJsonText({}, {}, text, false));
  state.SetComplexityN(n);
}

// A path that matches nothing makes the scan visit every node.
void FindPathMissing(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const JsonDocument document = MakeArray(n);
  for (auto _ : state) benchmark::DoNotOptimize(document.FindPath("missing"));
  state.SetComplexityN(n);
}

void FindPathLastElement(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const JsonDocument document = MakeArray(n);
  const std::string path = "[" + std::to_string(n - 1) + "]";
  for (auto _ : state) benchmark::DoNotOptimize(document.FindPath(path));
  state.SetComplexityN(n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)->Range(12'500, 100'000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(InsertChildAtFront)->Apply(Sizes);
BENCHMARK(InsertChildPastEnd)->Apply(Sizes);
BENCHMARK(DeleteFirstElement)->Apply(Sizes);
BENCHMARK(SetValueOnRoot)->Apply(Sizes);
BENCHMARK(SetValueOnLastElement)->Apply(Sizes);
BENCHMARK(SetNameMovePastEnd)->Apply(Sizes);
BENCHMARK(ToJsonTextPretty)->Apply(Sizes);
BENCHMARK(ToJsonTextCompact)->Apply(Sizes);
BENCHMARK(FindPathMissing)->Apply(Sizes);
BENCHMARK(FindPathLastElement)->Apply(Sizes);

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Keep freed memory in the process: otherwise every iteration's multi-megabyte table comes
  // from fresh pages of the kernel, and glibc's adaptive mmap threshold makes that cost jump
  // between sizes, which hides the cost of the operations themselves.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
