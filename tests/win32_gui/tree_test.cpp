// The page of every value in the Windows window: the main window's layout built by the Win32
// toolkit, its tree view read back through the messages a screen reader would send, items added
// as their parents open.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/all_data_page.h"
#include "app/window_layouts.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32/win32_tree.h"

namespace {

using platform::win32::Win32TreeView;

// An item's text as the tree view draws it (asked of the window through TVN_GETDISPINFO).
std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[512] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 512;
  TreeView_GetItem(tree, &tv);
  return text;
}

HTREEITEM Nth(HWND tree, HTREEITEM parent, int n) {
  HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree);
  while (item && n-- > 0) item = TreeView_GetNextSibling(tree, item);
  return item;
}

class Win32TreePage : public ::testing::Test {
 protected:
  void Open(const std::string& json) {
    ASSERT_EQ(document.ParseText(json, kStrict), 0);
    window = toolkit.BuildWindow(SaveEditorWindowLayout(), nullptr);
    tree = window->Find<Win32TreeView>(ControlName(control::kDataTree));
    find = window->Find<ui::TextField>(ControlName(control::kDataFind));
    ASSERT_TRUE(tree && find);
    page = std::make_unique<AllDataPage>(document, *tree, *find, Language::kEnglish);
    window->onCommand = [this](const std::string& command) { page->RunCommand(command); };
    hwnd = tree->hwnd();
  }
  void TearDown() override {
    page.reset();
    if (window) window->Destroy();
  }
  std::string CurrentPath() const { return document.GetNodePath(tree->CurrentNode()); }
  // F3 (with Shift: Shift+F3) as the window's message loop hands it on.
  bool PressF3(bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{hwnd, WM_KEYDOWN, VK_F3, 0, 0, {}};
    const bool handled = toolkit.PreTranslate(&msg);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    return handled;
  }

  JsonDocument document;
  platform::win32::Win32Toolkit toolkit{false, L"Software\\Fendra\\EditorTests"};
  std::unique_ptr<ui::Window> window;
  Win32TreeView* tree = nullptr;
  ui::TextField* find = nullptr;
  std::unique_ptr<AllDataPage> page;
  HWND hwnd = nullptr;
};

TEST_F(Win32TreePage, ShowsTheFirstLevelAndAddsChildrenWhenANodeOpens) {
  Open(R"({"Name":"Aria","Items":[{"Seed":5},{"Seed":7}],"Smile":"\uD83D\uDE00"})");
  EXPECT_EQ(TreeView_GetCount(hwnd), 3u);
  EXPECT_EQ(ItemText(hwnd, Nth(hwnd, nullptr, 0)), L"Name: text  Aria");
  EXPECT_EQ(ItemText(hwnd, Nth(hwnd, nullptr, 1)), L"Items: array  2");
  EXPECT_EQ(ItemText(hwnd, Nth(hwnd, nullptr, 2)), L"Smile: text  \U0001F600");
  // Opening Items as a click on its button does: its two elements come, theirs not yet.
  HTREEITEM items = Nth(hwnd, nullptr, 1);
  TreeView_Expand(hwnd, items, TVE_EXPAND);
  EXPECT_EQ(TreeView_GetCount(hwnd), 5u);
  EXPECT_TRUE(tree->IsExpanded(document.FindPath("Items")));
  EXPECT_EQ(ItemText(hwnd, Nth(hwnd, items, 1)), L"[1]: object  1");
  TreeView_SelectItem(hwnd, Nth(hwnd, items, 1));
  EXPECT_EQ(page->SelectedPath(), "Items[1]");
}

TEST_F(Win32TreePage, FindAndF3OpenOnlyTheWayToEachMatch) {
  std::string json = R"({"Level":3,"Log":[)";
  for (int i = 0; i < 20000; ++i) json += (i ? "," : "") + std::to_string(i);
  json += R"(],"Gold":19999})";
  Open(json);
  // As typing does: the field's EN_CHANGE.
  SetWindowTextW(dynamic_cast<platform::win32::Win32ControlBase*>(find)->hwnd(), L"19999");
  EXPECT_EQ(CurrentPath(), "Log[19999]");
  // The two matches and the array that holds one: nothing else of the 20,000 elements.
  EXPECT_EQ(TreeView_GetCount(hwnd), 3u);
  EXPECT_TRUE(PressF3(false));
  EXPECT_EQ(CurrentPath(), "Gold");
  EXPECT_TRUE(PressF3(true));
  EXPECT_EQ(CurrentPath(), "Log[19999]");
  EXPECT_EQ(ItemText(hwnd, TreeView_GetSelection(hwnd)), L"[19999]: number  19999");
}

}  // namespace
