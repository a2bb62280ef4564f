// The page of every value on a generated 16 MB save (about half a million nodes), through the
// page's own code on the in-memory controls (what the window's tree asks is the same source):
//   open_page      the page built over the document, the first level listed with its texts
//   open_array     the largest array opened in a page just shown: its elements listed, a
//                  screenful of them (40 rows) with their texts
//   find/TEXT      one keystroke in the find field: the whole document searched, the tree narrowed,
//                  the first matches opened and the first selected
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/all_data_page.h"
#include "app/save_tree.h"
#include "app/text_encoding.h"
#include "bench/save_generator.h"
#include "platform/codepage.h"
#include "platform/memory_ui.h"

namespace {

const JsonDocument& Save() {
  static const JsonDocument document = [] {
    JsonDocument d;
    d.ParseText(Utf8ToGbkWithJsonEscapes(GenerateCharacterSave(size_t{16} << 20)));
    return d;
  }();
  return document;
}

// The array with the most elements.
int32_t LargestArray(const JsonDocument& document) {
  int32_t best = 0;
  int32_t bestCount = -1;
  for (int32_t k = 1; k <= document.NodeCount(); ++k) {
    if (document.Nodes()[static_cast<size_t>(k) - 1].type != kArray) continue;
    const int32_t count = document.ChildCount({}, k);
    if (count > bestCount) {
      best = k;
      bestCount = count;
    }
  }
  return best;
}

// What a view draws of a node's first `rows` children.
void Draw(const ui::TreeSource& source, int32_t node, int rows, benchmark::State& state) {
  const int count = source.ChildCount(node);
  for (int row = 0; row < count && row < rows; ++row) {
    const int32_t child = source.Child(node, row);
    for (int column = 0; column < source.ColumnCount(); ++column)
      benchmark::DoNotOptimize(source.Text(child, column));
    benchmark::DoNotOptimize(source.HasChildren(child));
  }
  state.counters["rows"] = count;
}

void BM_OpenPage(benchmark::State& state) {
  const JsonDocument& document = Save();
  ui::MemoryTreeView tree;
  ui::MemoryTextField find;
  for (auto _ : state) {
    AllDataPage page(document, tree, find, Language::kSimplifiedChinese);
    Draw(*tree.source(), 0, 40, state);
  }
  state.counters["nodes"] = document.NodeCount();
}

void BM_OpenLargestArray(benchmark::State& state) {
  const JsonDocument& document = Save();
  const int32_t array = LargestArray(document);
  ui::MemoryTreeView tree;
  ui::MemoryTextField find;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<AllDataPage>(document, tree, find, Language::kSimplifiedChinese);
    state.ResumeTiming();
    tree.Open(array);
    Draw(*tree.source(), array, 40, state);
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}

void BM_FindKeystroke(benchmark::State& state, const std::string& utf8) {
  const JsonDocument& document = Save();
  ui::MemoryTreeView tree;
  ui::MemoryTextField find;
  AllDataPage page(document, tree, find, Language::kSimplifiedChinese);
  const std::string text = platform::Utf8ToGbkWithQuestionMarks(utf8);
  for (auto _ : state) {
    find.Type(text);
    benchmark::DoNotOptimize(tree.CurrentNode());
  }
  state.counters["matches"] = static_cast<double>(page.rows().Matches().size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RegisterBenchmark("open_page/16MB", BM_OpenPage)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("open_array/16MB", BM_OpenLargestArray)
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  // Keystrokes as a player types them: one letter (nearly every node holds it), a word, a value,
  // Chinese text, and a text no node holds.
  for (const char* text : {"e", "Seed", "seed", "Legendary", "Item_4242", "寒霜", "no such text"})
    benchmark::RegisterBenchmark((std::string("find/") + text).c_str(), BM_FindKeystroke, std::string(text))
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
