#include "platform/qt/qt_controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTableWidget>

#include "platform/codepage.h"
#include "platform/pump.h"

namespace platform::qt {

QString FromGbk(const std::string& gbk) { return QString::fromStdU16String(GbkToUtf16(gbk)); }

std::string ToGbk(const QString& text) {
  return Utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<size_t>(text.size())));
}

void InstallMessagePump() {
  SetMessagePump([] { QCoreApplication::processEvents(); });
}

// ---- list box ----

QtListBox::QtListBox(QListWidget* widget) : widget_(widget) {
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  selectionChanged_ = QObject::connect(widget, &QListWidget::itemSelectionChanged, widget, [this] {
    if (onSelected && CurrentSelection() >= 0) onSelected();
  });
}

// A window's adapters may go before its widgets: nothing may call back into a dead adapter.
QtListBox::~QtListBox() { QObject::disconnect(selectionChanged_); }

void QtListBox::InsertItem(int index, const std::string& text, int32_t itemData) {
  if (!widget_) return;
  if (index < 0 || index > widget_->count()) index = widget_->count();
  auto* item = new QListWidgetItem(FromGbk(text));
  item->setData(Qt::UserRole, itemData);
  widget_->insertItem(index, item);
}

std::string QtListBox::ItemText(int index) const {
  const QListWidgetItem* item = widget_ ? widget_->item(index) : nullptr;
  return item ? ToGbk(item->text()) : std::string();
}

int32_t QtListBox::ItemData(int index) const {
  const QListWidgetItem* item = widget_ ? widget_->item(index) : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

int QtListBox::ItemCount() const { return widget_ ? widget_->count() : 0; }

int QtListBox::CurrentSelection() const {
  if (!widget_) return -1;
  const QModelIndexList selected = widget_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

// ---- combo box ----

QtComboBox::QtComboBox(QComboBox* widget) : widget_(widget) {}

void QtComboBox::InsertItem(int index, const std::string& text) {
  if (!widget_) return;
  if (index < 0 || index > widget_->count()) index = widget_->count();
  widget_->insertItem(index, FromGbk(text));
}

int QtComboBox::ItemCount() const { return widget_ ? widget_->count() : 0; }

std::string QtComboBox::ItemText(int index) const {
  if (!widget_ || index < 0 || index >= widget_->count()) return {};
  return ToGbk(widget_->itemText(index));
}

int QtComboBox::CurrentSelection() const { return widget_ ? widget_->currentIndex() : -1; }

void QtComboBox::SetCurrentSelection(int index) {
  if (widget_ && index >= -1 && index < widget_->count()) widget_->setCurrentIndex(index);
}

// ---- grid ----

// Tells the grid when the user's text has gone into a cell. QTableWidget::itemChanged would also
// fire for the program's own updates; setModelData runs only for an editor the user opened.
class QtGrid::CommitDelegate : public QStyledItemDelegate {
 public:
  CommitDelegate(QtGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  void Detach() { grid_ = nullptr; }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    const QVariant before = index.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    // Opening an editor and leaving it unchanged is not an edit: committing the text shown
    // would write it back through the setter, which re-types and re-escapes it.
    if (grid_ && index.data(Qt::EditRole) != before) grid_->EditCommitted(index.row(), index.column());
  }

 private:
  QtGrid* grid_;
};

namespace {

QTableWidgetItem* NewCell(int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (column == 1) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  return item;
}

constexpr int kColumns = 2;

}  // namespace

QtGrid::QtGrid(QTableWidget* widget) : widget_(widget) {
  widget->setColumnCount(kColumns);
  widget->setRowCount(0);
  widget->setHorizontalHeaderLabels({QString(), QString()});
  widget->verticalHeader()->hide();
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->horizontalHeader()->setStretchLastSection(true);
  delegate_ = new CommitDelegate(this, widget);
  widget->setItemDelegate(delegate_);
}

QtGrid::~QtGrid() {
  if (delegate_) delegate_->Detach();
}

void QtGrid::SetCellText(int row, int column, const std::string& text) {
  if (!widget_ || column < 0 || column >= kColumns || row < 0 || row > widget_->rowCount()) return;
  if (row == 0) {
    widget_->horizontalHeaderItem(column)->setText(FromGbk(text));
  } else if (QTableWidgetItem* item = widget_->item(row - 1, column)) {
    item->setText(FromGbk(text));
  } else {
    widget_->setItem(row - 1, column, NewCell(column, FromGbk(text)));
  }
}

std::string QtGrid::CellText(int row, int column) const {
  if (!widget_ || column < 0 || column >= kColumns || row < 0 || row > widget_->rowCount()) return {};
  const QTableWidgetItem* item =
      row == 0 ? widget_->horizontalHeaderItem(column) : widget_->item(row - 1, column);
  return item ? ToGbk(item->text()) : std::string();
}

void QtGrid::AppendRow(const std::string& label) {
  if (!widget_) return;
  const int row = widget_->rowCount();
  widget_->insertRow(row);
  widget_->setItem(row, 0, NewCell(0, FromGbk(label)));
  widget_->setItem(row, 1, NewCell(1, QString()));
}

void QtGrid::DeleteRow(int row) {
  // The header row cannot be deleted.
  if (widget_ && row >= 1 && row <= widget_->rowCount()) widget_->removeRow(row - 1);
}

int QtGrid::RowCount() const { return widget_ ? widget_->rowCount() + 1 : 1; }

int QtGrid::CursorRow() const {
  if (committingColumn_ >= 0) return committingRow_;
  const int row = widget_ ? widget_->currentRow() : -1;
  return row >= 0 ? row + 1 : -1;
}

int QtGrid::CursorColumn() const {
  if (committingColumn_ >= 0) return committingColumn_;
  return widget_ ? widget_->currentColumn() : -1;
}

void QtGrid::EditCommitted(int tableRow, int column) {
  if (!onEditFinished) return;
  committingRow_ = tableRow + 1;
  committingColumn_ = column;
  onEditFinished();
  committingRow_ = -1;
  committingColumn_ = -1;
}

// ---- window ----

QtWindow::QtWindow(QDialog* dialog) : dialog_(dialog) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  finished_ = QObject::connect(dialog, &QDialog::finished, dialog, [this] { closed_ = true; });
}

QtWindow::~QtWindow() { QObject::disconnect(finished_); }

bool QtWindow::Exists() const { return dialog_ && !closed_; }

void QtWindow::Destroy() {
  if (!Exists()) return;
  closed_ = true;
  dialog_->close();
}

}  // namespace platform::qt
