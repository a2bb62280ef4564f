#pragma once
// The controls of platform/ui on Qt 6 Widgets. Each adapter wraps a widget it does not own (the
// widget's parent does); once the widget is gone the adapter answers like an empty control.
//
// Texts cross here: GBK on the ui side, UTF-16 (QString) on the Qt side.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <string>

#include "platform/ui.h"

namespace platform::qt {

QString FromGbk(const std::string& gbk);
std::string ToGbk(const QString& text);

// Installs QCoreApplication::processEvents as the program's message pump (platform/pump.h), so
// the long loops of start-up keep the window responsive.
void InstallMessagePump();

// A single-selection list. The current selection is the selected item; an item that only has the
// keyboard focus does not count.
class QtListBox : public ui::ListBox {
 public:
  explicit QtListBox(QListWidget* widget);
  ~QtListBox() override;
  QtListBox(const QtListBox&) = delete;
  QtListBox& operator=(const QtListBox&) = delete;
  void InsertItem(int index, const std::string& text, int32_t itemData = 0) override;
  std::string ItemText(int index) const override;
  int32_t ItemData(int index) const override;
  int ItemCount() const override;
  int CurrentSelection() const override;

  QListWidget* widget() const { return widget_; }
  // Raised when the user selects an item (not when the selection becomes empty).
  std::function<void()> onSelected;

 private:
  QPointer<QListWidget> widget_;
  QMetaObject::Connection selectionChanged_;
};

class QtComboBox : public ui::ComboBox {
 public:
  explicit QtComboBox(QComboBox* widget);
  void InsertItem(int index, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int index) const override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  QComboBox* widget() const { return widget_; }

 private:
  QPointer<QComboBox> widget_;
};

// The two-column grid. Grid row 0 is the table's header (its labels), grid row r > 0 is table
// row r - 1. Only column 1 of data rows can be edited by the user.
class QtGrid : public ui::Grid {
 public:
  // Sets the table up: two columns, empty header labels, no data rows, no row numbers.
  explicit QtGrid(QTableWidget* widget);
  ~QtGrid() override;
  QtGrid(const QtGrid&) = delete;
  QtGrid& operator=(const QtGrid&) = delete;
  void SetCellText(int row, int column, const std::string& text) override;
  std::string CellText(int row, int column) const override;
  void AppendRow(const std::string& label) override;
  void DeleteRow(int row) override;
  int RowCount() const override;
  // The cell being committed while onEditFinished runs; otherwise the table's current cell
  // (-1, -1 when it has none).
  int CursorRow() const override;
  int CursorColumn() const override;

  QTableWidget* widget() const { return widget_; }
  // Raised after the user has finished editing a cell and the new text is in the cell. Not
  // raised for the program's own cell updates, nor when the user leaves the text as it was.
  std::function<void()> onEditFinished;

 private:
  class CommitDelegate;
  void EditCommitted(int tableRow, int column);

  QPointer<QTableWidget> widget_;
  QPointer<CommitDelegate> delegate_;
  int committingRow_ = -1;  // grid row, while onEditFinished runs
  int committingColumn_ = -1;
};

// A dialog the application may close. Exists() turns false as soon as the dialog is closed, by
// Destroy() or by the user; the widget itself is deleted when control returns to the event loop,
// so Destroy() is safe inside the dialog's own event handlers.
class QtWindow : public ui::Window {
 public:
  // The dialog gets Qt::WA_DeleteOnClose.
  explicit QtWindow(QDialog* dialog);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;
  bool Exists() const override;
  void Destroy() override;

 private:
  QPointer<QDialog> dialog_;
  QMetaObject::Connection finished_;
  bool closed_ = false;
};

}  // namespace platform::qt
