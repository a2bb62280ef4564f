/*
 * Fills the main window's character list through SaveEditor and keeps the order box in step with
 * the settings. SetUp must run first: it stores the controls every other method reaches through
 * controls_, then calls Fill. The order is remembered by its key name, not its index, so
 * ChosenOrder and Reorder translate between the box's selection and kOrders.
 */
#include "app/character_list_panel.h"

#include "platform/files.h"
#include "platform/folders.h"

namespace {

constexpr const char* kListOrderKey = "listOrder";
constexpr const char* kCharacterFolderKey = "characterFolder";

// The order box's entries, in its order, with the names the settings keep them by.
struct OrderChoice {
  ListOrder order;
  ::Text text;
  const char* key;
};
// Each entry's index here is its index in the order box, so SetUp and Relabel insert them in this
// order.
constexpr OrderChoice kOrders[] = {
    {ListOrder::kFile, ::Text::kOrderFile, "file"},
    {ListOrder::kName, ::Text::kOrderName, "name"},
    {ListOrder::kLastPlayed, ::Text::kOrderLastPlayed, "lastPlayed"},
};

}  // namespace

void CharacterListPanel::SetUp(const Controls& controls) {
  controls_.emplace(controls);
  int order = 0;
  // A remembered name that matches no entry leaves the first entry, file order, selected.
  if (std::optional<std::string> remembered = settings_.Value(kListOrderKey))
    for (size_t i = 0; i < std::size(kOrders); ++i)
      if (*remembered == kOrders[i].key) order = static_cast<int>(i);
  for (size_t i = 0; i < std::size(kOrders); ++i)
    controls_->order.InsertItem(static_cast<int>(i), messages_.Text(kOrders[i].text));
  controls_->order.SetCurrentSelection(order);
  Fill();
}

ListOrder CharacterListPanel::ChosenOrder() const {
  const int choice = controls_->order.CurrentSelection();
  // No selection (-1) or an index past the table falls back to file order.
  if (choice < 0 || static_cast<size_t>(choice) >= std::size(kOrders)) return ListOrder::kFile;
  return kOrders[choice].order;
}

void CharacterListPanel::Fill() {
  std::optional<std::string> folder = paths_.characterFolder;
  // A folder given at start wins. Only without one is the remembered folder used, and only while
  // its status reads and it is no regular file.
  if (!folder) {
    // A folder the player chose, when it is still there.
    std::optional<std::string> chosen = settings_.Value(kCharacterFolderKey);
    if (chosen && !chosen->empty() && platform::StatusOf(*chosen) &&
        !platform::StatusOf(*chosen)->regular)
      folder = chosen;
  }
  saves_.ListCharacters(paths_, folder, ChosenOrder());
  saves_.ShowIn(controls_->list);
  // The notice and the folder button are shown together, only when nothing was listed.
  const bool none = controls_->list.ItemCount() == 0;
  controls_->notice.SetVisible(none);
  controls_->chooseFolder.SetVisible(none);
  ShowNotice();
}

void CharacterListPanel::ShowNotice() {
  if (controls_->list.ItemCount() != 0) {
    controls_->notice.SetText({});
    return;
  }
  std::string folders;
  // One searched folder per line: two folders give "A\nB".
  for (const std::string& searched : saves_.searchedFolders)
    folders += (folders.empty() ? "" : "\n") + WindowMessages::Shown(searched);
  controls_->notice.SetText(messages_.Format(::Text::kNoCharactersFound, {folders}));
}

void CharacterListPanel::Relabel() {
  // Clearing the box drops its selection, so the index is taken first and restored once the
  // entries are back in the new language.
  const int order = controls_->order.CurrentSelection();
  controls_->order.Clear();
  for (size_t i = 0; i < std::size(kOrders); ++i)
    controls_->order.InsertItem(static_cast<int>(i), messages_.Text(kOrders[i].text));
  controls_->order.SetCurrentSelection(order);
  ShowNotice();
}

int CharacterListPanel::Reorder(const std::string& openPath) {
  const int choice = controls_->order.CurrentSelection();
  // The key, not the index, is stored, so SetUp finds it again. A selection outside the table
  // stores "file".
  settings_.SetValue(kListOrderKey,
                     choice > 0 && static_cast<size_t>(choice) < std::size(kOrders) ? kOrders[choice].key
                                                                                  : kOrders[0].key);
  saves_.Reorder(ChosenOrder());
  controls_->list.Clear();
  saves_.ShowIn(controls_->list);
  // The open file's row is looked up anew, since its index depends on the order.
  const int open = openPath.empty() ? -1 : saves_.ListIndexOf(openPath);
  controls_->list.SetCurrentSelection(open);
  return open;
}

bool CharacterListPanel::ChooseFolder() {
  const std::string start = paths_.homeFolder ? *paths_.homeFolder : platform::HomeFolder();
  std::optional<std::string> folder =
      messages_.dialogs().ChooseFolder(messages_.Text(::Text::kTitleChooseFolder), start);
  // A cancelled dialog or an empty answer changes neither the settings nor the list.
  if (!folder || folder->empty()) return false;
  settings_.SetValue(kCharacterFolderKey, *folder);
  controls_->list.Clear();
  Fill();
  messages_.SetStatus({{::Text::kStatusFolderChosen, {WindowMessages::Shown(*folder)}}});
  return true;
}
