#include "app/change_review.h"

#include <cstdio>

#include "app/cell_text.h"
#include "app/equipment_view.h"
#include "app/save_editor.h"
#include "app/stats_table.h"
#include "json/json_document.h"
#include "json/node_text.h"
#include "platform/codepage.h"

namespace {

std::string Shown(const std::string& value, int32_t type) {
  return type == kString ? CellTextOf(value) : value;
}

}  // namespace

bool ParseAffixValuePath(const std::string& path, int32_t* item, int32_t* affix) {
  int n = 0;
  int k = 0;
  int used = 0;
  if (std::sscanf(path.c_str(), "InventoryEquipped[%d].MagicEffects.RolledAffixes[%d].Parameters[0].value%n",
                  &n, &k, &used) != 2 ||
      static_cast<size_t>(used) != path.size())
    return false;
  if (AffixValuePath(n, k) != path) return false;  // no leading zeros, signs or spaces
  *item = n;
  *affix = k;
  return true;
}

std::vector<ReviewLine> ReviewLines(const JsonDocument& base, const JsonDocument& now,
                                    const StatsTable& stats, const SaveEditor& catalogue,
                                    const std::function<std::string(int32_t item)>& slotName,
                                    Language language) {
  std::vector<ReviewLine> lines;
  const std::vector<ValueChange> changes = DiffDocuments(base, now);
  // Elements of RolledAffixes that are new as a whole: their paths, to fold their values.
  std::vector<std::string> newElements;
  for (const ValueChange& change : changes) {
    int32_t item = 0;
    int32_t k = 0;
    if (change.kind == ValueChange::Kind::kAdded && ParseAffixValuePath(change.path, &item, &k) &&
        base.ResolveNode(AffixesPath(item) + ElementName(k)) == 0)
      newElements.push_back(AffixesPath(item) + ElementName(k));
  }
  auto inNewElement = [&](const std::string& path) -> std::string {
    for (const std::string& element : newElements)
      if (path.compare(0, element.size(), element) == 0 &&
          (path.size() == element.size() || path[element.size()] == '.' || path[element.size()] == '['))
        return element;
    return {};
  };
  for (const ValueChange& change : changes) {
    ReviewLine line;
    line.change = change;
    line.before = Shown(change.before, change.beforeType);
    line.after = Shown(change.after, change.afterType);
    // Texts that read alike in a cell but are written differently (an escape that is not JSON,
    // \q, is written as a backslash and a q) are shown as the file holds them.
    if (line.before == line.after) {
      line.before = change.before;
      line.after = change.after;
    }
    int32_t item = 0;
    int32_t k = 0;
    const std::string element = inNewElement(change.path);
    if (!element.empty()) {
      if (!ParseAffixValuePath(change.path, &item, &k)) continue;  // folded into its value's line
      line.insertedElement = element;
    }
    if (const int row = stats.RowOf(change.path); row > 0) {
      line.label = StatsTable::LabelOf(row, language);
    } else if (ParseAffixValuePath(change.path, &item, &k)) {
      const std::string id = now.GetValue(AffixIdPath(item, k));
      line.label = catalogue.AffixName(id.empty() ? base.GetValue(AffixIdPath(item, k)) : id) +
                   platform::Utf8ToGbkWithQuestionMarks("（") + slotName(item) +
                   platform::Utf8ToGbkWithQuestionMarks("）");
    } else {
      line.label = change.path;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
