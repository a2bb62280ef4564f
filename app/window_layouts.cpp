#include "app/window_layouts.h"

#include "platform/codepage.h"

namespace {

using ui::ControlLayout;
using ui::ControlType;
using ui::WindowLayout;

// The layouts are written as UTF-8 here and become GBK once, at first use.
std::string Gbk(const char* utf8) { return platform::Utf8ToGbkWithQuestionMarks(utf8); }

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
  using namespace control;
  WindowLayout w;
  w.name = "SaveEditorWindow";
  w.title = Gbk("简单修改工具");
  w.left = 50;
  w.top = 50;
  w.width = 521;
  w.height = 463;

  ControlLayout characters = Control(kCharacterList, ControlType::kListBox, 0, 0, 128, 418);
  characters.font = ui::FontLayout{700, 14, ui::FontCharset::kGb2312};
  w.controls.push_back(characters);
  // Over the empty list when no character was found: where the editor looked, and a way out.
  ControlLayout notice = Control(kNotice, ControlType::kLabel, 4, 4, 120, 340);
  notice.visible = false;
  notice.wordWrap = true;
  w.controls.push_back(notice);
  ControlLayout choose =
      Control(kChooseFolderButton, ControlType::kButton, 4, 350, 120, 30, "选择文件夹…");
  choose.visible = false;
  w.controls.push_back(choose);

  ControlLayout tabs = Control(kTabs, ControlType::kTabControl, 129, 0, 383, 392);
  tabs.pages = {Gbk("人物属性"), Gbk("装备属性"), Gbk("全部数据")};
  w.controls.push_back(tabs);

  // Wider than its page (462 against 383): the page clips it.
  ControlLayout stats = OnPage(Control(kStatsGrid, ControlType::kGrid, 1, 25, 462, 359), kTabs, 0);
  stats.columnWidths = {150};
  w.controls.push_back(stats);
  w.controls.push_back(OnPage(Control(kSlotList, ControlType::kListBox, 1, 24, 174, 328), kTabs, 1));
  ControlLayout affixes = OnPage(Control(kAffixGrid, ControlType::kGrid, 175, 25, 200, 359), kTabs, 1);
  affixes.columnWidths = {110};
  w.controls.push_back(affixes);
  w.controls.push_back(
      OnPage(Control(kInsertAffixButton, ControlType::kButton, 7, 357, 168, 32, "插入属性"), kTabs, 1));
  // The page of every value: the find field over the tree.
  ControlLayout find = OnPage(Control(kDataFind, ControlType::kTextField, 4, 27, 375, 22), kTabs, 2);
  find.caption = Gbk("查找：路径、名称或值 (F3 下一个)");
  w.controls.push_back(find);
  ControlLayout tree = OnPage(Control(kDataTree, ControlType::kTree, 1, 52, 381, 338), kTabs, 2);
  tree.columnWidths = {172, 56};
  w.controls.push_back(tree);
  w.controls.push_back(Control(kSaveButton, ControlType::kButton, 128, 394, 383, 40, "保存数据"));

  // Beside the page tabs, on the strip the three tabs leave free.
  w.controls.push_back(Control(kReviewButton, ControlType::kButton, 379, 1, 65, 22, "查看修改"));
  w.controls.push_back(Control(kRestoreButton, ControlType::kButton, 446, 1, 65, 22, "恢复备份"));
  // Under the list: whether saving lists the changes first, which the review can turn off.
  w.controls.push_back(
      Control(kReviewFirst, ControlType::kCheckBox, 4, 419, 124, 22, "保存前查看修改"));
  // The strip under the list and the save button.
  w.controls.push_back(Control(kListOrder, ControlType::kComboBox, 0, 441, 128, 22));
  w.controls.push_back(Control(kStatusLine, ControlType::kLabel, 132, 441, 300, 22));
  w.controls.push_back(Control(kLanguages, ControlType::kComboBox, 436, 441, 85, 22));

  w.shortcuts = {{"Ctrl+S", command::kSave},
                 {"Ctrl+Z", command::kUndo},
                 {"Ctrl+Y", command::kRedo},
                 {"Ctrl+Shift+Z", command::kRedo},
                 {"F3", command::kFindNext},
                 {"Shift+F3", command::kFindPrevious}};
  return w;
}

WindowLayout MakeAffixPickerWindow() {
  using namespace control;
  WindowLayout w;
  w.name = "AffixPickerWindow";
  w.left = 50;
  w.top = 50;
  w.width = 205;
  w.height = 135;
  // The search field first, so that typing starts there; the combo box keeps its place.
  ControlLayout search = Control(kSearch, ControlType::kTextField, 8, 32, 184, 20);
  search.caption = Gbk("搜索：名称、拼音或 ID");
  w.controls.push_back(search);
  w.controls.push_back(Control(kAffixList, ControlType::kComboBox, 8, 8, 184, 20));
  w.controls.push_back(Control(kInsertButton, ControlType::kButton, 40, 56, 120, 32, "插入"));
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

std::string ControlName(const char* utf8Name) { return Gbk(utf8Name); }
