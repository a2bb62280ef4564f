#pragma once
// A window as plain data: title, position, size and every control with its container, geometry and
// caption. A toolkit (platform/qt, platform/win32, the in-memory one) builds the real window from
// this; the data itself knows no toolkit. Texts are GBK, like every other text of the program.
//
// Positions and sizes are pixels at a scale factor of 1. A control's position is relative to its
// container: the window, or the tab control (not the page) for controls on a tab page.
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class ControlType {
  kListBox,
  kComboBox,
  kTabControl,
  kGrid,
  kButton,
  kLabel,      // one line of text the program sets (a status line, a notice)
  kTextField,  // one line the user types (a search field)
  kCheckBox,   // a setting the user turns on or off
  kTree,       // rows that open and close, over a source the program gives
};

// The character sets a font can ask for (the values Windows gives them).
enum class FontCharset : int { kDefault = 1, kGb2312 = 134 };

// A font that differs from the window's: the face is always the default one.
struct FontLayout {
  int weight = 400;  // 400 normal, 700 bold
  int height = 0;    // character height in pixels; 0 = the default size
  FontCharset charset = FontCharset::kDefault;
};

struct ControlLayout {
  std::string name;  // the control's name, e.g. "列表框1"
  ControlType type = ControlType::kButton;
  std::string container;  // empty: the window; otherwise the name of a tab control
  int page = -1;          // the page of that tab control (0-based); -1 on the window
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string caption;             // buttons, check boxes and labels
  std::vector<std::string> pages;  // tab controls: the page captions, in order
  std::vector<int> columnWidths;   // grids and trees: the width of each column but the last, which fills
  std::optional<FontLayout> font;  // absent: the window's font
  bool visible = true;             // false: hidden until the program shows it
  bool wordWrap = false;           // labels: long text wraps onto further lines
};

// A key combination that runs one of the window's commands wherever the focus is.
struct ShortcutLayout {
  std::string keys;     // "Ctrl+S", "Ctrl+Shift+Z": modifiers in that order, then one key
  std::string command;  // the name the window's command notification carries
};

struct WindowLayout {
  std::string name;   // "SaveEditorWindow"
  std::string title;  // may be empty
  int left = 0;
  int top = 0;
  int width = 0;   // the client area, without the frame and title bar
  int height = 0;
  std::vector<ControlLayout> controls;  // in creation (and Tab) order; a tab control first
  std::vector<ShortcutLayout> shortcuts;
};

// The control named `name` (GBK) of `window`, or nullptr.
const ControlLayout* FindControl(const WindowLayout& window, const std::string& name);

}  // namespace ui
