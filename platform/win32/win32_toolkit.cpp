/*
 * Implements the ui toolkit's dialogs, settings and message loop on top of Win32. Message boxes
 * and task-dialog questions are modal to whatever ActiveWindow finds when they open, and a
 * one-shot CBT hook centres message boxes on that window. The table dialog is a popup window of
 * its own class; TableProc records the pressed button in a TableState that RunModal polls, and
 * ChooseFromTable reads the selected row after the loop ends. Settings are REG_SZ values read and
 * written under HKEY_CURRENT_USER. Win32Toolkit initialises COM for the folder chooser and sends
 * each queued message to its top-level Win32Window before dispatching it.
 */
#include "platform/win32/win32_toolkit.h"

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cmath>

#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace platform::win32 {

namespace {

// Converts a size laid out at 96 DPI to device pixels, rounding to nearest; at a scale of 1.5,
// Scaled(560) is 840.
int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * Win32Window::Scale())); }

// Any kind not listed, including kInformation, falls through to the information icon.
UINT MessageBoxIcon(ui::MessageKind kind) {
  switch (kind) {
    case ui::MessageKind::kWarning: return MB_ICONWARNING;
    case ui::MessageKind::kError: return MB_ICONERROR;
    case ui::MessageKind::kInformation: break;
  }
  return MB_ICONINFORMATION;
}

PCWSTR TaskDialogIcon(ui::MessageKind kind) {
  switch (kind) {
    case ui::MessageKind::kWarning: return TD_WARNING_ICON;
    case ui::MessageKind::kError: return TD_ERROR_ICON;
    case ui::MessageKind::kInformation: break;
  }
  return TD_INFORMATION_ICON;
}

// ---- the table dialog ----

struct TableState {
  const ui::TableDialog* table = nullptr;
  int pressed = 0;
  bool done = false;
};

// Before WM_NCCREATE stores the TableState pointer passed to CreateWindowExW, GWLP_USERDATA is
// still zero, so those earliest messages go straight to DefWindowProcW. Pressing a button only
// sets the state; the window stays until ChooseFromTable destroys it after RunModal sees done.
LRESULT CALLBACK TableProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<TableState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  const ui::TableDialog& table = *state->table;
  auto press = [state](int button) {
    state->pressed = button;
    state->done = true;
  };
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Button ids come from kTableFirstButtonId plus the index; with three buttons, ids 100 to
      // 102 map to answers 0 to 2. IDOK and IDCANCEL come from IsDialogMessageW in RunModal.
      if (id >= kTableFirstButtonId && id < kTableFirstButtonId + static_cast<int>(table.buttons.size()))
        press(id - kTableFirstButtonId);
      else if (id == IDOK)  // Enter
        press(table.defaultButton);
      else if (id == IDCANCEL)  // Esc
        press(table.cancelButton);
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A double-click on empty space reports iItem -1 and is ignored, so only a click on a row
      // counts as the default button.
      if (header->idFrom == kTableListId && header->code == NM_DBLCLK &&
          reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem >= 0)
        press(table.defaultButton);
      return 0;
    }
    // The close box answers like Esc, and returning 0 keeps DefWindowProcW from destroying the
    // window while the modal loop still needs it.
    case WM_CLOSE:
      press(table.cancelButton);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterTableClass() {
  // The flag is set before registering, so a failed RegisterClassExW is not retried.
  // Win32Window::RegisterClasses runs first, as the toolkit constructor also does.
  static bool registered = false;
  if (registered) return;
  registered = true;
  Win32Window::RegisterClasses();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = TableProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kTableDialogClass;
  RegisterClassExW(&wc);
}

// Runs a modal loop until `done` (or WM_QUIT, which is left for the program's loop).
template <typename Done>
void RunModal(HWND dialog, Done done) {
  MSG msg;
  while (!done()) {
    // On WM_QUIT (0) the quit is posted again so the program's own loop ends too; on an error (-1)
    // the loop just returns. Either way done may still be false, and the caller keeps the answer
    // it preset.
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

// MessageBoxW places itself in the middle of the screen, the questions (TDF_POSITION_RELATIVE_TO_
// WINDOW) and the picker in the middle of the window: a hook moves the box there as it activates.
HWND centreOn = nullptr;
HHOOK centreHook = nullptr;

// Centres `window` on `owner` and keeps its size; an owner spanning x 0 to 1000 and a box 400 wide
// gives a left edge of 300.
void CentreOnWindow(HWND window, HWND owner) {
  RECT outer{}, rect{};
  if (!owner || !GetWindowRect(owner, &outer) || !GetWindowRect(window, &rect)) return;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SetWindowPos(window, nullptr, (outer.left + outer.right - width) / 2,
               (outer.top + outer.bottom - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK CentreWhenActivated(int code, WPARAM wParam, LPARAM lParam) {
  // The handle is copied first because it is cleared below, yet CallNextHookEx still needs it. The
  // hook removes itself at the first activation, so only the box is moved.
  const HHOOK hook = centreHook;
  if (code == HCBT_ACTIVATE) {
    CentreOnWindow(reinterpret_cast<HWND>(wParam), centreOn);
    UnhookWindowsHookEx(centreHook);
    centreHook = nullptr;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void Win32Dialogs::ShowMessage(ui::MessageKind kind, const std::string& title, const std::string& text) {
  HWND owner = owner_();
  // When a hook is already installed, it is left alone and not replaced.
  if (owner && !centreHook) {
    centreOn = owner;
    centreHook = SetWindowsHookExW(WH_CBT, CentreWhenActivated, nullptr, GetCurrentThreadId());
  }
  MessageBoxW(owner, FromGbk(text).c_str(), FromGbk(title).c_str(), MB_OK | MessageBoxIcon(kind));
  if (centreHook) {  // the box never activated
    UnhookWindowsHookEx(centreHook);
    centreHook = nullptr;
  }
}

// Each caption string is kept in `captions` for the whole call, because TASKDIALOG_BUTTON only
// points at its text.
int Win32Dialogs::Ask(ui::MessageKind kind, const std::string& title, const std::string& text,
                      const std::vector<std::string>& buttons, int defaultButton, int cancelButton) {
  const std::wstring wideTitle = FromGbk(title);
  const std::wstring wideText = FromGbk(text);
  std::vector<std::wstring> captions;
  for (const std::string& b : buttons) captions.push_back(FromGbk(b));
  std::vector<TASKDIALOG_BUTTON> taskButtons;
  for (size_t i = 0; i < captions.size(); ++i)
    taskButtons.push_back({kAskFirstButtonId + static_cast<int>(i), captions[i].c_str()});

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner_();
  config.hInstance = GetModuleHandleW(nullptr);
  // Esc and the close box answer with the cancel button.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = wideTitle.c_str();
  config.pszMainIcon = TaskDialogIcon(kind);
  config.pszContent = wideText.c_str();
  config.cButtons = static_cast<UINT>(taskButtons.size());
  config.pButtons = taskButtons.data();
  config.nDefaultButton = kAskFirstButtonId + defaultButton;
  int pressed = 0;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return cancelButton;
  // Any id outside the buttons maps to cancelButton; for example, with two buttons (ids 100 and
  // 101), an IDCANCEL of 2 from Esc gives index -98. A failing TaskDialogIndirect also answers
  // with the cancel button.
  const int index = pressed - kAskFirstButtonId;
  return index >= 0 && index < static_cast<int>(buttons.size()) ? index : cancelButton;
}

std::optional<std::string> Win32Dialogs::ChooseFolder(const std::string& title,
                                                      const std::string& start) {
  // Needs COM on this thread, which the Win32Toolkit constructor initialises. Cancelling the
  // dialog or any failing step returns nullopt.
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              reinterpret_cast<void**>(&dialog))))
    return std::nullopt;
  std::optional<std::string> chosen;
  DWORD options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(FromGbk(title).c_str());
  IShellItem* folder = nullptr;
  // An empty or unparsable start leaves the dialog on its own default folder.
  if (!start.empty() && SUCCEEDED(SHCreateItemFromParsingName(Wide(start).c_str(), nullptr, IID_IShellItem,
                                                              reinterpret_cast<void**>(&folder)))) {
    dialog->SetFolder(folder);
    folder->Release();
  }
  if (SUCCEEDED(dialog->Show(owner_()))) {
    IShellItem* result = nullptr;
    if (SUCCEEDED(dialog->GetResult(&result))) {
      ScopedCoTaskMemory<wchar_t*> path;
      if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, path.Receive())) && path.valid())
        chosen = Narrow(path.get());
      result->Release();
    }
  }
  dialog->Release();
  return chosen;
}

ui::TableChoice Win32Dialogs::ChooseFromTable(const ui::TableDialog& table) {
  RegisterTableClass();
  HWND owner = owner_();
  TableState state;
  state.table = &table;
  // The cancel button is the answer unless a press replaces it, which covers a WM_QUIT ending the
  // loop early.
  state.pressed = table.cancelButton;

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  const int width = Scaled(560);
  const int height = Scaled(320);
  RECT frame{0, 0, width, height};
  // Turns the wanted client size into the outer window size, so the children are laid out in
  // client coordinates of width by height. The window is centred on the owner's rectangle, which
  // stays all zero without an owner.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  RECT ownerRect{};
  if (owner) GetWindowRect(owner, &ownerRect);
  HWND dialog = CreateWindowExW(exStyle, kTableDialogClass, FromGbk(table.title).c_str(), style,
                                (ownerRect.left + ownerRect.right - (frame.right - frame.left)) / 2,
                                (ownerRect.top + ownerRect.bottom - (frame.bottom - frame.top)) / 2,
                                frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                                GetModuleHandleW(nullptr), &state);
  if (!dialog) return {table.cancelButton, -1};

  const LOGFONTW base = Win32Window::BaseFont();
  const ScopedFont font(CreateFontIndirectW(&base));
  auto child = [&](const wchar_t* cls, const std::wstring& text, DWORD childStyle, DWORD childEx, int x,
                   int y, int w, int h, int id) {
    HWND hwnd = CreateWindowExW(childEx, cls, text.c_str(), WS_CHILD | WS_VISIBLE | childStyle, x, y, w, h,
                                dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    return hwnd;
  };

  const int margin = Scaled(8);
  const int buttonHeight = Scaled(26);
  int top = margin;
  if (!table.text.empty()) {
    child(L"STATIC", FromGbk(table.text), SS_LEFT | SS_NOPREFIX, 0, margin, top, width - 2 * margin,
          Scaled(36), 0);
    top += Scaled(40);
  }
  // With no text at scale 1: top is 8, so the list gets 320 - 8 - 26 - 16 = 270 pixels.
  const int listHeight = height - top - buttonHeight - 2 * margin;
  HWND list = child(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                           LVS_NOSORTHEADER,
                    WS_EX_CLIENTEDGE, margin, top, width - 2 * margin, listHeight, kTableListId);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (size_t c = 0; c < table.columns.size(); ++c) {
    std::wstring caption = FromGbk(table.columns[c]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = caption.data();
    column.cx = Scaled(100);
    ListView_InsertColumn(list, static_cast<int>(c), &column);
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    // Cells past the number of columns are dropped. Column 0 inserts the row, and later columns
    // set subitems on it, so a row with no cells adds nothing.
    for (size_t c = 0; c < table.rows[r].size() && c < table.columns.size(); ++c) {
      std::wstring text = FromGbk(table.rows[r][c]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = text.data();
      if (c == 0) ListView_InsertItem(list, &item);
      else ListView_SetItem(list, &item);
    }
  }
  // Each column as wide as its caption or its widest cell, measured in the list's own font (the
  // list view's automatic width measures captions short under some fonts and cuts them).
  const int padding = ColumnPadding(list);
  for (size_t c = 0; c < table.columns.size(); ++c) {
    int need = TextWidth(list, FromGbk(table.columns[c]));
    for (const std::vector<std::string>& row : table.rows)
      if (c < row.size()) need = std::max(need, TextWidth(list, FromGbk(row[c])));
    ListView_SetColumnWidth(list, static_cast<int>(c), need + padding);
  }
  // An out-of-range selectedRow leaves the list without a selection.
  if (table.selectedRow >= 0 && static_cast<size_t>(table.selectedRow) < table.rows.size()) {
    ListView_SetItemState(list, table.selectedRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, table.selectedRow, FALSE);
  }

  // The buttons, right-aligned, each as wide as its caption needs.
  std::vector<int> widths;
  int total = 0;
  {
    const ScopedWindowDc dc(dialog);
    const ScopedSelection selected(dc.get(), font.get());
    for (const std::string& b : table.buttons) {
      const std::wstring caption = FromGbk(b);
      SIZE size{};
      GetTextExtentPoint32W(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &size);
      // Each button is at least 88 scaled pixels, or its caption plus 24. Measurement happens on a
      // window DC with the dialog font selected, so widths match the drawn buttons.
      widths.push_back(std::max(Scaled(88), static_cast<int>(size.cx) + Scaled(24)));
      total += widths.back() + margin;
    }
  }
  // `total` counts a margin after every button, so the last one ends a margin short of the right
  // edge. For example, two 88-pixel buttons with an 8-pixel margin in a 560-pixel client area give
  // total 192, placing them at 368 and 464 and leaving 8 pixels on the right.
  int x = width - total;
  for (size_t i = 0; i < table.buttons.size(); ++i) {
    const bool isDefault = static_cast<int>(i) == table.defaultButton;
    child(L"BUTTON", FromGbk(table.buttons[i]), WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
          x, height - margin - buttonHeight, widths[i], buttonHeight, kTableFirstButtonId + static_cast<int>(i));
    x += widths[i] + margin;
  }

  // Disabling the owner makes the dialog modal to it. The owner is enabled again before
  // DestroyWindow, so activation can return to it.
  if (owner) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(list);
  RunModal(dialog, [&state] { return state.done; });
  // The row is read while the list still exists; it is -1 when nothing is selected.
  const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  if (owner) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);  // before the font it uses goes
  return {state.pressed, row};
}

// ---- settings ----

std::optional<std::string> Win32Settings::Value(const std::string& key) const {
  // The first query only sizes the value; its byte count includes the terminator. For "abc" it
  // returns 8, and the buffer gets 5 wide characters to spare a slot in case the value changes
  // between the calls.
  const std::wstring name = Wide(key);
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS)
    return std::nullopt;
  std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(),
                   &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  // Trims at the first null, dropping the terminator RegGetValueW wrote and any unused slack.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return Narrow(value);
}

// The stored size includes the terminating null. Failures are not reported.
void Win32Settings::SetValue(const std::string& key, const std::string& value) {
  const std::wstring text = Wide(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), Wide(key).c_str(), REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

// ---- toolkit ----

Win32Toolkit::Win32Toolkit(bool quitOnClose, std::wstring settingsKey)
    : quitOnClose_(quitOnClose), dialogs_([this] { return ActiveWindow(); }), settings_(std::move(settingsKey)) {
  // CoUninitialize must balance every successful call, S_FALSE included, which SUCCEEDED covers;
  // when initialisation fails, the destructor leaves COM alone.
  comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  Win32Window::RegisterClasses();
}

Win32Toolkit::~Win32Toolkit() {
  if (comInitialised_) CoUninitialize();
}

std::unique_ptr<ui::Window> Win32Toolkit::BuildWindow(const ui::WindowLayout& layout, ui::Window* owner) {
  // An owner that is not a Win32Window becomes nullptr, so the window is built without an owner.
  return std::make_unique<Win32Window>(layout, dynamic_cast<Win32Window*>(owner), quitOnClose_);
}

HWND Win32Toolkit::ActiveWindow() const {
  // Top-level windows of this thread, the topmost first: the first of ours that takes input.
  struct Search {
    HWND found = nullptr;
  } search;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM data) -> BOOL {
        // Windows that are not the toolkit's, hidden or disabled (such as an owner behind a modal
        // dialog) are skipped. Returning FALSE stops the enumeration at the first match; with
        // none, dialogs open without an owner.
        if (!Win32Window::Of(hwnd) || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return TRUE;
        reinterpret_cast<Search*>(data)->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool Win32Toolkit::PreTranslate(MSG* msg) {
  if (!msg->hwnd) return false;
  // Messages for child controls go to the Win32Window of their top-level ancestor; thread messages
  // without a window are never pre-translated.
  Win32Window* window = Win32Window::Of(GetAncestor(msg->hwnd, GA_ROOT));
  return window && window->PreTranslate(msg);
}

int Win32Toolkit::Run() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
    if (!PreTranslate(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // GetMessageW's error return of -1 ends the loop with exit code 1.
  return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

}  // namespace platform::win32
