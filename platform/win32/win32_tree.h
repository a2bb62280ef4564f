#pragma once
// The tree control of platform/ui on Win32: a WC_TREEVIEW whose items are added when their parent
// is first opened, each item holding its node id, its text asked for when it is drawn
// (LPSTR_TEXTCALLBACK, TVN_GETDISPINFO). The tree view has one column: an item reads
// "first column: the other columns".
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/win32/win32_controls.h"

namespace platform::win32 {

class Win32TreeView : public Win32Control<ui::TreeView> {
 public:
  explicit Win32TreeView(HWND hwnd) { Attach(hwnd); }
  void SetSource(ui::TreeSource* source) override;
  void Refresh() override;
  void Expand(int32_t node) override;
  void Collapse(int32_t node) override;
  bool IsExpanded(int32_t node) const override;
  int32_t CurrentNode() const override;
  void SetCurrentNode(int32_t node) override;
  LRESULT OnNotify(NMHDR* header) override;

  // The text an item shows (what TVN_GETDISPINFO answers), for tests.
  std::wstring ItemText(int32_t node) const;
  // The item of a node, adding the items of its ancestors' children as needed; nullptr for a node
  // the source does not show.
  HTREEITEM ItemOf(int32_t node);
  // How many items the control holds: the children of opened nodes only.
  int ItemCount() const;

 private:
  // Adds the items of `node`'s children, once.
  void AddChildren(int32_t node, HTREEITEM item);
  HTREEITEM Insert(HTREEITEM parent, int32_t node);

  ui::TreeSource* source_ = nullptr;
  std::unordered_map<int32_t, HTREEITEM> items_;
  std::unordered_set<int32_t> filled_;  // nodes whose children have items
  std::wstring shownText_;              // the buffer of the last TVN_GETDISPINFO answer
  bool programCall_ = false;            // the program's own calls raise nothing
};

}  // namespace platform::win32
