#pragma once
// In-memory controls: the ui interfaces without a window. Tests and fendra-cli drive the
// application through them, so the code a click runs in the window is the code they run.
//
// The notification a real control raises (an item selected, a cell edited) is a callback here;
// the helpers below change the control's state the way a user would and then raise it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace ui {

class MemoryListBox : public ListBox {
 public:
  void InsertItem(int index, const std::string& text, int32_t itemData = 0) override;
  std::string ItemText(int index) const override;
  int32_t ItemData(int index) const override;
  int ItemCount() const override;
  int CurrentSelection() const override;

  // Raised after the user selects an item.
  std::function<void()> onSelected;
  // The user clicks item `index` (-1 clears the selection); raises onSelected when an item was
  // selected. False when there is no such item.
  bool Select(int index);
  // The index of the first item with this text, or -1.
  int FindText(const std::string& text) const;

 private:
  std::vector<std::pair<std::string, int32_t>> items_;
  int selection_ = -1;
};

class MemoryComboBox : public ComboBox {
 public:
  void InsertItem(int index, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int index) const override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

 private:
  std::vector<std::string> items_;
  int selection_ = -1;
};

class MemoryGrid : public Grid {
 public:
  // Starts, like the window's grids, with the header row alone.
  MemoryGrid();
  void SetCellText(int row, int column, const std::string& text) override;
  std::string CellText(int row, int column) const override;
  void AppendRow(const std::string& label) override;
  void DeleteRow(int row) override;
  int RowCount() const override;
  int CursorRow() const override;
  int CursorColumn() const override;

  // Raised after the user has finished editing a cell.
  std::function<void()> onEditFinished;
  // Moves the cursor to a cell (any position; the application has to cope with the header).
  void SetCursor(int row, int column);
  // The user types `text` into cell (row, column) and leaves it: the cursor moves there, the
  // text replaces the cell's, and onEditFinished is raised. False (and nothing raised) when the
  // cell does not exist.
  bool Edit(int row, int column, const std::string& text);

 private:
  static constexpr int kColumns = 2;
  std::vector<std::vector<std::string>> rows_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

class MemoryWindow : public Window {
 public:
  bool Exists() const override { return exists_; }
  void Destroy() override { exists_ = false; }
  // Shows the window again (a fresh one, as after creating it).
  void Create() { exists_ = true; }

 private:
  bool exists_ = true;
};

}  // namespace ui
