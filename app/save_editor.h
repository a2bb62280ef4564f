#pragma once
// SaveEditor: where the characters are, reading and writing the one that is open, and the affix
// catalogue (data.ini) with its three questions: all affixes, a display name, the template fields.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/character_file.h"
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

// The order of the character list.
enum class ListOrder {
  kFile,        // as the folder listing gives them
  kName,        // by file name
  kLastPlayed,  // the file written last first
};

class SaveEditor {
 public:
  // The folder searched last, with a trailing separator (a native path, not GBK).
  std::string saveFolder;
  // Every folder save discovery looked in, in order (native paths).
  std::vector<std::string> searchedFolders;
  // Set by the first load, whatever it found; saving and insertion need it.
  bool characterLoaded = false;
  // Counts the loads: rows built from one load never reach the document of another.
  int loadCount = 0;
  // The character file that is open (empty path before the first load).
  LoadedCharacter loaded;
  IniDocument affixCatalogue;
  // Whether data.ini was there when the catalogue was loaded, and where it was looked for.
  bool catalogueFound = false;
  std::string cataloguePath;

  // Save discovery: searches the locations in order and lists the files found in `list`.
  void DiscoverSaves(ui::ListBox& list, const SaveSearch& search, ListOrder order = ListOrder::kFile);
  // Lists the "*.json" files of one given folder instead of searching.
  void ListFolder(ui::ListBox& list, const std::string& folder, ListOrder order = ListOrder::kFile);
  // Lists the files found last again in `order`, replacing the list's entries.
  void Reorder(ui::ListBox& list, ListOrder order);

  // The file of the list entry at `listIndex` whose text is `name`: the file that entry was made
  // from, or saveFolder + name + ".json" when the entry is unknown.
  std::string CharacterPath(const std::string& name, int listIndex = -1) const;
  // The files listed, in list order (native paths).
  const std::vector<std::string>& ListedFiles() const { return listedFiles_; }
  // The list index of the file `path`, or -1.
  int ListIndexOf(const std::string& path) const;

  // Reads the character into `document` (cleared, then parsed laxly); a missing or unreadable
  // file leaves what an empty text parses to. `loaded` then describes the file.
  const LoadedCharacter& Load(const std::string& name, JsonDocument& document, int listIndex = -1);
  // Writes `document` over the open character's file (SaveCharacter). kNoCharacter when no
  // character is loaded.
  SaveResult Save(const JsonDocument& document, SaveConsent consent = {});

  // Loads <dataFolder>/data.ini when it exists; a missing file leaves the catalogue empty.
  void LoadCatalogue(const std::string& dataFolder);
  // Section names in file order and their display names; returns their number.
  int32_t ListAffixes(std::vector<std::string>& ids, std::vector<std::string>& names) const;
  // The display name of an affix: its "name", else the identifier itself.
  std::string AffixName(std::string_view id) const;
  AffixFields GetAffixFields(std::string_view id) const;

 private:
  void FillList(ui::ListBox& list, std::vector<std::string> files, ListOrder order);

  std::vector<std::string> listedFiles_;
  std::vector<std::string> foundFiles_;  // in the order the folder listing gave them
};
