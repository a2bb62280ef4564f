// Showing the affixes of an item with thousands of rolled affixes: the affix grid filled from the
// document (EquipmentView::ShowAffixes on in-memory controls, as `fendra-cli affixes` does it).
// The time per affix should stay flat as their number grows.
#include <benchmark/benchmark.h>

#include <string>

#include "app/equipment_view.h"
#include "app/save_editor.h"
#include "json/json_document.h"
#include "platform/memory_ui.h"

namespace {

JsonDocument ItemWithAffixes(int count) {
  std::string text = R"({"InventoryEquipped":[{"MagicEffects":{"Seed":1,"RolledAffixes":[)";
  for (int k = 0; k < count; ++k) {
    if (k > 0) text += ',';
    text += R"({"EffectId":"Affix_)" + std::to_string(k % 40) +
            R"(","EffectName":"N","Amount":5,"Parameters":[{"semantic":"Value","value":)" +
            std::to_string(k) + "}]}";
  }
  text += "]}}]}";
  JsonDocument document;
  document.ParseText(text);
  return document;
}

void ShowAffixes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const JsonDocument document = ItemWithAffixes(count);
  SaveEditor editor;
  EquipmentView view;
  for (auto _ : state) {
    ui::MemoryGrid grid;
    view.ShowAffixes(grid, 0, document, editor);
    benchmark::DoNotOptimize(grid.RowCount());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ShowAffixes)->Arg(2500)->Arg(10000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
