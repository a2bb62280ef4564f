// The affix picker's search: the pinyin of every name of a catalogue, preparing a catalogue, and
// typing a query into the search field one character at a time.
//
// Catalogues: the demo's data.ini (14 affixes), and generated ones of 1,000 to 20,000 affixes whose
// names are 2 to 6 characters of GB2312's first level (every seventh with "HP" in front), with
// identifiers "Affix_Generated00042".
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/affix_search.h"
#include "app/pinyin.h"
#include "app/save_editor.h"
#include "platform/codepage.h"

namespace {

struct Catalogue {
  std::vector<std::string> ids, names;
  size_t nameBytes = 0;
};

Catalogue DemoCatalogue() {
  SaveEditor editor;
  editor.LoadCatalogue(FENDRA_SOURCE_DIR "/demo");
  Catalogue c;
  editor.ListAffixes(c.ids, c.names);
  for (const std::string& name : c.names) c.nameBytes += name.size();
  return c;
}

Catalogue GeneratedCatalogue(int count) {
  Catalogue c;
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int i = 0; i < count; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "Affix_Generated%05d", i);
    c.ids.push_back(id);
    std::string name = i % 7 == 0 ? "HP" : "";
    const uint32_t length = 2 + next(5);
    for (uint32_t k = 0; k < length; ++k) {
      // GB2312 level 1: leads B0..D7, trails A1..FE (D7 ends at F9).
      const uint32_t lead = 0xB0 + next(0xD7 - 0xB0 + 1);
      const uint32_t trail = 0xA1 + next(lead == 0xD7 ? 0xF9 - 0xA1 + 1 : 0xFE - 0xA1 + 1);
      name += static_cast<char>(lead);
      name += static_cast<char>(trail);
    }
    c.nameBytes += name.size();
    c.names.push_back(std::move(name));
  }
  return c;
}

const Catalogue& CatalogueOf(int count) {
  static const Catalogue demo = DemoCatalogue();
  static std::vector<std::pair<int, Catalogue>> generated;
  if (count == 0) return demo;
  for (const auto& [n, c] : generated)
    if (n == count) return c;
  generated.emplace_back(count, GeneratedCatalogue(count));
  return generated.back().second;
}

// Every reading of every name: what preparing a catalogue spends on pinyin. Arg 0 is the demo.
void Readings(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  std::vector<std::string_view> syllables;
  for (auto _ : state) {
    syllables.clear();
    for (const std::string& name : c.names) AppendPinyinSyllables(name, syllables);
    benchmark::DoNotOptimize(syllables.data());
  }
  state.counters["names"] = static_cast<double>(c.names.size());
  state.counters["syllables"] = static_cast<double>(syllables.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.nameBytes));
}
BENCHMARK(Readings)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Every unit of UTF-16 looked up once (most have no reading).
void LookUpEveryUnit(benchmark::State& state) {
  for (auto _ : state) {
    size_t letters = 0;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) letters += PinyinOf(static_cast<char16_t>(u)).size();
    benchmark::DoNotOptimize(letters);
  }
  state.SetItemsProcessed(state.iterations() * 0x10000);
}
BENCHMARK(LookUpEveryUnit)->Unit(benchmark::kMicrosecond);

void Prepare(benchmark::State& state) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    AffixSearch search(c.ids, c.names);
    benchmark::DoNotOptimize(search.Size());
  }
}
BENCHMARK(Prepare)->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A query typed one character at a time, the whole catalogue searched after each: items_per_second
// counts keystrokes.
void Type(benchmark::State& state, const std::string& query) {
  const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
  const AffixSearch search(c.ids, c.names);
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (size_t i = 1; i <= query.size(); ++i) found += search.Find(std::string_view(query).substr(0, i)).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["keystrokes"] = static_cast<double>(query.size());
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * query.size()));
}
BENCHMARK_CAPTURE(Type, pinyin_shengmingshangxian, std::string("shengmingshangxian"))
    ->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Type, initials_smsx, std::string("smsx"))
    ->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Type, identifier_affix_generated, std::string("Affix_Generated"))
    ->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
// 生命上限 in GBK: typed as two bytes at a time is what a picker sees; here every byte, halves included.
BENCHMARK_CAPTURE(Type, chinese_shengmingshangxian, std::string("\xC9\xFA\xC3\xFC\xC9\xCF\xCF\xDE"))
    ->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // As in character_bench: freed memory stays in the process, so that each iteration does not
  // pay for pages the kernel hands out afresh (preparing 20,000 entries: 3.7 ms of work, 23 ms
  // with the pages fetched again every time).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
