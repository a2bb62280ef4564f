#include "app/window_layouts.h"

#include "platform/codepage.h"

namespace {

// The layouts are written as UTF-8 here and become GBK once, at first use.
std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8); }

ControlLayout Control(const char* name, ControlType type, int left, int top, int width, int height,
                      const char* caption = "") {
  ControlLayout c;
  c.name = Gbk(name);
  c.type = type;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.caption = Gbk(caption);
  return c;
}

ControlLayout OnPage(ControlLayout c, const char* tabControl, int page) {
  c.container = Gbk(tabControl);
  c.page = page;
  return c;
}

WindowLayout MakeSaveEditorWindow() {
  WindowLayout w;
  w.name = "SaveEditorWindow";
  w.title = Gbk("简单修改工具");
  w.left = 50;
  w.top = 50;
  w.width = 521;
  w.height = 463;

  ControlLayout characters = Control("列表框1", ControlType::kListBox, 0, 0, 128, 440);
  characters.font = FontLayout{700, 14, FontCharset::kGb2312};
  w.controls.push_back(characters);

  ControlLayout tabs = Control("选择夹1", ControlType::kTabControl, 129, 0, 383, 392);
  tabs.pages = {Gbk("人物属性"), Gbk("装备属性")};
  w.controls.push_back(tabs);

  // Wider than its page (462 against 383): the page clips it.
  w.controls.push_back(OnPage(Control("人物属性", ControlType::kGrid, 1, 25, 462, 359), "选择夹1", 0));
  w.controls.push_back(OnPage(Control("装备列表", ControlType::kListBox, 1, 24, 174, 328), "选择夹1", 1));
  w.controls.push_back(OnPage(Control("装备属性", ControlType::kGrid, 175, 25, 200, 359), "选择夹1", 1));
  w.controls.push_back(
      OnPage(Control("按钮2", ControlType::kButton, 7, 357, 168, 32, "插入属性"), "选择夹1", 1));
  w.controls.push_back(Control("按钮1", ControlType::kButton, 128, 394, 383, 40, "保存数据"));
  return w;
}

WindowLayout MakeAffixPickerWindow() {
  WindowLayout w;
  w.name = "AffixPickerWindow";
  w.left = 50;
  w.top = 50;
  w.width = 205;
  w.height = 135;
  w.controls.push_back(Control("组合框1", ControlType::kComboBox, 8, 8, 184, 20));
  w.controls.push_back(Control("按钮1", ControlType::kButton, 40, 56, 120, 32, "插入"));
  return w;
}

}  // namespace

const WindowLayout& SaveEditorWindowLayout() {
  static const WindowLayout layout = MakeSaveEditorWindow();
  return layout;
}

const WindowLayout& AffixPickerWindowLayout() {
  static const WindowLayout layout = MakeAffixPickerWindow();
  return layout;
}

const ControlLayout* FindControl(const WindowLayout& window, const std::string& name) {
  for (const ControlLayout& c : window.controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}
