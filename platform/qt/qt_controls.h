#pragma once
// The controls of platform/ui on Qt 6 Widgets. Each adapter wraps a widget it does not own (the
// window owns it); once the widget is gone the adapter answers like an empty control.
//
// Texts cross here: GBK on the ui side, UTF-16 (QString) on the Qt side.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace platform::qt {

QString FromGbk(const std::string& gbk);
std::string ToGbk(const QString& text);

// Installs QCoreApplication::processEvents as the program's message pump (platform/pump.h), so
// the long loops of start-up keep the window responsive.
void InstallMessagePump();

// What every adapter does with its widget's visibility and state.
template <typename Base>
class QtControl : public Base {
 public:
  explicit QtControl(QWidget* widget) : widget_(widget) {}
  void SetVisible(bool visible) override {
    if (widget_) widget_->setVisible(visible);
  }
  void SetEnabled(bool enabled) override {
    if (widget_) widget_->setEnabled(enabled);
  }
  void SetToolTip(const std::string& text) override {
    if (widget_) widget_->setToolTip(FromGbk(text));
  }

 protected:
  QPointer<QWidget> widget_;
};

// A single-selection list. The current selection is the selected item; an item that only has the
// keyboard focus does not count. While nothing is selected, an arrow key selects the item that has
// the focus (the first one once the list has the focus) instead of moving past it.
class QtListBox : public QtControl<ui::ListBox> {
 public:
  explicit QtListBox(QListWidget* widget);
  ~QtListBox() override;
  QtListBox(const QtListBox&) = delete;
  QtListBox& operator=(const QtListBox&) = delete;
  void InsertItem(int index, const std::string& text, int32_t itemData = 0) override;
  void SetItemShownName(int index, const std::string& utf8Name) override;
  std::string ItemText(int index) const override;
  int32_t ItemData(int index) const override;
  int ItemCount() const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  QListWidget* widget() const { return list_; }

 private:
  class KeyFilter;
  QPointer<QListWidget> list_;
  QMetaObject::Connection selectionChanged_;
  bool settingSelection_ = false;
};

class QtComboBox : public QtControl<ui::ComboBox> {
 public:
  explicit QtComboBox(QComboBox* widget);
  ~QtComboBox() override;
  QtComboBox(const QtComboBox&) = delete;
  QtComboBox& operator=(const QtComboBox&) = delete;
  void InsertItem(int index, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int index) const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  QComboBox* widget() const { return combo_; }

 private:
  QPointer<QComboBox> combo_;
  QMetaObject::Connection activated_;
};

// The two-column grid. Grid row 0 is the table's header (its labels), grid row r > 0 is table
// row r - 1. Only column 1 of data rows can be edited by the user. Tab leaves the table (it does
// not walk its cells), so the keyboard reaches every control.
class QtGrid : public QtControl<ui::Grid> {
 public:
  // Sets the table up: two columns, empty header labels, no data rows, no row numbers; each
  // column but the last as wide as `columnWidths` says.
  QtGrid(QTableWidget* widget, const std::vector<int>& columnWidths);
  ~QtGrid() override;
  QtGrid(const QtGrid&) = delete;
  QtGrid& operator=(const QtGrid&) = delete;
  void SetCellText(int row, int column, const std::string& text) override;
  std::string CellText(int row, int column) const override;
  void AppendRow(const std::string& label) override;
  void DeleteRow(int row) override;
  int RowCount() const override;
  int CursorRow() const override;
  int CursorColumn() const override;

  QTableWidget* widget() const { return table_; }

 private:
  class CommitDelegate;
  void EditCommitted(int tableRow, int column);

  QPointer<QTableWidget> table_;
  QPointer<CommitDelegate> delegate_;
  int committingRow_ = -1;  // grid row, while onEditFinished runs
  int committingColumn_ = -1;
};

class QtTabControl : public QtControl<ui::TabControl> {
 public:
  explicit QtTabControl(QTabWidget* widget) : QtControl(widget), tabs_(widget) {}
  void SetPageCaption(int page, const std::string& caption) override;
  int CurrentPage() const override;

 private:
  QPointer<QTabWidget> tabs_;
};

class QtButton : public QtControl<ui::Button> {
 public:
  explicit QtButton(QPushButton* widget);
  ~QtButton() override;
  QtButton(const QtButton&) = delete;
  QtButton& operator=(const QtButton&) = delete;
  void SetCaption(const std::string& caption) override;

 private:
  QPointer<QPushButton> button_;
  QMetaObject::Connection clicked_;
};

class QtCheckBox : public QtControl<ui::CheckBox> {
 public:
  explicit QtCheckBox(QCheckBox* widget);
  ~QtCheckBox() override;
  QtCheckBox(const QtCheckBox&) = delete;
  QtCheckBox& operator=(const QtCheckBox&) = delete;
  void SetCaption(const std::string& caption) override;
  bool Checked() const override { return box_ && box_->isChecked(); }
  void SetChecked(bool checked) override;

 private:
  QPointer<QCheckBox> box_;
  QMetaObject::Connection clicked_;
};

// A label; a text too long for it is cut in the middle with "…", and shown whole as its tool tip.
class QtLabel : public QtControl<ui::Label> {
 public:
  explicit QtLabel(QLabel* widget) : QtControl(widget), label_(widget) {}
  void SetText(const std::string& text) override;
  std::string Text() const override { return text_; }

 private:
  QPointer<QLabel> label_;
  std::string text_;
};

class QtTextField : public QtControl<ui::TextField> {
 public:
  explicit QtTextField(QLineEdit* widget);
  ~QtTextField() override;
  QtTextField(const QtTextField&) = delete;
  QtTextField& operator=(const QtTextField&) = delete;
  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetPlaceholder(const std::string& text) override;

 private:
  class KeyFilter;
  QPointer<QLineEdit> field_;
  QPointer<KeyFilter> filter_;
  QMetaObject::Connection edited_;
};

}  // namespace platform::qt
