#pragma once
// StatsTable: the nine character statistics of the "人物属性" grid and the JSON path behind each
// data row.
#include <string>
#include <vector>

#include "app/texts.h"

class JsonDocument;

namespace ui {
class Grid;
}

class StatsTable {
 public:
  bool initialised = false;
  // Element k - 1 is the path of data row k (rows 1 to 9).
  std::vector<std::string> statPaths;

  // Header and the nine labels; only the first time.
  void SetUpGrid(ui::Grid& grid, Language language = Language::kSimplifiedChinese);
  // Writes the header and the labels again in `language`.
  static void Relabel(ui::Grid& grid, Language language);
  // Appends the nine paths in row order.
  void AppendPaths();
  // Writes each statistic into column 1 as a cell shows it (a string as the player reads it).
  void Fill(ui::Grid& grid, const JsonDocument& document) const;
  // The path of data row `row`; empty for the header row and rows past the ninth.
  std::string PathOf(int row) const;
  // The label of data row `row` in `language` (GBK); empty when there is no such row.
  static std::string LabelOf(int row, Language language);
  // The data row of `path`, or 0 when it is not a statistic.
  int RowOf(const std::string& path) const;
};
