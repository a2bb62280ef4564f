/*
 * Fills the character list from one given folder or through save discovery, and keeps two vectors:
 * foundFiles_ in listing order, and listedFiles_ in display order, which Reorder rebuilds from
 * foundFiles_. ShowIn rewrites listedFiles_ so its indices match the list box, so CharacterPath
 * and ListIndexOf translate list indices only after ShowIn. The affix part loads data.ini into
 * affixCatalogue and reads sections and keys from it.
 */
#include "app/save_editor.h"

#include <algorithm>
#include <map>

#include "app/save_discovery.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ui.h"

namespace {

// File names are native (UTF-8); list texts are GBK.
std::string ListText(const std::string& path) {
  // The text drops the extension, and characters GBK lacks become question marks, so two different
  // files can give the same text.
  return platform::Utf8ToGbkWithQuestionMarks(platform::FileBaseName(path, false));
}

std::vector<std::string> Ordered(std::vector<std::string> files, ListOrder order) {
  if (order == ListOrder::kName) {
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      // Compared by full file name, extension included; stable_sort leaves equal names in listing
      // order, and kFile returns the listing untouched.
      return platform::FileBaseName(a, true) < platform::FileBaseName(b, true);
    });
  } else if (order == ListOrder::kLastPlayed) {
    std::map<std::string, int64_t> modified;
    for (const std::string& file : files) {
      const std::optional<platform::FileStatus> status = platform::StatusOf(file);
      // Times are read once per file before sorting rather than inside the comparator; a file
      // whose status can't be read counts as 0 and goes last.
      modified[file] = status ? status->modified : 0;
    }
    std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
      return modified[a] > modified[b];
    });
  }
  return files;
}

}  // namespace

void SaveEditor::ListCharacters(const AppPaths& paths, const std::optional<std::string>& folder,
                                ListOrder order) {
  if (folder) {
    ListFolder(*folder, order);
    return;
  }
  SaveSearch search;
  search.programFolder = paths.programFolder;
  const std::string home = paths.homeFolder ? *paths.homeFolder : platform::HomeFolder();
  // An explicit desktop wins, then the one under a given home, then the system's.
  search.desktopFolder = paths.desktopFolder ? *paths.desktopFolder
                         : paths.homeFolder  ? platform::DesktopFolder(*paths.homeFolder)
                                             : platform::DesktopFolder();
  // A given home stands for the whole user: the system's "Saved Games" folder is not asked.
  search.savedGamesFolder = paths.savedGamesFolder ? *paths.savedGamesFolder
                            : paths.homeFolder     ? std::string()
                                                   : platform::SavedGamesFolder();
  search.steamLibraries = platform::SteamLibrariesUnder(home);
  DiscoverSaves(search, order);
}

void SaveEditor::DiscoverSaves(const SaveSearch& search, ListOrder order) {
  foundFiles_.clear();
  // The leading :: calls the free search function, not this member of the same name.
  saveFolder = ::DiscoverSaves(search, foundFiles_, &searchedFolders);
  listedFiles_ = Ordered(foundFiles_, order);
}

void SaveEditor::ListFolder(const std::string& folder, ListOrder order) {
  // The trailing separator lets CharacterPath append a file name straight to saveFolder.
  saveFolder = platform::WithTrailingSeparator(folder);
  searchedFolders = {saveFolder};
  foundFiles_.clear();
  platform::FindFiles(saveFolder, "*.json", true, foundFiles_);
  listedFiles_ = Ordered(foundFiles_, order);
}

void SaveEditor::Reorder(ListOrder order) { listedFiles_ = Ordered(foundFiles_, order); }

void SaveEditor::ShowIn(ui::ListBox& list) {
  const int first = list.ItemCount();
  std::map<std::string, int> baseNames;
  // Counted by name without extension: Hero.json and Hero.JSON both add to "Hero", giving 2.
  for (const std::string& file : listedFiles_) ++baseNames[platform::FileBaseName(file, false)];
  std::vector<std::string> files;
  // Empty entries are placeholders an earlier ShowIn left, and are dropped.
  for (const std::string& file : listedFiles_)
    if (!file.empty()) files.push_back(file);
  // Entries already in the list stand for no file.
  listedFiles_.assign(static_cast<size_t>(first), std::string());
  for (size_t i = 0; i < files.size(); ++i) {
    const int index = first + static_cast<int>(i);
    const std::string base = platform::FileBaseName(files[i], false);
    list.InsertItem(index, ListText(files[i]));
    list.SetItemShownName(index, baseNames[base] > 1 ? platform::FileBaseName(files[i], true) : base);
    listedFiles_.push_back(files[i]);
  }
}

std::string SaveEditor::CharacterPath(const std::string& name, int listIndex) const {
  // The listed file itself, so that a name GBK cannot spell, or an extension in other letter
  // case (the search ignores case), still opens the file that was listed.
  if (listIndex >= 0 && static_cast<size_t>(listIndex) < listedFiles_.size()) {
    const std::string& file = listedFiles_[static_cast<size_t>(listIndex)];
    // The entry must still read as `name`; otherwise the path is built from the name below.
    if (!file.empty() && ListText(file) == name) return file;
  }
  // The name is GBK list text, turned back into UTF-8 for the path.
  return saveFolder + platform::GbkToUtf8(name) + ".json";
}

int SaveEditor::ListIndexOf(const std::string& path) const {
  for (size_t i = 0; i < listedFiles_.size(); ++i)
    if (listedFiles_[i] == path) return static_cast<int>(i);
  return -1;
}

void SaveEditor::LoadCatalogue(const std::string& dataFolder) {
  cataloguePath = platform::WithTrailingSeparator(dataFolder) + "data.ini";
  catalogueFound = platform::FileExists(cataloguePath);
  // catalogueFound records only that the file existed before loading.
  if (catalogueFound) affixCatalogue.LoadFile(cataloguePath);
}

int32_t SaveEditor::ListAffixes(std::vector<std::string>& ids,
                                std::vector<std::string>& names) const {
  int32_t count = affixCatalogue.GetSectionNames(&ids);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& id = ids[static_cast<size_t>(i)];
    // Names are appended, so they line up with ids only when `names` starts empty; a section
    // without "name" shows its id.
    names.push_back(affixCatalogue.GetText(id, "name", id));
  }
  return count;
}

std::string SaveEditor::AffixName(std::string_view id) const {
  return affixCatalogue.GetText(id, "name", id);
}

AffixFields SaveEditor::GetAffixFields(std::string_view id) const {
  AffixFields fields;
  fields.effectId = affixCatalogue.GetText(id, "EffectId");
  fields.effectName = affixCatalogue.GetText(id, "EffectName");
  fields.parama1 = affixCatalogue.GetText(id, "parama1");
  fields.parama1Value = affixCatalogue.GetText(id, "parama1_value");
  fields.semantic = affixCatalogue.GetText(id, "semantic");
  return fields;
}
