// fendra-cli list | stats | set | slots | catalogue | affixes | set-affix | add-affix.
//
// They run the editor itself: an EditorApplication driven through in-memory controls, so a
// command selects, types and clicks where the user of the window would.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/character_file.h"
#include "app/editor_application.h"
#include "app/save_editor.h"
#include "cli/cli_common.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/memory_ui.h"

namespace cli {
namespace {

// What every character command takes.
struct Options {
  std::string saves;
  std::string data;
  CLI::Option* savesOption = nullptr;
  CLI::Option* dataOption = nullptr;
  bool raw = false;
};

// The main window, without a window.
class Session {
 public:
  explicit Session(const Options& options) : raw_(options.raw), app_(PathsOf(options)) {
    characters_.onSelected = [this] { app_.OnCharacterSelected(); };
    slots_.onSelected = [this] { app_.OnSlotSelected(); };
    stats_.onEditFinished = [this] { app_.OnStatsCellEdited(); };
    affixes_.onEditFinished = [this] { app_.OnAffixCellEdited(); };
    app_.OnMainWindowCreated({&characters_, &stats_, &slots_, &affixes_});
  }

  EditorApplication& app() { return app_; }
  ui::MemoryListBox& characters() { return characters_; }
  ui::MemoryListBox& slots() { return slots_; }
  ui::MemoryGrid& stats() { return stats_; }
  ui::MemoryGrid& affixes() { return affixes_; }
  std::string ToEngine(const std::string& text) const { return cli::ToEngine(text, raw_); }
  std::string ToTerminal(const std::string& text) const { return cli::ToTerminal(text, raw_); }

  // Selects the character NAME in the list (loading it). Outside input must not choose another
  // path: a NAME with a separator, "." or "..", or one that is not a listed file of the
  // character folder, is refused.
  void SelectCharacter(const std::string& name) {
    const std::string& folder = app_.saveEditor().saveFolder;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
      throw Exit(kExitUsage, "'" + name + "' is not a character name");
    // The names `list` prints: the listed files' base names.
    const std::vector<std::string>& listed = app_.saveEditor().ListedFiles();
    for (size_t i = 0; i < listed.size(); ++i) {
      if (!listed[i].empty() && platform::FileBaseName(listed[i]) == name) {
        // The window would load a file too large to read as an empty character; here it is
        // refused, with the reason.
        std::string error;
        if (!CharacterFileFits(listed[i], &error)) throw Exit(kExitUsage, error);
        characters_.Select(static_cast<int>(i));
        return;
      }
    }
    throw Exit(kExitUsage, "no character '" + name + "' in " + folder);
  }

  // Selects the slot of equipped item ITEM; an item that data_.ini names no slot for gets an
  // entry of its own, as if the list had one.
  void SelectItem(int32_t item) {
    for (int i = 0; i < slots_.ItemCount(); ++i) {
      if (slots_.ItemData(i) == item) {
        slots_.Select(i);
        return;
      }
    }
    slots_.InsertItem(slots_.ItemCount(), std::to_string(item), item);
    slots_.Select(slots_.ItemCount() - 1);
  }

  // "保存数据"; a failure says why and writes nothing.
  void Save() {
    std::string error;
    if (!app_.OnSaveClicked(&error)) throw Exit(kExitUsage, error);
  }

  // label<TAB>value for grid rows 1 and up.
  std::string Rows(const ui::Grid& grid) const {
    std::string out;
    for (int r = 1; r < grid.RowCount(); ++r) out += RowLine(grid, r);
    return out;
  }
  std::string RowLine(const ui::Grid& grid, int row) const {
    return ToTerminal(grid.CellText(row, 0)) + '\t' + ToTerminal(grid.CellText(row, 1)) + '\n';
  }

 private:
  static AppPaths PathsOf(const Options& options) {
    AppPaths paths;
    if (options.savesOption->count() > 0) paths.characterFolder = options.saves;
    if (options.dataOption->count() > 0) paths.dataFolder = options.data;
    return paths;
  }

  bool raw_;
  ui::MemoryListBox characters_;
  ui::MemoryGrid stats_;
  ui::MemoryListBox slots_;
  ui::MemoryGrid affixes_;
  EditorApplication app_;
};

// The INI format ends lines at CR LF only: a file with bare LF line ends is one long line and
// yields nothing, which would otherwise look like an empty file.
void WarnOnLoneLineFeeds(const Options& options, const std::string& fileName) {
  std::string folder = options.dataOption->count() > 0 ? options.data : platform::ProgramFolder();
  std::string path = platform::WithTrailingSeparator(folder) + fileName;
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return;
  for (size_t i = 0; i < bytes->size(); ++i) {
    if ((*bytes)[i] == '\n' && (i == 0 || (*bytes)[i - 1] != '\r')) {
      std::fprintf(stderr,
                   "fendra-cli: warning: %s has line ends of LF alone; INI lines end in CR LF, "
                   "so its content is read as one line\n",
                   path.c_str());
      return;
    }
  }
}

CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description,
                     Options& options) {
  CLI::App* command = app.add_subcommand(name, description);
  options.savesOption =
      command->add_option("--saves", options.saves, "character folder (instead of discovery)");
  options.dataOption =
      command->add_option("--data", options.data, "folder of data.ini and data_.ini");
  command->add_flag("--raw", options.raw, "no UTF-8 <-> GBK conversion");
  return command;
}

}  // namespace

void RegisterCharacterCommands(CLI::App& app, int& exitCode) {
  {
    auto options = std::make_shared<Options>();
    CLI::App* command = AddCommand(app, "list", "list the characters save discovery finds", *options);
    command->callback([options] {
      Session session(*options);
      const std::vector<std::string>& listed = session.app().saveEditor().ListedFiles();
      std::string out;
      for (int i = 0; i < session.characters().ItemCount(); ++i) {
        // The file's own base name, so that it can be given back as NAME.
        out += options->raw ? session.characters().ItemText(i)
                            : platform::FileBaseName(listed[static_cast<size_t>(i)]);
        out += '\n';
      }
      WriteOut(out);
    });
  }
  {
    auto options = std::make_shared<Options>();
    auto name = std::make_shared<std::string>();
    CLI::App* command = AddCommand(app, "stats", "the nine statistics of a character", *options);
    command->add_option("NAME", *name, "the character (file base name)")->required();
    command->callback([options, name] {
      Session session(*options);
      session.SelectCharacter(*name);
      WriteOut(session.Rows(session.stats()));
    });
  }
  {
    auto options = std::make_shared<Options>();
    auto name = std::make_shared<std::string>();
    auto pairs = std::make_shared<std::vector<std::string>>();
    CLI::App* command =
        AddCommand(app, "set", "set values by path and save the character", *options);
    command->add_option("NAME", *name, "the character (file base name)")->required();
    command->add_option("PATH VALUE", *pairs, "path and value, repeated")->required();
    command->callback([options, name, pairs] {
      if (pairs->size() % 2 != 0) throw Exit(kExitUsage, "set: every PATH needs a VALUE");
      Session session(*options);
      session.SelectCharacter(*name);
      for (size_t i = 0; i < pairs->size(); i += 2) {
        if (!session.app().document().SetValue(session.ToEngine((*pairs)[i]), {},
                                               session.ToEngine((*pairs)[i + 1])))
          throw Exit(kExitFailed, "no node at '" + (*pairs)[i] + "'; nothing was written");
      }
      session.Save();
    });
  }
  {
    auto options = std::make_shared<Options>();
    CLI::App* command = AddCommand(app, "slots", "the equipment slots of data_.ini", *options);
    command->callback([options] {
      WarnOnLoneLineFeeds(*options, "data_.ini");
      Session session(*options);
      std::string out;
      for (int i = 0; i < session.slots().ItemCount(); ++i)
        out += std::to_string(session.slots().ItemData(i)) + '\t' +
               session.ToTerminal(session.slots().ItemText(i)) + '\n';
      WriteOut(out);
    });
  }
  {
    auto options = std::make_shared<Options>();
    CLI::App* command = AddCommand(app, "catalogue", "the affixes of data.ini", *options);
    command->callback([options] {
      WarnOnLoneLineFeeds(*options, "data.ini");
      Session session(*options);
      ui::MemoryComboBox affixList;
      ui::MemoryWindow picker;
      session.app().OnAffixPickerCreated({&affixList, &picker});
      const std::vector<std::string>& ids = session.app().affixIds();
      std::string out;
      for (int i = 0; i < affixList.ItemCount(); ++i)
        out += session.ToTerminal(ids[static_cast<size_t>(i)]) + '\t' +
               session.ToTerminal(affixList.ItemText(i)) + '\n';
      WriteOut(out);
    });
  }
  {
    auto options = std::make_shared<Options>();
    auto name = std::make_shared<std::string>();
    auto item = std::make_shared<int32_t>(0);
    CLI::App* command = AddCommand(app, "affixes", "the rolled affixes of an equipped item", *options);
    command->add_option("NAME", *name, "the character (file base name)")->required();
    command->add_option("ITEM", *item, "index in InventoryEquipped")
        ->required()
        ->check(CLI::NonNegativeNumber);
    command->callback([options, name, item] {
      Session session(*options);
      session.SelectCharacter(*name);
      session.SelectItem(*item);
      WriteOut(session.Rows(session.affixes()));
    });
  }
  {
    auto options = std::make_shared<Options>();
    auto name = std::make_shared<std::string>();
    auto item = std::make_shared<int32_t>(0);
    auto row = std::make_shared<int32_t>(0);
    auto value = std::make_shared<std::string>();
    CLI::App* command = AddCommand(
        app, "set-affix", "set the value of an affix row of an item and save", *options);
    command->add_option("NAME", *name, "the character (file base name)")->required();
    command->add_option("ITEM", *item, "index in InventoryEquipped")
        ->required()
        ->check(CLI::NonNegativeNumber);
    command->add_option("ROW", *row, "affix row (1 = the first affix)")
        ->required()
        ->check(CLI::PositiveNumber);
    command->add_option("VALUE", *value, "the new value")->required();
    command->callback([options, name, item, row, value] {
      Session session(*options);
      session.SelectCharacter(*name);
      session.SelectItem(*item);
      if (*row >= session.affixes().RowCount())
        throw Exit(kExitFailed, "item " + std::to_string(*item) + " has no affix row " +
                                    std::to_string(*row) + "; nothing was written");
      session.affixes().Edit(*row, 1, session.ToEngine(*value));
      if (!session.app().LastEditApplied())
        throw Exit(kExitFailed, "affix row " + std::to_string(*row) +
                                    " has no value to set; nothing was written");
      session.Save();
    });
  }
  {
    auto options = std::make_shared<Options>();
    auto name = std::make_shared<std::string>();
    auto item = std::make_shared<int32_t>(0);
    auto section = std::make_shared<std::string>();
    CLI::App* command = AddCommand(
        app, "add-affix", "insert a catalogue affix into an item and save", *options);
    command->add_option("NAME", *name, "the character (file base name)")->required();
    command->add_option("ITEM", *item, "index in InventoryEquipped")
        ->required()
        ->check(CLI::NonNegativeNumber);
    command->add_option("SECTION", *section, "the affix's section in data.ini")->required();
    command->callback([options, name, item, section] {
      Session session(*options);
      session.SelectCharacter(*name);
      session.SelectItem(*item);
      ui::MemoryComboBox affixList;
      ui::MemoryWindow picker;
      AffixPickerControls controls{&affixList, &picker};
      session.app().OnAffixPickerCreated(controls);
      const std::vector<std::string>& ids = session.app().affixIds();
      std::string wanted = session.ToEngine(*section);
      int choice = -1;
      for (size_t i = 0; i < ids.size() && choice < 0; ++i)
        if (ids[i] == wanted) choice = static_cast<int>(i);
      if (choice < 0) throw Exit(kExitUsage, "no affix '" + *section + "' in data.ini");
      affixList.SetCurrentSelection(choice);
      if (!session.app().OnInsertClicked(controls))
        throw Exit(kExitFailed, "item " + std::to_string(*item) +
                                    " takes no affix (no MagicEffects with two members and a "
                                    "RolledAffixes array); nothing was written");
      session.Save();
      WriteOut(session.RowLine(session.affixes(), session.affixes().RowCount() - 1));
    });
  }
  (void)exitCode;
}

}  // namespace cli
