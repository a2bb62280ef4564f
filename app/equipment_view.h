#pragma once
// EquipmentView: the "装备属性" page. The slot list (from data_.ini), the rolled affixes of one
// equipped item in the affix grid, edits of their values, and inserting a new affix.
//
// Showing, editing and inserting all address the same item: N, the item data ("ID") of the
// selected slot. The rows on screen belong to one load of one character: a commit reaches a row
// only while that same document is open.
#include <cstdint>
#include <string>
#include <vector>

#include "app/save_editor.h"
#include "app/texts.h"

class JsonDocument;

namespace ui {
class Grid;
class ListBox;
}  // namespace ui

// The template a new rolled affix is built from; the five placeholders are replaced in order.
inline constexpr const char* kAffixTemplate =
    R"({"EffectId":"parama_1","EffectName":"parama_2","parama_3":parama_4,)"
    R"("Parameters":[{"semantic":"parama_5","value":100}]})";

// The template with the placeholders replaced one after the other, each everywhere, the values
// put in as they are (no quoting, no escaping).
std::string BuildAffixText(const AffixFields& fields);

// Paths of item N's affixes (k is the 0-based affix).
std::string EffectsPath(int32_t item);
std::string AffixesPath(int32_t item);
std::string AffixIdPath(int32_t item, int32_t k);
std::string AffixValuePath(int32_t item, int32_t k);

// Appends the affix built from `fields` to item N's RolledAffixes. False, the document unchanged,
// when nothing was inserted (MagicEffects with fewer than two members, no array there).
bool InsertAffix(JsonDocument& document, int32_t item, const AffixFields& fields);

// One slot of data_.ini: the item index it shows ("ID") and its name (GBK).
struct EquipmentSlot {
  int32_t item = 0;
  std::string name;
};
// The slots of <dataFolder>/data_.ini in file order; *found says whether the file was there.
std::vector<EquipmentSlot> ReadSlots(const std::string& dataFolder, bool* found = nullptr);

// One row of the affix table: the catalogue name (the raw id when unknown) and the value of the
// affix's first parameter, as a cell shows it.
struct AffixRow {
  std::string name;
  std::string value;
};
// The rows of item N's rolled affixes; none when MagicEffects has fewer than two members. Linear
// in the size of the document.
std::vector<AffixRow> AffixRows(const JsonDocument& document, int32_t item, const SaveEditor& editor);

class EquipmentView {
 public:
  bool initialised = false;
  // Whether data_.ini was there when the slots were listed.
  bool slotsFound = false;

  // Affix grid header and the slot list from <dataFolder>/data_.ini; only the first time.
  void SetUp(ui::Grid& affixGrid, ui::ListBox& slotList, const std::string& dataFolder,
             Language language = Language::kSimplifiedChinese);
  // One row per rolled affix of item N: catalogue name (the raw id when unknown) and the value
  // of its first parameter, as a cell shows it. No rows when MagicEffects has fewer than two
  // members. Linear in the size of the document. `load` identifies the document's load
  // (SaveEditor::loadCount): the rows belong to it.
  void ShowAffixes(ui::Grid& grid, int32_t item, const JsonDocument& document,
                   const SaveEditor& editor, int load = 0);
  // Deletes every row below the header; the rows then belong to no load.
  void ClearRows(ui::Grid& grid);
  // The item whose affixes the rows show, and whether they were built from load `load` of item N.
  bool RowsShow(int32_t item, int load) const { return shownItem_ == item && shownLoad_ == load; }

 private:
  int32_t shownItem_ = -1;
  int shownLoad_ = -1;
};
