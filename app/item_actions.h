#pragma once
// The item buttons of the page 装备属性: 导出物品…, 导入物品… and 复制到角色…. They ask the player
// through the window's dialogs and work on the open character through `record`, so an import is
// one undoable edit; a copy into another character changes that character's save with its own
// backup, lock and check (item_copy.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/item_file.h"
#include "app/texts.h"
#include "platform/ui.h"

class JsonDocument;

struct ItemActionContext {
  ui::Dialogs* dialogs = nullptr;
  ui::Settings* settings = nullptr;
  Language language = Language::kSimplifiedChinese;
  // The open character: its document (null when none is open), its file and name as the list
  // shows it (GBK).
  JsonDocument* document = nullptr;
  std::string openPath;
  std::string openName;
  // The selected slot: its item index (-1: none), and its name as the slot list shows it (GBK).
  int32_t slot = -1;
  std::string slotName;
  std::string dataFolder;  // where data_.ini is
  // The characters of the list, in its order: their files and the names it shows (GBK).
  std::vector<std::string> files;
  std::vector<std::string> names;
  // Runs an edit of the open character as one undoable step (marker, grids follow).
  EditRecorder record;
};

// What a button did, and what the status line says about it (nothing when it says nothing).
struct ItemActionResult {
  enum class Outcome { kDone, kUnchanged, kCancelled, kRefused, kFailed };
  Outcome outcome = Outcome::kCancelled;
  Text status = Text::kCount;
  std::vector<std::string> arguments;  // GBK
};

// The settings key of the folder item files were last written to or read from.
inline constexpr const char* kItemFolderKey = "itemFolder";

ItemActionResult ExportItem(const ItemActionContext& context);
ItemActionResult ImportItem(const ItemActionContext& context);
ItemActionResult CopyItem(const ItemActionContext& context);
