#pragma once
// What the app tests share: a temporary folder, GBK literals, and the main window built from
// in-memory controls around one EditorApplication.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "app/save_editor.h"
#include "app/window_layouts.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/memory_ui.h"
#include "tests/support/test_paths.h"

namespace apptest {

namespace fs = std::filesystem;

// A UTF-8 literal as the GBK text the controls and the engines hold.
inline std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbkWithQuestionMarks(utf8); }

using testsupport::Native;
using testsupport::U8;
using testsupport::Utf8;

class TempFolder {
 public:
  TempFolder() : path_(testsupport::MakeTempFolder("fendra-app")) {}
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(U8(path_), ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder (UTF-8, native separators), without a trailing separator.
  const std::string& path() const { return path_; }
  // `relative` ("a/b" written with "/") inside the folder, with native separators.
  std::string operator/(const std::string& relative) const {
    return platform::JoinPath(path_, relative);
  }

 private:
  std::string path_;
};

// Writes `bytes` to `path`, creating the folders on the way.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  ASSERT_TRUE(platform::CreateFolders(platform::ParentFolder(path))) << path;
  ASSERT_TRUE(platform::ReplaceFileAtomically(path, bytes)) << path;
}

inline std::string ReadFile(const std::string& path) {
  return platform::ReadWholeFile(path).value_or("<missing>");
}

// INI text from lines written in UTF-8: GBK bytes, CR LF line ends.
inline std::string IniText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Gbk(line) + "\r\n";
  return text;
}

// The main window without a window: the editor's own MainWindow on in-memory controls, and those
// controls under the names the tests use.
struct MainWindow {
  enum Review { kNoReview, kReviewAsRemembered };
  explicit MainWindow(AppPaths paths, Review review = kNoReview)
      : app(WithDefaults(std::move(paths), review), toolkit.dialogs(), toolkit.settings()),
        window(app, toolkit),
        characters(Control<ui::MemoryListBox>(control::kCharacterList)),
        stats(Control<ui::MemoryGrid>(control::kStatsGrid)),
        slots(Control<ui::MemoryListBox>(control::kSlotList)),
        affixes(Control<ui::MemoryGrid>(control::kAffixGrid)) {}
  void Create() { window.Initialise(); }

  // Clicks the character whose list text is `name` (UTF-8).
  void SelectCharacter(std::string_view name) {
    int index = characters.FindText(Gbk(name));
    ASSERT_GE(index, 0) << name;
    characters.Select(index);
  }
  // Clicks the slot whose item data is `item`.
  void SelectItem(int32_t item) {
    for (int i = 0; i < slots.ItemCount(); ++i)
      if (slots.ItemData(i) == item) {
        slots.Select(i);
        return;
      }
    FAIL() << "no slot for item " << item;
  }
  // Column 1 of rows 1 and up, as UTF-8.
  static std::vector<std::string> Values(const ui::Grid& grid) {
    std::vector<std::string> values;
    for (int r = 1; r < grid.RowCount(); ++r) values.push_back(platform::GbkToUtf8(grid.CellText(r, 1)));
    return values;
  }
  static std::vector<std::string> Labels(const ui::Grid& grid) {
    std::vector<std::string> labels;
    for (int r = 1; r < grid.RowCount(); ++r) labels.push_back(platform::GbkToUtf8(grid.CellText(r, 0)));
    return labels;
  }
  // The messages and questions the window showed, oldest first.
  std::vector<ui::MemoryDialogs::Shown>& shown() { return toolkit.memoryDialogs().shown; }
  ui::MemoryDialogs& dialogs() { return toolkit.memoryDialogs(); }
  ui::MemoryWindow& memoryWindow() { return static_cast<ui::MemoryWindow&>(window.window()); }
  template <typename T>
  T& Control(const char* utf8Name) {
    T* found = window.window().Find<T>(ControlName(utf8Name));
    if (!found) std::abort();
    return *found;
  }
  // The tests read the layout's own (Simplified Chinese) texts unless they ask for another,
  // and save without the review first unless they ask for it.
  static AppPaths WithDefaults(AppPaths paths, Review review) {
    if (!paths.language) paths.language = Language::kSimplifiedChinese;
    if (review == kNoReview) paths.reviewBeforeSaving = false;
    return paths;
  }

  ui::MemoryToolkit toolkit;
  EditorApplication app;
  ::MainWindow window;
  ui::MemoryListBox& characters;
  ui::MemoryGrid& stats;
  ui::MemoryListBox& slots;
  ui::MemoryGrid& affixes;
};

// The affix picker without a window.
struct AffixPicker {
  AffixPicker()
      : window(AffixPickerWindowLayout()),
        affixList(*window.Find<ui::MemoryComboBox>(ControlName(control::kAffixList))),
        search(*window.Find<ui::MemoryTextField>(ControlName(control::kSearch))) {}
  AffixPickerControls controls() { return {&affixList, &window, &search, nullptr}; }
  ui::MemoryWindow window;
  ui::MemoryComboBox& affixList;
  ui::MemoryTextField& search;
};

// A program folder (data.ini, data_.ini), a character folder and a home folder of their own, so
// nothing of the real user is looked at.
struct Installation {
  TempFolder root;
  std::string program = root / "program";
  std::string saves = root / "program/user/savegames/characters";
  std::string home = root / "home";

  AppPaths Paths() const {
    AppPaths paths;
    paths.programFolder = program;
    paths.homeFolder = home;
    return paths;
  }
  void AddCharacter(const std::string& name, std::string_view utf8Json) const {
    WriteFile(platform::JoinPath(saves, name + ".json"), utf8Json);
  }
};

}  // namespace apptest
