#include "cli/character_session.h"

#include "app/character_file.h"
#include "app/save_editor.h"
#include "app/standard_json_check.h"
#include "app/texts.h"
#include "app/window_layouts.h"
#include "platform/codepage.h"
#include "platform/folders.h"

namespace cli {

AppPaths CharacterSession::PathsOf(const SessionOptions& options) {
  AppPaths paths;
  paths.characterFolder = options.globals.saves;
  paths.dataFolder = options.globals.data;
  // The stats labels are part of the output: always the layout's own.
  paths.language = Language::kSimplifiedChinese;
  // A command's arguments say what changes: nothing to review first.
  paths.reviewBeforeSaving = false;
  return paths;
}

CharacterSession::CharacterSession(const SessionOptions& options)
    : raw_(options.raw),
      writes_(options.writes),
      app_(PathsOf(options), toolkit_.dialogs(), toolkit_.settings()),
      window_(app_, toolkit_) {
  ui::Window& w = window_.window();
  characters_ = w.Find<ui::MemoryListBox>(ControlName(control::kCharacterList));
  slots_ = w.Find<ui::MemoryListBox>(ControlName(control::kSlotList));
  stats_ = w.Find<ui::MemoryGrid>(ControlName(control::kStatsGrid));
  affixes_ = w.Find<ui::MemoryGrid>(ControlName(control::kAffixGrid));
  const bool force = options.force;
  toolkit_.memoryDialogs().answer = [force](const ui::MemoryDialogs::Shown& question) {
    return force ? 0 : static_cast<int>(question.buttons.size()) - 1;
  };
  window_.Initialise();
}

std::string DescribeDamage(const Damage& damage) {
  switch (damage.kind) {
    case Damage::Kind::kParseError:
      return "line " + std::to_string(damage.line + 1) + ", column " + std::to_string(damage.column + 1) +
             ": " + platform::GbkToUtf8(damage.message.substr(0, damage.message.find_first_of("\r\n")));
    case Damage::Kind::kUnclosed:
      return "the text ends before its brackets close (line " + std::to_string(damage.line + 1) + ")";
    case Damage::Kind::kNulByte:
      return "a NUL byte at byte " + std::to_string(damage.offset) + "; nothing after it was read";
    case Damage::Kind::kNotStandard:
      return FormatUtf8(
          Text::kDamageNotStandard, Language::kEnglish,
          {FormatUtf8(FaultText(static_cast<StandardJsonCheck::Fault>(damage.code)), Language::kEnglish, {}),
           std::to_string(damage.line + 1), std::to_string(damage.column + 1)});
    case Damage::Kind::kNone:
      break;
  }
  return {};
}

int CharacterSession::SelectCharacter(const std::string& name) {
  const std::string& folder = app_.saveEditor().saveFolder;
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return Fail(kExitUsage, "'" + name + "' is not a character name");
  // The names `list` prints: the listed files' base names.
  const std::vector<std::string>& listed = app_.saveEditor().ListedFiles();
  for (size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].empty() || platform::FileBaseName(listed[i]) != name) continue;
    // The window would load a file too large to read as an empty character; here it is refused,
    // with the reason.
    std::string error;
    if (!CharacterFileFits(listed[i], &error)) return Fail(kExitUsage, error);
    if (writes_) {
      switch (lock_.Take(listed[i], &error)) {
        case SaveLock::State::kHeld: break;
        case SaveLock::State::kBusy:
          return Fail(kExitFailed, listed[i] + ": another editor is saving this character; nothing "
                                               "was written (try again when it is done)");
        case SaveLock::State::kFailed: return Fail(kExitUsage, error);
      }
    }
    characters_->Select(static_cast<int>(i));
    const LoadedCharacter& loaded = app_.saveEditor().loaded;
    // A file this user may not read is no empty character.
    if (!loaded.readable && !loaded.tooLarge) {
      std::string why = loaded.readError.empty() ? "it is unreadable" : loaded.readError;
      if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
      return Fail(kExitUsage, loaded.path + ": cannot read (" + why + ")");
    }
    if (loaded.damage.damaged())
      Warn(loaded.path + " is damaged (" + DescribeDamage(loaded.damage) +
           "); shown is what could be read");
    else if (app_.document().NodeCount() == 0)
      Warn(loaded.path + ": the save is empty and holds no character data; `fendra-cli backups " +
           name + "` lists earlier versions");
    return 0;
  }
  return Fail(kExitUsage, "no character '" + name + "' in " + folder);
}

void CharacterSession::SelectItem(int32_t item) {
  for (int i = 0; i < slots_->ItemCount(); ++i) {
    if (slots_->ItemData(i) == item) {
      slots_->Select(i);
      return;
    }
  }
  slots_->InsertItem(slots_->ItemCount(), std::to_string(item), item);
  slots_->Select(slots_->ItemCount() - 1);
}

int CharacterSession::Save() {
  std::string error;
  if (app_.OnSaveClicked(&error)) return kExitOk;
  const SaveOutcome outcome = app_.LastSave().outcome;
  if (outcome == SaveOutcome::kNothingToSave) return kExitOk;  // the file holds the values already
  const bool refused = outcome == SaveOutcome::kDamaged || outcome == SaveOutcome::kChangedOnDisk ||
                       outcome == SaveOutcome::kWouldNotLoad || outcome == SaveOutcome::kLocked;
  std::string reason = error;
  if (outcome == SaveOutcome::kDamaged)
    reason += ": " + DescribeDamage(app_.saveEditor().loaded.damage);
  return Fail(refused ? kExitFailed : kExitUsage, reason);
}

std::string CharacterSession::Rows(const ui::Grid& grid) const {
  std::string out;
  for (int r = 1; r < grid.RowCount(); ++r) out += RowLine(grid, r);
  return out;
}

std::string CharacterSession::RowLine(const ui::Grid& grid, int row) const {
  return ShownToTerminal(grid.CellText(row, 0), raw_) + '\t' +
         ShownToTerminal(grid.CellText(row, 1), raw_) + '\n';
}

}  // namespace cli
