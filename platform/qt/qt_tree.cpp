/*
 * Adapts a ui::TreeSource to Qt's item model and drives a QTreeView with it. SourceModel keeps
 * only the source pointer and answers each index, parent, count and text query by asking the
 * source, storing the node id in each index's internal id. QtTreeView turns the view's signals
 * into the ui notifications, and runs every change of its own with programCall_ set so the signals
 * that change sets off reach no handler.
 */
#include "platform/qt/qt_tree.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace platform::qt {

// --- SourceModel -------------------------------------------------------------------------------

void SourceModel::Reset(ui::TreeSource* source) {
  // Between begin and end the view drops every index and expansion it held, which is why SetSource
  // forgets all it showed.
  beginResetModel();
  source_ = source;
  endResetModel();
}

void SourceModel::TextsChanged() {
  if (!source_) return;
  const int columns = source_->ColumnCount();
  if (columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
  // Only the rows on the screen are drawn, and each asks for its texts then.
  const int top = source_->ChildCount(0);
  // Only the first level is named: with 3 columns and 5 first-level rows the range is (0,0) to
  // (4,2); deeper rows are repainted by the viewport update in Refresh.
  if (top > 0 && columns > 0)
    emit dataChanged(index(0, 0, {}), index(top - 1, columns - 1, {}));
}

int32_t SourceModel::NodeOf(const QModelIndex& index) {
  // An invalid index is the invisible top, node 0; any other carries the node id that createIndex
  // stored.
  return index.isValid() ? static_cast<int32_t>(index.internalId()) : 0;
}

QModelIndex SourceModel::IndexOf(int32_t node) const {
  if (!source_ || node == 0) return {};
  const int row = source_->Row(node);
  if (row < 0) return {};
  return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex SourceModel::index(int row, int column, const QModelIndex& parent) const {
  if (!source_ || row < 0 || column < 0 || column >= source_->ColumnCount()) return {};
  const int32_t child = source_->Child(NodeOf(parent), row);
  return child == 0 ? QModelIndex() : createIndex(row, column, static_cast<quintptr>(child));
}

QModelIndex SourceModel::parent(const QModelIndex& child) const {
  if (!source_ || !child.isValid()) return {};
  // A first-level node's parent is 0, which IndexOf turns into the invalid root index.
  return IndexOf(source_->Parent(NodeOf(child)));
}

int SourceModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 carries children, as a Qt tree expects; other columns report none.
  if (!source_ || parent.column() > 0) return 0;
  return source_->ChildCount(NodeOf(parent));
}

int SourceModel::columnCount(const QModelIndex&) const { return source_ ? source_->ColumnCount() : 0; }

bool SourceModel::hasChildren(const QModelIndex& parent) const {
  if (!source_ || parent.column() > 0) return false;
  // The root is counted; a real node goes through HasChildren, which a source may answer more
  // cheaply than a count.
  return parent.isValid() ? source_->HasChildren(NodeOf(parent)) : source_->ChildCount(0) > 0;
}

QVariant SourceModel::data(const QModelIndex& index, int role) const {
  // The tooltip gives the same text as the cell, so a cut-off text can be read whole.
  if (!source_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  return FromGbk(source_->Text(NodeOf(index), index.column()));
}

QVariant SourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!source_ || orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return FromGbk(source_->Header(section));
}

// --- QtTreeView --------------------------------------------------------------------------------

QtTreeView::QtTreeView(QTreeView* widget, const std::vector<int>& columnWidths)
    : QtControl(widget), view_(widget), model_(new SourceModel(widget)), columnWidths_(columnWidths) {
  // Every row is one line: the view need not measure each one, which a long array would cost.
  view_->setUniformRowHeights(true);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setModel(model_);
  // Each connection is kept so the destructor can cut it: the lambdas hold this, and the widget
  // may outlive this adapter.
  connections_.push_back(QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged,
                                          view_, [this](const QModelIndex& current) {
                                            // A current index going invalid (the selection
                                            // cleared) raises nothing.
                                            if (!programCall_ && current.isValid() && onSelected)
                                              onSelected();
                                          }));
  connections_.push_back(QObject::connect(view_, &QTreeView::expanded, view_, [this](const QModelIndex& i) {
    if (!programCall_ && onExpanded) onExpanded(SourceModel::NodeOf(i));
  }));
  connections_.push_back(QObject::connect(view_, &QTreeView::collapsed, view_, [this](const QModelIndex& i) {
    if (!programCall_ && onCollapsed) onCollapsed(SourceModel::NodeOf(i));
  }));
}

QtTreeView::~QtTreeView() {
  for (const auto& connection : connections_) QObject::disconnect(connection);
}

void QtTreeView::ApplyColumnWidths() {
  if (!view_) return;
  for (size_t i = 0; i < columnWidths_.size(); ++i)
    view_->header()->resizeSection(static_cast<int>(i), columnWidths_[i]);
}

void QtTreeView::SetSource(ui::TreeSource* source) {
  if (!model_) return;
  // A reset moves the current index, which would otherwise reach onSelected.
  programCall_ = true;
  model_->Reset(source);
  programCall_ = false;
  // Widths are set after the reset, once the header's sections follow the new source's columns.
  ApplyColumnWidths();
}

void QtTreeView::Refresh() {
  if (model_) model_->TextsChanged();
  if (view_) view_->viewport()->update();
}

void QtTreeView::Expand(int32_t node) {
  if (!view_ || !model_) return;
  programCall_ = true;
  view_->expand(model_->IndexOf(node));
  programCall_ = false;
}

void QtTreeView::Collapse(int32_t node) {
  if (!view_ || !model_) return;
  programCall_ = true;
  view_->collapse(model_->IndexOf(node));
  programCall_ = false;
}

bool QtTreeView::IsExpanded(int32_t node) const {
  const QModelIndex index = model_ ? model_->IndexOf(node) : QModelIndex();
  // Node 0 and unknown nodes map to an invalid index and so read as closed.
  return view_ && index.isValid() && view_->isExpanded(index);
}

int32_t QtTreeView::CurrentNode() const {
  return view_ ? SourceModel::NodeOf(view_->currentIndex()) : 0;
}

void QtTreeView::SetCurrentNode(int32_t node) {
  if (!view_ || !model_) return;
  programCall_ = true;
  const QModelIndex index = model_->IndexOf(node);
  if (!index.isValid()) {
    // Node 0 or a node the source does not show clears both the current index and the selection.
    view_->setCurrentIndex({});
    view_->clearSelection();
  } else {
    // Each ancestor, nearest first, is opened so the row is in the view before it becomes current
    // and is scrolled to.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) view_->expand(up);
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
  }
  programCall_ = false;
}

}  // namespace platform::qt
