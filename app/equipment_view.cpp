#include "app/equipment_view.h"

#include <limits>
#include <vector>

#include "app/cell_text.h"
#include "app/value_commit.h"
#include "ini/ini_document.h"
#include "json/json_document.h"
#include "json/node_text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/strings.h"
#include "platform/ui.h"

std::string BuildAffixText(const AffixFields& fields) {
  std::string text = kAffixTemplate;
  text = platform::ReplaceAll(text, "parama_1", fields.effectId);
  text = platform::ReplaceAll(text, "parama_2", fields.effectName);
  text = platform::ReplaceAll(text, "parama_3", fields.parama1);
  text = platform::ReplaceAll(text, "parama_4", fields.parama1Value);
  return platform::ReplaceAll(text, "parama_5", fields.semantic);
}

std::string EffectsPath(int32_t item) {
  return "InventoryEquipped" + ElementName(item) + ".MagicEffects";
}

std::string AffixesPath(int32_t item) { return EffectsPath(item) + ".RolledAffixes"; }

std::string AffixIdPath(int32_t item, int32_t k) {
  return AffixesPath(item) + ElementName(k) + ".EffectId";
}

std::string AffixValuePath(int32_t item, int32_t k) {
  return AffixesPath(item) + ElementName(k) + ".Parameters" + ElementName(0) + ".value";
}

std::vector<EquipmentSlot> ReadSlots(const std::string& dataFolder, bool* found) {
  const std::string path = platform::WithTrailingSeparator(dataFolder) + "data_.ini";
  if (found) *found = platform::FileExists(path);
  IniDocument slots;
  slots.LoadFile(path);
  std::vector<std::string> sections;
  const int32_t count = slots.GetSectionNames(&sections);
  std::vector<EquipmentSlot> out;
  for (int32_t i = 0; i < count; ++i) {
    const std::string& section = sections[static_cast<size_t>(i)];
    out.push_back({slots.GetInteger(section, "ID", 0), slots.GetText(section, "name", section)});
  }
  return out;
}

void EquipmentView::SetUp(ui::Grid& affixGrid, ui::ListBox& slotList,
                          const std::string& dataFolder, Language language) {
  if (initialised) return;
  initialised = true;
  affixGrid.SetCellText(0, 0, UiText(Text::kHeaderName, language));
  affixGrid.SetCellText(0, 1, UiText(Text::kHeaderValue, language));
  const std::vector<EquipmentSlot> slots = ReadSlots(dataFolder, &slotsFound);
  for (size_t i = 0; i < slots.size(); ++i)
    slotList.InsertItem(static_cast<int>(i), slots[i].name, slots[i].item);
}

std::vector<AffixRow> AffixRows(const JsonDocument& document, int32_t item,
                                const SaveEditor& editor) {
  std::vector<AffixRow> rows;
  if (document.ChildCount(EffectsPath(item)) < 2) return rows;
  const int32_t array = document.ResolveNode(AffixesPath(item));
  if (array == 0) {
    // No RolledAffixes: the child count of an absent path is 1, so one row, read the usual way,
    // shows that nothing is there.
    for (int32_t k = 0; k < document.ChildCount(AffixesPath(item)); ++k)
      rows.push_back({editor.AffixName(document.GetValue(AffixIdPath(item, k))),
                      CellValue(document, AffixValuePath(item, k))});
    return rows;
  }
  // One walk over the array: each element's EffectId and Parameters[0].value are found inside
  // it, where looking each path up from the start would make the view quadratic.
  const std::vector<JsonNode>& nodes = document.Nodes();
  for (int32_t e = document.FirstChild(array); e != 0; e = document.NextSibling(e)) {
    std::string id;
    std::string value;
    if (const int32_t idNode = document.ChildNamed(e, "EffectId")) id = nodes[idNode - 1].value;
    const int32_t first = document.ChildNamed(document.ChildNamed(e, "Parameters"), "[0]");
    if (const int32_t v = document.ChildNamed(first, "value")) {
      const JsonNode& node = nodes[v - 1];
      value = node.type == kString ? CellTextOf(node.value) : node.value.str();
    }
    rows.push_back({editor.AffixName(id), value});
  }
  return rows;
}

void EquipmentView::ShowAffixes(ui::Grid& grid, int32_t item, const JsonDocument& document,
                                const SaveEditor& editor, int load) {
  ClearRows(grid);
  shownItem_ = item;
  shownLoad_ = load;
  for (const AffixRow& row : AffixRows(document, item, editor)) {
    grid.AppendRow(row.name);
    grid.SetCellText(grid.RowCount() - 1, 1, row.value);
  }
}

void EquipmentView::ClearRows(ui::Grid& grid) {
  // From the end: removing the first row again and again would move every row below each time.
  for (int r = grid.RowCount() - 1; r > 0; --r) grid.DeleteRow(r);
  shownItem_ = -1;
  shownLoad_ = -1;
}

bool InsertAffix(JsonDocument& document, int32_t item, const AffixFields& fields) {
  JsonDocument affix;
  if (document.ChildCount(EffectsPath(item)) < 2) return false;
  affix.ParseText(BuildAffixText(fields));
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
  return true;
}
