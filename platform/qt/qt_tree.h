#pragma once
// The tree control of platform/ui on Qt: a QTreeView over a model that asks the ui::TreeSource for
// each row as the view needs it (no copy of the rows). A model index carries the source's node id.
#include <QAbstractItemModel>
#include <QPointer>
#include <QTreeView>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/ui.h"

namespace platform::qt {

class SourceModel : public QAbstractItemModel {
 public:
  explicit SourceModel(QObject* parent) : QAbstractItemModel(parent) {}
  // Shows `source`, every row asked again.
  void Reset(ui::TreeSource* source);
  // The texts changed: headers and rows are drawn again.
  void TextsChanged();
  // The index of a node (column 0), invalid for 0 or a node the source does not show.
  QModelIndex IndexOf(int32_t node) const;
  static int32_t NodeOf(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  ui::TreeSource* source_ = nullptr;
};

class QtTreeView : public QtControl<ui::TreeView> {
 public:
  QtTreeView(QTreeView* widget, const std::vector<int>& columnWidths);
  ~QtTreeView() override;
  QtTreeView(const QtTreeView&) = delete;
  QtTreeView& operator=(const QtTreeView&) = delete;
  void SetSource(ui::TreeSource* source) override;
  void Refresh() override;
  void Expand(int32_t node) override;
  void Collapse(int32_t node) override;
  bool IsExpanded(int32_t node) const override;
  int32_t CurrentNode() const override;
  void SetCurrentNode(int32_t node) override;

  QTreeView* widget() const { return view_; }
  SourceModel* model() const { return model_; }

 private:
  void ApplyColumnWidths();
  QPointer<QTreeView> view_;
  QPointer<SourceModel> model_;
  std::vector<int> columnWidths_;
  std::vector<QMetaObject::Connection> connections_;
  bool programCall_ = false;  // the program's own calls raise nothing
};

}  // namespace platform::qt
