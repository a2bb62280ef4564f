#pragma once
// The controls of platform/ui on native Win32 controls. Each adapter wraps a child window it does
// not own (the window owns it); once the child is gone the adapter answers like an empty control.
//
// Texts cross here: GBK on the ui side, UTF-16 on the Win32 side. Notifications reach an adapter
// through its window: WM_COMMAND and WM_NOTIFY of the child are handed to OnCommand / OnNotify.
// The program's own calls raise nothing: the messages they cause are either not notified by the
// system (LB_SETCURSEL) or filtered here while the call runs.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace platform::win32 {

std::wstring FromGbk(const std::string& gbk);
std::string ToGbk(const std::wstring& text);
// The whole text of a window.
std::wstring WindowText(HWND hwnd);

// Installs PeekMessageW / TranslateMessage / DispatchMessageW as the program's message pump
// (platform/pump.h), so the long loops of start-up keep the window responsive.
void InstallMessagePump();

// What every adapter shares: its child window, the notifications of the window it lives in, and
// whether the layout and the program want it visible (a control on a tab page is shown only while
// its page is the current one).
class Win32ControlBase {
 public:
  virtual ~Win32ControlBase() = default;
  HWND hwnd() const { return hwnd_; }
  // The child window is being destroyed: the adapter forgets it.
  void Detach() { hwnd_ = nullptr; }
  virtual void OnCommand(WORD /*code*/) {}
  virtual LRESULT OnNotify(NMHDR* /*header*/) { return 0; }
  // The page of a tab control the control lives on, -1 on the window.
  int page = -1;
  bool wantVisible = true;
  bool pageShown = true;
  void ApplyVisibility() {
    if (hwnd_) ShowWindow(hwnd_, wantVisible && pageShown ? SW_SHOWNA : SW_HIDE);
  }
  // The adapter of a child window created by the toolkit, or nullptr.
  static Win32ControlBase* Of(HWND hwnd);

 protected:
  void Attach(HWND hwnd);
  // Shows `text` while the pointer rests on the control; empty removes it.
  void SetToolTipText(const std::wstring& text);
  HWND hwnd_ = nullptr;
  HWND toolTip_ = nullptr;  // created at the first tool tip; destroyed with the parent window
  std::wstring toolTipText_;
};

template <typename Base>
class Win32Control : public Base, public Win32ControlBase {
 public:
  void SetVisible(bool visible) override {
    wantVisible = visible;
    ApplyVisibility();
  }
  void SetEnabled(bool enabled) override {
    if (hwnd_) EnableWindow(hwnd_, enabled);
  }
  void SetToolTip(const std::string& text) override { SetToolTipText(FromGbk(text)); }
};

// A LISTBOX. Item texts (GBK) and data are kept here, the box shows each item's shown text. While
// nothing is selected, an arrow key selects the item with the caret instead of moving past it.
class Win32ListBox : public Win32Control<ui::ListBox> {
 public:
  explicit Win32ListBox(HWND hwnd);
  void InsertItem(int index, const std::string& text, int32_t itemData = 0) override;
  void SetItemShownName(int index, const std::string& utf8Name) override;
  std::string ItemText(int index) const override;
  int32_t ItemData(int index) const override;
  int ItemCount() const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;
  void OnCommand(WORD code) override;

 private:
  static LRESULT CALLBACK KeyProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  struct Item {
    std::string text;
    int32_t data = 0;
  };
  std::vector<Item> items_;
};

// A drop-down COMBOBOX (CBS_DROPDOWNLIST). The user's choice is notified once: when the list
// closes on a new item, or at once when the keyboard changes it with the list closed.
class Win32ComboBox : public Win32Control<ui::ComboBox> {
 public:
  explicit Win32ComboBox(HWND hwnd);
  void InsertItem(int index, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int index) const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;
  void OnCommand(WORD code) override;

 private:
  void Chosen();
  int notified_ = -1;  // the selection the application last knew of
};

// The width of `text` in `control`'s font, in device pixels.
int TextWidth(HWND control, std::wstring_view text);
// What a list view column needs around its text (margins, the header's divider): two digits' width
// of the control's font, so it grows with the font and the screen's DPI.
int ColumnPadding(HWND control);

// The two-column grid: a ListView in report mode whose header is grid row 0; grid row r > 0 is
// list item r - 1. Only column 1 of data rows can be edited: a double-click, F2 or Enter opens an
// EDIT over the cell; Enter or the loss of focus commits, Esc cancels.
class Win32Grid : public Win32Control<ui::Grid> {
 public:
  Win32Grid(HWND hwnd, const std::vector<int>& columnWidths);
  ~Win32Grid() override;
  void SetCellText(int row, int column, const std::string& text) override;
  std::string CellText(int row, int column) const override;
  void AppendRow(const std::string& label) override;
  void DeleteRow(int row) override;
  int RowCount() const override;
  int CursorRow() const override;
  int CursorColumn() const override;
  LRESULT OnNotify(NMHDR* header) override;

  // Opens the cell editor on grid row `row`, column 1 (false: no such data row). Tests drive the
  // editor through editor().
  bool BeginEdit(int row);
  // The open cell editor (an EDIT, child of the list view), or nullptr.
  HWND editor() const { return editor_; }
  // Closes the editor; `commit` puts its text into the cell and notifies when it changed.
  void EndEdit(bool commit);

 private:
  static LRESULT CALLBACK EditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static LRESULT CALLBACK ListProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  std::wstring Cell(int item, int column) const;
  void SetCell(int item, int column, const std::wstring& text);
  // Widens column 0 from its laid-out width to its widest text, column 1 taking the rest.
  void FitColumns();
  int FocusedItem() const;

  HWND editor_ = nullptr;
  int editItem_ = -1;
  bool ending_ = false;
  int committingRow_ = -1;  // grid row, while onEditFinished runs
  int committingColumn_ = -1;
  std::vector<std::wstring> header_{L"", L""};
  int firstColumnWidth_ = 100;  // as laid out, in device pixels
};

class Win32TabControl : public Win32Control<ui::TabControl> {
 public:
  explicit Win32TabControl(HWND hwnd) { Attach(hwnd); }
  void SetPageCaption(int page, const std::string& caption) override;
  int CurrentPage() const override;
  LRESULT OnNotify(NMHDR* header) override;
  // The page changed (by the user): the window shows that page's controls.
  std::function<void(int)> onPageChanged;
};

class Win32Button : public Win32Control<ui::Button> {
 public:
  explicit Win32Button(HWND hwnd) { Attach(hwnd); }
  void SetCaption(const std::string& caption) override;
  void OnCommand(WORD code) override;
};

// A BS_AUTOCHECKBOX button: the control ticks itself on a click.
class Win32CheckBox : public Win32Control<ui::CheckBox> {
 public:
  explicit Win32CheckBox(HWND hwnd) { Attach(hwnd); }
  void SetCaption(const std::string& caption) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;
  void OnCommand(WORD code) override;
};

// A STATIC text. A single-line label too narrow for its text shortens the text's last part (after
// the last double space) in its middle; the whole text shows as its tooltip.
class Win32Label : public Win32Control<ui::Label> {
 public:
  Win32Label(HWND hwnd, bool singleLine);
  void SetText(const std::string& text) override;
  std::string Text() const override { return text_; }

 private:
  std::string text_;
  bool singleLine_;
  HWND tip_ = nullptr;  // owned by the top-level window, which destroys it
};

// A single-line EDIT with a cue banner; Up, Down, Enter and Esc typed here go to onKey.
class Win32TextField : public Win32Control<ui::TextField> {
 public:
  explicit Win32TextField(HWND hwnd);
  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetPlaceholder(const std::string& text) override;
  void OnCommand(WORD code) override;

 private:
  static LRESULT CALLBACK KeyProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  bool settingText_ = false;
};

}  // namespace platform::win32
