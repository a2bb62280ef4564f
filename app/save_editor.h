#pragma once
// SaveEditor: where the characters are, reading and writing the one that is open, and the affix
// catalogue (data.ini) with its three questions: all affixes, a display name, the template fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_document.h"

class JsonDocument;
struct SaveSearch;

namespace ui {
class ListBox;
}

// The five catalogue fields a new affix object is built from.
struct AffixFields {
  std::string effectId;      // "EffectId"
  std::string effectName;    // "EffectName"
  std::string parama1;       // "parama1": name of the parameter member
  std::string parama1Value;  // "parama1_value": its value as raw JSON text
  std::string semantic;      // "semantic"
};

class SaveEditor {
 public:
  // The folder searched last, with a trailing separator (a native path, not GBK).
  std::string saveFolder;
  // Set by the first load, whatever it found; saving and insertion need it.
  bool characterLoaded = false;
  IniDocument affixCatalogue;

  // Save discovery: searches the locations in order and lists the files found in `list`.
  void DiscoverSaves(ui::ListBox& list, const SaveSearch& search);
  // Lists the "*.json" files of one given folder instead of searching.
  void ListFolder(ui::ListBox& list, const std::string& folder);

  // The file of the list entry at `listIndex` whose text is `name`: the file that entry was made
  // from, or saveFolder + name + ".json" when the entry is unknown.
  std::string CharacterPath(const std::string& name, int listIndex = -1) const;
  // The files listed, in list order (native paths).
  const std::vector<std::string>& ListedFiles() const { return listedFiles_; }

  // Reads the character into `document` (cleared, then parsed laxly); a missing or unreadable
  // file leaves what an empty text parses to.
  void Load(const std::string& name, JsonDocument& document, int listIndex = -1);
  // Writes `document` over the file of the list's selected entry. False (with the reason) when
  // nothing was written: no character loaded, no entry selected, an empty document, a failed write.
  bool Save(const ui::ListBox& list, const JsonDocument& document, std::string* error = nullptr);

  // Loads <dataFolder>/data.ini when it exists; a missing file leaves the catalogue empty.
  void LoadCatalogue(const std::string& dataFolder);
  // Section names in file order and their display names; returns their number.
  int32_t ListAffixes(std::vector<std::string>& ids, std::vector<std::string>& names) const;
  // The display name of an affix: its "name", else the identifier itself.
  std::string AffixName(std::string_view id) const;
  AffixFields GetAffixFields(std::string_view id) const;

 private:
  void FillList(ui::ListBox& list);

  std::vector<std::string> listedFiles_;
};
