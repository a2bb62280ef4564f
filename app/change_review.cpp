#include "app/change_review.h"

#include <cstdio>
#include <unordered_set>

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

// A node as a line of the review shows it: a value as a cell does, an object or an array as its
// JSON text, cut after about 60 bytes (never inside a double-byte character).
std::string NodeShown(const JsonDocument& document, int32_t k) {
  const JsonNode& node = document.Nodes()[k - 1];
  if (node.type != kObject && node.type != kArray) return Shown(node.value.str(), node.type);
  // Written on its own, without its member name.
  std::vector<JsonNode> records;
  document.GetSubtreeNodes({}, k, records);
  const int32_t shift = 1 - records.front().depth;
  for (JsonNode& record : records) record.depth += shift;
  records.front().name.clear();
  records.front().parentType = 0;
  JsonDocument alone;
  alone.取全部节点_交换变量(records);
  std::string text;
  alone.ToJsonText({}, {}, text);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  constexpr size_t kShort = 60;
  size_t end = 0;
  while (end < text.size() && end < kShort)
    end += static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
  if (end < text.size()) text = text.substr(0, end) + platform::Utf8ToGbkWithQuestionMarks("…");
  return text;
}

// The paths a path passes through, shortest first, itself last: "a.b[2]" -> "a", "a.b", "a.b[2]".
std::vector<std::string> PathsThrough(const std::string& path) {
  std::vector<std::string> prefixes;
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '.' || path[i] == '[') prefixes.push_back(path.substr(0, i));
  prefixes.push_back(path);
  return prefixes;
}

// The first of the paths `path` passes through that `other` lacks: the node added (or removed)
// as a whole, with all below it.
std::string WholeNode(const std::string& path, const std::unordered_set<std::string>& other) {
  for (const std::string& prefix : PathsThrough(path))
    if (other.count(prefix) == 0) return prefix;
  return path;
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
  // An added or removed node is one line, however much it holds.
  const std::vector<std::string> basePaths = NodePaths(base);
  const std::vector<std::string> nowPaths = NodePaths(now);
  const std::unordered_set<std::string> inBase(basePaths.begin(), basePaths.end());
  const std::unordered_set<std::string> inNow(nowPaths.begin(), nowPaths.end());
  std::unordered_set<std::string> wholeNodesListed;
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
    } else if (change.kind == ValueChange::Kind::kChanged) {
      line.label = change.path;
    } else {
      const bool added = change.kind == ValueChange::Kind::kAdded;
      // An empty object or array on one side that holds values on the other: those values are
      // the lines.
      if ((added ? inBase : inNow).count(change.path) != 0) continue;
      const std::string whole = WholeNode(change.path, added ? inBase : inNow);
      if (!wholeNodesListed.insert(whole).second) continue;
      const JsonDocument& holder = added ? now : base;
      const int32_t k = holder.FindPath(whole);
      if (k != 0) (added ? line.after : line.before) = NodeShown(holder, k);
      line.change.path = whole;
      line.label = whole;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
