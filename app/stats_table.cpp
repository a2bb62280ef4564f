#include "app/stats_table.h"

#include <array>

#include "app/value_commit.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/ui.h"

namespace {

struct StatRow {
  const char* label;  // UTF-8 here; the grid gets GBK
  const char* path;
};

constexpr std::array<StatRow, 9> kStatRows = {{
    {"等级", "Stats.Level"},
    {"经验", "Stats.CurrentXP"},
    {"技能点", "Stats.PassiveSkillPoints"},
    {"属性点", "Stats.RemainingStatsPoints"},
    {"金币", "Stats.Gold"},
    {"力量", "Stats.Strength"},
    {"体质", "Stats.Constitution"},
    {"能力", "Stats.Power"},
    {"敏捷", "Stats.Agility"},
}};

}  // namespace

void StatsTable::SetUpGrid(ui::Grid& grid) {
  if (initialised) return;
  initialised = true;
  grid.SetCellText(0, 0, platform::Utf8ToGbk("名称"));
  grid.SetCellText(0, 1, platform::Utf8ToGbk("值"));
  for (const StatRow& row : kStatRows) grid.AppendRow(platform::Utf8ToGbk(row.label));
}

void StatsTable::AppendPaths() {
  for (const StatRow& row : kStatRows) statPaths.emplace_back(row.path);
}

void StatsTable::Fill(ui::Grid& grid, const JsonDocument& document) const {
  for (size_t k = 1; k <= kStatRows.size() && k <= statPaths.size(); ++k)
    grid.SetCellText(static_cast<int>(k), 1, document.GetValue(statPaths[k - 1]));
}

bool StatsTable::Commit(int row, const std::string& text, JsonDocument& document) const {
  // The header row has no path.
  if (row < 1 || static_cast<size_t>(row) > statPaths.size()) return false;
  return CommitCellValue(document, statPaths[static_cast<size_t>(row) - 1], text);
}
