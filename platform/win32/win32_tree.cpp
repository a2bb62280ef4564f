/*
 * Shows a ui::TreeSource in a tree view that fills itself lazily. Source node 0 is the invisible
 * root. Each item stores its node id in lParam and asks for its text through TVN_GETDISPINFOW. A
 * node's children are inserted once, when it is first expanded or when ItemOf needs one of them;
 * `filled_` records which nodes are done, and `items_` maps node ids to items. Calls made by the
 * program run under AsProgram, so the expand and selection notifications they cause do not reach
 * onExpanded, onCollapsed or onSelected.
 */
#include "platform/win32/win32_tree.h"

#include <algorithm>

namespace platform::win32 {

namespace {

int32_t NodeOfParam(LPARAM param) { return static_cast<int32_t>(param); }

// Runs `call` with the control's notifications of the program's own doing kept from the
// application.
template <typename Call>
void AsProgram(bool& flag, Call call) {
  // The previous value is restored rather than cleared, so a nested call keeps the flag of the
  // call around it set.
  const bool was = flag;
  flag = true;
  call();
  flag = was;
}

}  // namespace

HTREEITEM Win32TreeView::Insert(HTREEITEM parent, int32_t node) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.lParam = static_cast<LPARAM>(node);
  // cChildren comes from HasChildren, so the expand button shows before any child item exists.
  insert.item.cChildren = source_->HasChildren(node) ? 1 : 0;
  HTREEITEM item = TreeView_InsertItem(hwnd_, &insert);
  if (item) items_[node] = item;
  return item;
}

void Win32TreeView::AddChildren(int32_t node, HTREEITEM item) {
  // Once a node is filled, insert fails for it and later calls return at once; SetSource clears
  // the set for a new source.
  if (!hwnd_ || !source_ || !filled_.insert(node).second) return;
  const int count = source_->ChildCount(node);
  // One redraw for the lot: a long array adds thousands of items.
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  for (int row = 0; row < count; ++row) Insert(item, source_->Child(node, row));
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32TreeView::SetSource(ui::TreeSource* source) {
  if (!hwnd_) return;
  AsProgram(programCall_, [&] {
    TreeView_DeleteAllItems(hwnd_);
    items_.clear();
    filled_.clear();
    source_ = source;
    if (source_) AddChildren(0, TVI_ROOT);
  });
}

void Win32TreeView::Refresh() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// Finds or creates the item of `node` by filling its ancestors from the root down; for example,
// when node 7 has parent 3, ItemOf(3) is found first and then 3's children, 7 among them, are
// added. Row() < 0 means the source does not know the node.
HTREEITEM Win32TreeView::ItemOf(int32_t node) {
  if (!hwnd_ || !source_ || node == 0) return nullptr;
  if (auto found = items_.find(node); found != items_.end()) return found->second;
  if (source_->Row(node) < 0) return nullptr;
  const int32_t parent = source_->Parent(node);
  HTREEITEM parentItem = parent == 0 ? TVI_ROOT : ItemOf(parent);
  if (!parentItem) return nullptr;
  AddChildren(parent, parentItem);
  auto found = items_.find(node);
  return found == items_.end() ? nullptr : found->second;
}

// Counts only inserted items, so children of nodes never filled are not included.
int Win32TreeView::ItemCount() const { return hwnd_ ? static_cast<int>(TreeView_GetCount(hwnd_)) : 0; }

void Win32TreeView::Expand(int32_t node) {
  HTREEITEM item = ItemOf(node);
  if (!item) return;
  AsProgram(programCall_, [&] {
    AddChildren(node, item);
    TreeView_Expand(hwnd_, item, TVE_EXPAND);
  });
}

void Win32TreeView::Collapse(int32_t node) {
  HTREEITEM item = ItemOf(node);
  if (item) AsProgram(programCall_, [&] { TreeView_Expand(hwnd_, item, TVE_COLLAPSE); });
}

bool Win32TreeView::IsExpanded(int32_t node) const {
  auto found = items_.find(node);
  if (!hwnd_ || found == items_.end()) return false;
  return (TreeView_GetItemState(hwnd_, found->second, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

int32_t Win32TreeView::CurrentNode() const {
  if (!hwnd_) return 0;
  HTREEITEM item = TreeView_GetSelection(hwnd_);
  if (!item) return 0;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  return TreeView_GetItem(hwnd_, &tv) ? NodeOfParam(tv.lParam) : 0;
}

// ItemOf may insert items outside AsProgram, which is harmless because inserting raises none of
// the forwarded notifications. A node with no item clears the selection.
void Win32TreeView::SetCurrentNode(int32_t node) {
  if (!hwnd_) return;
  HTREEITEM item = ItemOf(node);
  AsProgram(programCall_, [&] {
    if (item) {
      // Selecting an item opens its ancestors; their children are added first.
      for (int32_t up = source_->Parent(node); up != 0; up = source_->Parent(up)) {
        if (HTREEITEM upItem = ItemOf(up)) TreeView_Expand(hwnd_, upItem, TVE_EXPAND);
      }
      TreeView_SelectItem(hwnd_, item);
      TreeView_EnsureVisible(hwnd_, item);
    } else {
      TreeView_SelectItem(hwnd_, nullptr);
    }
  });
}

// With three columns, the shown text is "name: second  third", using a colon after the first text
// and two spaces before each later one.
std::wstring Win32TreeView::ItemText(int32_t node) const {
  if (!source_) return {};
  std::string text = source_->Text(node, 0);
  const int columns = source_->ColumnCount();
  for (int column = 1; column < columns; ++column) {
    text += column == 1 ? ": " : "  ";
    text += source_->Text(node, column);
  }
  return FromGbk(text);
}

LRESULT Win32TreeView::OnNotify(NMHDR* header) {
  switch (header->code) {
    case TVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
      const int32_t node = NodeOfParam(info->item.lParam);
      if ((info->item.mask & TVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0) {
        shownText_ = ItemText(node);
        // Text longer than the control's buffer is cut to cchTextMax - 1 characters, leaving room
        // for the terminator.
        const size_t room = static_cast<size_t>(info->item.cchTextMax) - 1;
        const size_t n = std::min(room, shownText_.size());
        shownText_.copy(info->item.pszText, n);
        info->item.pszText[n] = L'\0';
      }
      if ((info->item.mask & TVIF_CHILDREN) && source_)
        info->item.cChildren = source_->HasChildren(node) ? 1 : 0;
      return 0;
    }
    case TVN_ITEMEXPANDINGW: {
      auto* view = reinterpret_cast<NMTREEVIEWW*>(header);
      if (view->action & TVE_EXPAND) AddChildren(NodeOfParam(view->itemNew.lParam), view->itemNew.hItem);
      // Returning FALSE lets the expansion go ahead once the children are in place.
      return FALSE;
    }
    case TVN_ITEMEXPANDEDW: {
      auto* view = reinterpret_cast<NMTREEVIEWW*>(header);
      if (programCall_) return 0;
      const int32_t node = NodeOfParam(view->itemNew.lParam);
      if ((view->action & TVE_EXPAND) && onExpanded) onExpanded(node);
      else if ((view->action & TVE_COLLAPSE) && onCollapsed) onCollapsed(node);
      return 0;
    }
    case TVN_SELCHANGEDW:
      if (!programCall_ && onSelected) onSelected();
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform::win32
