/*
 * Wraps Win32 controls (list box, combo box, a two-column list-view grid, tab control, button,
 * check box, label and text field) in objects that the program drives with GBK-encoded strings,
 * which FromGbk and ToGbk convert to and from the controls' UTF-16 text. Each wrapper calls
 * Attach, which stores the object's pointer in the window's GWLP_USERDATA so that Of can find the
 * object again from a handle. OnCommand and OnNotify take the notification codes Windows sends to
 * a control's parent and turn them into the wrappers' callbacks. Several controls are subclassed
 * under kSubclassId to claim keys. The grid edits its value column through a temporary EDIT child
 * that lives between BeginEdit and EndEdit.
 */
#include "platform/win32/win32_controls.h"

#include <algorithm>
#include <optional>

#include "platform/codepage.h"
#include "platform/pump.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace platform::win32 {

std::wstring FromGbk(const std::string& gbk) {
  const std::u16string units = ShownGbkToUtf16(gbk);
  // Each char16_t unit becomes one wchar_t; both are 16 bits on Windows, so the UTF-16 sequence,
  // surrogate pairs included, carries over unchanged.
  return std::wstring(units.begin(), units.end());
}

std::string ToGbk(const std::wstring& text) {
  // The reinterpret_cast views the wchar_t buffer as char16_t, which holds because wchar_t is a
  // 16-bit UTF-16 unit on Windows.
  return Utf16ToGbkWithQuestionMarks(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring WindowText(HWND hwnd) {
  if (!hwnd) return {};
  // GetWindowTextLengthW counts no terminator, so one more slot is made for the null that
  // GetWindowTextW writes.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  // The string is cut to the count actually copied, which drops the terminator slot and may be
  // shorter than the length asked for; if the call fails it returns 0 and the result is empty.
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void InstallMessagePump() {
  // The pump only drains what is already queued: PeekMessageW never waits, so the lambda returns
  // as soon as the queue is empty.
  SetMessagePump([] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The loop that runs the program ends on it: leave it for that loop.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  });
}

Win32ControlBase* Win32ControlBase::Of(HWND hwnd) {
  // A null handle gives null; otherwise the pointer is whatever Attach stored in the window's user
  // data.
  return hwnd ? reinterpret_cast<Win32ControlBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)) : nullptr;
}

// The object must stay at this address for as long as the window can be looked up, because Of
// hands back this raw pointer.
void Win32ControlBase::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// The tooltip window is made on the first non-empty text and is owned by the control's root
// window; it is reused by later calls.
void Win32ControlBase::SetToolTipText(const std::wstring& text) {
  if (!hwnd_) return;
  toolTipText_ = text;
  if (!toolTip_) {
    // Clearing text before any tooltip exists creates nothing.
    if (text.empty()) return;
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               GetAncestor(hwnd_, GA_ROOT), nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (!toolTip_) return;
  }
  // Two tools: the control itself, and its place on the parent, because a disabled control gets
  // no mouse messages of its own (they go to the parent), and a disabled control is what most
  // needs to say why. The place is taken anew at every call.
  const HWND parent = GetParent(hwnd_);
  TTTOOLINFOW itself{};
  itself.cbSize = sizeof(itself);
  itself.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  itself.hwnd = parent;
  itself.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  TTTOOLINFOW place{};
  place.cbSize = sizeof(place);
  place.uFlags = TTF_SUBCLASS;
  place.hwnd = parent;
  // Without TTF_IDISHWND the tooltip finds this tool by its rectangle on the parent, keyed by the
  // control's ID.
  place.uId = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
  // Both tools are deleted first, so each call replaces the previous pair rather than adding
  // another.
  SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&itself));
  SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&place));
  if (text.empty()) return;
  // The text points into the member toolTipText_, which keeps its buffer while the tool is added.
  itself.lpszText = toolTipText_.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&itself));
  GetWindowRect(hwnd_, &place.rect);
  // GetWindowRect gives screen coordinates; mapping its two corner points into the parent's client
  // area gives the rectangle the place tool needs.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place.rect), 2);
  place.lpszText = toolTipText_.data();
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&place));
}

namespace {

// The subclass ids of this file's window procedures.
constexpr UINT_PTR kSubclassId = 1;

// "&" would underline the next letter of a button's caption.
std::wstring WithoutMnemonics(std::wstring text) {
  // Each "&" is doubled so it shows as itself; the search resumes at at + 2 to step past the pair
  // just made. Example: "A&B" finds "&" at 1, becomes "A&&B", and the next search from 3 finds
  // nothing.
  for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 2))
    text.insert(at, 1, L'&');
  return text;
}

}  // namespace

// ---- list box ----

Win32ListBox::Win32ListBox(HWND hwnd) {
  // Attach comes before subclassing, so KeyProc's checks on hwnd_ already see the window.
  Attach(hwnd);
  SetWindowSubclass(hwnd, KeyProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32ListBox::KeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32ListBox*>(data);
  // Only plain Up or Down (GetKeyState is negative while a key is held, so Ctrl and Shift must be
  // up) on a non-empty list with nothing selected is caught here; every other key goes to the list
  // box as usual.
  if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) && self->hwnd_ &&
      self->ItemCount() > 0 && self->CurrentSelection() < 0 && GetKeyState(VK_CONTROL) >= 0 &&
      GetKeyState(VK_SHIFT) >= 0) {
    const int caret = static_cast<int>(SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0));
    // The caret item is selected if it is in range, otherwise item 0. LB_SETCURSEL sends no
    // LBN_SELCHANGE, so the callback is called directly on the next line.
    SendMessageW(hwnd, LB_SETCURSEL, caret >= 0 && caret < self->ItemCount() ? caret : 0, 0);
    if (self->onSelected) self->onSelected();
    return 0;
  }
  // WM_NCDESTROY is the window's last message, so the subclass is removed here and the message
  // still goes on to the default procedure.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, KeyProc, kSubclassId);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// items_ mirrors the list box row for row, holding each row's GBK text and its data; ItemCount
// reads items_, so both must change together.
void Win32ListBox::InsertItem(int index, const std::string& text, int32_t itemData) {
  if (!hwnd_) return;
  // An index below 0 or past the end appends: with 3 items, -1 or 7 both become 3.
  if (index < 0 || index > ItemCount()) index = ItemCount();
  items_.insert(items_.begin() + index, Item{text, itemData});
  SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(FromGbk(text).c_str()));
}

// Only the shown string is replaced, converted by Wide; the entry in items_ keeps its text, so
// ItemText still returns what InsertItem stored.
void Win32ListBox::SetItemShownName(int index, const std::string& utf8Name) {
  if (!hwnd_ || index < 0 || index >= ItemCount()) return;
  const int selected = CurrentSelection();
  SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(Wide(utf8Name).c_str()));
  // Deleting the string drops its selection, so it is restored when the replaced row was the
  // selected one.
  if (selected == index) SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string Win32ListBox::ItemText(int index) const {
  // Out of range, or without a window, gives an empty string; ItemData likewise gives 0.
  return hwnd_ && index >= 0 && index < ItemCount() ? items_[static_cast<size_t>(index)].text : std::string();
}

int32_t Win32ListBox::ItemData(int index) const {
  return hwnd_ && index >= 0 && index < ItemCount() ? items_[static_cast<size_t>(index)].data : 0;
}

int Win32ListBox::ItemCount() const { return hwnd_ ? static_cast<int>(items_.size()) : 0; }

void Win32ListBox::Clear() {
  // items_ is cleared even without a window, keeping it in step with ItemCount.
  items_.clear();
  if (hwnd_) SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
}

int Win32ListBox::CurrentSelection() const {
  if (!hwnd_) return -1;
  const LRESULT selected = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
  // LB_ERR means nothing is selected, reported as -1.
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void Win32ListBox::SetCurrentSelection(int index) {
  if (!hwnd_) return;
  // An out-of-range index sends -1, which clears the selection; no callback follows either way.
  SendMessageW(hwnd_, LB_SETCURSEL, index >= 0 && index < ItemCount() ? index : -1, 0);
}

void Win32ListBox::OnCommand(WORD code) {
  // A selection change that leaves no selected item does not call onSelected.
  if (code == LBN_SELCHANGE && onSelected && CurrentSelection() >= 0) onSelected();
}

// ---- combo box ----

Win32ComboBox::Win32ComboBox(HWND hwnd) { Attach(hwnd); }

void Win32ComboBox::InsertItem(int index, const std::string& text) {
  if (!hwnd_) return;
  if (index < 0 || index > ItemCount()) index = ItemCount();
  SendMessageW(hwnd_, CB_INSERTSTRING, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(FromGbk(text).c_str()));
  // notified_ is reset to the current selection, so an insert never counts later as a user's
  // choice.
  notified_ = CurrentSelection();
}

int Win32ComboBox::ItemCount() const {
  return hwnd_ ? static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0)) : 0;
}

std::string Win32ComboBox::ItemText(int index) const {
  if (!hwnd_ || index < 0 || index >= ItemCount()) return {};
  // CB_GETLBTEXTLEN counts no terminator, so the buffer below gets one more slot.
  const LRESULT length = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(text.data()));
  // The buffer is cut to the count copied, or to nothing when the copy fails.
  text.resize(got == CB_ERR ? 0 : static_cast<size_t>(got));
  return ToGbk(text);
}

void Win32ComboBox::Clear() {
  if (hwnd_) SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  // After a clear, any item chosen next differs from -1 and so is reported.
  notified_ = -1;
}

int Win32ComboBox::CurrentSelection() const {
  if (!hwnd_) return -1;
  const LRESULT selected = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  return selected == CB_ERR ? -1 : static_cast<int>(selected);
}

void Win32ComboBox::SetCurrentSelection(int index) {
  // -1 is let through and clears the selection; any other out-of-range index is ignored.
  if (!hwnd_ || index < -1 || index >= ItemCount()) return;
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // A selection set by the program is recorded as already reported, so Chosen will not fire for
  // it.
  notified_ = index;
}

// Reports a selection only when it is real and differs from the last one reported. Example:
// notified_ is 2, the user opens the list, arrows to 4 and back to 2, and closes it; CBN_CLOSEUP
// finds 2 and calls nothing.
void Win32ComboBox::Chosen() {
  const int selected = CurrentSelection();
  if (selected < 0 || selected == notified_) return;
  notified_ = selected;
  if (onSelected) onSelected();
}

void Win32ComboBox::OnCommand(WORD code) {
  // While the list is open the selection follows the mouse and the arrows: only its closing
  // on an item is a choice.
  if (code == CBN_SELCHANGE && !SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) Chosen();
  else if (code == CBN_CLOSEUP) Chosen();
}

// ---- grid ----

namespace {
// Column 0 holds the labels and column 1 the values.
constexpr int kColumns = 2;
}  // namespace

// Measures text in the control's own font, selected into the window's device context for the call;
// 0 when no context is got.
int TextWidth(HWND control, std::wstring_view text) {
  const ScopedWindowDc dc(control);
  if (!dc.valid()) return 0;
  const ScopedSelection font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The width of "00" in the control's font is the slack added to every column's text.
int ColumnPadding(HWND control) { return TextWidth(control, L"00"); }

// Grid row 0 is the column header; rows from 1 are list-view items row - 1. Only the first entry
// of columnWidths is read.
Win32Grid::Win32Grid(HWND hwnd, const std::vector<int>& columnWidths) {
  Attach(hwnd);
  ListView_SetExtendedListViewStyle(hwnd, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  if (!columnWidths.empty()) firstColumnWidth_ = columnWidths.front();
  for (int c = 0; c < kColumns; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<wchar_t*>(L"");
    column.iSubItem = c;
    // Column 1 starts at 40 pixels only until FitColumns below sizes it to the client area.
    column.cx = c == 0 ? firstColumnWidth_ : 40;
    ListView_InsertColumn(hwnd, c, &column);
  }
  FitColumns();
  SetWindowSubclass(hwnd, ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void Win32Grid::FitColumns() {
  if (!hwnd_) return;
  const int padding = ColumnPadding(hwnd_);
  // The widest text per column, headers included, is measured each time, so the cost grows with
  // the number of rows.
  int need[kColumns] = {TextWidth(hwnd_, header_[0]), TextWidth(hwnd_, header_[1])};
  const int items = ListView_GetItemCount(hwnd_);
  for (int item = 0; item < items; ++item)
    for (int c = 0; c < kColumns; ++c) need[c] = std::max(need[c], TextWidth(hwnd_, Cell(item, c)));
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = static_cast<int>(client.right);
  // Column 0 as laid out, or as wide as its widest label; narrower again where that cuts a value
  // and the labels still fit. Column 1 fills the rest, so no horizontal scroll bar shows.
  int first = std::max(firstColumnWidth_, need[0] + padding);
  // Example: client width 300, firstColumnWidth_ 100, need 80 and 195, padding 10. first =
  // max(100, 90) = 100; 300 - 100 = 200 is less than 205, so first = max(90, 300 - 195 - 10) = 95,
  // and second = max(205, 205) = 205, filling the 300 exactly.
  if (width - first < need[1] + padding) first = std::max(need[0] + padding, width - need[1] - padding);
  const int second = std::max(width - first, need[1] + padding);
  // Widths are set only when they differ, so a call that changes nothing leaves the columns alone.
  if (ListView_GetColumnWidth(hwnd_, 0) != first) ListView_SetColumnWidth(hwnd_, 0, first);
  if (ListView_GetColumnWidth(hwnd_, 1) != second) ListView_SetColumnWidth(hwnd_, 1, second);
}

Win32Grid::~Win32Grid() {
  // An open editor is destroyed without committing, and its subclass is removed first so
  // EditorProc never runs on a grid being torn down.
  if (editor_) {
    RemoveWindowSubclass(editor_, EditorProc, kSubclassId);
    DestroyWindow(editor_);
  }
  // The list view's own window is left alive; only this object's subclass comes off it.
  if (hwnd_) RemoveWindowSubclass(hwnd_, ListProc, kSubclassId);
}

// Reads a cell, doubling the buffer until the text fits. A returned count of size - 1 may be a
// truncation, so only a count below that ends the loop. Example: 300 characters in 256 slots
// return 255; 256 is not below 256, so the buffer grows to 512, and 300 then ends it.
std::wstring Win32Grid::Cell(int item, int column) const {
  std::wstring text(256, L'\0');
  for (;;) {
    LVITEMW lv{};
    lv.iSubItem = column;
    lv.pszText = text.data();
    lv.cchTextMax = static_cast<int>(text.size());
    const LRESULT n = SendMessageW(hwnd_, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                   reinterpret_cast<LPARAM>(&lv));
    if (static_cast<size_t>(n) + 1 < text.size()) {
      text.resize(static_cast<size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// item is a list-view item index, one less than the grid row.
void Win32Grid::SetCell(int item, int column, const std::wstring& text) {
  LVITEMW lv{};
  lv.iSubItem = column;
  lv.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(hwnd_, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lv));
}

void Win32Grid::SetCellText(int row, int column, const std::string& text) {
  if (!hwnd_ || column < 0 || column >= kColumns || row < 0 || row >= RowCount()) return;
  if (row == 0) {
    // Header text is kept in header_ because FitColumns and CellText read it from there rather
    // than from the control.
    header_[static_cast<size_t>(column)] = FromGbk(text);
    LVCOLUMNW lv{};
    lv.mask = LVCF_TEXT;
    lv.pszText = header_[static_cast<size_t>(column)].data();
    ListView_SetColumn(hwnd_, column, &lv);
  } else {
    // Every change to a cell refits the columns below, since that cell may now be the widest.
    SetCell(row - 1, column, FromGbk(text));
  }
  FitColumns();
}

std::string Win32Grid::CellText(int row, int column) const {
  if (!hwnd_ || column < 0 || column >= kColumns || row < 0 || row >= RowCount()) return {};
  return ToGbk(row == 0 ? header_[static_cast<size_t>(column)] : Cell(row - 1, column));
}

// The label goes into column 0 of a new last item; its value column starts empty.
void Win32Grid::AppendRow(const std::string& label) {
  if (!hwnd_) return;
  const std::wstring text = FromGbk(label);
  LVITEMW lv{};
  lv.mask = LVIF_TEXT;
  lv.iItem = ListView_GetItemCount(hwnd_);
  lv.pszText = const_cast<wchar_t*>(text.c_str());
  ListView_InsertItem(hwnd_, &lv);
  FitColumns();
}

void Win32Grid::DeleteRow(int row) {
  // The header row cannot be deleted.
  if (!hwnd_ || row < 1 || row >= RowCount()) return;
  // An editor open on the row being deleted is closed without committing, so editItem_ never
  // points at a row that is gone.
  if (editor_ && editItem_ == row - 1) EndEdit(false);
  ListView_DeleteItem(hwnd_, row - 1);
  FitColumns();
}

// The header counts as a row, so an empty grid, or one without a window, has 1.
int Win32Grid::RowCount() const { return hwnd_ ? ListView_GetItemCount(hwnd_) + 1 : 1; }

int Win32Grid::FocusedItem() const {
  return hwnd_ ? ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED) : -1;
}

int Win32Grid::CursorRow() const {
  // While onEditFinished runs, the cursor reports the cell just committed rather than whichever
  // item has focus.
  if (committingColumn_ >= 0) return committingRow_;
  const int item = FocusedItem();
  return item >= 0 ? item + 1 : -1;
}

int Win32Grid::CursorColumn() const {
  if (committingColumn_ >= 0) return committingColumn_;
  // Only column 1 takes the cursor: column 0 holds labels.
  return FocusedItem() >= 0 ? 1 : -1;
}

// Returns false for the header row, out-of-range rows, or when the cell rectangle or the editor
// window cannot be had.
bool Win32Grid::BeginEdit(int row) {
  if (!hwnd_ || row < 1 || row >= RowCount()) return false;
  // An editor open on another row is committed before the new one opens.
  if (editor_) EndEdit(true);
  const int item = row - 1;
  ListView_SetItemState(hwnd_, item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  ListView_EnsureVisible(hwnd_, item, FALSE);
  // LVM_GETSUBITEMRECT reads the subitem index from top and the kind of rectangle from left, then
  // writes the cell's rectangle back into the same struct.
  RECT cell{};
  cell.top = 1;  // the subitem
  cell.left = LVIR_BOUNDS;
  if (!SendMessageW(hwnd_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell)))
    return false;
  editItem_ = item;
  // The editor is a child of the list view placed over the value cell, and starts with the cell's
  // current text.
  editor_ = CreateWindowExW(0, L"EDIT", Cell(item, 1).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left, cell.top,
                            cell.right - cell.left, cell.bottom - cell.top, hwnd_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!editor_) return false;
  // The editor takes the list view's font, so the text does not change size on entering edit.
  SendMessageW(editor_, WM_SETFONT, SendMessageW(hwnd_, WM_GETFONT, 0, 0), FALSE);
  SetWindowSubclass(editor_, EditorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  // All text is selected, so typing replaces the value.
  SendMessageW(editor_, EM_SETSEL, 0, -1);
  SetFocus(editor_);
  return true;
}

void Win32Grid::EndEdit(bool commit) {
  // ending_ and the clearing of editor_ before destruction stop a call that arrives during the
  // focus change and DestroyWindow below from closing the editor a second time.
  if (!editor_ || ending_) return;
  ending_ = true;
  HWND editor = editor_;
  const int item = editItem_;
  // The text is read before the editor is destroyed; it cannot be read afterwards.
  const std::wstring text = WindowText(editor);
  editor_ = nullptr;
  editItem_ = -1;
  // The subclass comes off before DestroyWindow, so the WM_KILLFOCUS the editor gets while being
  // destroyed does not reach EditorProc.
  RemoveWindowSubclass(editor, EditorProc, kSubclassId);
  // Focus is checked before destruction; only an editor that held it hands it back to the list, so
  // the keyboard keeps working in the grid.
  const bool hadFocus = GetFocus() == editor;
  DestroyWindow(editor);
  if (hadFocus && hwnd_) SetFocus(hwnd_);
  ending_ = false;
  // Opening an editor and leaving it unchanged is not an edit: committing the text shown would
  // write it back through the setter, which re-types it.
  if (!commit || !hwnd_ || item < 0 || item >= ListView_GetItemCount(hwnd_) || text == Cell(item, 1))
    return;
  // The cell is written before the callback, so a CellText call made inside it sees the new value.
  SetCell(item, 1, text);
  if (!onEditFinished) return;
  // These fields are set only for the length of the callback; CursorRow and CursorColumn read them
  // while it runs.
  committingRow_ = item + 1;
  committingColumn_ = 1;
  onEditFinished();
  committingRow_ = -1;
  committingColumn_ = -1;
}

LRESULT CALLBACK Win32Grid::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32Grid*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter, Esc and Tab belong to the editor, not to the window's keyboard navigation.
      return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_TAB) {
        // Enter and Tab commit and Esc discards; returning 0 stops the edit control from handling
        // the key.
        self->EndEdit(true);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        self->EndEdit(false);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B) return 0;  // no beep
      break;
    case WM_KILLFOCUS: {
      // The edit control handles losing focus first; then the edit is committed, so clicking
      // elsewhere keeps what was typed.
      const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
      self->EndEdit(true);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Grid::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32Grid*>(data);
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
      // Claiming Enter's key-down keeps the dialog from treating it as its default button, so the
      // WM_KEYDOWN below gets it.
      if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_F2 || wParam == VK_RETURN) {
        const int item = self->FocusedItem();
        // F2 or Enter opens the focused item's value for editing; the key is consumed even when no
        // item has focus.
        if (item >= 0) self->BeginEdit(item + 1);
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      // The editor would stay where the cell was.
      self->EndEdit(true);
      break;
    case WM_NCDESTROY:
      // Removed on the window's last message, like the list box's subclass; the message still goes
      // on below.
      RemoveWindowSubclass(hwnd, ListProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT Win32Grid::OnNotify(NMHDR* header) {
  if (header->code == NM_DBLCLK) {
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    LVHITTESTINFO hit{};
    hit.pt = activate->ptAction;
    // Only a double-click on the value column (subitem 1) opens an editor; labels in column 0 are
    // not edited.
    if (ListView_SubItemHitTest(hwnd_, &hit) >= 0 && hit.iItem >= 0 && hit.iSubItem == 1)
      BeginEdit(hit.iItem + 1);
  }
  return 0;
}

// ---- tab control, button, label ----

void Win32TabControl::SetPageCaption(int page, const std::string& caption) {
  // Pages out of range are ignored; the wide text lives in a local that outlasts the
  // TabCtrl_SetItem call.
  if (!hwnd_ || page < 0 || page >= TabCtrl_GetItemCount(hwnd_)) return;
  std::wstring text = FromGbk(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  TabCtrl_SetItem(hwnd_, page, &item);
}

// TabCtrl_GetCurSel gives -1 when no page is selected.
int Win32TabControl::CurrentPage() const { return hwnd_ ? TabCtrl_GetCurSel(hwnd_) : -1; }

LRESULT Win32TabControl::OnNotify(NMHDR* header) {
  // The callback gets the newly selected page.
  if (header->code == TCN_SELCHANGE && onPageChanged) onPageChanged(CurrentPage());
  return 0;
}

void Win32Button::SetCaption(const std::string& caption) {
  // Ampersands in the caption show as themselves instead of underlining the next letter.
  if (hwnd_) SetWindowTextW(hwnd_, WithoutMnemonics(FromGbk(caption)).c_str());
}

void Win32Button::OnCommand(WORD code) {
  if (code == BN_CLICKED && onClicked) onClicked();
}

void Win32CheckBox::SetCaption(const std::string& caption) {
  if (hwnd_) SetWindowTextW(hwnd_, WithoutMnemonics(FromGbk(caption)).c_str());
}

bool Win32CheckBox::Checked() const {
  // Only BST_CHECKED counts; an indeterminate box reads as unchecked.
  return hwnd_ && SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32CheckBox::SetChecked(bool checked) {
  // BM_SETCHECK sends no BN_CLICKED, so setting the state from code does not call onToggled.
  if (hwnd_) SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32CheckBox::OnCommand(WORD code) {
  // Fires on every click; the new state is read through Checked.
  if (code == BN_CLICKED && onToggled) onToggled();
}

// A single-line label gets a tooltip over itself that shows its whole text, because SetText may
// shorten what the label shows.
Win32Label::Win32Label(HWND hwnd, bool singleLine) : singleLine_(singleLine) {
  Attach(hwnd);
  if (!singleLine) return;
  // TTS_NOPREFIX shows ampersands in the tip as they are.
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         GetAncestor(hwnd, GA_ROOT), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!tip_) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(hwnd);
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
  // The tool starts with empty text; SetText fills it in.
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Paths wrap at the screen's width rather than run off it.
  SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN) / 2);
}

namespace {

// Measures text in a control's own font.
class TextMeasure {
 public:
  // The device context and the font selection are held for the object's lifetime, so many widths
  // can be measured in one setup.
  explicit TextMeasure(HWND control)
      : dc_(control), font_(dc_.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0))) {}

  // False when no device context was got; Width must not be trusted then.
  bool Works() const { return dc_.valid(); }
  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  ScopedWindowDc dc_;
  ScopedSelection font_;  // after dc_: the font is selected out before the context is let go
};

// UTF-16 low surrogates, the second unit of a pair, lie in DC00 to DFFF.
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The first `count` units of text, never half of a surrogate pair.
std::wstring Front(const std::wstring& text, size_t count) {
  // If the cut would fall between the two units of a pair, one unit fewer is kept. Example: "a"
  // followed by a pair, count 2: text[2] is a low surrogate, so only "a" is kept.
  if (count > 0 && count < text.size() && IsLowSurrogate(text[count])) --count;
  return text.substr(0, count);
}

// The last `count` units of text, never half of a surrogate pair.
std::wstring Back(const std::wstring& text, size_t count) {
  // count must not exceed text.size(), or the subtraction wraps around.
  size_t from = text.size() - count;
  // If the start lands on the second unit of a pair, it moves past it so no lone low surrogate
  // leads. Example: a pair then "b", count 2: from 1 is a low surrogate, so only "b" is kept.
  if (from < text.size() && IsLowSurrogate(text[from])) ++from;
  return text.substr(from);
}

constexpr wchar_t kEllipsis[] = L"\u2026";

// The most of text that fits `room` with "…" in its middle (both ends stay) or at its end.
std::wstring Shortened(const TextMeasure& measure, const std::wstring& text, int room, bool middle) {
  // Tries ever shorter cuts, starting one unit below the full length. In the middle form the front
  // gets the larger half: keep 5 gives 3 units, the ellipsis, then 2. At keep 0 only the ellipsis
  // is left.
  for (size_t keep = text.size(); keep-- > 0;) {
    const std::wstring shown = middle ? Front(text, keep - keep / 2) + kEllipsis + Back(text, keep / 2)
                                      : Front(text, keep) + kEllipsis;
    if (measure.Width(shown) <= room) return shown;
  }
  // When no cut fits, or the text is empty, the lone ellipsis is returned even if it is wider than
  // room.
  return kEllipsis;
}

// A line too long for its label gives way in its last part, the one after the last double space
// (the path, in the status line), cut in the middle so that the file's name stays; what comes
// before (what happened, and when) stays whole. A line without such a part is cut in the middle.
std::wstring Fitted(HWND label, const std::wstring& full) {
  RECT client{};
  // A label with no width yet, before it is laid out, keeps its whole text.
  if (!GetClientRect(label, &client) || client.right <= 0) return full;
  const TextMeasure measure(label);
  if (!measure.Works()) return full;
  const int room = client.right;
  if (measure.Width(full) <= room) return full;
  // The last double space splits the line; one at position 0 leaves no head, so the whole line is
  // cut in the middle.
  const size_t split = full.rfind(L"  ");
  if (split == std::wstring::npos || split == 0) return Shortened(measure, full, room, true);
  // The head keeps both spaces, so the gap before the cut part stays as wide.
  const std::wstring head = full.substr(0, split + 2);
  const int left = room - measure.Width(head);
  // When the head leaves no room for even "x…x", the whole line is cut at its end instead, so the
  // head's start still shows.
  if (left < measure.Width(std::wstring(L"x") + kEllipsis + L"x")) return Shortened(measure, full, room, false);
  // Example: "Saved  C:\dir\file.txt" keeps "Saved  " and cuts only the path in its middle.
  return head + Shortened(measure, full.substr(split + 2), left, true);
}

}  // namespace

void Win32Label::SetText(const std::string& text) {
  // text_ keeps the full GBK text even when there is no window.
  text_ = text;
  if (!hwnd_) return;
  std::wstring wide = FromGbk(text);
  // Only single-line labels are shortened; multi-line labels show their text whole.
  SetWindowTextW(hwnd_, (singleLine_ ? Fitted(hwnd_, wide) : wide).c_str());
  // The tip belongs to the root window and is destroyed with it, so it is checked before use.
  if (tip_ && IsWindow(tip_)) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = GetParent(hwnd_);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    // The tip always gets the whole text, not the shortened one.
    tool.lpszText = wide.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// ---- text field ----

Win32TextField::Win32TextField(HWND hwnd) {
  Attach(hwnd);
  // Attach comes before subclassing, so KeyProc's self already has its handle.
  SetWindowSubclass(hwnd, KeyProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK Win32TextField::KeyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<Win32TextField*>(data);
  // Maps the four keys the field reports to onKey; any other key returns nullopt.
  auto key = [](WPARAM vk) -> std::optional<ui::Key> {
    switch (vk) {
      case VK_UP: return ui::Key::kUp;
      case VK_DOWN: return ui::Key::kDown;
      case VK_RETURN: return ui::Key::kEnter;
      case VK_ESCAPE: return ui::Key::kEscape;
      default: return std::nullopt;
    }
  };
  switch (message) {
    case WM_GETDLGCODE: {
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
      // Claiming these keys keeps the dialog from taking Enter, Esc or the arrows for its own
      // navigation.
      if (msg && msg->message == WM_KEYDOWN && key(msg->wParam)) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      // The key is consumed only when a handler is set; otherwise the edit control handles it as
      // usual.
      if (const std::optional<ui::Key> k = key(wParam); k && self->onKey) {
        // The handler may close the window and this field with it: nothing touches it after.
        self->onKey(*k);
        return 0;
      }
      break;
    case WM_CHAR:
      // Enter and Esc characters are dropped whether or not a handler is set.
      if (wParam == L'\r' || wParam == 0x1B) return 0;  // no beep
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, KeyProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void Win32TextField::SetText(const std::string& text) {
  if (!hwnd_) return;
  // SetWindowTextW makes the edit control send EN_CHANGE during the call; the flag makes OnCommand
  // ignore it, so onChanged reports only the user's edits.
  settingText_ = true;
  SetWindowTextW(hwnd_, FromGbk(text).c_str());
  settingText_ = false;
}

// Without a window WindowText gives an empty string, so the result is empty.
std::string Win32TextField::Text() const { return ToGbk(WindowText(hwnd_)); }

void Win32TextField::SetPlaceholder(const std::string& text) {
  // TRUE keeps the placeholder visible while the field has focus, as long as it is empty.
  if (hwnd_) SendMessageW(hwnd_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(FromGbk(text).c_str()));
}

void Win32TextField::OnCommand(WORD code) {
  if (code == EN_CHANGE && !settingText_ && onChanged) onChanged();
}

}  // namespace platform::win32
