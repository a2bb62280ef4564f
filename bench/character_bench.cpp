// Loading and saving a character, side by side with nlohmann::ordered_json and RapidJSON.
//
// Saves of 1, 4, 16 and 64 MB are generated into a temporary folder at start. Timed:
//   load       fendra: UTF-8 -> GBK (Utf8ToGbkWithJsonEscapes) + lax ParseText; the others parse the UTF-8
//   save       fendra: pretty ToJsonText + GBK -> UTF-8, in one pass (ToJsonUtf8);
//              nlohmann dump(1, '\t'); RapidJSON PrettyWriter with one TAB
//   load_save  both in one go (what a load, edit, save session costs apart from the file I/O)
//   read_tables, insert_affix, open_character, save_character: the editor's own operations,
//              the last two end to end (file reading, backup and flush included)
// Destroying a document is not timed (it happens when the next character is opened).
// Peak memory of one load + save is measured per library in fresh child processes (ru_maxrss,
// the median of three), with the time that first load + save takes there.
//
// Own options (before Google Benchmark's): --sizes=1,4,16,64  --no-memory  --keep-files
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <string>
#include <vector>

#include "app/character_file.h"
#include "app/editor_application.h"
#include "app/equipment_view.h"
#include "app/main_window.h"
#include "app/window_layouts.h"
#include "app/save_editor.h"
#include "app/stats_table.h"
#include "app/text_encoding.h"
#include "bench/save_generator.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/memory_ui.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDemoFolder = FENDRA_SOURCE_DIR "/demo";
constexpr int32_t kItem = 4;  // InventoryEquipped[4], the slot "MainHand" of demo/data_.ini

std::string g_folder;           // the temporary folder
std::vector<int> g_sizes = {1, 4, 16, 64};

std::string SaveName(int mb) { return "save_" + std::to_string(mb) + "MB"; }
std::string SavePath(int mb) { return g_folder + "/characters/" + SaveName(mb) + ".json"; }

std::string ReadSave(int mb) { return platform::ReadWholeFile(SavePath(mb)).value_or(""); }

// --- The three libraries, each doing the same two steps ----------------------------------------

struct Fendra {
  static constexpr const char* kName = "fendra";
  using Document = JsonDocument;
  // As SaveEditor::Load and SaveCharacterFile do it.
  static void Load(const std::string& bytes, Document& document) {
    std::string text = Utf8ToGbkWithJsonEscapes(bytes);
    document.Clear();
    document.ParseText(text);
  }
  static std::string Save(const Document& document) {
    std::string bytes;
    document.ToJsonUtf8({}, {}, bytes, true);
    return bytes;
  }
};

struct Nlohmann {
  static constexpr const char* kName = "nlohmann";
  using Document = nlohmann::ordered_json;
  static void Load(const std::string& bytes, Document& document) {
    document = nlohmann::ordered_json::parse(bytes);
  }
  static std::string Save(const Document& document) { return document.dump(1, '\t'); }
};

struct Rapid {
  static constexpr const char* kName = "rapidjson";
  using Document = rapidjson::Document;
  static void Load(const std::string& bytes, Document& document) {
    document.Parse<rapidjson::kParseNumbersAsStringsFlag>(bytes.data(), bytes.size());
  }
  static std::string Save(const Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent('\t', 1);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
  }
};

template <typename Lib>
void BM_Load(benchmark::State& state, int mb) {
  const std::string bytes = ReadSave(mb);
  for (auto _ : state) {
    auto document = std::make_unique<typename Lib::Document>();
    Lib::Load(bytes, *document);
    benchmark::DoNotOptimize(document.get());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

template <typename Lib>
void BM_Save(benchmark::State& state, int mb) {
  const std::string bytes = ReadSave(mb);
  auto document = std::make_unique<typename Lib::Document>();
  Lib::Load(bytes, *document);
  for (auto _ : state) {
    std::string out = Lib::Save(*document);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

template <typename Lib>
void BM_LoadSave(benchmark::State& state, int mb) {
  const std::string bytes = ReadSave(mb);
  for (auto _ : state) {
    auto document = std::make_unique<typename Lib::Document>();
    Lib::Load(bytes, *document);
    std::string out = Lib::Save(*document);
    benchmark::DoNotOptimize(out.data());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

// --- The editor's operations -------------------------------------------------------------------

SaveEditor& Catalogue() {
  static SaveEditor editor = [] {
    SaveEditor e;
    e.LoadCatalogue(kDemoFolder);
    return e;
  }();
  return editor;
}

// The nine statistics into the stats grid and item 4's affix rows into the affix grid.
void BM_ReadTables(benchmark::State& state, int mb) {
  JsonDocument document;
  Fendra::Load(ReadSave(mb), document);
  StatsTable stats;
  stats.AppendPaths();
  ui::MemoryGrid statsGrid, affixGrid;
  stats.SetUpGrid(statsGrid);
  EquipmentView view;
  for (auto _ : state) {
    stats.Fill(statsGrid, document);
    view.ShowAffixes(affixGrid, kItem, document, Catalogue());
  }
  if (affixGrid.RowCount() < 2 || statsGrid.CellText(1, 1).empty())
    state.SkipWithError("the save has no statistics or no affixes for item 4");
}

// One affix appended to item 4; removed again outside the timing.
void BM_InsertAffix(benchmark::State& state, int mb) {
  JsonDocument document;
  Fendra::Load(ReadSave(mb), document);
  const AffixFields fields = Catalogue().GetAffixFields("Affix_CritChance");
  const std::string affixes = AffixesPath(kItem);
  for (auto _ : state) {
    if (!InsertAffix(document, kItem, fields)) {
      state.SkipWithError("no affix inserted");
      break;
    }
    state.PauseTiming();
    const int32_t count = document.ChildCount(affixes);
    document.DeleteNode(affixes + "[" + std::to_string(count - 1) + "]", {});
    state.ResumeTiming();
  }
}

// The editor as the window drives it: EditorApplication with the in-memory controls, its
// character list reading `characterFolder`.
struct EditorOnControls {
  explicit EditorOnControls(const std::string& characterFolder)
      : app(Paths(characterFolder), toolkit.dialogs(), toolkit.settings()),
        window(app, toolkit),
        characters(Control<ui::MemoryListBox>(control::kCharacterList)),
        slots(Control<ui::MemoryListBox>(control::kSlotList)),
        statsGrid(Control<ui::MemoryGrid>(control::kStatsGrid)),
        affixGrid(Control<ui::MemoryGrid>(control::kAffixGrid)) {
    window.Initialise();
  }
  template <typename T>
  T& Control(const char* name) {
    return *window.window().Find<T>(ControlName(name));
  }
  static AppPaths Paths(const std::string& characterFolder) {
    AppPaths paths;
    paths.programFolder = g_folder;
    paths.characterFolder = characterFolder;
    paths.dataFolder = kDemoFolder;
    paths.reviewBeforeSaving = false;  // the save itself, not a dialog, is timed
    return paths;
  }
  // The list entry of the save of `mb` MB and the slot of kItem; false when either is missing.
  bool Find(int mb, int& entry, int& slot) {
    entry = characters.FindText(platform::Utf8ToGbkWithQuestionMarks(SaveName(mb)));
    slot = -1;
    for (int i = 0; i < slots.ItemCount(); ++i)
      if (slots.ItemData(i) == kItem) slot = i;
    return entry >= 0 && slot >= 0;
  }

  ui::MemoryToolkit toolkit;
  EditorApplication app;
  MainWindow window;
  ui::MemoryListBox& characters;
  ui::MemoryListBox& slots;
  ui::MemoryGrid& statsGrid;
  ui::MemoryGrid& affixGrid;
};

// What the player waits for: the list entry clicked (the file read, converted and parsed, the
// stats grid filled), then the slot clicked (the affix grid filled).
void BM_OpenCharacter(benchmark::State& state, int mb) {
  EditorOnControls editor(g_folder + "/characters");
  int entry = -1, slot = -1;
  if (!editor.Find(mb, entry, slot)) {
    state.SkipWithError("the save or the slot is not listed");
    return;
  }
  for (auto _ : state) {
    editor.characters.Select(entry);
    editor.slots.Select(slot);
  }
  if (editor.affixGrid.RowCount() < 2 || editor.statsGrid.CellText(1, 1).empty())
    state.SkipWithError("the tables stayed empty");
}

// 保存数据 after one stat edit, end to end: the text made and checked, the backup (the first
// save of the run), the temporary file written and flushed, the rename. On a copy of the save in
// a folder of its own, so that the other benchmarks keep reading the generated file.
void BM_SaveCharacter(benchmark::State& state, int mb) {
  const std::string folder = g_folder + "/saving-" + std::to_string(mb);
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::copy_file(SavePath(mb), folder + "/" + SaveName(mb) + ".json",
                fs::copy_options::overwrite_existing, ec);
  EditorOnControls editor(folder);
  int entry = -1, slot = -1;
  if (!editor.Find(mb, entry, slot)) {
    state.SkipWithError("the save is not listed");
    return;
  }
  editor.characters.Select(entry);
  JsonDocument& document = editor.app.document();
  const int32_t gold = document.ResolveNode("Stats.Gold");
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.app.character().Record(gold, [&] {
      return document.SetValue("", gold, std::to_string(1000 + round++ % 2), kString);
    });
    state.ResumeTiming();
    std::string error;
    if (!editor.app.OnSaveClicked(&error)) {
      state.SkipWithError(("the save failed: " + error).c_str());
      return;
    }
  }
  fs::remove_all(folder, ec);
}

// --- Peak memory, in a fresh process per library and size ----------------------------------------

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Load and save once; returns the milliseconds taken (file reading not included).
// Reads, loads and saves once; returns the milliseconds taken by load and save.
template <typename Lib>
double LoadAndSaveOnce(const std::string& path) {
  std::string bytes = platform::ReadWholeFile(path).value_or("");
  const auto start = std::chrono::steady_clock::now();
  typename Lib::Document document;
  Lib::Load(bytes, document);
  // The file bytes are dropped once the document holds the data.
  std::string().swap(bytes);
  std::string out = Lib::Save(document);
  benchmark::DoNotOptimize(out.data());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The editor's own way (LoadCharacter in SaveEditor::Load): the file is read, converted and
// parsed a block at a time and never held whole, so reading it is part of the timed work here.
template <>
double LoadAndSaveOnce<Fendra>(const std::string& path) {
  const auto start = std::chrono::steady_clock::now();
  Fendra::Document document;
  LoadCharacter(path, document);
  std::string out = Fendra::Save(document);
  benchmark::DoNotOptimize(out.data());
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Child: "--memory-child LIB FILE" prints "idleKb peakKb milliseconds".
int MemoryChild(const std::string& lib, const std::string& path) {
  const long idle = ResidentKb();
  double ms = 0;
  if (lib == Fendra::kName) ms = LoadAndSaveOnce<Fendra>(path);
  else if (lib == Nlohmann::kName) ms = LoadAndSaveOnce<Nlohmann>(path);
  else if (lib == Rapid::kName) ms = LoadAndSaveOnce<Rapid>(path);
  else return 2;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld %ld %.3f\n", idle, usage.ru_maxrss, ms);
  return 0;
}

struct Memory {
  double peakMb = 0;       // ru_maxrss
  double aboveIdleMb = 0;  // ru_maxrss less the resident size of the idle process
  double coldMs = 0;       // load + save in that fresh process: every page is touched first here
};

std::map<std::pair<std::string, int>, Memory> g_memory;

void MeasureMemory(const std::string& self) {
  for (int mb : g_sizes) {
    for (const char* lib : {Fendra::kName, Nlohmann::kName, Rapid::kName}) {
      const std::string command = "'" + self + "' --memory-child " + lib + " '" + SavePath(mb) + "'";
      // The median of three fresh processes.
      std::vector<Memory> runs;
      for (int run = 0; run < 3; ++run) {
        long idle = 0, peak = 0;
        double ms = 0;
        if (FILE* child = popen(command.c_str(), "r")) {
          if (std::fscanf(child, "%ld %ld %lf", &idle, &peak, &ms) != 3) peak = 0;
          pclose(child);
        }
        runs.push_back({peak / 1024.0, (peak - idle) / 1024.0, ms});
      }
      const auto median = [&](double Memory::*field) {
        std::vector<double> values;
        for (const Memory& m : runs) values.push_back(m.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
      };
      g_memory[{lib, mb}] = {median(&Memory::peakMb), median(&Memory::aboveIdleMb),
                             median(&Memory::coldMs)};
    }
  }
}

// --- The summary table -----------------------------------------------------------------------

// Collects the median (or the single run) of each benchmark, in milliseconds.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      std::string name = run.run_name.function_name;
      milliseconds[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> milliseconds;

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1;
      case benchmark::kSecond: return 1e3;
    }
    return 1;
  }
};

void PrintTable(const TableReporter& reporter, bool memory) {
  auto ms = [&](const std::string& name) {
    auto it = reporter.milliseconds.find(name);
    return it == reporter.milliseconds.end() ? -1.0 : it->second;
  };
  auto cell = [](double value, int decimals = 1) {
    if (value < 0) return std::string("-");
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text);
  };
  std::printf("\n| size | library | load ms | save ms | load+save ms | load+save ms/MB | x fendra |");
  if (memory) std::printf(" peak RSS MB | above idle MB | cold load+save ms |");
  std::printf("\n|---|---|---|---|---|---|---|%s\n", memory ? "---|---|---|" : "");
  for (int mb : g_sizes) {
    const std::string size = std::to_string(mb) + "MB";
    const double ours = ms("load_save/fendra/" + size);
    for (const char* lib : {Fendra::kName, Nlohmann::kName, Rapid::kName}) {
      const std::string suffix = std::string("/") + lib + "/" + size;
      const double both = ms("load_save" + suffix);
      std::printf("| %d MB | %s | %s | %s | %s | %s | %s |", mb, lib, cell(ms("load" + suffix)).c_str(),
                  cell(ms("save" + suffix)).c_str(), cell(both).c_str(),
                  cell(both < 0 ? -1 : both / mb, 2).c_str(),
                  cell(both < 0 || ours <= 0 ? -1 : both / ours, 2).c_str());
      if (memory) {
        const Memory& m = g_memory[{lib, mb}];
        std::printf(" %s | %s | %s |", cell(m.peakMb).c_str(), cell(m.aboveIdleMb).c_str(),
                    cell(m.coldMs).c_str());
      }
      std::printf("\n");
    }
  }
  std::printf("\n| size | read 9 stats + affix rows ms | insert an affix ms | open character + both tables ms | save character ms |\n");
  std::printf("|---|---|---|---|---|\n");
  for (int mb : g_sizes) {
    const std::string size = std::to_string(mb) + "MB";
    std::printf("| %d MB | %s | %s | %s | %s |\n", mb, cell(ms("read_tables/fendra/" + size), 4).c_str(),
                cell(ms("insert_affix/fendra/" + size), 3).c_str(),
                cell(ms("open_character/fendra/" + size), 2).c_str(),
                cell(ms("save_character/fendra/" + size), 2).c_str());
  }
}

template <typename Lib>
void RegisterLibrary(int mb) {
  const std::string suffix = std::string("/") + Lib::kName + "/" + std::to_string(mb) + "MB";
  benchmark::RegisterBenchmark(("load" + suffix).c_str(), BM_Load<Lib>, mb)
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(("save" + suffix).c_str(), BM_Save<Lib>, mb)
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(("load_save" + suffix).c_str(), BM_LoadSave<Lib>, mb)
      ->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--memory-child") return MemoryChild(argv[2], argv[3]);

  // Freed memory stays in the process for every library alike. Otherwise each buffer above
  // glibc's mmap threshold (32 MB at most) comes back from the kernel as fresh pages on every
  // iteration, and on a virtual machine those first touches cost more than the work itself; the
  // cold column (a fresh process per run) shows what the first load of a session pays.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);

  bool memory = true;
  bool keep = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--sizes=", 0) == 0) g_sizes = ParseSizes(arg.substr(8));
    else if (arg == "--no-memory") memory = false;
    else if (arg == "--keep-files") keep = true;
    else rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;

  char folderTemplate[] = "/tmp/fendra-bench-XXXXXX";
  if (!mkdtemp(folderTemplate)) return 1;
  g_folder = folderTemplate;
  fs::create_directories(g_folder + "/characters");
  for (int mb : g_sizes) {
    const std::string text = GenerateCharacterSave(static_cast<size_t>(mb) << 20);
    std::ofstream(SavePath(mb), std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  if (memory) MeasureMemory(fs::read_symlink("/proc/self/exe").string());

  for (int mb : g_sizes) {
    RegisterLibrary<Fendra>(mb);
    RegisterLibrary<Nlohmann>(mb);
    RegisterLibrary<Rapid>(mb);
  }
  for (int mb : g_sizes) {
    const std::string size = std::to_string(mb) + "MB";
    benchmark::RegisterBenchmark(("read_tables/fendra/" + size).c_str(), BM_ReadTables, mb)
        ->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark(("insert_affix/fendra/" + size).c_str(), BM_InsertAffix, mb)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("open_character/fendra/" + size).c_str(), BM_OpenCharacter, mb)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("save_character/fendra/" + size).c_str(), BM_SaveCharacter, mb)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }

  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter, memory);
  benchmark::Shutdown();
  if (keep) {
    std::printf("\nThe saves are in %s\n", g_folder.c_str());
  } else {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
  }
  return 0;
}
