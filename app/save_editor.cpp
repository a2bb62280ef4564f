#include "app/save_editor.h"

#include "app/character_file.h"
#include "app/save_discovery.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/ui.h"

namespace {

// File names are native (UTF-8); list texts are GBK.
std::string ListText(const std::string& path) {
  return platform::Utf8ToGbk(platform::FileBaseName(path, false));
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

void SaveEditor::DiscoverSaves(ui::ListBox& list, const SaveSearch& search) {
  saveFolder = ::DiscoverSaves(search, listedFiles_);
  FillList(list);
}

void SaveEditor::ListFolder(ui::ListBox& list, const std::string& folder) {
  saveFolder = platform::WithTrailingSeparator(folder);
  platform::FindFiles(saveFolder, "*.json", true, listedFiles_);
  FillList(list);
}

void SaveEditor::FillList(ui::ListBox& list) {
  // The list is not cleared: entries are added after whatever it holds.
  int first = list.ItemCount();
  std::vector<std::string> files = std::move(listedFiles_);
  listedFiles_.assign(static_cast<size_t>(first), std::string());
  for (size_t i = 0; i < files.size(); ++i) {
    list.InsertItem(first + static_cast<int>(i), ListText(files[i]));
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

void SaveEditor::Load(const std::string& name, JsonDocument& document, int listIndex) {
  characterLoaded = true;
  std::string text = LoadCharacterText(CharacterPath(name, listIndex));
  document.Clear();
  document.ParseText(text);
}

bool SaveEditor::Save(const ui::ListBox& list, const JsonDocument& document, std::string* error) {
  if (!characterLoaded) {
    SetError(error, "no character is loaded; nothing was written");
    return false;
  }
  int selection = list.CurrentSelection();
  if (selection < 0) {
    // Without an entry there is no file name: saveFolder + ".json" would be written.
    SetError(error, "no character is selected; nothing was written");
    return false;
  }
  return SaveCharacterFile(CharacterPath(list.ItemText(selection), selection), document, error);
}

void SaveEditor::LoadCatalogue(const std::string& dataFolder) {
  std::string path = platform::WithTrailingSeparator(dataFolder) + "data.ini";
  if (platform::FileExists(path)) affixCatalogue.LoadFile(path);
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
