#pragma once
// The editor's two windows as data (platform/window_layout.h): the controls the game's players
// know, at their places, and around them what the editor adds (status line, backups, review,
// the list's order, the language, the picker's search field).
#include <string>

#include "platform/window_layout.h"

// The main window, "简单修改工具", 521 x 463.
const ui::WindowLayout& SaveEditorWindowLayout();
// The affix picker, opened by "插入属性".
const ui::WindowLayout& AffixPickerWindowLayout();

// The names of the controls (UTF-8 here; the layouts hold them as GBK: ControlName gives that).
namespace control {
inline constexpr const char* kCharacterList = "列表框1";
inline constexpr const char* kTabs = "选择夹1";
inline constexpr const char* kStatsGrid = "人物属性";
inline constexpr const char* kSlotList = "装备列表";
inline constexpr const char* kAffixGrid = "装备属性";
inline constexpr const char* kInsertAffixButton = "按钮2";
inline constexpr const char* kSaveButton = "按钮1";
inline constexpr const char* kReviewButton = "查看修改";
inline constexpr const char* kRestoreButton = "恢复备份";
inline constexpr const char* kStatusLine = "状态栏";
inline constexpr const char* kNotice = "存档提示";
inline constexpr const char* kChooseFolderButton = "选择文件夹";
inline constexpr const char* kListOrder = "列表顺序";
inline constexpr const char* kLanguages = "界面语言";
inline constexpr const char* kReviewFirst = "保存前查看";
inline constexpr const char* kDataFind = "数据查找";
inline constexpr const char* kDataTree = "全部数据";
inline constexpr const char* kExportItemButton = "导出物品";
inline constexpr const char* kImportItemButton = "导入物品";
inline constexpr const char* kCopyItemButton = "复制到角色";
// The picker's.
inline constexpr const char* kAffixList = "组合框1";
inline constexpr const char* kInsertButton = "按钮1";
inline constexpr const char* kSearch = "搜索框";
}  // namespace control

// A control name above as the layouts hold it (GBK).
std::string ControlName(const char* utf8Name);

// The commands of the main window's shortcuts.
namespace command {
inline constexpr const char* kSave = "save";
inline constexpr const char* kUndo = "undo";
inline constexpr const char* kRedo = "redo";
inline constexpr const char* kFindNext = "findNext";
inline constexpr const char* kFindPrevious = "findPrevious";
}  // namespace command
