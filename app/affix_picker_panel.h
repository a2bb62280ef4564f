#pragma once
// The affix picker's list: the catalogue's affixes, searched as the player types, and why it
// lists nothing when it does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_messages.h"
#include "platform/ui.h"

class AffixSearch;
class SaveEditor;

// The picker's controls (any may be null).
struct AffixPickerControls {
  ui::ComboBox* affixList = nullptr;  // 组合框1
  ui::Window* window = nullptr;       // AffixPickerWindow, destroyed after an insertion
  ui::TextField* search = nullptr;
  ui::Button* insertButton = nullptr;  // 按钮1
};

class AffixPickerPanel {
 public:
  AffixPickerPanel(const SaveEditor& catalogue, WindowMessages& messages);
  ~AffixPickerPanel();

  // Lists the affixes matching the search field's text (all for an empty one).
  void Fill(const AffixPickerControls& controls);
  // The section names listed, in the list's order.
  const std::vector<std::string>& Sections() const { return sections_; }
  // The section chosen in the list; nothing (the player told why) when none is.
  std::optional<std::string> Chosen(const AffixPickerControls& controls);

 private:
  std::string NothingToPick(const AffixPickerControls& controls) const;

  const SaveEditor& catalogue_;
  WindowMessages& messages_;
  std::vector<std::string> ids_;
  std::vector<std::string> names_;
  std::unique_ptr<AffixSearch> search_;  // the catalogue prepared for the search
  std::vector<std::string> sections_;
};
