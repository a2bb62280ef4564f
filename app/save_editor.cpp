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
  return platform::Utf8ToGbkWithQuestionMarks(platform::FileBaseName(path, false));
}

std::vector<std::string> Ordered(std::vector<std::string> files, ListOrder order) {
  if (order == ListOrder::kName) {
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
      return platform::FileBaseName(a, true) < platform::FileBaseName(b, true);
    });
  } else if (order == ListOrder::kLastPlayed) {
    std::map<std::string, int64_t> modified;
    for (const std::string& file : files) {
      const std::optional<platform::FileStatus> status = platform::StatusOf(file);
      modified[file] = status ? status->modified : 0;
    }
    std::stable_sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
      return modified[a] > modified[b];
    });
  }
  return files;
}

}  // namespace

void SaveEditor::DiscoverSaves(ui::ListBox& list, const SaveSearch& search, ListOrder order) {
  std::vector<std::string> files;
  saveFolder = ::DiscoverSaves(search, files, &searchedFolders);
  FillList(list, std::move(files), order);
}

void SaveEditor::ListFolder(ui::ListBox& list, const std::string& folder, ListOrder order) {
  saveFolder = platform::WithTrailingSeparator(folder);
  searchedFolders = {saveFolder};
  std::vector<std::string> files;
  platform::FindFiles(saveFolder, "*.json", true, files);
  FillList(list, std::move(files), order);
}

void SaveEditor::Reorder(ui::ListBox& list, ListOrder order) {
  list.Clear();
  listedFiles_.clear();
  FillList(list, foundFiles_, order);
}

void SaveEditor::FillList(ui::ListBox& list, std::vector<std::string> files, ListOrder order) {
  foundFiles_ = files;
  files = Ordered(std::move(files), order);
  // The list is not cleared: entries are added after whatever it holds.
  const int first = list.ItemCount();
  listedFiles_.assign(static_cast<size_t>(first), std::string());
  // The window shows each file's real name; a name that two files share without their
  // extensions (Hero.json, Hero.JSON) is shown whole.
  std::map<std::string, int> baseNames;
  for (const std::string& file : files) ++baseNames[platform::FileBaseName(file, false)];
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
    if (!file.empty() && ListText(file) == name) return file;
  }
  return saveFolder + platform::GbkToUtf8(name) + ".json";
}

int SaveEditor::ListIndexOf(const std::string& path) const {
  for (size_t i = 0; i < listedFiles_.size(); ++i)
    if (listedFiles_[i] == path) return static_cast<int>(i);
  return -1;
}

const LoadedCharacter& SaveEditor::Load(const std::string& name, JsonDocument& document,
                                        int listIndex) {
  characterLoaded = true;
  ++loadCount;
  loaded = LoadCharacter(CharacterPath(name, listIndex), document);
  return loaded;
}

SaveResult SaveEditor::Save(const JsonDocument& document, SaveConsent consent) {
  if (!characterLoaded || loaded.path.empty()) return {SaveOutcome::kNoCharacter, {}, {}};
  return SaveCharacter(document, loaded, consent);
}

void SaveEditor::LoadCatalogue(const std::string& dataFolder) {
  cataloguePath = platform::WithTrailingSeparator(dataFolder) + "data.ini";
  catalogueFound = platform::FileExists(cataloguePath);
  if (catalogueFound) affixCatalogue.LoadFile(cataloguePath);
}

int32_t SaveEditor::ListAffixes(std::vector<std::string>& ids,
                                std::vector<std::string>& names) const {
  int32_t count = affixCatalogue.GetSectionNames(&ids);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& id = ids[static_cast<size_t>(i)];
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
