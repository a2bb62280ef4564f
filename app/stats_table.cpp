/*
 * Maps the nine rows of the statistics grid to labels and JSON paths from one fixed table,
 * kStatRows. Grid row 0 is the header, so data row k uses kStatRows[k - 1] and statPaths[k - 1].
 * SetUpGrid appends the rows once and Relabel rewrites their texts. AppendPaths fills statPaths,
 * which Fill, PathOf and RowOf read, so it must run before them.
 */
#include "app/stats_table.h"

#include <array>

#include "app/value_commit.h"
#include "json/json_document.h"
#include "platform/ui.h"

namespace {

struct StatRow {
  Text label;
  const char* path;
};

// The order here fixes the grid order, so moving an entry changes its row number.
constexpr std::array<StatRow, 9> kStatRows = {{
    {Text::kLevel, "Stats.Level"},
    {Text::kExperience, "Stats.CurrentXP"},
    {Text::kSkillPoints, "Stats.PassiveSkillPoints"},
    {Text::kAttributePoints, "Stats.RemainingStatsPoints"},
    {Text::kGold, "Stats.Gold"},
    {Text::kStrength, "Stats.Strength"},
    {Text::kConstitution, "Stats.Constitution"},
    {Text::kPower, "Stats.Power"},
    {Text::kAgility, "Stats.Agility"},
}};

}  // namespace

void StatsTable::SetUpGrid(ui::Grid& grid, Language language) {
  // Guarded by initialised, so repeated calls do not append the rows again.
  if (initialised) return;
  initialised = true;
  grid.SetCellText(0, 0, UiText(Text::kHeaderName, language));
  grid.SetCellText(0, 1, UiText(Text::kHeaderValue, language));
  for (const StatRow& row : kStatRows) grid.AppendRow(UiText(row.label, language));
}

void StatsTable::Relabel(ui::Grid& grid, Language language) {
  grid.SetCellText(0, 0, UiText(Text::kHeaderName, language));
  grid.SetCellText(0, 1, UiText(Text::kHeaderValue, language));
  // Bounded by the grid's row count, so a grid with fewer rows is relabelled only as far as it
  // goes.
  for (size_t k = 1; k <= kStatRows.size() && static_cast<int>(k) < grid.RowCount(); ++k)
    grid.SetCellText(static_cast<int>(k), 0, UiText(kStatRows[k - 1].label, language));
}

void StatsTable::AppendPaths() {
  for (const StatRow& row : kStatRows) statPaths.emplace_back(row.path);
}

void StatsTable::Fill(ui::Grid& grid, const JsonDocument& document) const {
  // Writes nothing until AppendPaths has run; paths past the ninth are ignored.
  for (size_t k = 1; k <= kStatRows.size() && k <= statPaths.size(); ++k)
    grid.SetCellText(static_cast<int>(k), 1, CellValue(document, statPaths[k - 1]));
}

std::string StatsTable::PathOf(int row) const {
  if (row < 1 || static_cast<size_t>(row) > statPaths.size()) return {};
  return statPaths[static_cast<size_t>(row) - 1];
}

std::string StatsTable::LabelOf(int row, Language language) {
  if (row < 1 || static_cast<size_t>(row) > kStatRows.size()) return {};
  return UiText(kStatRows[static_cast<size_t>(row) - 1].label, language);
}

int StatsTable::RowOf(const std::string& path) const {
  for (size_t k = 0; k < statPaths.size(); ++k)
    if (statPaths[k] == path) return static_cast<int>(k) + 1;
  // 0 can mean not found because row 0 is the header.
  return 0;
}
