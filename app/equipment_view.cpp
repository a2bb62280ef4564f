#include "app/equipment_view.h"

#include <limits>
#include <vector>

#include "app/value_commit.h"
#include "ini/ini_document.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/folders.h"
#include "platform/ui.h"

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace

std::string BuildAffixText(const AffixFields& fields) {
  std::string text = kAffixTemplate;
  ReplaceAll(text, "parama_1", fields.effectId);
  ReplaceAll(text, "parama_2", fields.effectName);
  ReplaceAll(text, "parama_3", fields.parama1);
  ReplaceAll(text, "parama_4", fields.parama1Value);
  ReplaceAll(text, "parama_5", fields.semantic);
  return text;
}

std::string EffectsPath(int32_t item) {
  return "InventoryEquipped[" + std::to_string(item) + "].MagicEffects";
}

std::string AffixesPath(int32_t item) { return EffectsPath(item) + ".RolledAffixes"; }

std::string AffixIdPath(int32_t item, int32_t k) {
  return AffixesPath(item) + "[" + std::to_string(k) + "].EffectId";
}

std::string AffixValuePath(int32_t item, int32_t k) {
  return AffixesPath(item) + "[" + std::to_string(k) + "].Parameters[0].value";
}

void EquipmentView::SetUp(ui::Grid& affixGrid, ui::ListBox& slotList,
                          const std::string& dataFolder) {
  if (initialised) return;
  initialised = true;
  affixGrid.SetCellText(0, 0, platform::Utf8ToGbk("名称"));
  affixGrid.SetCellText(0, 1, platform::Utf8ToGbk("值"));
  IniDocument slots;
  slots.LoadFile(platform::WithTrailingSeparator(dataFolder) + "data_.ini");
  std::vector<std::string> sections;
  int32_t count = slots.GetSectionNames(&sections);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& section = sections[static_cast<size_t>(i)];
    slotList.InsertItem(i, slots.GetText(section, "name", section),
                        slots.GetInteger(section, "ID", 0));
  }
}

void EquipmentView::ShowAffixes(ui::Grid& grid, int32_t item, const JsonDocument& document,
                                const SaveEditor& editor) const {
  ClearRows(grid);
  if (document.ChildCount(EffectsPath(item)) < 2) return;
  int32_t count = document.ChildCount(AffixesPath(item));
  for (int32_t k = 0; k < count; ++k) {
    std::string id = document.GetValue(AffixIdPath(item, k));
    std::string value = document.GetValue(AffixValuePath(item, k));
    grid.AppendRow(editor.AffixName(id));
    grid.SetCellText(grid.RowCount() - 1, 1, value);
  }
}

void EquipmentView::ClearRows(ui::Grid& grid) {
  for (int r = grid.RowCount() - 1; r > 0; --r) grid.DeleteRow(1);
}

bool EquipmentView::CommitValue(int32_t item, int row, const std::string& text,
                                JsonDocument& document) const {
  if (row < 1) return false;  // the header row holds no affix
  return CommitCellValue(document, AffixValuePath(item, row - 1), text);
}

bool EquipmentView::InsertAffix(const std::string& section, int32_t item, ui::Grid& grid,
                                JsonDocument& document, const SaveEditor& editor) const {
  JsonDocument affix;
  if (document.ChildCount(EffectsPath(item)) < 2) return false;
  affix.ParseText(BuildAffixText(editor.GetAffixFields(section)));
  // Both steps have to succeed, or the document stays as it was (a lone null element, or with no
  // target array the root itself replaced, would be written by the next save). InsertDocument
  // fails only for an empty source or a table too large to index, so those are ruled out first:
  // no copy of the whole character is needed to undo anything.
  if (affix.NodeCount() == 0 ||
      static_cast<int64_t>(document.NodeCount()) + affix.NodeCount() + 1 >
          std::numeric_limits<int32_t>::max())
    return false;
  int32_t node = document.InsertChild(AffixesPath(item), {});
  if (node == 0) return false;
  if (!document.InsertDocument({}, node, affix)) {
    document.DeleteNode({}, node);  // not reached: the element goes again
    return false;
  }
  grid.AppendRow(editor.AffixName(section));
  grid.SetCellText(grid.RowCount() - 1, 1, "100");
  return true;
}
