#pragma once
// The editor's two windows as plain data: titles, positions, sizes and every control with its
// container, geometry and caption. A toolkit builds the real windows from this; nothing here knows
// one. Texts are GBK, like every other text of the program.
//
// Positions and sizes are pixels. A control's position is relative to its container: the window,
// or the tab control (not the page) for controls on a tab page.
#include <optional>
#include <string>
#include <vector>

enum class ControlType { kListBox, kComboBox, kTabControl, kGrid, kButton };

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
  std::string caption;             // buttons
  std::vector<std::string> pages;  // tab controls: the page captions, in order
  std::optional<FontLayout> font;  // absent: the window's font
};

struct WindowLayout {
  std::string name;   // "SaveEditorWindow"
  std::string title;  // may be empty
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<ControlLayout> controls;  // in creation order; a tab control before its pages' controls
};

// The main window, "简单修改工具".
const WindowLayout& SaveEditorWindowLayout();
// The affix picker, opened by "插入属性".
const WindowLayout& AffixPickerWindowLayout();

// The control named `name` (GBK) of `window`, or nullptr.
const ControlLayout* FindControl(const WindowLayout& window, const std::string& name);
