/*
 * Builds a native top-level window from a ui::WindowLayout and routes its messages. The
 * constructor registers the class once, creates each control as a child window with its font and
 * adapter, and fixes the stacking order. It also turns the layout's shortcuts into an accelerator
 * table whose ids index commands_. Proc ties the HWND to its object through GWLP_USERDATA, set at
 * WM_NCCREATE; Handle passes WM_COMMAND and WM_NOTIFY to the adapter of the child that sent them,
 * and WM_NCDESTROY detaches every adapter. Closing is tracked by closed_ and destroying_. The
 * program's message loop must offer each message to PreTranslate so that shortcuts and dialog keys
 * work.
 */
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_tree.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform::win32 {

namespace {

constexpr const wchar_t* kWindowClass = L"FendraWindow";
constexpr int kFirstControlId = 1000;  // clear of IDOK and IDCANCEL, which dialog keys send
constexpr int kFirstCommand = 2000;    // accelerator ids
// Posted by Destroy: the window goes when this comes round, out of any handler of its own.
constexpr UINT kDestroyLater = WM_APP + 1;

// Rounds to the nearest pixel: at 144 DPI the scale is 1.5, so 12 becomes 18 and 7 becomes 11
// (10.5 rounded away from zero).
int Scaled(int pixels) { return static_cast<int>(std::lround(pixels * Win32Window::Scale())); }

// "Ctrl+Shift+Z" as an accelerator; false when a part is not understood.
bool ParseShortcut(const std::string& keys, ACCEL* accel) {
  // Every part before the last must be exactly "Ctrl", "Shift" or "Alt", case included; the last
  // part is the key. "Ctrl+Shift+Z" sets FCONTROL and FSHIFT, then key 'Z'. "F5" gives VK_F1 + 4.
  // A lone "F" is a letter key, and "Ctrl+" fails on its empty last part.
  accel->fVirt = FVIRTKEY;
  size_t start = 0;
  for (;;) {
    const size_t plus = keys.find('+', start);
    const std::string part = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (plus == std::string::npos) {
      if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0]))) {
        // Virtual-key codes of letters and digits equal their uppercase ASCII codes, so "z" and
        // "Z" give the same key.
        accel->key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(part[0])));
        return true;
      }
      if (part.size() >= 2 && part[0] == 'F') {
        const int n = std::atoi(part.c_str() + 1);
        if (n >= 1 && n <= 24) {
          accel->key = static_cast<WORD>(VK_F1 + n - 1);
          return true;
        }
      }
      return false;
    }
    if (part == "Ctrl") accel->fVirt |= FCONTROL;
    else if (part == "Shift") accel->fVirt |= FSHIFT;
    else if (part == "Alt") accel->fVirt |= FALT;
    else return false;
    start = plus + 1;
  }
}

// The window class and styles that CreateWindowExW takes for one layout control.
struct ChildClass {
  const wchar_t* name;
  DWORD style;
  DWORD exStyle;
};

ChildClass ClassOf(const ui::ControlLayout& c) {
  switch (c.type) {
    case ui::ControlType::kListBox:
      return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
    case ui::ControlType::kComboBox:
      return {L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ui::ControlType::kTabControl:
      return {WC_TABCONTROLW, WS_TABSTOP, 0};
    case ui::ControlType::kGrid:
      return {WC_LISTVIEWW,
              WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
              WS_EX_CLIENTEDGE};
    case ui::ControlType::kButton:
      return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ui::ControlType::kCheckBox:
      return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ui::ControlType::kLabel:
      // A single-line label takes the mouse (SS_NOTIFY) for the tooltip of its whole text.
      return {L"STATIC",
              static_cast<DWORD>(SS_LEFT | SS_NOPREFIX |
                                 (c.wordWrap ? 0 : SS_CENTERIMAGE | SS_NOTIFY)),
              0};
    case ui::ControlType::kTextField:
      return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ui::ControlType::kTree:
      return {WC_TREEVIEWW,
              WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
              WS_EX_CLIENTEDGE};
  }
  // Reached only for a type value outside the listed enumerators: a plain static with no extra
  // style.
  return {L"STATIC", 0, 0};
}

}  // namespace

void Win32Window::RegisterClasses() {
  // Only the first call registers; the flag is raised before the work, so later calls return at
  // once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The common-control classes (list view, tree view, tab) must be initialised before any child of
  // those classes is created.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  // The program's icon (resource 1) where the executable has one.
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // WNDCLASS takes a system colour as its brush through the colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
}

Win32Window* Win32Window::Of(HWND hwnd) {
  wchar_t name[32] = {};
  // The class name is checked first, so the user data of a window of another class is never read
  // as a Win32Window.
  if (!hwnd || !GetClassNameW(hwnd, name, 32) || wcscmp(name, kWindowClass) != 0) return nullptr;
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

double Win32Window::Scale() {
  // Computed once per process from the screen's vertical DPI: 120 DPI gives 1.25; no screen DC
  // gives 96 and so 1.0.
  static const double scale = [] {
    const ScopedWindowDc screen(nullptr);
    const int dpi = screen.valid() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi / 96.0 : 1.0;
  }();
  return scale;
}

LOGFONTW Win32Window::BaseFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW font{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font = metrics.lfMessageFont;
  } else {
    // A negative height asks for a character height rather than a cell height.
    font.lfHeight = -Scaled(12);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
  }
  // The dialog face: Windows maps it to its user-interface font, and it is the one name a
  // system without Chinese in that font can point at a face that has it.
  wcscpy_s(font.lfFaceName, L"MS Shell Dlg 2");
  return font;
}

Win32Window::Win32Window(const ui::WindowLayout& layout, Win32Window* owner, bool quitOnClose)
    : quitOnClose_(quitOnClose && !owner) {
  RegisterClasses();
  owner_ = owner ? owner->hwnd() : nullptr;
  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  if (owner_) {
    style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
    exStyle |= WS_EX_DLGMODALFRAME;
  } else {
    style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  }
  RECT frame{0, 0, Scaled(layout.width), Scaled(layout.height)};
  // Grows the client rectangle to the outer frame, so the client area keeps the layout's scaled
  // size.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // A window of its own where its layout says; an owned one (the picker) centred on its owner.
  int x = Scaled(layout.left);
  int y = Scaled(layout.top);
  RECT ownerRect{};
  if (owner_ && GetWindowRect(owner_, &ownerRect)) {
    // Owner from 100 to 900 with a 400-wide frame: x = (100 + 900 - 400) / 2 = 300.
    x = (ownerRect.left + ownerRect.right - (frame.right - frame.left)) / 2;
    y = (ownerRect.top + ownerRect.bottom - (frame.bottom - frame.top)) / 2;
  }
  hwnd_ = CreateWindowExW(exStyle, kWindowClass, FromGbk(layout.title).c_str(), style,
                          x, y, frame.right - frame.left,
                          frame.bottom - frame.top, owner_, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_) return;  // no display: the window reports that it does not exist

  const LOGFONTW base = BaseFont();
  // The first font is the window font; fonts of single controls follow it, and fonts_ deletes them
  // all with the window.
  fonts_.emplace_back(CreateFontIndirectW(&base));
  HFONT windowFont = fonts_.front().get();

  // A control finds its container only if the tab control came earlier in layout.controls;
  // otherwise it is placed relative to the window and joins no page.
  std::map<std::string, std::pair<HWND, const ui::ControlLayout*>> tabControls;
  std::vector<std::pair<HWND, const ui::ControlLayout*>> created;
  // The id is consumed even when the child fails to be created.
  int id = kFirstControlId;
  for (const ui::ControlLayout& c : layout.controls) {
    int left = c.left;
    int top = c.top;
    const ui::ControlLayout* tab = nullptr;
    if (!c.container.empty() && tabControls.count(c.container)) {
      tab = tabControls[c.container].second;
      left += tab->left;
      top += tab->top;
    }
    const ChildClass kind = ClassOf(c);
    // A drop-down list's height includes its open list.
    const int height = c.type == ui::ControlType::kComboBox ? c.height + 200 : c.height;
    // Only buttons and check boxes take their caption as window text; the FromGbk temporary lives
    // until the call returns.
    HWND child = CreateWindowExW(kind.exStyle, kind.name,
                                 c.type == ui::ControlType::kButton || c.type == ui::ControlType::kCheckBox
                                     ? FromGbk(c.caption).c_str()
                                     : L"",
                                 WS_CHILD | WS_CLIPSIBLINGS | kind.style, Scaled(left), Scaled(top),
                                 Scaled(c.width), Scaled(height), hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                                 GetModuleHandleW(nullptr), nullptr);
    // A failed child gets no adapter, so FindControl returns nullptr for its name.
    if (!child) continue;
    HFONT font = windowFont;
    if (c.font) {
      LOGFONTW lf = base;
      // A height of zero or less keeps the base size; weight and charset always come from the
      // control's font.
      if (c.font->height > 0) lf.lfHeight = -Scaled(c.font->height);
      lf.lfWeight = c.font->weight;
      lf.lfCharSet = c.font->charset == ui::FontCharset::kGb2312 ? GB2312_CHARSET : DEFAULT_CHARSET;
      fonts_.emplace_back(CreateFontIndirectW(&lf));
      font = fonts_.back().get();
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    std::unique_ptr<ui::Control> adapter;
    // A non-owning pointer to the same adapter, used for the page and visibility fields after the
    // unique_ptr moves into controls_.
    Win32ControlBase* base_ = nullptr;
    switch (c.type) {
      case ui::ControlType::kListBox: {
        auto a = std::make_unique<Win32ListBox>(child);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kComboBox: {
        auto a = std::make_unique<Win32ComboBox>(child);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kGrid: {
        std::vector<int> widths;
        for (int w : c.columnWidths) widths.push_back(Scaled(w));
        auto a = std::make_unique<Win32Grid>(child, widths);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kButton: {
        auto a = std::make_unique<Win32Button>(child);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kCheckBox: {
        auto a = std::make_unique<Win32CheckBox>(child);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kLabel: {
        auto a = std::make_unique<Win32Label>(child, !c.wordWrap);
        a->SetText(c.caption);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kTextField: {
        auto a = std::make_unique<Win32TextField>(child);
        a->SetPlaceholder(c.caption);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kTree: {
        auto a = std::make_unique<Win32TreeView>(child);
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
      case ui::ControlType::kTabControl: {
        auto a = std::make_unique<Win32TabControl>(child);
        for (size_t p = 0; p < c.pages.size(); ++p) {
          std::wstring caption = FromGbk(c.pages[p]);
          TCITEMW item{};
          item.mask = TCIF_TEXT;
          item.pszText = caption.data();
          TabCtrl_InsertItem(child, static_cast<int>(p), &item);
        }
        const std::string name = c.name;
        // The name is copied because the lambda outlives this loop.
        a->onPageChanged = [this, name](int page) { ShowPage(name, page); };
        tabControls[c.name] = {child, &c};
        base_ = a.get();
        adapter = std::move(a);
        break;
      }
    }
    base_->wantVisible = c.visible;
    if (tab) {
      base_->page = c.page;
      // Page 0 starts shown, as a tab control starts with its first tab selected.
      base_->pageShown = c.page == 0;
      pages_[c.container].push_back(base_);
      // A control wider or taller than its tab control is cut at the tab control's edge.
      const int right = std::min(c.width, tab->width - c.left);
      const int bottom = std::min(c.height, tab->height - c.top);
      if (right < c.width || bottom < c.height)
        SetWindowRgn(child, CreateRectRgn(0, 0, Scaled(right), Scaled(bottom)), FALSE);
    }
    base_->ApplyVisibility();
    controls_[c.name] = std::move(adapter);
    created.emplace_back(child, &c);
  }
  // Runs once all children exist, since each control is compared with every earlier one.
  RaiseOverlays(created);
  // The tab controls lie under the controls on their pages: they are drawn first, and the
  // controls over them are not painted over.
  for (const auto& [name, tab] : tabControls)
    SetWindowPos(tab.first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  std::vector<ACCEL> table;
  for (const ui::ShortcutLayout& s : layout.shortcuts) {
    ACCEL accel{};
    if (!ParseShortcut(s.keys, &accel)) continue;
    // Ids run from kFirstCommand over the shortcuts that parse: "Ctrl+S", "Bad", "F5" give ids
    // 2000 and 2001, and commands_ holds the first and third commands.
    accel.cmd = static_cast<WORD>(kFirstCommand + commands_.size());
    commands_.push_back(s.command);
    table.push_back(accel);
  }
  // With no shortcut parsed the table stays empty, and PreTranslate skips TranslateAcceleratorW.
  if (!table.empty())
    accelerators_.Reset(CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

void Win32Window::RaiseOverlays(const std::vector<std::pair<HWND, const ui::ControlLayout*>>& created) {
  // Children stack in creation order, the first on top; a control laid out over an earlier one
  // (a notice over an empty list) would lie under it, unseen and unclickable. It goes just above
  // the control it covers, after any overlay put there before it, so the keyboard order stays.
  auto inside = [](const ui::ControlLayout& in, const ui::ControlLayout& out) {
    return in.container == out.container && in.page == out.page && in.left >= out.left &&
           in.top >= out.top && in.left + in.width <= out.left + out.width &&
           in.top + in.height <= out.top + out.height;
  };
  for (size_t i = 0; i < created.size(); ++i) {
    const ui::ControlLayout& over = *created[i].second;
    for (size_t j = 0; j < i; ++j) {
      const ui::ControlLayout& under = *created[j].second;
      // Only the first earlier control that contains the overlay counts.
      if (under.type == ui::ControlType::kTabControl || !inside(over, under)) continue;
      // SetWindowPos puts a window just below its insert-after window, so going after the window
      // above `under` lands directly over `under`; HWND_TOP when `under` is already topmost.
      const HWND above = GetWindow(created[j].first, GW_HWNDPREV);
      SetWindowPos(created[i].first, above ? above : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    }
  }
}

Win32Window::~Win32Window() {
  // Set first, so notifications the children send while DestroyWindow runs are dropped by Handle.
  destroying_ = true;
  if (hwnd_) {
    AbandonEdits();
    if (owner_) EnableWindow(owner_, TRUE);
    DestroyWindow(hwnd_);
  }
  // By now WM_NCDESTROY has detached the adapters, so they go without their child windows.
  controls_.clear();
  // The fonts and the shortcut table go after the window that uses them, with the members.
}

void Win32Window::AbandonEdits() {
  // A cell editor that loses its focus because its window goes would commit into a window
  // being torn down.
  for (auto& [name, control] : controls_)
    if (auto* grid = dynamic_cast<Win32Grid*>(control.get())) grid->EndEdit(false);
}

void Win32Window::ShowPage(const std::string& tabControl, int page) {
  // Each control of that tab control is shown only if its page is the selected one.
  for (Win32ControlBase* control : pages_[tabControl]) {
    control->pageShown = control->page == page;
    control->ApplyVisibility();
  }
}

void Win32Window::Show() {
  if (!hwnd_ || closed_) return;
  // Disabling the owner makes an owned window modal for as long as it lives.
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  // The keyboard starts at the first control that takes it, in layout order.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      SetFocus(child);
      break;
    }
  }
}

bool Win32Window::Exists() const { return hwnd_ && !closed_; }

void Win32Window::Destroy() {
  if (!Exists()) return;
  // Exists turns false at once, so a second Destroy or a Show does nothing.
  closed_ = true;
  destroying_ = true;
  AbandonEdits();
  // The owner takes the activation back before this window disappears.
  if (owner_) EnableWindow(owner_, TRUE);
  ShowWindow(hwnd_, SW_HIDE);
  // The hidden window stays alive until kDestroyLater comes round, so a handler that called
  // Destroy returns into a live window.
  PostMessageW(hwnd_, kDestroyLater, 0, 0);
}

void Win32Window::CloseNow() {
  closed_ = true;
  destroying_ = true;
  AbandonEdits();
  if (owner_) EnableWindow(owner_, TRUE);
  // Unlike Destroy, the window goes at once; Handle calls this while answering WM_CLOSE.
  DestroyWindow(hwnd_);
}

void Win32Window::SetTitle(const std::string& title) {
  if (hwnd_) SetWindowTextW(hwnd_, FromGbk(title).c_str());
}

ui::Control* Win32Window::FindControl(const std::string& name) {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second.get();
}

bool Win32Window::PreTranslate(MSG* msg) {
  // Only messages for this window or one of its descendants are taken.
  if (!Exists() || !msg->hwnd || (msg->hwnd != hwnd_ && !IsChild(hwnd_, msg->hwnd))) return false;
  // Accelerators come before IsDialogMessageW, so a shortcut wins over a dialog key on the same
  // keystroke.
  if (accelerators_.valid() && TranslateAcceleratorW(hwnd_, accelerators_.get(), msg)) return true;
  return IsDialogMessageW(hwnd_, msg) != FALSE;
}

LRESULT CALLBACK Win32Window::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32Window*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages come before WM_NCCREATE, and others after WM_NCDESTROY clears the pointer; they
  // get the default handling.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is the window's last message: clearing the pointer and hwnd_ lets hwnd() report
    // that the window is gone.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->closed_ = true;
    // The children are gone: their adapters answer like empty controls from now on.
    for (auto& [name, control] : self->controls_)
      if (auto* base = dynamic_cast<Win32ControlBase*>(control.get())) base->Detach();
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const HWND child = reinterpret_cast<HWND>(lParam);
      // During teardown, notifications from children (a focus loss, for one) reach no adapter.
      if (destroying_) return 0;
      if (child) {
        // HIWORD is the control's notification code; a null lParam means a menu or accelerator
        // command.
        if (Win32ControlBase* control = Win32ControlBase::Of(child)) control->OnCommand(HIWORD(wParam));
        return 0;
      }
      const int id = LOWORD(wParam);
      if (id >= kFirstCommand && id < kFirstCommand + static_cast<int>(commands_.size())) {
        if (onCommand) onCommand(commands_[static_cast<size_t>(id - kFirstCommand)]);
      } else if (id == IDCANCEL && owner_) {
        // Esc in a dialog closes it, as its close box does.
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (destroying_) return 0;
      if (Win32ControlBase* control = Win32ControlBase::Of(header->hwndFrom)) return control->OnNotify(header);
      return 0;
    }
    case WM_CLOSE:
      // The close box and Esc arrive here; onCloseRequested can keep the window open by returning
      // false, except while destroying.
      if (destroying_ || !onCloseRequested || onCloseRequested()) CloseNow();
      return 0;
    case kDestroyLater:
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      closed_ = true;
      if (owner_) EnableWindow(owner_, TRUE);
      // Only an unowned window built with quitOnClose ends the message loop.
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace platform::win32
