#pragma once
// SaveEditor: where the characters are, and the affix catalogue (data.ini) with its three questions: all affixes, a display name, the template fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_paths.h"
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
  IniDocument affixCatalogue;
  // Whether data.ini was there when the catalogue was loaded, and where it was looked for.
  bool catalogueFound = false;
  std::string cataloguePath;

  // Lists the characters: the files of `folder` when one is given, else those save discovery
  // finds in the places `paths` names; in `order`.
  void ListCharacters(const AppPaths& paths, const std::optional<std::string>& folder,
                      ListOrder order = ListOrder::kFile);
  // Save discovery: searches the locations in order and lists the files found.
  void DiscoverSaves(const SaveSearch& search, ListOrder order = ListOrder::kFile);
  // Lists the "*.json" files of one given folder instead of searching.
  void ListFolder(const std::string& folder, ListOrder order = ListOrder::kFile);
  // Lists the files found last again in `order`.
  void Reorder(ListOrder order);
  // Shows the listed files in `list` after the entries it holds: each file's real name, the whole
  // file name where two files share one without their extensions (Hero.json, Hero.JSON).
  void ShowIn(ui::ListBox& list);

  // The file of the list entry at `listIndex` whose text is `name`: the file that entry was made
  // from, or saveFolder + name + ".json" when the entry is unknown.
  std::string CharacterPath(const std::string& name, int listIndex = -1) const;
  // The files listed, in list order (native paths).
  const std::vector<std::string>& ListedFiles() const { return listedFiles_; }
  // The list index of the file `path`, or -1.
  int ListIndexOf(const std::string& path) const;

  // Loads <dataFolder>/data.ini when it exists; a missing file leaves the catalogue empty.
  void LoadCatalogue(const std::string& dataFolder);
  // Section names in file order and their display names; returns their number.
  int32_t ListAffixes(std::vector<std::string>& ids, std::vector<std::string>& names) const;
  // The display name of an affix: its "name", else the identifier itself.
  std::string AffixName(std::string_view id) const;
  AffixFields GetAffixFields(std::string_view id) const;

 private:
  std::vector<std::string> listedFiles_;
  std::vector<std::string> foundFiles_;  // in the order the folder listing gave them
};
