/*
 * Implements the in-memory controls, window, dialogs, settings and toolkit, each keeping its state
 * in plain containers. Interface setters change state silently, while the user-action helpers
 * change it first and then call the control's callback if one is set. Most index arguments are
 * checked against the container size: out-of-range reads give empty text, 0 or -1, and
 * out-of-range writes are dropped. MemoryToolkit records each window it builds in a list that the
 * window leaves on destruction, and WindowNamed searches that list newest first.
 */
#include "platform/memory_ui.h"

#include <algorithm>

namespace ui {
namespace {

// True when index names an element; a negative index is rejected before the unsigned comparison,
// where it would wrap to a huge value.
template <typename Items>
bool InRange(const Items& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size();
}

}  // namespace

// --- MemoryListBox ---------------------------------------------------------------------------

void MemoryListBox::InsertItem(int index, const std::string& text, int32_t itemData) {
  // Any position that is negative or past the end appends, and index == size appends too; with 3
  // items, index 7 becomes 3.
  if (index < 0 || static_cast<size_t>(index) > items_.size()) index = static_cast<int>(items_.size());
  items_.insert(items_.begin() + index, Item{text, itemData, {}});
  // The selected item moves down with the insert, so the same item stays selected: inserting at 1
  // while item 1 is selected makes the selection 2. A selection of -1 never moves, since index is
  // at least 0 here.
  if (selection_ >= index) ++selection_;
}

void MemoryListBox::SetItemShownName(int index, const std::string& utf8Name) {
  if (InRange(items_, index)) items_[static_cast<size_t>(index)].shownName = utf8Name;
}

std::string MemoryListBox::ItemText(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)].text : std::string();
}

int32_t MemoryListBox::ItemData(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)].data : 0;
}

std::string MemoryListBox::ShownName(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)].shownName : std::string();
}

int MemoryListBox::ItemCount() const { return static_cast<int>(items_.size()); }

void MemoryListBox::Clear() {
  // The selection is forgotten with the items, because no index is left for it to name.
  items_.clear();
  selection_ = -1;
}

int MemoryListBox::CurrentSelection() const { return selection_; }

void MemoryListBox::SetCurrentSelection(int index) {
  // Any out-of-range index, not only -1, clears the selection, and no callback is raised.
  selection_ = InRange(items_, index) ? index : -1;
}

bool MemoryListBox::Select(int index) {
  // -1 clears the selection without raising onSelected, and still counts as success.
  if (index == -1) {
    selection_ = -1;
    return true;
  }
  // Any other out-of-range index leaves the current selection as it was.
  if (!InRange(items_, index)) return false;
  selection_ = index;
  // The selection is already updated when the callback runs, so the handler can read it through
  // CurrentSelection.
  if (onSelected) onSelected();
  return true;
}

int MemoryListBox::FindText(const std::string& text) const {
  // Scans in item order, so the lowest index wins among items with the same text.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].text == text) return static_cast<int>(i);
  return -1;
}

// --- MemoryComboBox --------------------------------------------------------------------------

void MemoryComboBox::InsertItem(int index, const std::string& text) {
  // The same clamping as the list box: an out-of-range position appends.
  if (index < 0 || static_cast<size_t>(index) > items_.size()) index = static_cast<int>(items_.size());
  items_.insert(items_.begin() + index, text);
  // The selection shifts with the insert exactly as in MemoryListBox::InsertItem.
  if (selection_ >= index) ++selection_;
}

int MemoryComboBox::ItemCount() const { return static_cast<int>(items_.size()); }

std::string MemoryComboBox::ItemText(int index) const {
  return InRange(items_, index) ? items_[static_cast<size_t>(index)] : std::string();
}

void MemoryComboBox::Clear() {
  items_.clear();
  selection_ = -1;
}

int MemoryComboBox::CurrentSelection() const { return selection_; }

void MemoryComboBox::SetCurrentSelection(int index) {
  selection_ = InRange(items_, index) ? index : -1;
}

bool MemoryComboBox::Choose(int index) {
  // Unlike MemoryListBox::Select, -1 is simply out of range here: false is returned and the
  // selection is kept.
  if (!InRange(items_, index)) return false;
  selection_ = index;
  if (onSelected) onSelected();
  return true;
}

// --- MemoryGrid ------------------------------------------------------------------------------

MemoryGrid::MemoryGrid() : rows_(1, std::vector<std::string>(kColumns)) {}

void MemoryGrid::SetCellText(int row, int column, const std::string& text) {
  // Only range is checked, so row 0, the header row, can be written like any other row.
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

std::string MemoryGrid::CellText(int row, int column) const {
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return {};
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// The new row gets the label in column 0 and an empty column 1, matching kColumns of 2.
void MemoryGrid::AppendRow(const std::string& label) { rows_.push_back({label, std::string()}); }

void MemoryGrid::DeleteRow(int row) {
  if (!InRange(rows_, row)) return;
  // Row 0 can be deleted as well, since only the range is checked.
  rows_.erase(rows_.begin() + row);
  // A cursor left past the end is pulled back onto the last row, and deleting the only row leaves
  // it at -1. A cursor above the deleted row is not shifted.
  if (cursorRow_ >= RowCount()) cursorRow_ = RowCount() - 1;
}

int MemoryGrid::RowCount() const { return static_cast<int>(rows_.size()); }

int MemoryGrid::CursorRow() const { return cursorRow_; }

int MemoryGrid::CursorColumn() const { return cursorColumn_; }

void MemoryGrid::SetCursor(int row, int column) {
  // No range check here: the cursor may name a cell that does not exist.
  cursorRow_ = row;
  cursorColumn_ = column;
}

bool MemoryGrid::Edit(int row, int column, const std::string& text) {
  if (!InRange(rows_, row) || column < 0 || column >= kColumns) return false;
  // The cursor moves and the text is written before onEditFinished, so the handler sees the cursor
  // on the edited cell and the cell's new text.
  SetCursor(row, column);
  SetCellText(row, column, text);
  if (onEditFinished) onEditFinished();
  return true;
}

// --- the small controls ------------------------------------------------------------------------

void MemoryTabControl::SetPageCaption(int page, const std::string& caption) {
  // A caption for a page out of range is ignored; no page is ever added.
  if (InRange(pages_, page)) pages_[static_cast<size_t>(page)] = caption;
}

std::string MemoryTabControl::PageCaption(int page) const {
  return InRange(pages_, page) ? pages_[static_cast<size_t>(page)] : std::string();
}

void MemoryButton::Click() {
  // A hidden or disabled button swallows the click, and so does a button with no handler.
  if (visible && enabled && onClicked) onClicked();
}

void MemoryCheckBox::Click() {
  if (!visible || !enabled) return;
  // The state flips before onToggled, so Checked() already returns the new state inside the
  // handler.
  checked_ = !checked_;
  if (onToggled) onToggled();
}

void MemoryTextField::Type(const std::string& text) {
  // Unlike Click, this checks neither visibility nor enabled; the text is replaced even when no
  // handler is set.
  text_ = text;
  if (onChanged) onChanged();
}

void MemoryTextField::Press(Key key) {
  // Only forwards the key to the handler; the text stays as it is.
  if (onKey) onKey(key);
}

// --- MemoryTreeView -------------------------------------------------------------------------

void MemoryTreeView::SetSource(TreeSource* source) {
  // Node ids belong to the old source, so the open nodes are forgotten and the current node goes
  // back to 0.
  source_ = source;
  expanded_.clear();
  current_ = 0;
}

// Nothing to redraw: VisibleRows asks the source afresh on every call.
void MemoryTreeView::Refresh() {}

void MemoryTreeView::Expand(int32_t node) {
  // Node 0 is where VisibleRows starts and is never recorded; an already open node is skipped, so
  // expanded_ holds each node once.
  if (node != 0 && !IsExpanded(node)) expanded_.push_back(node);
}

void MemoryTreeView::Collapse(int32_t node) {
  // Removes every occurrence, and does nothing when the node is not open. Open descendants stay
  // recorded, so they show again when this node is reopened.
  expanded_.erase(std::remove(expanded_.begin(), expanded_.end(), node), expanded_.end());
}

bool MemoryTreeView::IsExpanded(int32_t node) const {
  return std::find(expanded_.begin(), expanded_.end(), node) != expanded_.end();
}

void MemoryTreeView::SetCurrentNode(int32_t node) {
  current_ = node;
  if (!source_ || node == 0) return;
  // Walks Parent upward until it returns 0 and opens each ancestor on the way, so the selected
  // node ends up in VisibleRows.
  for (int32_t up = source_->Parent(node); up != 0; up = source_->Parent(up)) Expand(up);
}

std::vector<MemoryTreeView::Row> MemoryTreeView::VisibleRows() const {
  std::vector<Row> rows;
  if (!source_) return rows;
  // Depth-first with an explicit stack of (node, next row).
  std::vector<std::pair<int32_t, int>> stack{{0, 0}};
  while (!stack.empty()) {
    // Refers into stack.back(); row++ below is done before any push_back, which may reallocate the
    // vector and leave this reference dangling.
    auto& [parent, row] = stack.back();
    // Every child of this node has been emitted, so drop back to its parent's next child.
    if (row >= source_->ChildCount(parent)) {
      stack.pop_back();
      continue;
    }
    const int32_t child = source_->Child(parent, row++);
    // The depth is the stack size before any push: children of node 0 get 1, and their children
    // get 2.
    rows.push_back({child, static_cast<int>(stack.size())});
    // Only open nodes are descended into. For example, with children A and B of node 0, A open and
    // C a child of A, the rows are A(1), C(2), B(1).
    if (IsExpanded(child)) stack.push_back({child, 0});
  }
  return rows;
}

void MemoryTreeView::Open(int32_t node) {
  // The state changes before the callback, so the handler already sees the node open here, and
  // closed in Close.
  Expand(node);
  if (onExpanded) onExpanded(node);
}

void MemoryTreeView::Close(int32_t node) {
  Collapse(node);
  if (onCollapsed) onCollapsed(node);
}

void MemoryTreeView::Select(int32_t node) {
  // SetCurrentNode opens the ancestors before onSelected fires, so the handler finds the node
  // already visible.
  SetCurrentNode(node);
  if (onSelected) onSelected();
}

// --- MemoryWindow ----------------------------------------------------------------------------

MemoryWindow::MemoryWindow(const WindowLayout& layout)
    : layoutName_(layout.name), title_(layout.title) {
  // Makes one control per layout entry, keyed by name; a later entry with the same name replaces
  // the earlier one.
  for (const ControlLayout& c : layout.controls) {
    std::unique_ptr<Control> control;
    switch (c.type) {
      case ControlType::kListBox:
        control = std::make_unique<MemoryListBox>();
        break;
      case ControlType::kComboBox:
        control = std::make_unique<MemoryComboBox>();
        break;
      case ControlType::kTabControl:
        // The tab pages come from the layout; their captions can change later, but their number
        // cannot.
        control = std::make_unique<MemoryTabControl>(c.pages);
        break;
      case ControlType::kGrid:
        control = std::make_unique<MemoryGrid>();
        break;
      case ControlType::kButton: {
        auto button = std::make_unique<MemoryButton>();
        button->SetCaption(c.caption);
        control = std::move(button);
        break;
      }
      case ControlType::kCheckBox: {
        auto box = std::make_unique<MemoryCheckBox>();
        box->SetCaption(c.caption);
        control = std::move(box);
        break;
      }
      case ControlType::kLabel: {
        auto label = std::make_unique<MemoryLabel>();
        label->SetText(c.caption);
        control = std::move(label);
        break;
      }
      case ControlType::kTextField:
        control = std::make_unique<MemoryTextField>();
        break;
      case ControlType::kTree:
        control = std::make_unique<MemoryTreeView>();
        break;
    }
    // Visibility from the layout goes through the interface setter; captions were set above, for
    // buttons, check boxes and labels only.
    control->SetVisible(c.visible);
    controls_[c.name] = std::move(control);
  }
}

MemoryWindow::~MemoryWindow() {
  // Leaves the toolkit's list, so WindowNamed does not hand this window out once it is deleted. A
  // window built outside a toolkit has no list.
  if (registry_) registry_->erase(std::remove(registry_->begin(), registry_->end(), this), registry_->end());
}

Control* MemoryWindow::FindControl(const std::string& name) {
  auto it = controls_.find(name);
  // nullptr for an unknown name; the window keeps ownership of the control.
  return it == controls_.end() ? nullptr : it->second.get();
}

bool MemoryWindow::RequestClose() {
  // Closing a window that is already gone succeeds without asking the handler again.
  if (!exists_) return true;
  // A handler returning false vetoes the close, and the window keeps existing.
  if (onCloseRequested && !onCloseRequested()) return false;
  exists_ = false;
  return true;
}

void MemoryWindow::RunCommand(const std::string& command) {
  // Commands sent to a destroyed or closed window are dropped.
  if (exists_ && onCommand) onCommand(command);
}

// --- MemoryDialogs, MemorySettings, MemoryToolkit ----------------------------------------------

void MemoryDialogs::ShowMessage(MessageKind kind, const std::string& title,
                                const std::string& text) {
  // A message is only recorded, with no buttons and a default button of -1.
  shown.push_back({kind, title, text, {}});
}

int MemoryDialogs::Ask(MessageKind kind, const std::string& title, const std::string& text,
                       const std::vector<std::string>& buttons, int defaultButton,
                       int cancelButton) {
  // Recorded before answering, so answer receives the question as the last entry of shown.
  shown.push_back({kind, title, text, buttons, defaultButton});
  if (!answer) return cancelButton;
  int pressed = answer(shown.back());
  // An answer outside the button list falls back to the cancel button; for example, 3 with two
  // buttons gives cancelButton.
  return pressed >= 0 && static_cast<size_t>(pressed) < buttons.size() ? pressed : cancelButton;
}

std::optional<std::string> MemoryDialogs::ChooseFolder(const std::string& title,
                                                       const std::string& start) {
  // Recorded as an information entry whose text is the starting folder; with no hook set, the
  // result is nullopt.
  shown.push_back({MessageKind::kInformation, title, start, {}});
  return chooseFolder ? chooseFolder(start) : std::nullopt;
}

std::optional<std::string> MemoryDialogs::ChooseFileToSave(const std::string& title,
                                                           const std::string& folder,
                                                           const std::string& name,
                                                           const std::string& /*filterName*/,
                                                           const std::string& /*filter*/) {
  shown.push_back({MessageKind::kInformation, title, folder, {}});
  // The filter arguments are ignored; only the folder and the offered name reach the hook.
  return chooseFileToSave ? chooseFileToSave(folder, name) : std::nullopt;
}

std::optional<std::string> MemoryDialogs::ChooseFileToOpen(const std::string& title,
                                                           const std::string& folder,
                                                           const std::string& /*filterName*/,
                                                           const std::string& /*filter*/) {
  shown.push_back({MessageKind::kInformation, title, folder, {}});
  return chooseFileToOpen ? chooseFileToOpen(folder) : std::nullopt;
}

TableChoice MemoryDialogs::ChooseFromTable(const TableDialog& dialog) {
  shown.push_back({MessageKind::kInformation, dialog.title, dialog.text, dialog.buttons});
  if (chooseFromTable) return chooseFromTable(dialog);
  // With no hook, the result is the cancel button with -1 as its second field.
  return {dialog.cancelButton, -1};
}

std::optional<std::string> MemorySettings::Value(const std::string& key) const {
  auto it = values_.find(key);
  // nullopt tells an unset key apart from a key set to an empty string.
  return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void MemorySettings::SetValue(const std::string& key, const std::string& value) {
  // Overwrites any earlier value stored under the same key.
  values_[key] = value;
}

std::unique_ptr<ui::Window> MemoryToolkit::BuildWindow(const WindowLayout& layout, ui::Window*) {
  // The owner argument is ignored: a memory window has no parent.
  auto window = std::make_unique<MemoryWindow>(layout);
  // The window gets the list's address so its destructor can remove it, which means the toolkit
  // has to outlive every window it built.
  window->registry_ = &windows_;
  windows_.push_back(window.get());
  // Ownership goes to the caller; the list keeps only a raw pointer.
  return window;
}

MemoryWindow* MemoryToolkit::WindowNamed(const std::string& layoutName) {
  // Searched from newest to oldest, skipping windows that are destroyed or closed but not yet
  // deleted.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->layoutName_ == layoutName && (*it)->Exists()) return *it;
  return nullptr;
}

}  // namespace ui
