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

void EquipmentView::SetUp(ui::Grid& affixGrid, ui::ListBox& slotList,
                          const std::string& dataFolder, Language language) {
  if (initialised) return;
  initialised = true;
  affixGrid.SetCellText(0, 0, UiText(Text::kHeaderName, language));
  affixGrid.SetCellText(0, 1, UiText(Text::kHeaderValue, language));
  const std::string path = platform::WithTrailingSeparator(dataFolder) + "data_.ini";
  slotsFound = platform::FileExists(path);
  IniDocument slots;
  slots.LoadFile(path);
  std::vector<std::string> sections;
  int32_t count = slots.GetSectionNames(&sections);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& section = sections[static_cast<size_t>(i)];
    slotList.InsertItem(i, slots.GetText(section, "name", section),
                        slots.GetInteger(section, "ID", 0));
  }
}

namespace {

// The first node named `name` among the children (depth `depth`) of the subtree nodes[from, to).
size_t ChildNamed(const std::vector<JsonNode>& nodes, size_t from, size_t to, int32_t depth,
                  std::string_view name) {
  for (size_t i = from; i < to; ++i)
    if (nodes[i].depth == depth && nodes[i].name == name) return i;
  return to;
}

// One past the subtree of nodes[i].
size_t SubtreeEnd(const std::vector<JsonNode>& nodes, size_t i) {
  size_t end = i + 1;
  while (end < nodes.size() && nodes[end].depth > nodes[i].depth) ++end;
  return end;
}

}  // namespace

void EquipmentView::ShowAffixes(ui::Grid& grid, int32_t item, const JsonDocument& document,
                                const SaveEditor& editor, int load) {
  ClearRows(grid);
  shownItem_ = item;
  shownLoad_ = load;
  if (document.ChildCount(EffectsPath(item)) < 2) return;
  const int32_t array = document.ResolveNode(AffixesPath(item));
  if (array == 0) {
    // No RolledAffixes: the child count of an absent path is 1, so one row, read the usual way,
    // shows that nothing is there.
    for (int32_t k = 0; k < document.ChildCount(AffixesPath(item)); ++k) {
      grid.AppendRow(editor.AffixName(document.GetValue(AffixIdPath(item, k))));
      grid.SetCellText(grid.RowCount() - 1, 1, CellValue(document, AffixValuePath(item, k)));
    }
    return;
  }
  // One walk over the array: each element's EffectId and Parameters[0].value are found inside
  // it, where looking each path up from the start would make the view quadratic.
  const std::vector<JsonNode>& nodes = document.Nodes();
  const size_t a = static_cast<size_t>(array) - 1;
  const size_t end = SubtreeEnd(nodes, a);
  const int32_t elementDepth = nodes[a].depth + 1;
  for (size_t e = a + 1; e < end;) {
    const size_t elementEnd = SubtreeEnd(nodes, e);
    std::string id;
    std::string value;
    const size_t idNode = ChildNamed(nodes, e + 1, elementEnd, elementDepth + 1, "EffectId");
    if (idNode < elementEnd) id = nodes[idNode].value;
    const size_t parameters = ChildNamed(nodes, e + 1, elementEnd, elementDepth + 1, "Parameters");
    if (parameters < elementEnd) {
      const size_t parametersEnd = SubtreeEnd(nodes, parameters);
      const size_t first = ChildNamed(nodes, parameters + 1, parametersEnd, elementDepth + 2, "[0]");
      if (first < parametersEnd) {
        const size_t v = ChildNamed(nodes, first + 1, SubtreeEnd(nodes, first), elementDepth + 3, "value");
        if (v < SubtreeEnd(nodes, first))
          value = nodes[v].type == kString ? CellTextOf(nodes[v].value) : nodes[v].value;
      }
    }
    grid.AppendRow(editor.AffixName(id));
    grid.SetCellText(grid.RowCount() - 1, 1, value);
    e = elementEnd;
  }
}

void EquipmentView::ClearRows(ui::Grid& grid) {
  // From the end: removing the first row again and again would move every row below each time.
  for (int r = grid.RowCount() - 1; r > 0; --r) grid.DeleteRow(r);
  shownItem_ = -1;
  shownLoad_ = -1;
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
