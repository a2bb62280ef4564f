/*
 * Fills the affix picker's list from the catalogue through an AffixSearch built on first use, and
 * hands back the section chosen in it. Fill keeps sections_ parallel to the list's items, so the
 * list's selection index reads the section straight out of sections_. When nothing can be picked,
 * Chosen's message and the insert button's tooltip both take their text from NothingToPick.
 */
#include "app/affix_picker_panel.h"

#include "app/affix_search.h"
#include "app/save_editor.h"

AffixPickerPanel::AffixPickerPanel(const SaveEditor& catalogue, WindowMessages& messages)
    : catalogue_(catalogue), messages_(messages) {}

AffixPickerPanel::~AffixPickerPanel() = default;

void AffixPickerPanel::Fill(const AffixPickerControls& controls) {
  // Read when first needed: data.ini is loaded once the window is up.
  if (!search_) {
    catalogue_.ListAffixes(ids_, names_);
    // ids_ and names_ stay filled after this, and NothingToPick reads ids_ to tell an empty
    // catalogue from a search that matched nothing.
    search_ = std::make_unique<AffixSearch>(ids_, names_);
  }
  sections_.clear();
  if (controls.affixList) controls.affixList->Clear();
  for (const int32_t i : search_->Find(controls.search ? controls.search->Text() : std::string())) {
    const size_t at = static_cast<size_t>(i);
    // Each item is inserted at the count so far, so item n of the list is always sections_[n].
    if (controls.affixList) controls.affixList->InsertItem(static_cast<int>(sections_.size()), names_[at]);
    sections_.push_back(ids_[at]);
  }
  if (controls.affixList && !sections_.empty()) controls.affixList->SetCurrentSelection(0);
  if (controls.insertButton) {
    controls.insertButton->SetEnabled(!sections_.empty());
    controls.insertButton->SetToolTip(sections_.empty() ? NothingToPick(controls) : std::string());
  }
}

std::optional<std::string> AffixPickerPanel::Chosen(const AffixPickerControls& controls) {
  const int choice = controls.affixList ? controls.affixList->CurrentSelection() : -1;
  // A missing list or no selection (-1), and any index past sections_, take the same path as an
  // empty list.
  if (choice < 0 || static_cast<size_t>(choice) >= sections_.size()) {
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleInsert, NothingToPick(controls));
    return std::nullopt;
  }
  return sections_[static_cast<size_t>(choice)];
}

std::string AffixPickerPanel::NothingToPick(const AffixPickerControls& controls) const {
  // Checked in this order: a missing catalogue, then an empty one, then a search that matched
  // nothing.
  if (!catalogue_.catalogueFound)
    return messages_.Format(::Text::kCatalogueMissing, {WindowMessages::Shown(catalogue_.cataloguePath)});
  if (ids_.empty())
    return messages_.Format(::Text::kCatalogueEmpty, {WindowMessages::Shown(catalogue_.cataloguePath)});
  return messages_.Format(::Text::kNoAffixMatches,
                          {controls.search ? controls.search->Text() : std::string()});
}
