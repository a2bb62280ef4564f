#pragma once
// StatsTable: the nine character statistics of the "人物属性" grid and the JSON path behind each
// data row.
#include <string>
#include <vector>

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
  void SetUpGrid(ui::Grid& grid);
  // Appends the nine paths in row order.
  void AppendPaths();
  // Writes each statistic as stored (a string escaped, without quotes) into column 1.
  void Fill(ui::Grid& grid, const JsonDocument& document) const;
  // Sets the value of data row `row` from the typed text, the type decided anew from the text
  // (a string stays a string). False when the row has no path or the path no node.
  bool Commit(int row, const std::string& text, JsonDocument& document) const;
};
