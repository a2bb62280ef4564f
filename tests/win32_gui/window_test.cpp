// The Windows window, driven through its real Win32 controls under Wine (an X display from the
// test run's session): the controls are clicked and typed into by the messages the system would
// send them, and what they show is read back from them, not from the application.
//
// With FENDRA_SCREENSHOT set, WindowsWindow.Screenshot saves the window there as a BMP
// (scripts/screenshot-windows.sh makes the README's picture from it).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "app/texts.h"
#include "app/window_layouts.h"
#include "platform/codepage.h"
#include "platform/memory_ui.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using platform::win32::Win32ControlBase;
using platform::win32::Win32Grid;
using platform::win32::Win32Toolkit;
using platform::win32::WindowText;

constexpr const wchar_t* kTestSettings = L"Software\\Fendra\\EditorTests";

// Pumps this thread's messages until `done` holds; false after five seconds without it.
bool WaitFor(const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + 5000;
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount64() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

HWND Handle(ui::Control* control) {
  auto* base = dynamic_cast<Win32ControlBase*>(control);
  return base ? base->hwnd() : nullptr;
}
HWND Handle(ui::Control& control) { return Handle(&control); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring ListText(HWND list, int index) {
  std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring CellText(HWND grid, int item, int column) {
  wchar_t text[256] = {};
  ListView_GetItemText(grid, item, column, text, 256);
  return text;
}

// The width of `text` in `control`'s font.
int TextWidthIn(HWND control, const std::wstring& text) {
  const platform::win32::ScopedWindowDc dc(control);
  const platform::win32::ScopedSelection font(dc.get(),
                                              reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The tooltip text the top-level window `main` shows for `control`.
std::wstring TooltipOf(HWND main, HWND control) {
  std::wstring tip;
  for (HWND t = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); t && tip.empty();
       t = FindWindowExW(nullptr, t, TOOLTIPS_CLASSW, nullptr)) {
    wchar_t text[1024] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = main;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    SendMessageW(t, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    tip = text;
  }
  return tip;
}

// A left click at a point of a window's client area, as the mouse gives it.
void Click(HWND hwnd, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, where);
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Clicks item `index` of a list box.
void ClickListItem(HWND list, int index) {
  RECT item{};
  SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  Click(list, Centre(item));
}

void ClickTab(HWND tabs, int page) {
  RECT item{};
  TabCtrl_GetItemRect(tabs, page, &item);
  Click(tabs, Centre(item));
}

// Answers the next dialog box this thread opens (a message box or a question: class #32770) by
// clicking its button captioned `button`, from a timer, since the dialog runs its own message
// loop; what the dialog showed (title, then every child's text) is kept.
class DialogAnswer {
 public:
  // A "button" that presses Return instead of clicking.
  static inline const std::wstring kPressReturn = L"<Return>";
  explicit DialogAnswer(std::wstring button) : button_(std::move(button)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, Tick);
  }
  ~DialogAnswer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  DialogAnswer(const DialogAnswer&) = delete;
  DialogAnswer& operator=(const DialogAnswer&) = delete;
  // Title, then the texts of the dialog's controls; empty while no dialog was answered.
  const std::vector<std::wstring>& Seen() const { return seen_; }
  // Where the dialog was on the screen as it was answered.
  const RECT& Where() const { return where_; }
  // Whether a Return pressed left the dialog open (it was then closed as Esc would).
  bool ReturnIgnored() const { return returnIgnored_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswer* self = current_;
    if (!self || (!self->seen_.empty() && !self->returnPressed_)) return;
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
          wchar_t name[16] = {};
          GetClassNameW(hwnd, name, 16);
          if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
          *reinterpret_cast<HWND*>(found) = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    if (self->returnPressed_) {
      // Still open a tick after Return: Return did nothing; closed as Esc would close it.
      self->returnPressed_ = false;
      self->returnIgnored_ = true;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    std::vector<HWND> children;
    EnumChildWindows(
        dialog,
        [](HWND hwnd, LPARAM list) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    self->seen_.push_back(WindowText(dialog));
    GetWindowRect(dialog, &self->where_);
    HWND target = nullptr;
    for (HWND child : children) {
      self->seen_.push_back(WindowText(child));
      if (WindowText(child) == self->button_) target = child;
    }
    if (self->button_ == kPressReturn) {
      // Return, as the keyboard gives it to the control that has the focus.
      HWND focus = GetFocus();
      HWND to = focus && IsChild(dialog, focus) ? focus : dialog;
      PostMessageW(to, WM_KEYDOWN, VK_RETURN, 0);
      PostMessageW(to, WM_KEYUP, VK_RETURN, 0);
      self->returnPressed_ = true;
      return;
    }
    // Without such a button the dialog is closed as Esc would close it, and the test fails.
    if (target) PostMessageW(target, BM_CLICK, 0, 0);
    else PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }

  static inline DialogAnswer* current_ = nullptr;
  bool returnPressed_ = false;
  bool returnIgnored_ = false;
  std::wstring button_;
  std::vector<std::wstring> seen_;
  RECT where_{};
  UINT_PTR timer_ = 0;
};

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Captures `window` as the screen shows it; with the environment variable `variable` set, saves
// it there as a BMP (scripts/screenshot-windows.sh turns it into a PNG).
void Capture(HWND window, const char* variable) {
  SetForegroundWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  WaitFor([] { return true; });

  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file holds it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  platform::win32::ScopedBitmap bitmap;  // holds `bits`
  {
    const platform::win32::ScopedWindowDc screen(nullptr);
    const platform::win32::ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
    bitmap.Reset(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const platform::win32::ScopedSelection selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), frame.left, frame.top, SRCCOPY);
    GdiFlush();
  }

  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const auto* pixels = static_cast<const unsigned char*>(bits);
  std::vector<uint32_t> colours;
  for (size_t i = 0; i + 2 < stride * static_cast<size_t>(height) && colours.size() <= 8; i += 3 * 97) {
    const uint32_t c = pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16;
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  }
  EXPECT_GT(colours.size(), 8u) << "nothing was drawn";

  if (const char* target = std::getenv(variable); target && *target) {
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * static_cast<size_t>(height));
    std::ofstream out(testsupport::U8(target), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
    out.write(static_cast<const char*>(bits), static_cast<std::streamsize>(stride * static_cast<size_t>(height)));
    EXPECT_TRUE(out.good());
  }
}

// The main window with the demo characters in a folder of their own, in Simplified Chinese.
class WindowsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path demo = testsupport::U8(FENDRA_SOURCE_DIR "/demo");
    if (!fs::exists(demo / "data.ini")) GTEST_SKIP() << "demo files missing";
    const std::string root = testsupport::MakeTempFolder("fendra-win32");
    ASSERT_FALSE(root.empty());
    root_ = testsupport::U8(root);
    fs::create_directories(root_ / "characters");
    for (const auto& entry : fs::directory_iterator(demo / "characters"))
      fs::copy_file(entry.path(), root_ / "characters" / entry.path().filename());

    AppPaths paths;
    paths.programFolder = root;
    paths.dataFolder = testsupport::Utf8(demo);
    paths.characterFolder = testsupport::Utf8(root_ / "characters");
    paths.homeFolder = root;
    paths.language = Language::kSimplifiedChinese;
    // A screenshot in another language (scripts/screenshot-windows.sh): "en", "zh-TW".
    if (const char* language = std::getenv("FENDRA_SCREENSHOT_LANGUAGE"); language && *language)
      paths.language = LanguageFromName(language);
    paths.reviewBeforeSaving = false;
    toolkit_ = std::make_unique<Win32Toolkit>(false, kTestSettings);
    app_ = std::make_unique<EditorApplication>(paths, toolkit_->dialogs(), toolkit_->settings());
    window_ = std::make_unique<MainWindow>(*app_, *toolkit_);
    ASSERT_TRUE(window_->window().Exists()) << "no window: is DISPLAY set?";
    window_->Start();
    main_ = static_cast<platform::win32::Win32Window&>(window_->window()).hwnd();
    const MainWindowControls& c = window_->controls();
    characters_ = Handle(c.characterList);
    tabs_ = Handle(c.tabs);
    stats_ = Handle(c.statsGrid);
    slots_ = Handle(c.slotList);
    affixes_ = Handle(c.affixGrid);
    ASSERT_TRUE(characters_ && tabs_ && stats_ && slots_ && affixes_);
    ASSERT_TRUE(WaitFor([this] { return IsWindowVisible(main_) != FALSE; }));
  }

  void TearDown() override {
    window_.reset();
    app_.reset();
    toolkit_.reset();
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }

  fs::path CharacterFile(const std::string& name) const { return root_ / "characters" / testsupport::U8(name + ".json"); }

  // Clicks the character named `name` in the list; the stats grid fills.
  void ChooseCharacter(const std::wstring& name) {
    const int count = static_cast<int>(SendMessageW(characters_, LB_GETCOUNT, 0, 0));
    int index = -1;
    for (int i = 0; i < count; ++i)
      if (ListText(characters_, i) == name) index = i;
    ASSERT_GE(index, 0) << "no such character";
    ClickListItem(characters_, index);
    ASSERT_TRUE(WaitFor([this] { return ListView_GetItemCount(stats_) == 9 && !CellText(stats_, 0, 1).empty(); }));
  }

  // Opens the cell editor of `grid` on list item `item` with F2, as the keyboard does.
  HWND OpenEditor(HWND grid, int item) {
    SetFocus(grid);
    ListView_SetItemState(grid, item, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    SendMessageW(grid, WM_KEYDOWN, VK_F2, 0);
    return FindWindowExW(grid, nullptr, L"Edit", nullptr);
  }

  // Types `text` over the cell's text and presses `key` (Enter commits, Esc cancels).
  void TypeIntoCell(HWND grid, int item, const std::wstring& text, WPARAM key = VK_RETURN) {
    HWND editor = OpenEditor(grid, item);
    ASSERT_NE(editor, nullptr) << "no cell editor opened";
    EXPECT_EQ(GetFocus(), editor);
    SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(editor, WM_KEYDOWN, key, 0);
    EXPECT_FALSE(IsWindow(editor)) << "the cell editor stayed open";
  }

  fs::path root_;
  std::unique_ptr<Win32Toolkit> toolkit_;
  std::unique_ptr<EditorApplication> app_;
  std::unique_ptr<MainWindow> window_;
  HWND main_ = nullptr;
  HWND characters_ = nullptr;
  HWND tabs_ = nullptr;
  HWND stats_ = nullptr;
  HWND slots_ = nullptr;
  HWND affixes_ = nullptr;
};

TEST_F(WindowsWindow, IsLaidOutAndListsTheCharacters) {
  EXPECT_EQ(WindowText(main_), L"简单修改工具");
  RECT client{};
  GetClientRect(main_, &client);
  EXPECT_EQ(client.right - client.left, 521);
  EXPECT_EQ(client.bottom - client.top, 463);

  std::vector<std::wstring> names;
  for (int i = 0; i < SendMessageW(characters_, LB_GETCOUNT, 0, 0); ++i) names.push_back(ListText(characters_, i));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Aria", L"Borin", L"星月"}));

  wchar_t caption[64] = {};
  TCITEMW page{};
  page.mask = TCIF_TEXT;
  page.pszText = caption;
  page.cchTextMax = 64;
  TabCtrl_GetItem(tabs_, 1, &page);
  EXPECT_STREQ(caption, L"装备属性");
  // The stats grid lies on the first page, the slots on the second.
  EXPECT_TRUE(IsWindowVisible(stats_));
  EXPECT_FALSE(IsWindowVisible(slots_));
  ClickTab(tabs_, 1);
  EXPECT_TRUE(WaitFor([this] { return IsWindowVisible(slots_) && !IsWindowVisible(stats_); }));
  EXPECT_EQ(ListView_GetItemCount(affixes_), 0);
  EXPECT_GT(SendMessageW(slots_, LB_GETCOUNT, 0, 0), 0);
}

// The whole road of an edit in the window: a stat typed into the grid's cell editor, an affix
// inserted through the picker, saved by the button; the file then holds what the Linux build
// writes for the same edits (tests/win32_gui/Aria-edited.json, written by fendra-cli on Linux).
TEST_F(WindowsWindow, EditInsertAndSaveWriteWhatLinuxWrites) {
  ChooseCharacter(L"Aria");
  TypeIntoCell(stats_, 4, L"12345");  // 金币, Stats.Gold
  EXPECT_EQ(CellText(stats_, 4, 1), L"12345");
  EXPECT_TRUE(app_->IsModified());

  ClickTab(tabs_, 1);
  ASSERT_TRUE(WaitFor([this] { return IsWindowVisible(slots_) != FALSE; }));
  ClickListItem(slots_, 0);  // 头盔
  const int rowsBefore = ListView_GetItemCount(affixes_);
  ASSERT_GT(rowsBefore, 0);

  SendMessageW(Handle(window_->controls().insertAffixButton), BM_CLICK, 0, 0);
  ui::Window* picker = window_->affixPicker();
  ASSERT_NE(picker, nullptr);
  const HWND pickerWindow = static_cast<platform::win32::Win32Window*>(picker)->hwnd();
  EXPECT_TRUE(IsWindowVisible(pickerWindow));
  EXPECT_FALSE(IsWindowEnabled(main_)) << "the picker is modal";
  {
    // It opens centred on the main window, not over the list at the screen's corner.
    RECT mainRect{};
    RECT pickerRect{};
    GetWindowRect(main_, &mainRect);
    GetWindowRect(pickerWindow, &pickerRect);
    const POINT a = Centre(mainRect);
    const POINT b = Centre(pickerRect);
    EXPECT_LE(std::abs(a.x - b.x), 2);
    EXPECT_LE(std::abs(a.y - b.y), 2);
  }
  HWND list = Handle(window_->pickerControls().affixList);
  ASSERT_GT(SendMessageW(list, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);
  SendMessageW(Handle(window_->pickerControls().insertButton), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(pickerWindow); }));
  EXPECT_TRUE(IsWindowEnabled(main_));
  ASSERT_EQ(ListView_GetItemCount(affixes_), rowsBefore + 1);
  EXPECT_EQ(CellText(affixes_, rowsBefore, 0), L"力量提升");
  EXPECT_EQ(CellText(affixes_, rowsBefore, 1), L"100");

  SendMessageW(Handle(window_->controls().saveButton), BM_CLICK, 0, 0);
  EXPECT_FALSE(app_->IsModified());
  const std::string expected = ReadFile(testsupport::U8(FENDRA_SOURCE_DIR "/tests/win32_gui/Aria-edited.json"));
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(ReadFile(CharacterFile("Aria")) == expected) << "the saved bytes differ from Linux's";
}

// Esc leaves the cell as it was and changes nothing; leaving the cell (the focus goes elsewhere)
// commits what was typed, as Enter does; a double-click on the label column opens nothing.
TEST_F(WindowsWindow, CellEditorCancelsOnEscAndCommitsOnFocusLoss) {
  ChooseCharacter(L"Borin");
  const std::wstring level = CellText(stats_, 0, 1);
  TypeIntoCell(stats_, 0, L"77", VK_ESCAPE);
  EXPECT_EQ(CellText(stats_, 0, 1), level);
  EXPECT_FALSE(app_->IsModified());

  ASSERT_NE(OpenEditor(stats_, 0), nullptr);
  HWND editor = FindWindowExW(stats_, nullptr, L"Edit", nullptr);
  SendMessageW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"77"));
  SetFocus(characters_);
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(CellText(stats_, 0, 1), L"77");
  EXPECT_TRUE(app_->IsModified());

  RECT label{};
  ListView_GetSubItemRect(stats_, 1, 0, LVIR_BOUNDS, &label);
  RECT firstColumn{};
  ListView_GetSubItemRect(stats_, 1, 0, LVIR_LABEL, &firstColumn);
  SendMessageW(stats_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(firstColumn.left + 4, (label.top + label.bottom) / 2));
  WaitFor([] { return true; });
  EXPECT_EQ(FindWindowExW(stats_, nullptr, L"Edit", nullptr), nullptr);
}

// Ctrl+Z and Ctrl+Y reach the window through its accelerator table, wherever the focus is.
TEST_F(WindowsWindow, ShortcutsUndoAndRedo) {
  ChooseCharacter(L"Aria");
  const std::wstring gold = CellText(stats_, 4, 1);
  TypeIntoCell(stats_, 4, L"999");
  auto press = [this](WPARAM key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg{characters_, WM_KEYDOWN, key, 0, 0, {}};
    const bool handled = toolkit_->PreTranslate(&msg);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return handled;
  };
  EXPECT_TRUE(press('Z'));
  EXPECT_EQ(CellText(stats_, 4, 1), gold);
  EXPECT_TRUE(press('Y'));
  EXPECT_EQ(CellText(stats_, 4, 1), L"999");
}

// Switching characters with unsaved edits asks, with the program's own answers as the buttons;
// "取消" keeps the open character selected and its edit; "不保存" lets the switch go on.
TEST_F(WindowsWindow, UnsavedEditsAskBeforeSwitching) {
  ChooseCharacter(L"Aria");
  TypeIntoCell(stats_, 4, L"555");
  const int aria = static_cast<int>(SendMessageW(characters_, LB_GETCURSEL, 0, 0));
  const int borin = aria == 0 ? 1 : 0;
  {
    DialogAnswer answer(L"取消");
    ClickListItem(characters_, borin);
    ASSERT_FALSE(answer.Seen().empty()) << "no question was asked";
    EXPECT_EQ(answer.Seen().front(), L"未保存的修改");
    EXPECT_TRUE(Contains(answer.Seen(), L"保存") && Contains(answer.Seen(), L"不保存"));
  }
  EXPECT_EQ(SendMessageW(characters_, LB_GETCURSEL, 0, 0), aria);
  EXPECT_EQ(CellText(stats_, 4, 1), L"555");
  EXPECT_TRUE(IsWindowEnabled(main_));
  {
    DialogAnswer answer(L"不保存");
    ClickListItem(characters_, borin);
    ASSERT_FALSE(answer.Seen().empty()) << "no question was asked";
  }
  EXPECT_EQ(SendMessageW(characters_, LB_GETCURSEL, 0, 0), borin);
  EXPECT_FALSE(app_->IsModified());
}

// A message, like a question, opens centred on the window, not in the middle of the screen.
TEST_F(WindowsWindow, MessagesAndQuestionsOpenCentredOnTheWindow) {
  ASSERT_TRUE(SetWindowPos(main_, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  RECT window{};
  GetWindowRect(main_, &window);
  const auto offCentre = [&](const RECT& box) {
    return std::abs((box.left + box.right) - (window.left + window.right)) / 2 +
           std::abs((box.top + box.bottom) - (window.top + window.bottom)) / 2;
  };
  {
    DialogAnswer answer(L"OK");
    toolkit_->dialogs().ShowMessage(ui::MessageKind::kInformation, "title", "text");
    ASSERT_FALSE(answer.Seen().empty()) << "no message was shown";
    EXPECT_LE(offCentre(answer.Where()), 2);
  }
  {
    DialogAnswer answer(L"no");
    toolkit_->dialogs().Ask(ui::MessageKind::kWarning, "title", "text", {"yes", "no"}, 1, 1);
    ASSERT_FALSE(answer.Seen().empty()) << "no question was asked";
    EXPECT_LE(offCentre(answer.Where()), 2);
  }
}

// 查看修改 lists the unsaved edits in the table dialog (a list view and the program's buttons);
// its Close button leaves everything as it was.
TEST_F(WindowsWindow, ReviewListsTheEditInATable) {
  ChooseCharacter(L"Aria");
  TypeIntoCell(stats_, 4, L"4321");
  static std::wstring seen;
  seen.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindWindowW(platform::win32::kTableDialogClass, nullptr);
    if (!dialog || !IsWindowVisible(dialog) || !seen.empty()) return;
    HWND list = GetDlgItem(dialog, platform::win32::kTableListId);
    for (int r = 0; r < ListView_GetItemCount(list); ++r)
      for (int c = 0; c < 4; ++c) seen += CellText(list, r, c) + L"|";
    seen += WindowText(GetDlgItem(dialog, platform::win32::kTableFirstButtonId + 1));
    // Every caption fits its column, with the header's margins (6 px a side at 96 DPI) round it.
    HWND header = ListView_GetHeader(list);
    for (int c = 0; c < Header_GetItemCount(header); ++c) {
      wchar_t caption[64] = {};
      HDITEMW item{};
      item.mask = HDI_TEXT;
      item.pszText = caption;
      item.cchTextMax = 64;
      Header_GetItem(header, c, &item);
      if (ListView_GetColumnWidth(list, c) < TextWidthIn(header, caption) + 12)
        seen += L"|cut caption: " + std::wstring(caption);
    }
    PostMessageW(GetDlgItem(dialog, platform::win32::kTableFirstButtonId + 1), BM_CLICK, 0, 0);
  });
  SendMessageW(Handle(window_->controls().reviewButton), BM_CLICK, 0, 0);
  KillTimer(nullptr, timer);
  EXPECT_NE(seen.find(L"4321"), std::wstring::npos) << "rows: " << platform::win32::Narrow(seen);
  EXPECT_EQ(seen.find(L"cut caption"), std::wstring::npos) << platform::win32::Narrow(seen);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(FindWindowW(platform::win32::kTableDialogClass, nullptr), nullptr);
  EXPECT_EQ(CellText(stats_, 4, 1), L"4321");
  EXPECT_TRUE(app_->IsModified());
}

// No character found: the notice and 选择文件夹… lie over the empty list, seen and clickable there
// (the control under each one's centre is that control); the button's click lists the folder
// chosen.
TEST(WindowsWindowWithoutCharacters, NoticeAndChooseFolderAreOnTopAndAnswer) {
  const fs::path demo = testsupport::U8(FENDRA_SOURCE_DIR "/demo");
  if (!fs::exists(demo / "data.ini")) GTEST_SKIP() << "demo files missing";
  const std::string root = testsupport::MakeTempFolder("fendra-win32-none");
  ASSERT_FALSE(root.empty());
  const fs::path chosen = testsupport::U8(root) / "elsewhere";
  fs::create_directories(chosen);
  for (const auto& entry : fs::directory_iterator(demo / "characters"))
    fs::copy_file(entry.path(), chosen / entry.path().filename());

  AppPaths paths;
  paths.programFolder = root;
  paths.dataFolder = testsupport::Utf8(demo);
  paths.homeFolder = root;
  paths.savedGamesFolder = root + "/no-saved-games";
  paths.language = Language::kSimplifiedChinese;
  paths.reviewBeforeSaving = false;
  Win32Toolkit toolkit(false, kTestSettings);
  ui::MemoryDialogs dialogs;
  dialogs.chooseFolder = [&](const std::string&) { return std::optional<std::string>(testsupport::Utf8(chosen)); };
  ui::MemorySettings settings;
  {
    EditorApplication app(paths, dialogs, settings);
    MainWindow window(app, toolkit);
    ASSERT_TRUE(window.window().Exists()) << "no window: is DISPLAY set?";
    window.Start();
    const HWND main = static_cast<platform::win32::Win32Window&>(window.window()).hwnd();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    const HWND list = Handle(window.controls().characterList);
    const HWND notice = Handle(window.controls().notice);
    const HWND button = Handle(window.controls().chooseFolderButton);
    ASSERT_TRUE(list && notice && button);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_NE(WindowText(notice).find(L"savegames"), std::wstring::npos) << "the folders looked in are not named";

    // The control a click at the centre of `control` reaches.
    auto topmostAt = [&](HWND control, POINT* centre) {
      RECT r{};
      GetWindowRect(control, &r);
      POINT at = Centre(r);
      ScreenToClient(main, &at);
      *centre = at;
      return ChildWindowFromPointEx(main, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    };
    POINT at{};
    EXPECT_TRUE(IsWindowVisible(notice));
    EXPECT_EQ(topmostAt(notice, &at), notice) << "the notice is hidden under the list";
    EXPECT_TRUE(IsWindowVisible(button));
    const HWND hit = topmostAt(button, &at);
    EXPECT_EQ(hit, button) << "the button is hidden under the list";
    EXPECT_EQ(WindowText(button), L"选择文件夹…");

    Capture(main, "FENDRA_SCREENSHOT_EMPTY");

    // The click goes where the mouse would: to whatever lies on top at the button's centre.
    MapWindowPoints(main, hit, &at, 1);
    Click(hit, at);
    ASSERT_TRUE(WaitFor([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 3; }))
        << "the chosen folder was not listed";
    EXPECT_FALSE(IsWindowVisible(notice));
    EXPECT_FALSE(IsWindowVisible(button));
  }
  std::error_code ignored;
  fs::remove_all(testsupport::U8(root), ignored);
}

// Return in a question whose other answer would keep a risky value gives the safe answer.
TEST_F(WindowsWindow, ReturnInTheValueQuestionCancels) {
  ChooseCharacter(L"Aria");
  const std::wstring gold = CellText(stats_, 4, 1);
  {
    DialogAnswer answer(DialogAnswer::kPressReturn);
    TypeIntoCell(stats_, 4, L"-5");
    ASSERT_FALSE(answer.Seen().empty()) << "no question was asked";
    EXPECT_TRUE(Contains(answer.Seen(), L"仍然保存") && Contains(answer.Seen(), L"取消"));
    EXPECT_FALSE(answer.ReturnIgnored());
  }
  EXPECT_EQ(CellText(stats_, 4, 1), gold);
  EXPECT_FALSE(app_->IsModified());
}

// The check box under the list turns the review before saving on and off, a click at a time.
TEST_F(WindowsWindow, TheReviewFirstCheckBoxTurnsTheReviewOnAndOff) {
  const HWND box = Handle(window_->controls().reviewFirst);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(IsWindowVisible(box));
  EXPECT_TRUE(IsWindowEnabled(box));
  EXPECT_EQ(WindowText(box), L"保存前查看修改");
  EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);  // started without the review
  for (const char* remembered : {"yes", "no"}) {
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0),
              std::string(remembered) == "yes" ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(toolkit_->settings().Value("reviewBeforeSaving"), std::optional<std::string>(remembered));
  }
}

// A status line too long for its label shows what happened and when whole and shortens the path
// after it in its middle; one without such a path is shortened in its middle. The tooltip keeps
// the whole line.
TEST_F(WindowsWindow, TheStatusLineKeepsWhatHappenedAndWhenWhole) {
  const HWND status = Handle(window_->controls().statusLine);
  ASSERT_NE(status, nullptr);
  RECT client{};
  GetClientRect(status, &client);
  const std::wstring path = L"C:\\Users\\玩家\\Documents\\My Games\\Fendra\\Saves\\characters\\editor-backups\\"
                            L"星月.20261213-154207-01.json.bak";
  const std::wstring restored = platform::win32::Wide(
      FormatUtf8(Text::kStatusRestored, Language::kSimplifiedChinese,
                 {"2026-12-13 15:42:07", platform::win32::Narrow(path)}));
  const std::wstring unbroken(200, L'长');
  struct Case {
    std::wstring line;
    std::wstring start;  // what the label shows first
    std::wstring end;    // what it shows last
    bool shortened;
  };
  const Case cases[] = {
      {L"已保存", L"已保存", L"已保存", false},
      {restored, L"已恢复 2026-12-13 15:42:07 的备份  C:\\", L".json.bak", true},
      {unbroken, L"长长", L"长长", true},
  };
  for (const Case& c : cases) {
    window_->controls().statusLine.SetText(platform::win32::ToGbk(c.line));
    const std::wstring shown = WindowText(status);
    SCOPED_TRACE(platform::win32::Narrow(shown));
    EXPECT_LE(TextWidthIn(status, shown), client.right);
    EXPECT_EQ(shown.rfind(c.start, 0), 0u);
    ASSERT_GE(shown.size(), c.end.size());
    EXPECT_EQ(shown.compare(shown.size() - c.end.size(), c.end.size(), c.end), 0);
    EXPECT_EQ(shown.find(L'\u2026') != std::wstring::npos, c.shortened);
    EXPECT_EQ(TooltipOf(main_, status), c.line);
  }
}

// Without data.ini and data_.ini beside the program the window says which file is missing and
// where it was looked for, in full.
TEST(WindowsWindowWithoutData, SaysWhichDataFileIsMissingAndWhere) {
  const fs::path demo = testsupport::U8(FENDRA_SOURCE_DIR "/demo");
  if (!fs::exists(demo / "characters")) GTEST_SKIP() << "demo files missing";
  const std::string root = testsupport::MakeTempFolder("fendra-win32-nodata");
  ASSERT_FALSE(root.empty());
  AppPaths paths;
  paths.programFolder = root;
  paths.characterFolder = testsupport::Utf8(demo / "characters");
  paths.homeFolder = root;
  paths.language = Language::kSimplifiedChinese;
  Win32Toolkit toolkit(false, kTestSettings);
  ui::MemoryDialogs dialogs;
  ui::MemorySettings settings;
  {
    EditorApplication app(paths, dialogs, settings);
    MainWindow window(app, toolkit);
    ASSERT_TRUE(window.window().Exists()) << "no window: is DISPLAY set?";
    window.Start();
    const HWND main = static_cast<platform::win32::Win32Window&>(window.window()).hwnd();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    Capture(main, "FENDRA_SCREENSHOT_NODATA");
    // The status line is too narrow for both paths: what it cuts shows whole as its tooltip.
    const HWND status = Handle(window.controls().statusLine);
    const std::wstring folder = platform::win32::Wide(root);
    const std::wstring tip = TooltipOf(main, status);
    EXPECT_NE(WindowText(status).find(L"data.ini"), std::wstring::npos);
    for (const std::wstring& named : {std::wstring(L"未找到词缀目录 data.ini"), std::wstring(L"未找到装备栏位 data_.ini"),
                                      folder + L"\\data.ini", folder + L"\\data_.ini"})
      EXPECT_NE(tip.find(named), std::wstring::npos) << platform::win32::Narrow(named) << " not in the tooltip \""
                                                      << platform::win32::Narrow(tip) << "\"";
  }
  std::error_code ignored;
  fs::remove_all(testsupport::U8(root), ignored);
}

TEST_F(WindowsWindow, Screenshot) {
  ChooseCharacter(L"星月");
  // FENDRA_SCREENSHOT_STATS keeps the statistics page, whose labels are the widest.
  const char* statsPage = std::getenv("FENDRA_SCREENSHOT_STATS");
  if (!statsPage || !*statsPage) {
  ClickTab(tabs_, 1);
  ASSERT_TRUE(WaitFor([this] { return IsWindowVisible(slots_) != FALSE; }));
  // The first slot whose item has affixes.
  const int slots = static_cast<int>(SendMessageW(slots_, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < slots && ListView_GetItemCount(affixes_) == 0; ++i) ClickListItem(slots_, i);
  ASSERT_GT(ListView_GetItemCount(affixes_), 0);
  }
  Capture(main_, "FENDRA_SCREENSHOT");
}

// fendra-editor.exe itself: started as a player starts it, from its folder with the demo
// characters beside it, it shows its window with them listed and ends with code 0 when closed.
// An item of the tree whose text starts with `start`, among the children of `parent` (nullptr:
// the first level).
HTREEITEM TreeItemStarting(HWND tree, HTREEITEM parent, const std::wstring& start) {
  for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
       item = TreeView_GetNextSibling(tree, item)) {
    wchar_t text[512] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = 512;
    TreeView_GetItem(tree, &tv);
    if (std::wstring(text).rfind(start, 0) == 0) return item;
  }
  return nullptr;
}

std::wstring TreeItemText(HWND tree, HTREEITEM item) {
  wchar_t text[512] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 512;
  TreeView_GetItem(tree, &tv);
  return text;
}

TEST_F(WindowsWindow, TheAllDataPageShowsTheCharacterAndATableEditAtOnce) {
  ChooseCharacter(L"星月");
  HWND tree = Handle(&window_->controls().dataTree);
  ClickTab(tabs_, 2);
  ASSERT_TRUE(WaitFor([tree] { return IsWindowVisible(tree) != FALSE; }));
  EXPECT_FALSE(IsWindowVisible(stats_));
  HTREEITEM stats = TreeItemStarting(tree, nullptr, L"Stats:");
  ASSERT_NE(stats, nullptr);
  TreeView_Expand(tree, stats, TVE_EXPAND);
  HTREEITEM gold = TreeItemStarting(tree, stats, L"Gold:");
  ASSERT_NE(gold, nullptr);
  ClickTab(tabs_, 0);
  TypeIntoCell(stats_, 4, L"999");
  // The same item still there, opened as it was, showing the new value.
  ClickTab(tabs_, 2);
  stats = TreeItemStarting(tree, nullptr, L"Stats:");
  ASSERT_NE(stats, nullptr);
  EXPECT_TRUE(TreeView_GetItemState(tree, stats, TVIS_EXPANDED) & TVIS_EXPANDED);
  gold = TreeItemStarting(tree, stats, L"Gold:");
  ASSERT_NE(gold, nullptr);
  const std::wstring text = TreeItemText(tree, gold);
  EXPECT_EQ(text.substr(text.size() - 5), L"  999") << text;
}

// The page of every value, for scripts/screenshot-windows.sh.
TEST_F(WindowsWindow, ScreenshotAllData) {
  ChooseCharacter(L"星月");
  HWND tree = Handle(&window_->controls().dataTree);
  ClickTab(tabs_, 2);
  ASSERT_TRUE(WaitFor([tree] { return IsWindowVisible(tree) != FALSE; }));
  HTREEITEM stats = TreeItemStarting(tree, nullptr, L"Stats:");
  HTREEITEM items = TreeItemStarting(tree, nullptr, L"InventoryEquipped:");
  ASSERT_TRUE(stats && items);
  TreeView_Expand(tree, stats, TVE_EXPAND);
  TreeView_Expand(tree, items, TVE_EXPAND);
  HTREEITEM first = TreeView_GetChild(tree, items);
  ASSERT_NE(first, nullptr);
  TreeView_Expand(tree, first, TVE_EXPAND);
  TreeView_SelectItem(tree, TreeView_GetChild(tree, first));
  Capture(main_, "FENDRA_SCREENSHOT");
}

TEST(Win32Program, StartsListsAndCloses) {
  const std::wstring exe = platform::win32::Wide(FENDRA_BIN_DIR "/fendra-editor.exe");
  ASSERT_NE(GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES);
  // The language it starts in is the one remembered.
  platform::win32::Win32Settings settings;
  const std::optional<std::string> language = settings.Value("language");
  settings.SetValue("language", std::string(LanguageCode(Language::kSimplifiedChinese)));

  DWORD handle = 0;
  std::vector<char> version(GetFileVersionInfoSizeW(exe.c_str(), &handle));
  ASSERT_FALSE(version.empty()) << "no version resource";
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
  wchar_t* product = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                             reinterpret_cast<void**>(&product), &length));
  EXPECT_EQ(std::wstring(product), platform::win32::Wide(FENDRA_VERSION));

  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process));
  const platform::win32::ScopedHandle child(process.hProcess), thread(process.hThread);
  struct Search {
    DWORD pid;
    HWND found = nullptr;
  } search{process.dwProcessId};
  const bool shown = WaitFor([&] {
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD pid = 0;
          GetWindowThreadProcessId(hwnd, &pid);
          if (pid != s->pid || !IsWindowVisible(hwnd)) return TRUE;
          s->found = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  if (shown) {
    EXPECT_EQ(WindowText(search.found), L"简单修改工具");
    RECT client{};
    GetClientRect(search.found, &client);
    EXPECT_EQ(client.right, 521);
    EXPECT_EQ(client.bottom, 463);
    // The first control of the layout: 列表框1.
    HWND list = GetDlgItem(search.found, 1000);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  const bool ended = WaitForSingleObject(child.get(), 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(child.get(), 1);
  DWORD code = 1;
  GetExitCodeProcess(child.get(), &code);
  if (language) settings.SetValue("language", *language);
  EXPECT_TRUE(shown) << "no window appeared";
  EXPECT_TRUE(ended) << "the program did not end when its window closed";
  EXPECT_EQ(code, 0u);
}

// fendra-editor.exe FOLDER started from another folder than its own: a relative FOLDER is found
// beside the program; one found nowhere is said in the player's language, and the window opens.
TEST(Win32Program, FindsARelativeFolderBesideItselfAndSaysWhenItIsNowhere) {
  const fs::path demo = testsupport::U8(FENDRA_SOURCE_DIR "/demo");
  if (!fs::exists(demo / "data.ini")) GTEST_SKIP() << "demo files missing";
  const fs::path root = testsupport::U8(testsupport::MakeTempFolder("fendra-win32-folder"));
  const fs::path program = root / "program";
  const fs::path elsewhere = root / "elsewhere";
  fs::create_directories(program / "demo-characters");
  fs::create_directories(elsewhere);
  fs::copy_file(testsupport::U8(FENDRA_BIN_DIR "/fendra-editor.exe"), program / "fendra-editor.exe");
  for (const char* ini : {"data.ini", "data_.ini"}) fs::copy_file(demo / ini, program / ini);
  for (const auto& entry : fs::directory_iterator(demo / "characters"))
    fs::copy_file(entry.path(), program / "demo-characters" / entry.path().filename());
  platform::win32::Win32Settings settings;
  const std::optional<std::string> language = settings.Value("language");
  settings.SetValue("language", std::string(LanguageCode(Language::kSimplifiedChinese)));

  // Runs the program from `elsewhere` with `folder`; `look` sees its first visible window of
  // class `windowClass` (then closed) and says whether the run goes on to the main window.
  auto run = [&](const std::wstring& folder, const wchar_t* windowClass, const std::function<bool(HWND)>& look) {
    const std::wstring exe = (program / "fendra-editor.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\" " + folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               elsewhere.wstring().c_str(), &startup, &process));
    const platform::win32::ScopedHandle child(process.hProcess), thread(process.hThread);
    struct Search {
      DWORD pid;
      const wchar_t* windowClass;
      HWND found = nullptr;
    };
    auto find = [&](const wchar_t* cls) {
      Search search{process.dwProcessId, cls};
      WaitFor([&] {
        EnumWindows(
            [](HWND hwnd, LPARAM data) -> BOOL {
              auto* s = reinterpret_cast<Search*>(data);
              DWORD pid = 0;
              GetWindowThreadProcessId(hwnd, &pid);
              wchar_t name[32] = {};
              GetClassNameW(hwnd, name, 32);
              if (pid != s->pid || !IsWindowVisible(hwnd) || wcscmp(name, s->windowClass) != 0) return TRUE;
              s->found = hwnd;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      });
      return search.found;
    };
    const HWND first = find(windowClass);
    EXPECT_NE(first, nullptr) << "no window of class " << platform::win32::Narrow(windowClass);
    if (first && look(first)) {
      PostMessageW(first, WM_COMMAND, IDOK, 0);
      const HWND main = find(L"FendraWindow");
      EXPECT_NE(main, nullptr) << "the window did not open";
      if (main) PostMessageW(main, WM_CLOSE, 0, 0);
    } else if (first) {
      PostMessageW(first, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(child.get(), 10000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the program did not end";
      TerminateProcess(child.get(), 1);
    }
  };

  run(L"demo-characters", L"FendraWindow", [](HWND main) {
    EXPECT_EQ(SendMessageW(GetDlgItem(main, 1000), LB_GETCOUNT, 0, 0), 3);
    return false;
  });
  run(L"no-such-folder", L"#32770", [](HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      text += WindowText(child) + L"\n";
    EXPECT_NE(text.find(L"找不到角色文件夹“no-such-folder”"), std::wstring::npos) << platform::win32::Narrow(text);
    EXPECT_NE(text.find(L"program\\no-such-folder"), std::wstring::npos) << platform::win32::Narrow(text);
    return true;
  });

  if (language) settings.SetValue("language", *language);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// Both programs carry the project's version and the icon, whose largest image is 256 pixels (what
// Explorer's large views and high-DPI screens show).
TEST(Win32Program, VersionAndIconResources) {
  for (const char* name : {"fendra-editor.exe", "fendra-cli.exe"}) {
    SCOPED_TRACE(name);
    const std::wstring exe = platform::win32::Wide(std::string(FENDRA_BIN_DIR "/") + name);
    DWORD handle = 0;
    std::vector<char> version(GetFileVersionInfoSizeW(exe.c_str(), &handle));
    ASSERT_FALSE(version.empty()) << "no version resource";
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    wchar_t* product = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<void**>(&product), &length));
    EXPECT_EQ(std::wstring(product), platform::win32::Wide(FENDRA_VERSION));

    const platform::win32::ScopedModule module(LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module.valid());
    HRSRC group = FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr) << "no icon";
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module.get(), group)));
    // GRPICONDIR: reserved, type, count; then 14-byte entries whose first byte is the width
    // (0 for 256).
    const int count = directory[4] | directory[5] << 8;
    int largest = 0;
    for (int i = 0; i < count; ++i) {
      const int width = directory[6 + 14 * i];
      largest = std::max(largest, width == 0 ? 256 : width);
    }
    EXPECT_EQ(largest, 256);
  }
}

}  // namespace
