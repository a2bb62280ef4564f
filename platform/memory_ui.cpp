#include "platform/memory_ui.h"

namespace ui {
namespace {

template <typename Items>
bool InRange(const Items& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size();
}

}  // namespace

// --- MemoryListBox ---------------------------------------------------------------------------

void MemoryListBox::InsertItem(int index, const std::string& text, int32_t itemData) {
  if (index < 0 || static_cast<size_t>(index) > items_.size()) index = static_cast<int>(items_.size());
  items_.insert(items_.begin() + index, {text, itemData});
  if (selection_ >= index) ++selection_;
}

std::string MemoryListBox::ItemText(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)].first : std::string();
}

int32_t MemoryListBox::ItemData(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)].second : 0;
}

int MemoryListBox::ItemCount() const { return static_cast<int>(items_.size()); }

int MemoryListBox::CurrentSelection() const { return selection_; }

bool MemoryListBox::Select(int index) {
  if (index == -1) {
    selection_ = -1;
    return true;
  }
  if (!InRange(items_, index)) return false;
  selection_ = index;
  if (onSelected) onSelected();
  return true;
}

int MemoryListBox::FindText(const std::string& text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].first == text) return static_cast<int>(i);
  return -1;
}

// --- MemoryComboBox --------------------------------------------------------------------------

void MemoryComboBox::InsertItem(int index, const std::string& text) {
  if (index < 0 || static_cast<size_t>(index) > items_.size()) index = static_cast<int>(items_.size());
  items_.insert(items_.begin() + index, text);
  if (selection_ >= index) ++selection_;
}

int MemoryComboBox::ItemCount() const { return static_cast<int>(items_.size()); }

std::string MemoryComboBox::ItemText(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)] : std::string();
}

int MemoryComboBox::CurrentSelection() const { return selection_; }

void MemoryComboBox::SetCurrentSelection(int index) {
  selection_ = InRange(items_, index) ? index : -1;
}

// --- MemoryGrid ------------------------------------------------------------------------------

MemoryGrid::MemoryGrid() : rows_(1, std::vector<std::string>(kColumns)) {}

void MemoryGrid::SetCellText(int row, int column, const std::string& text) {
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

std::string MemoryGrid::CellText(int row, int column) const {
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return {};
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void MemoryGrid::AppendRow(const std::string& label) {
  rows_.push_back({label, std::string()});
}

void MemoryGrid::DeleteRow(int row) {
  if (!InRange(rows_, row)) return;
  rows_.erase(rows_.begin() + row);
  if (cursorRow_ >= RowCount()) cursorRow_ = RowCount() - 1;
}

int MemoryGrid::RowCount() const { return static_cast<int>(rows_.size()); }

int MemoryGrid::CursorRow() const { return cursorRow_; }

int MemoryGrid::CursorColumn() const { return cursorColumn_; }

void MemoryGrid::SetCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

bool MemoryGrid::Edit(int row, int column, const std::string& text) {
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return false;
  SetCursor(row, column);
  SetCellText(row, column, text);
  if (onEditFinished) onEditFinished();
  return true;
}

}  // namespace ui
