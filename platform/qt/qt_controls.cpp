#include "platform/qt/qt_controls.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "platform/codepage.h"
#include "platform/pump.h"

namespace platform::qt {

QString FromGbk(const std::string& gbk) { return QString::fromStdU16String(ShownGbkToUtf16(gbk)); }

std::string ToGbk(const QString& text) {
  return Utf16ToGbkWithQuestionMarks(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

void InstallMessagePump() {
  SetMessagePump([] { QCoreApplication::processEvents(); });
}

namespace {
// The GBK text of a list item whose shown name differs from it.
constexpr int kTextRole = Qt::UserRole + 1;
}  // namespace

// ---- list box ----

// A list that gets the focus makes its first item current without selecting it; the first Down
// arrow would then select the second item, and the first could only be reached by going back up.
class QtListBox::KeyFilter : public QObject {
 public:
  explicit KeyFilter(QListWidget* list) : QObject(list), list_(list) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || list_->count() == 0 ||
        !list_->selectionModel()->selectedIndexes().isEmpty())
      return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    const int row = list_->currentRow();
    list_->setCurrentRow(row >= 0 ? row : 0, QItemSelectionModel::ClearAndSelect);
    return true;
  }

 private:
  QListWidget* list_;
};

QtListBox::QtListBox(QListWidget* widget) : QtControl(widget), list_(widget) {
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->installEventFilter(new KeyFilter(widget));
  selectionChanged_ = QObject::connect(widget, &QListWidget::itemSelectionChanged, widget, [this] {
    if (!settingSelection_ && onSelected && CurrentSelection() >= 0) onSelected();
  });
}

// A window's adapters may go before its widgets: nothing may call back into a dead adapter.
QtListBox::~QtListBox() { QObject::disconnect(selectionChanged_); }

void QtListBox::InsertItem(int index, const std::string& text, int32_t itemData) {
  if (!list_) return;
  if (index < 0 || index > list_->count()) index = list_->count();
  auto* item = new QListWidgetItem(FromGbk(text));
  item->setData(Qt::UserRole, itemData);
  item->setData(kTextRole, QByteArray::fromStdString(text));
  list_->insertItem(index, item);
}

void QtListBox::SetItemShownName(int index, const std::string& utf8Name) {
  if (QListWidgetItem* item = list_ ? list_->item(index) : nullptr)
    item->setText(QString::fromUtf8(utf8Name.data(), static_cast<qsizetype>(utf8Name.size())));
}

std::string QtListBox::ItemText(int index) const {
  const QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
  return item ? item->data(kTextRole).toByteArray().toStdString() : std::string();
}

int32_t QtListBox::ItemData(int index) const {
  const QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
  return item ? item->data(Qt::UserRole).toInt() : 0;
}

int QtListBox::ItemCount() const { return list_ ? list_->count() : 0; }

void QtListBox::Clear() {
  if (!list_) return;
  settingSelection_ = true;
  list_->clear();
  settingSelection_ = false;
}

int QtListBox::CurrentSelection() const {
  if (!list_) return -1;
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void QtListBox::SetCurrentSelection(int index) {
  if (!list_) return;
  settingSelection_ = true;
  if (index >= 0 && index < list_->count()) {
    list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else {
    list_->clearSelection();
  }
  settingSelection_ = false;
}

// ---- combo box ----

QtComboBox::QtComboBox(QComboBox* widget) : QtControl(widget), combo_(widget) {
  activated_ = QObject::connect(widget, &QComboBox::activated, widget, [this] {
    if (onSelected) onSelected();
  });
}

QtComboBox::~QtComboBox() { QObject::disconnect(activated_); }

void QtComboBox::InsertItem(int index, const std::string& text) {
  if (!combo_) return;
  if (index < 0 || index > combo_->count()) index = combo_->count();
  combo_->insertItem(index, FromGbk(text));
}

int QtComboBox::ItemCount() const { return combo_ ? combo_->count() : 0; }

std::string QtComboBox::ItemText(int index) const {
  if (!combo_ || index < 0 || index >= combo_->count()) return {};
  return ToGbk(combo_->itemText(index));
}

void QtComboBox::Clear() {
  if (combo_) combo_->clear();
}

int QtComboBox::CurrentSelection() const { return combo_ ? combo_->currentIndex() : -1; }

void QtComboBox::SetCurrentSelection(int index) {
  if (combo_ && index >= -1 && index < combo_->count()) combo_->setCurrentIndex(index);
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
    // would write it back through the setter, which re-types it.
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

// Keeps the columns within the table's visible width: the last one takes what the others leave,
// and the others give way when the table is narrower than they are. A header that stretches its
// last section keeps it at least defaultSectionSize wide, wider than a narrow table, and the
// horizontal scroll bar that follows shifts the names out of view as a cell is clicked.
class FitColumns : public QObject {
 public:
  FitColumns(QTableWidget* table, std::vector<int> widths)
      : QObject(table), table_(table), widths_(std::move(widths)) {
    table->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Fit() {
    int room = table_->viewport()->width();
    const int last = table_->columnCount() - 1;
    if (last < 0 || room <= 0) return;
    // Each column but the last as asked, leaving the last at least a little room.
    const int leave = std::min(room / 2, table_->horizontalHeader()->minimumSectionSize());
    for (int c = 0; c < last; ++c) {
      const int asked = static_cast<size_t>(c) < widths_.size() ? widths_[static_cast<size_t>(c)]
                                                                 : table_->columnWidth(c);
      const int width = std::max(0, std::min(asked, room - leave));
      table_->setColumnWidth(c, width);
      room -= width;
    }
    table_->setColumnWidth(last, std::max(0, room));
  }

  QTableWidget* table_;
  std::vector<int> widths_;
};

}  // namespace

QtGrid::QtGrid(QTableWidget* widget, const std::vector<int>& columnWidths)
    : QtControl(widget), table_(widget) {
  widget->setColumnCount(kColumns);
  widget->setRowCount(0);
  widget->setHorizontalHeaderLabels({QString(), QString()});
  widget->verticalHeader()->hide();
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->setTabKeyNavigation(false);
  for (size_t c = 0; c < columnWidths.size() && c + 1 < kColumns; ++c)
    widget->setColumnWidth(static_cast<int>(c), columnWidths[c]);
  new FitColumns(widget, columnWidths);
  delegate_ = new CommitDelegate(this, widget);
  widget->setItemDelegate(delegate_);
}

QtGrid::~QtGrid() {
  if (delegate_) delegate_->Detach();
}

void QtGrid::SetCellText(int row, int column, const std::string& text) {
  if (!table_ || column < 0 || column >= kColumns || row < 0 || row > table_->rowCount()) return;
  if (row == 0) {
    table_->horizontalHeaderItem(column)->setText(FromGbk(text));
  } else if (QTableWidgetItem* item = table_->item(row - 1, column)) {
    item->setText(FromGbk(text));
  } else {
    table_->setItem(row - 1, column, NewCell(column, FromGbk(text)));
  }
}

std::string QtGrid::CellText(int row, int column) const {
  if (!table_ || column < 0 || column >= kColumns || row < 0 || row > table_->rowCount()) return {};
  const QTableWidgetItem* item =
      row == 0 ? table_->horizontalHeaderItem(column) : table_->item(row - 1, column);
  return item ? ToGbk(item->text()) : std::string();
}

void QtGrid::AppendRow(const std::string& label) {
  if (!table_) return;
  const int row = table_->rowCount();
  table_->insertRow(row);
  table_->setItem(row, 0, NewCell(0, FromGbk(label)));
  table_->setItem(row, 1, NewCell(1, QString()));
}

void QtGrid::DeleteRow(int row) {
  // The header row cannot be deleted.
  if (table_ && row >= 1 && row <= table_->rowCount()) table_->removeRow(row - 1);
}

int QtGrid::RowCount() const { return table_ ? table_->rowCount() + 1 : 1; }

int QtGrid::CursorRow() const {
  if (committingColumn_ >= 0) return committingRow_;
  const int row = table_ ? table_->currentRow() : -1;
  return row >= 0 ? row + 1 : -1;
}

int QtGrid::CursorColumn() const {
  if (committingColumn_ >= 0) return committingColumn_;
  return table_ ? table_->currentColumn() : -1;
}

void QtGrid::EditCommitted(int tableRow, int column) {
  if (!onEditFinished) return;
  committingRow_ = tableRow + 1;
  committingColumn_ = column;
  onEditFinished();
  committingRow_ = -1;
  committingColumn_ = -1;
}

// ---- tab control, button, label ----

void QtTabControl::SetPageCaption(int page, const std::string& caption) {
  if (tabs_ && page >= 0 && page < tabs_->count()) tabs_->setTabText(page, FromGbk(caption));
}

int QtTabControl::CurrentPage() const { return tabs_ ? tabs_->currentIndex() : -1; }

QtButton::QtButton(QPushButton* widget) : QtControl(widget), button_(widget) {
  clicked_ = QObject::connect(widget, &QPushButton::clicked, widget, [this] {
    if (onClicked) onClicked();
  });
}

QtButton::~QtButton() { QObject::disconnect(clicked_); }

void QtButton::SetCaption(const std::string& caption) {
  if (button_) button_->setText(FromGbk(caption));
}

QtCheckBox::QtCheckBox(QCheckBox* widget) : QtControl(widget), box_(widget) {
  // clicked, unlike toggled, is the user's alone.
  clicked_ = QObject::connect(widget, &QCheckBox::clicked, widget, [this] {
    if (onToggled) onToggled();
  });
}

QtCheckBox::~QtCheckBox() { QObject::disconnect(clicked_); }

void QtCheckBox::SetCaption(const std::string& caption) {
  if (box_) box_->setText(FromGbk(caption));
}

void QtCheckBox::SetChecked(bool checked) {
  if (box_) box_->setChecked(checked);
}

namespace {

// A line too long for its label gives way in its last part, the one after the last double space
// (the path, in the status line), cut in the middle so that the file's name stays; what comes
// before (what happened, and when) stays whole. A line without such a part is cut in the middle.
QString Elided(const QFontMetrics& metrics, const QString& full, int room) {
  if (metrics.horizontalAdvance(full) <= room) return full;
  const qsizetype split = full.lastIndexOf(QStringLiteral("  "));
  if (split <= 0) return metrics.elidedText(full, Qt::ElideMiddle, room);
  const QString head = full.left(split + 2);
  const int left = room - metrics.horizontalAdvance(head);
  if (left < metrics.horizontalAdvance(QStringLiteral("x…x")))
    return metrics.elidedText(full, Qt::ElideRight, room);
  return head + metrics.elidedText(full.mid(split + 2), Qt::ElideMiddle, left);
}

}  // namespace

void QtLabel::SetText(const std::string& text) {
  text_ = text;
  if (!label_) return;
  const QString full = FromGbk(text);
  label_->setToolTip(full);
  if (label_->wordWrap()) {
    label_->setText(full);
    return;
  }
  label_->setText(Elided(label_->fontMetrics(), full, label_->width() - 4));
}

// ---- text field ----

// Up, Down, Return and Esc typed into the field go to the application instead.
class QtTextField::KeyFilter : public QObject {
 public:
  KeyFilter(QtTextField* field, QObject* parent) : QObject(parent), field_(field) {}
  void Detach() { field_ = nullptr; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!field_ || event->type() != QEvent::KeyPress || !field_->onKey)
      return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up: field_->onKey(ui::Key::kUp); return true;
      case Qt::Key_Down: field_->onKey(ui::Key::kDown); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter: field_->onKey(ui::Key::kEnter); return true;
      case Qt::Key_Escape: field_->onKey(ui::Key::kEscape); return true;
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  QtTextField* field_;
};

QtTextField::QtTextField(QLineEdit* widget) : QtControl(widget), field_(widget) {
  filter_ = new KeyFilter(this, widget);
  widget->installEventFilter(filter_);
  edited_ = QObject::connect(widget, &QLineEdit::textEdited, widget, [this] {
    if (onChanged) onChanged();
  });
}

QtTextField::~QtTextField() {
  QObject::disconnect(edited_);
  if (filter_) filter_->Detach();
}

void QtTextField::SetText(const std::string& text) {
  if (field_) field_->setText(FromGbk(text));
}

std::string QtTextField::Text() const { return field_ ? ToGbk(field_->text()) : std::string(); }

void QtTextField::SetPlaceholder(const std::string& text) {
  if (field_) field_->setPlaceholderText(FromGbk(text));
}

}  // namespace platform::qt
