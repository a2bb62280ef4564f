/*
 * Holds a compile-time table with one row per Text value: Simplified and Traditional Chinese in
 * UTF-8, plus English. Two static_asserts check the table's size and order against the
 * enumeration, so a Text value can index its row directly. Utf8Of picks a column from that row.
 * UiText and Format convert the chosen string to GBK and then fill its placeholders, while
 * FormatUtf8 fills the UTF-8 string as it stands, so arguments must use the same encoding as the
 * function called. LanguageFromName maps stored codes and locale names to a Language, and
 * LanguageCode produces codes it maps back.
 */
#include "app/texts.h"

#include <array>
#include <cctype>

#include "platform/codepage.h"
#include "platform/strings.h"

namespace {

// A row of the table: the Text it belongs to and its three renderings. The strings are literals
// with static storage, so the pointers stay valid for the whole run.
struct Translations {
  // Must equal the row's index: InEnumOrder checks this, and Utf8Of relies on it when it indexes
  // kTexts by the enumeration value.
  Text id;
  // Utf8Of returns these columns as they are; FormatUtf8 keeps them UTF-8, while UiText and Format
  // convert them to GBK.
  const char* simplified;   // UTF-8
  const char* traditional;  // UTF-8
  // Goes through the same GBK conversion in UiText as the Chinese columns, and is not pure ASCII:
  // the kChooseFolderButton row holds an ellipsis character.
  const char* english;
};

// One row per text, in the order of the enumeration (checked at first use).
constexpr Translations kTexts[] = {
    {Text::kWindowTitle, "简单修改工具", "簡單修改工具", "Simple Save Editor"},
    {Text::kStatsPage, "人物属性", "人物屬性", "Character"},
    {Text::kEquipmentPage, "装备属性", "裝備屬性", "Equipment"},
    {Text::kHeaderName, "名称", "名稱", "Name"},
    {Text::kHeaderValue, "值", "值", "Value"},
    {Text::kSaveButton, "保存数据", "儲存資料", "Save"},
    {Text::kInsertAffixButton, "插入属性", "插入屬性", "Add affix"},
    {Text::kInsertButton, "插入", "插入", "Insert"},
    {Text::kReviewButton, "查看修改", "檢視修改", "Changes"},
    {Text::kRestoreButton, "恢复备份", "恢復備份", "Backups"},
    {Text::kChooseFolderButton, "选择文件夹…", "選擇資料夾…", "Choose folder…"},
    {Text::kSearchPlaceholder, "搜索：名称、拼音或 ID", "搜尋：名稱、拼音或 ID",
     "Search: name, pinyin, ID"},
    {Text::kOrderFile, "文件顺序", "檔案順序", "File order"},
    {Text::kOrderName, "按名称", "依名稱", "By name"},
    {Text::kOrderLastPlayed, "最近游玩", "最近遊玩", "Last played"},
    {Text::kLevel, "等级", "等級", "Level"},
    {Text::kExperience, "经验", "經驗", "Experience"},
    {Text::kSkillPoints, "技能点", "技能點", "Skill points"},
    {Text::kAttributePoints, "属性点", "屬性點", "Attribute points"},
    {Text::kGold, "金币", "金幣", "Gold"},
    {Text::kStrength, "力量", "力量", "Strength"},
    {Text::kConstitution, "体质", "體質", "Constitution"},
    {Text::kPower, "能力", "能力", "Power"},
    {Text::kAgility, "敏捷", "敏捷", "Agility"},
    {Text::kSave, "保存", "儲存", "Save"},
    {Text::kDontSave, "不保存", "不儲存", "Don't save"},
    {Text::kCancel, "取消", "取消", "Cancel"},
    {Text::kSaveAsText, "保存为文本", "儲存為文字", "Store as text"},
    {Text::kKeepValue, "仍然保存", "仍然儲存", "Keep it"},
    {Text::kSaveAnyway, "仍然保存", "仍然儲存", "Save anyway"},
    {Text::kRestore, "恢复", "恢復", "Restore"},
    {Text::kRevertSelected, "撤销所选", "復原所選", "Revert selected"},
    {Text::kClose, "关闭", "關閉", "Close"},
    {Text::kSaveAndDontAskAgain, "保存且不再询问", "儲存且不再詢問", "Save, don't ask again"},
    {Text::kTitleSaveFailed, "未保存", "未儲存", "Not saved"},
    {Text::kTitleDamaged, "存档已损坏", "存檔已損壞", "Damaged save"},
    {Text::kTitleChangedOnDisk, "存档已被修改", "存檔已被修改", "Save changed on disk"},
    {Text::kTitleUnsaved, "未保存的修改", "未儲存的修改", "Unsaved changes"},
    {Text::kTitleCannotOpen, "无法打开", "無法開啟", "Cannot open"},
    {Text::kTitleInsert, "插入属性", "插入屬性", "Add affix"},
    {Text::kTitleBackups, "恢复备份", "恢復備份", "Restore a backup"},
    {Text::kTitleReview, "查看修改", "檢視修改", "Changes"},
    {Text::kTitleValueHint, "请确认数值", "請確認數值", "Check the value"},
    {Text::kTitleChooseFolder, "选择角色存档文件夹", "選擇角色存檔資料夾",
     "Choose the folder of the character saves"},
    {Text::kNoCharacterSelected, "没有选中角色，未保存。", "沒有選取角色，未儲存。",
     "no character is selected; nothing was written"},
    {Text::kEmptyDocument, "{0}\n角色数据为空或无法读取，未保存。",
     "{0}\n角色資料為空或無法讀取，未儲存。",
     "{0}: the character holds no data; nothing was written"},
    {Text::kDamagedSave,
     "{0}\n这个存档已损坏（{1}）。\n保存只会写回能读到的部分，损坏处之后的内容将丢失。仍然保存吗？",
     "{0}\n這個存檔已損壞（{1}）。\n儲存只會寫回能讀到的部分，損壞處之後的內容將遺失。仍然儲存嗎？",
     "{0}: the save is damaged ({1}); saving writes back only what could be read, and what "
     "follows the damage is lost; nothing was written (--force writes it)"},
    {Text::kDamagedOnOpen,
     "{0}\n这个存档已损坏（{1}）。\n编辑器显示的是能读到的部分；保存前会再次询问。",
     "{0}\n這個存檔已損壞（{1}）。\n編輯器顯示的是能讀到的部分；儲存前會再次詢問。",
     "{0}: the save is damaged ({1}); shown is what could be read"},
    {Text::kEmptyOnOpen,
     "{0}\n这个存档是空的，没有角色数据。\n可以用“恢复备份”取回以前的版本；空存档不会被保存。",
     "{0}\n這個存檔是空的，沒有角色資料。\n可以用「恢復備份」取回以前的版本；空存檔不會被儲存。",
     "{0}: the save is empty and holds no character data; Backups can put back an earlier "
     "version"},
    {Text::kDamageParse, "第 {1} 行第 {2} 列：{0}", "第 {1} 行第 {2} 列：{0}",
     "line {1}, column {2}: {0}"},
    {Text::kDamageNul, "第 {0} 字节是空字节 (NUL)，之后的内容无法读取",
     "第 {0} 位元組是空位元組 (NUL)，之後的內容無法讀取",
     "a NUL byte at byte {0}; nothing after it can be read"},
    {Text::kDamageUnclosed, "文本在括号闭合之前就结束了", "文字在括號閉合之前就結束了",
     "the text ends before its brackets close"},
    {Text::kDamageNotStandard, "第 {1} 行第 {2} 列：{0}；保存会把没有修改过的内容写成不同的样子",
     "第 {1} 行第 {2} 列：{0}；儲存會把沒有修改過的內容寫成不同的樣子",
     "line {1}, column {2}: {0}; saving would write text you did not change differently"},
    {Text::kNotStandardUtf8, "无效的 UTF-8 字节", "無效的 UTF-8 位元組", "invalid UTF-8"},
    {Text::kNotStandardEscape, "不是 JSON 的转义（例如 \\q）", "不是 JSON 的跳脫序列（例如 \\q）",
     "an escape that is not JSON (such as \\q)"},
    {Text::kNotStandardNumber, "不是 JSON 的数字（例如 0123）", "不是 JSON 的數字（例如 0123）",
     "a number that is not JSON (such as 0123)"},
    {Text::kNotStandardWord, "不是 JSON 的词（例如 True）", "不是 JSON 的詞（例如 True）",
     "a word that is not JSON (such as True)"},
    {Text::kNotStandardControl, "字符串里的控制字符", "字串裡的控制字元",
     "a control character inside a string"},
    {Text::kNotStandardJson, "不是 JSON 的文本", "不是 JSON 的文字", "text that is not JSON"},
    {Text::kRewrittenSave,
     "{0}\n这个存档里有不标准的 JSON（{1}）。\n保存会把这些没有修改过的内容写成不同的样子（“查看修改”会列出）。仍然保存吗？",
     "{0}\n這個存檔裡有不標準的 JSON（{1}）。\n儲存會把這些沒有修改過的內容寫成不同的樣子（「檢視修改」會列出）。仍然儲存嗎？",
     "{0}: the save is not standard JSON ({1}); saving writes values you did not change "
     "differently (the review lists them); nothing was written (--force writes it)"},
    {Text::kChangedOnDisk,
     "{0}\n打开之后，这个存档被其他程序（例如游戏）修改过。\n保存会覆盖那些修改。仍然保存吗？",
     "{0}\n開啟之後，這個存檔被其他程式（例如遊戲）修改過。\n儲存會覆蓋那些修改。仍然儲存嗎？",
     "{0}: the file changed on disk after it was read (the game may have written it); "
     "nothing was written (--force overwrites it)"},
    {Text::kReadOnly,
     "{0}\n这个存档是只读文件，未保存。\n请去掉它的只读属性（Windows：右键单击文件→属性→取消勾选“只读”；"
     "Linux：chmod u+w），然后再保存。",
     "{0}\n這個存檔是唯讀檔案，未儲存。\n請去掉它的唯讀屬性（Windows：在檔案上按右鍵→內容→取消勾選「唯讀」；"
     "Linux：chmod u+w），然後再儲存。",
     "{0}: the file is read-only; nothing was written. Make it writable (Windows: right-click the "
     "file, Properties, clear Read-only; Linux: chmod u+w), then save again."},
    {Text::kLocked, "{0}\n另一个编辑器正在保存这个存档，未保存。请稍后再试。",
     "{0}\n另一個編輯器正在儲存這個存檔，未儲存。請稍後再試。",
     "{0}: another editor is saving this character; nothing was written (try again when it is "
     "done)"},
    {Text::kNotWritable, "{0}\n你没有写入这个文件的权限（{1}），未保存。",
     "{0}\n你沒有寫入這個檔案的權限（{1}），未儲存。",
     "{0}: you may not write this file ({1}); nothing was written"},
    {Text::kBackupFailed, "{0}\n无法备份原文件（{1}），未保存。原文件保持不变。",
     "{0}\n無法備份原檔案（{1}），未儲存。原檔案保持不變。",
     "{0}: cannot back up the file ({1}); nothing was written"},
    {Text::kDiskFull, "{0}\n磁盘空间不足，未保存。原文件保持不变。",
     "{0}\n磁碟空間不足，未儲存。原檔案保持不變。",
     "{0}: the disk is full; nothing was written"},
    {Text::kTooLarge, "{0}\n保存后的文件将超过 1 GiB，未保存。",
     "{0}\n儲存後的檔案將超過 1 GiB，未儲存。",
     "{0}: the saved text would be larger than 1 GiB, more than the editor reads back; "
     "nothing was written"},
    {Text::kWouldNotLoad, "{0}\n要写入的内容无法再次读取（{1}），未保存。原文件保持不变。",
     "{0}\n要寫入的內容無法再次讀取（{1}），未儲存。原檔案保持不變。",
     "{0}: the text to be written would not load again ({1}); nothing was written"},
    {Text::kWriteFailed, "{0}\n无法写入（{1}），未保存。原文件保持不变。",
     "{0}\n無法寫入（{1}），未儲存。原檔案保持不變。",
     "{0}: cannot write the file ({1}); nothing was written"},
    {Text::kFailureInUse,
     "文件正被另一个程序（例如游戏）使用。关闭游戏后再保存",
     "檔案正被另一個程式（例如遊戲）使用。關閉遊戲後再儲存",
     "another program (the game, for one) is using the file. Close the game, then save again"},
    {Text::kFailureAccessDenied,
     "没有写入权限，或文件正被另一个程序（例如游戏）使用。关闭游戏后再保存；仍然不行时，"
     "检查这个文件和它所在文件夹的权限",
     "沒有寫入權限，或檔案正被另一個程式（例如遊戲）使用。關閉遊戲後再儲存；仍然不行時，"
     "檢查這個檔案和它所在資料夾的權限",
     "access is denied, or another program (the game, for one) is using the file. Close the "
     "game, then save again; if that does not help, check the permissions of the file and its "
     "folder"},
    {Text::kFailureDiskFull, "磁盘空间不足。腾出一些空间后再保存",
     "磁碟空間不足。騰出一些空間後再儲存",
     "the disk is full. Free some space, then save again"},
    {Text::kFailureNameTooLong,
     "路径或文件名太长。把存档所在的文件夹移到路径较短的位置后再试",
     "路徑或檔名太長。把存檔所在的資料夾移到路徑較短的位置後再試",
     "the path or a file name is too long. Move the save folder to a shorter path, then try "
     "again"},
    {Text::kSystemSaid, "系统的说明：{0}", "系統的說明：{0}", "the system says: {0}"},
    {Text::kCannotRead, "{0}\n无法读取这个文件。", "{0}\n無法讀取這個檔案。",
     "{0}: cannot read the file"},
    {Text::kTooLargeToOpen, "{0}\n文件超过 1 GiB，无法打开。", "{0}\n檔案超過 1 GiB，無法開啟。",
     "{0}: the file is larger than 1 GiB, more than the editor reads"},
    {Text::kUnsavedQuestion, "“{0}”有未保存的修改。要保存吗？", "「{0}」有未儲存的修改。要儲存嗎？",
     "{0} has unsaved changes. Save them?"},
    {Text::kNoSlotSelected, "请先在装备列表中选择一个装备栏位，再插入属性。",
     "請先在裝備清單中選擇一個裝備欄位，再插入屬性。",
     "Choose an equipment slot in the list first."},
    {Text::kNoAffixList, "无法为“{0}”中的物品插入这个词缀，存档未修改。",
     "無法為「{0}」中的物品插入這個詞綴，存檔未修改。",
     "This affix could not be added to the item in {0}; nothing was changed."},
    {Text::kNoCharacterForInsert, "请先选择一个角色。", "請先選擇一個角色。",
     "Choose a character first."},
    {Text::kCatalogueEmpty, "词缀目录是空的：{0}", "詞綴目錄是空的：{0}",
     "the affix catalogue is empty: {0}"},
    {Text::kCatalogueMissing, "未找到词缀目录 data.ini（查找位置：{0}）",
     "找不到詞綴目錄 data.ini（查找位置：{0}）", "data.ini (the affix catalogue) not found: {0}"},
    {Text::kSlotsMissing, "未找到装备栏位 data_.ini（查找位置：{0}）",
     "找不到裝備欄位 data_.ini（查找位置：{0}）", "data_.ini (the equipment slots) not found: {0}"},
    {Text::kNoCharactersFound, "未找到角色存档。\n已查找：\n{0}", "找不到角色存檔。\n已查找：\n{0}",
     "No character saves found.\nLooked in:\n{0}"},
    {Text::kNoBackups, "“{0}”还没有备份。第一次保存时会自动备份原文件。",
     "「{0}」還沒有備份。第一次儲存時會自動備份原檔案。",
     "{0} has no backups yet; the first save keeps one"},
    {Text::kBackupsText, "“{0}”的备份（最新的在前）：", "「{0}」的備份（最新的在前）：",
     "Backups of {0}, newest first:"},
    {Text::kRestoreQuestion, "用 {1} 的备份替换“{0}”吗？\n当前文件会先备份。",
     "用 {1} 的備份取代「{0}」嗎？\n目前的檔案會先備份。",
     "Replace {0} with the backup of {1}? The current file is backed up first."},
    {Text::kRestoreDamaged, "{1} 的备份已损坏，无法完整读取。仍然用它替换“{0}”吗？",
     "{1} 的備份已損壞，無法完整讀取。仍然用它取代「{0}」嗎？",
     "The backup of {1} is damaged and does not load whole. Replace {0} with it anyway?"},
    {Text::kBackupIncomplete, "{1} 的备份不完整，不能用来恢复“{0}”。",
     "{1} 的備份不完整，不能用來恢復「{0}」。",
     "The backup of {1} is not complete; it cannot replace {0}"},
    {Text::kNoChanges, "没有未保存的修改。", "沒有未儲存的修改。", "There are no unsaved changes."},
    {Text::kReviewText, "“{0}”未保存的修改：", "「{0}」未儲存的修改：", "Unsaved changes of {0}:"},
    {Text::kReviewBeforeSaving, "将保存“{0}”的以下修改：", "將儲存「{0}」的以下修改：",
     "These changes of {0} will be saved:"},
    {Text::kHintNotNumber, "“{0}”原来是数字，而“{1}”不是数字。\n要把它保存为文本吗？",
     "「{0}」原本是數字，而「{1}」不是數字。\n要把它儲存為文字嗎？",
     "{0} holds a number, and \"{1}\" is not one; it is stored as text"},
    {Text::kHintOutOfRange, "“{0}”的值 {1} 超出了游戏能保存的范围（0 到 2147483647）。",
     "「{0}」的值 {1} 超出了遊戲能儲存的範圍（0 到 2147483647）。",
     "{0}: {1} is outside what the game stores (0 to 2147483647)"},
    {Text::kTitleMissingValue, "存档里没有这个值", "存檔裡沒有這個值", "Not in the save"},
    {Text::kMissingValueQuestion,
     "这个存档里没有“{0}”（{1}），所以输入的 {2} 无处保存。\n要把“{0}”加到存档里，值为 {2} 吗？",
     "這個存檔裡沒有「{0}」（{1}），所以輸入的 {2} 無處儲存。\n要把「{0}」加到存檔裡，值為 {2} 嗎？",
     "This save has no {0} ({1}), so {2} has nowhere to go.\nAdd {0} to the save with the value {2}?"},
    {Text::kMissingValueNoPlace,
     "这个存档里没有“{0}”（{1}），也没有可以放它的位置，未修改。",
     "這個存檔裡沒有「{0}」（{1}），也沒有可以放它的位置，未修改。",
     "This save has no {0} ({1}) and no place to add it; nothing was changed"},
    {Text::kAddValue, "添加", "新增", "Add it"},
    {Text::kNoAffixMatches, "没有与“{0}”相符的词缀。请换一个名称、拼音或 ID 再搜索。",
     "沒有與「{0}」相符的詞綴。請換一個名稱、拼音或 ID 再搜尋。",
     "No affix matches \"{0}\". Try another name, pinyin or ID."},
    {Text::kNoItemInSlot, "“{0}”栏位没有装备物品，无法插入词缀。请先在游戏里为这个栏位装备一件物品。",
     "「{0}」欄位沒有裝備物品，無法插入詞綴。請先在遊戲裡為這個欄位裝備一件物品。",
     "Nothing is equipped in {0}, so no affix can be added. Equip an item there in the game first."},
    {Text::kItemTakesNoAffixes, "“{0}”中的物品不带词缀，无法插入词缀。请选择带词缀的装备。",
     "「{0}」中的物品不帶詞綴，無法插入詞綴。請選擇帶詞綴的裝備。",
     "The item in {0} carries no affixes, so none can be added. Choose an item that has affixes."},
    {Text::kReviewBeforeSavingOption, "保存前查看修改", "儲存前檢視修改", "Review before saving"},
    {Text::kTreeNoNode, "该处没有数据。", "該處沒有資料。", "There is no value there."},
    {Text::kTreeRoot, "整个存档不能删除或移动，也不能在它旁边添加。",
     "整個存檔不能刪除或移動，也不能在它旁邊新增。",
     "The whole save cannot be removed or moved, and nothing can be added beside it."},
    {Text::kTreeNotAMember, "只有对象的成员有名称可改。", "只有物件的成員有名稱可改。",
     "Only a member of an object has a name to change."},
    {Text::kTreeNoName, "成员需要名称。", "成員需要名稱。", "A member needs a name."},
    {Text::kTreeNameNotAPath, "名称不能含有“.”或“[”：那样就无法按路径找到它。",
     "名稱不能含有「.」或「[」：那樣就無法依路徑找到它。",
     "A name cannot hold \".\" or \"[\": its path would not lead to it."},
    {Text::kTreeNameTaken, "该对象已有同名成员。", "該物件已有同名成員。",
     "The object has a member of that name already."},
    {Text::kTreeNotAContainer, "只有对象或数组可以容纳数据。", "只有物件或陣列可以容納資料。",
     "Only an object or an array holds values."},
    {Text::kTreeFirst, "它已是第一个，不能上移。", "它已是第一個，不能上移。",
     "It is the first; it cannot move up."},
    {Text::kTreeLast, "它已是最后一个，不能下移。", "它已是最後一個，不能下移。",
     "It is the last; it cannot move down."},
    {Text::kTreeNotAnElement, "只有数组的元素可以上移或下移。", "只有陣列的元素可以上移或下移。",
     "Only an element of an array moves up or down."},
    {Text::kTreeNotANumber, "数字的值必须是数字。", "數字的值必須是數字。",
     "A number's value must be a number."},
    {Text::kTreeNotABoolean, "真/假的值只能是 true 或 false。", "真/假的值只能是 true 或 false。",
     "A true/false value is true or false."},
    {Text::kTreeTakesNoValue, "空值、对象和数组不带值。", "空值、物件和陣列不帶值。",
     "Null, an object and an array take no value."},
    {Text::kTreeContainerValue, "对象或数组的值就是它的内容：请在其中添加或删除。",
     "物件或陣列的值就是它的內容：請在其中新增或刪除。",
     "An object or an array is changed by adding or removing what it holds."},
    {Text::kTreeUnknownType, "类型必须是文本、数字、真/假、空值、对象或数组。",
     "類型必須是文字、數字、真/假、空值、物件或陣列。",
     "The type must be text, number, true/false, null, object or array."},
    {Text::kReviewCannotRevert, "这一项无法单独撤销：请用撤销（Ctrl+Z）退回这一步。",
     "這一項無法單獨復原：請用復原（Ctrl+Z）退回這一步。",
     "This change cannot be reverted on its own: undo it (Ctrl+Z) instead."},
    {Text::kStatusOpened, "已打开 {0}", "已開啟 {0}", "Opened {0}"},
    {Text::kStatusSaved, "已保存 {0}  {1}", "已儲存 {0}  {1}", "Saved {0}  {1}"},
    {Text::kStatusRestored, "已恢复 {0} 的备份  {1}", "已恢復 {0} 的備份  {1}",
     "Restored the backup of {0}  {1}"},
    {Text::kStatusFolderChosen, "角色文件夹：{0}", "角色資料夾：{0}", "Character folder: {0}"},
    {Text::kStatusNothingToSave, "没有要保存的修改，文件未写入。", "沒有要儲存的修改，檔案未寫入。",
     "Nothing to save: there are no changes, and the file was not written."},
    {Text::kFolderNotFound, "找不到角色文件夹“{0}”。\n已查找：\n{1}\n\n改为列出自动找到的存档。",
     "找不到角色資料夾「{0}」。\n已查找：\n{1}\n\n改為列出自動找到的存檔。",
     "The character folder \"{0}\" was not found.\nLooked in:\n{1}\n\nThe saves found on their own are listed instead."},
    {Text::kColumnTime, "时间", "時間", "Time"},
    {Text::kColumnSize, "大小", "大小", "Size"},
    {Text::kColumnOriginal, "原始", "原始", "Original"},
    {Text::kColumnItem, "项目", "項目", "Item"},
    {Text::kColumnBefore, "修改前", "修改前", "Before"},
    {Text::kColumnAfter, "修改后", "修改後", "After"},
    {Text::kOriginalMark, "原始存档", "原始存檔", "original"},
    {Text::kColumnCondition, "状态", "狀態", "Condition"},
    {Text::kDamagedMark, "已损坏", "已損壞", "damaged"},
    {Text::kAllDataPage, "全部数据", "全部資料", "All data"},
    {Text::kHeaderType, "类型", "類型", "Type"},
    {Text::kTypeText, "文本", "文字", "text"},
    {Text::kTypeNumber, "数字", "數字", "number"},
    {Text::kTypeBoolean, "真/假", "真/假", "true/false"},
    {Text::kTypeNull, "空", "空值", "null"},
    {Text::kTypeObject, "对象", "物件", "object"},
    {Text::kTypeArray, "数组", "陣列", "array"},
    {Text::kFindPlaceholder, "查找：路径、名称或值 (F3 下一个)", "尋找：路徑、名稱或值 (F3 下一個)",
     "Find: path, name or value (F3 next)"},
};

// Compilation stops unless the table has exactly as many rows as the enumeration counts before
// kCount, the sentinel that closes it.
static_assert(std::size(kTexts) == static_cast<size_t>(Text::kCount), "a text without translations");

// Evaluated at compile time through the static_assert below. It walks the rows and fails at the
// first whose id differs from its position; for example, a kLevel row placed at index 14 instead
// of 15 fails, since kLevel is the sixteenth enumerator.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<size_t>(kTexts[i].id) != i) return false;
  return true;
}
// Together with the size check, this is what lets Utf8Of take kTexts[static_cast<size_t>(text)] as
// the row of `text` without searching.
static_assert(InEnumOrder(), "the table is out of the enumeration's order");

// Returns a pointer into the static table, so nothing is copied or converted here; each caller
// decides whether the text becomes GBK.
const char* Utf8Of(Text text, Language language) {
  // Indexes by enumeration value, so only real texts may be passed: kCount or any value past the
  // last row lies outside the table.
  const Translations& row = kTexts[static_cast<size_t>(text)];
  // There is no default label. Simplified Chinese is served by falling out of the switch, so a
  // Language value outside the three named ones also gets the Simplified text.
  switch (language) {
    case Language::kTraditionalChinese:
      return row.traditional;
    case Language::kEnglish:
      return row.english;
    case Language::kSimplifiedChinese:
      break;
  }
  return row.simplified;
}

std::string Fill(std::string text, const std::vector<std::string>& arguments) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    // The placeholder is built from the index in decimal, so the tenth argument fills "{9}" and an
    // eleventh would fill "{10}".
    text = platform::ReplaceAll(text, "{" + std::to_string(i) + "}", arguments[i]);
  }
  return text;
}

// Lowercases byte by byte so that LanguageFromName can compare locale names without regard to
// case.
std::string Lowered(std::string_view name) {
  std::string out;
  // The cast to unsigned char keeps bytes above 0x7F from reaching std::tolower as negative
  // values, which it does not accept.
  for (char c : name) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

// Each code maps back to the same language in LanguageFromName: "zh-tw" holds "tw" after "zh",
// "zh-cn" holds no traditional marker, and "en" does not start with "zh".
std::string_view LanguageCode(Language language) {
  switch (language) {
    case Language::kTraditionalChinese:
      return "zh-TW";
    case Language::kEnglish:
      return "en";
    case Language::kSimplifiedChinese:
      break;
  }
  return "zh-CN";
}

// Case does not matter: "ZH_TW", "zh-TW" and "zh_tw.UTF-8" all give Traditional Chinese.
Language LanguageFromName(std::string_view name) {
  // Lowered once into a local copy, so every test below compares lower-case text. An empty name
  // stays empty and takes the first branch.
  const std::string lowered = Lowered(name);
  // No language at all (an empty name, the C or POSIX locale): the layout's own texts.
  if (lowered.empty() || lowered == "c" || lowered.compare(0, 2, "c.") == 0 || lowered == "posix")
    return Language::kSimplifiedChinese;
  // Any name not starting with "zh" is English here, including a one-letter name such as "z". The
  // C and POSIX forms were caught just above, so they never reach this test.
  if (lowered.compare(0, 2, "zh") != 0) return Language::kEnglish;
  // The markers are searched anywhere from the third character on, not only in the region
  // position. "zh_TW.UTF-8" lowers to "zh_tw.utf-8" and holds "tw" at index 3, and "zh-Hant-HK"
  // holds "hant". A Chinese name with none of them, such as "zh_CN.GB18030" or "zh-Hans", stays
  // Simplified.
  for (const char* traditional : {"tw", "hk", "mo", "hant"})
    if (lowered.find(traditional, 2) != std::string::npos) return Language::kTraditionalChinese;
  // Reached for every name starting with "zh" that has no traditional marker, for example "zh-CN"
  // lowered to "zh-cn".
  return Language::kSimplifiedChinese;
}

// Each language's name in its own script, returned as GBK like the other UI texts. The English
// name is ASCII and is returned without conversion.
std::string LanguageName(Language language) {
  switch (language) {
    case Language::kTraditionalChinese:
      return platform::Utf8ToGbkWithQuestionMarks("繁體中文");
    case Language::kEnglish:
      return "English";
    case Language::kSimplifiedChinese:
      break;
  }
  return platform::Utf8ToGbkWithQuestionMarks("简体中文");
}

// Converts on every call and caches nothing, so each call converts the UTF-8 literal anew.
std::string UiText(Text text, Language language) {
  return platform::Utf8ToGbkWithQuestionMarks(Utf8Of(text, language));
}

// Converts the template to GBK before filling it, so GBK arguments are inserted unchanged.
// Arguments in UTF-8 would leave two encodings in one string.
std::string Format(Text text, Language language, const std::vector<std::string>& arguments) {
  return Fill(UiText(text, language), arguments);
}

// Skips the GBK step and fills the UTF-8 literal directly, so template and arguments must both be
// UTF-8, and so is the result.
std::string FormatUtf8(Text text, Language language,
                       const std::vector<std::string>& utf8Arguments) {
  return Fill(Utf8Of(text, language), utf8Arguments);
}
