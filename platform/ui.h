#pragma once
// The controls the application talks to. The application (app/) is written against these
// interfaces only; platform/qt implements them on Qt 6 Widgets, and tests/support has an
// in-memory implementation that the tests and fendra-cli drive.
//
// Every text crossing this interface is GBK bytes; a toolkit converts at its own boundary.
// Indices are 0-based; a selection of -1 means nothing is selected. Grid row 0 is the header row.
#include <cstdint>
#include <string>

namespace ui {

class ListBox {
 public:
  virtual ~ListBox() = default;
  // Inserts an item at `index` with its text and integer item data.
  virtual void InsertItem(int index, const std::string& text, int32_t itemData = 0) = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual int32_t ItemData(int index) const = 0;
  virtual int ItemCount() const = 0;
  virtual int CurrentSelection() const = 0;
};

class ComboBox {
 public:
  virtual ~ComboBox() = default;
  virtual void InsertItem(int index, const std::string& text) = 0;
  virtual int ItemCount() const = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual int CurrentSelection() const = 0;
  virtual void SetCurrentSelection(int index) = 0;
};

// A two-column editable grid (column 0 label, column 1 value) whose row 0 is the header.
class Grid {
 public:
  virtual ~Grid() = default;
  virtual void SetCellText(int row, int column, const std::string& text) = 0;
  virtual std::string CellText(int row, int column) const = 0;
  // Appends a row whose column-0 text is `label`.
  virtual void AppendRow(const std::string& label) = 0;
  virtual void DeleteRow(int row) = 0;
  // Rows including the header row.
  virtual int RowCount() const = 0;
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
};

// A window the application may ask about or close (the affix picker).
class Window {
 public:
  virtual ~Window() = default;
  virtual bool Exists() const = 0;
  virtual void Destroy() = 0;
};

}  // namespace ui
