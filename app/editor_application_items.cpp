// The item buttons of 装备属性 on the open character (item_actions.h).
#include "app/editor_application.h"
#include "app/item_actions.h"

// Each button runs its own function from item_actions.h through RunItemAction, so every action
// gets the same kind of context.
void EditorApplication::OnExportItemClicked() { RunItemAction(&ExportItem); }
void EditorApplication::OnImportItemClicked() { RunItemAction(&ImportItem); }
void EditorApplication::OnCopyItemClicked() { RunItemAction(&CopyItem); }

void EditorApplication::RunItemAction(ItemActionResult (*action)(const ItemActionContext&)) {
  ItemActionContext context;
  context.dialogs = &messages_.dialogs();
  context.settings = &settings_;
  context.language = language();
  // The document, path and name are filled in only when a character is open and listed; otherwise
  // the action sees them unset.
  if (character_->IsOpen() && openIndex_ >= 0) {
    context.document = &character_->document();
    context.openPath = character_->loaded().path;
    context.openName = main_->characterList.ItemText(openIndex_);
  }
  // With no slot selected (-1), the slot and its name stay unset.
  const int selected = main_->slotList.CurrentSelection();
  if (selected >= 0) {
    context.slot = main_->slotList.ItemData(selected);
    context.slotName = SlotName(context.slot);
  }
  context.dataFolder = paths_.dataFolder ? *paths_.dataFolder : paths_.programFolder;
  context.files = saves_->ListedFiles();
  for (int i = 0; i < main_->characterList.ItemCount(); ++i)
    context.names.push_back(main_->characterList.ItemText(i));
  // Edits made through this callback go through Record, and AfterDocumentChanged runs only when
  // Record reports the edit as done.
  context.record = [this](int32_t root, const std::function<bool()>& edit) {
    const bool done = character_->Record(root, edit);
    if (done) AfterDocumentChanged();
    return done;
  };
  const ItemActionResult result = action(context);
  // kCount serves as "no status": the status line changes only when the action names a text.
  if (result.status != ::Text::kCount) messages_.SetStatus({{result.status, result.arguments}});
}
