#pragma once
// Every text the editor shows, in its three interface languages. The window layouts carry the
// Simplified Chinese captions; switching the language re-applies captions from here. Save files
// and the names in data.ini are never translated.
#include <string>
#include <string_view>
#include <vector>

enum class Language { kSimplifiedChinese, kTraditionalChinese, kEnglish };

// The languages in the order the language choice lists them.
inline constexpr Language kLanguages[] = {Language::kSimplifiedChinese,
                                          Language::kTraditionalChinese, Language::kEnglish};

// "zh-CN", "zh-TW", "en": how a language is remembered in the settings.
std::string_view LanguageCode(Language language);
// The language of a remembered code or of a system locale name ("zh_TW.UTF-8", "zh-Hant",
// "en_GB", "de"): Traditional for zh-TW, zh-HK, zh-MO and zh-Hant; Simplified for any other
// Chinese; English for every other language. No language (an empty name, "C", "POSIX") gives
// Simplified Chinese, the default.
Language LanguageFromName(std::string_view name);
// The name of a language in that language ("简体中文", "繁體中文", "English"), GBK.
std::string LanguageName(Language language);

enum class Text {
  // Captions of the two windows.
  kWindowTitle,
  kStatsPage,
  kEquipmentPage,
  kHeaderName,
  kHeaderValue,
  kSaveButton,
  kInsertAffixButton,
  kInsertButton,
  kReviewButton,
  kRestoreButton,
  kChooseFolderButton,
  kSearchPlaceholder,
  kOrderFile,
  kOrderName,
  kOrderLastPlayed,
  // The nine statistics, in row order.
  kLevel,
  kExperience,
  kSkillPoints,
  kAttributePoints,
  kGold,
  kStrength,
  kConstitution,
  kPower,
  kAgility,
  // Answers.
  kSave,
  kDontSave,
  kCancel,
  kSaveAsText,
  kKeepValue,
  kSaveAnyway,
  kRestore,
  kRevertSelected,
  kClose,
  kSaveAndDontAskAgain,
  // Dialog titles.
  kTitleSaveFailed,
  kTitleDamaged,
  kTitleChangedOnDisk,
  kTitleUnsaved,
  kTitleCannotOpen,
  kTitleInsert,
  kTitleBackups,
  kTitleReview,
  kTitleValueHint,
  kTitleChooseFolder,
  // Messages; {0}, {1}, ... are filled in by Format.
  kNoCharacterSelected,      // nothing to save
  kEmptyDocument,            // {0} path
  kDamagedSave,              // {0} path, {1} the damage
  kDamagedOnOpen,            // {0} path, {1} the damage
  kEmptyOnOpen,              // {0} path
  kDamageParse,              // {0} message, {1} line, {2} column
  kDamageNul,                // {0} byte offset
  kDamageUnclosed,           // the text ends before its brackets close
  kDamageNotStandard,        // {0} what, {1} line, {2} column: saving would write it differently
  kNotStandardUtf8,          // the kinds of text that is not standard JSON, for {0} above
  kNotStandardEscape,
  kNotStandardNumber,
  kNotStandardWord,
  kNotStandardControl,
  kNotStandardJson,
  kRewrittenSave,            // {0} path, {1} the damage
  kChangedOnDisk,            // {0} path
  kReadOnly,                 // {0} path
  kLocked,                   // {0} path
  kNotWritable,              // {0} path, {1} reason
  kBackupFailed,             // {0} path, {1} reason
  kDiskFull,                 // {0} path
  kTooLarge,                 // {0} path
  kWouldNotLoad,             // {0} path, {1} reason
  kWriteFailed,              // {0} path, {1} reason
  kFailureInUse,             // why a file call failed, and what to do
  kFailureAccessDenied,
  kFailureDiskFull,
  kFailureNameTooLong,
  kSystemSaid,               // {0} the system's own text
  kCannotRead,               // {0} path
  kTooLargeToOpen,           // {0} path
  kUnsavedQuestion,          // {0} character name
  kNoSlotSelected,
  kNoAffixList,              // {0} slot name
  kNoCharacterForInsert,
  kCatalogueEmpty,           // {0} path of data.ini
  kCatalogueMissing,         // {0} path
  kSlotsMissing,             // {0} path
  kNoCharactersFound,        // {0} the folders looked in, one a line
  kNoBackups,                // {0} character name
  kBackupsText,              // {0} character name
  kRestoreQuestion,          // {0} character name, {1} backup time
  kRestoreDamaged,           // {0} character name, {1} backup time
  kBackupIncomplete,         // {0} character name, {1} backup time
  kNoChanges,
  kReviewText,               // {0} character name
  kReviewBeforeSaving,       // {0} character name
  kHintNotNumber,            // {0} label, {1} typed text
  kHintOutOfRange,           // {0} label, {1} typed text
  kTitleMissingValue,
  kMissingValueQuestion,     // {0} label, {1} path, {2} typed text
  kMissingValueNoPlace,      // {0} label, {1} path
  kAddValue,
  kNoAffixMatches,           // {0} the search
  kNoItemInSlot,             // {0} slot name
  kItemTakesNoAffixes,       // {0} slot name
  // Items between characters and files.
  kExportItemButton,
  kImportItemButton,
  kCopyItemButton,
  kTitleExportItem,
  kTitleImportItem,
  kTitleCopyItem,
  kItemFiles,
  kColumnCharacter,
  kCopy,
  kReplace,
  kPutAnyway,
  kNoSlotChosen,
  kNoCharacterChosen,
  kNoItemToExport,           // {0} slot name
  kNotAnItem,                // {0} slot name
  kNoInventory,              // {0} character name
  kSlotPastTheEnd,           // {0} slot name, {1} number of items
  kItemFileUnreadable,       // {0} path
  kItemFileWriteFailed,      // {0} path, {1} reason
  kItemFileNotJson,          // {0} path, {1} line, {2} column
  kItemFileOtherFormat,      // {0} path
  kItemFileOtherVersion,     // {0} path, {1} its version
  kItemFileNoItem,           // {0} path
  kItemFileNoItemId,         // {0} path
  kItemFileTooLarge,         // {0} path
  kReplaceItemQuestion,      // {0} slot name, {1} item held, {2} item put in
  kSlotMismatchQuestion,     // {0} item, {1} the item's slot, {2} slot name
  kSlotUnknownQuestion,      // {0} item, {1} slot name
  kCopyItemText,             // {0} item, {1} slot name
  kNoOtherCharacter,
  kCopyTargetDamaged,        // {0} character name
  kCopyTargetUnreadable,     // {0} path, {1} reason
  kStatusItemExported,       // {0} path
  kStatusItemImported,       // {0} item, {1} slot name
  kStatusItemCopied,         // {0} item, {1} character name, {2} time
  kStatusItemUnchanged,      // {0} character name
  kReviewBeforeSavingOption,
  // Why an edit of the tree of all data was refused (TreeRefusal).
  kTreeNoNode,
  kTreeRoot,
  kTreeNotAMember,
  kTreeNoName,
  kTreeNameNotAPath,
  kTreeNameTaken,
  kTreeNotAContainer,
  kTreeFirst,
  kTreeLast,
  kTreeNotAnElement,
  kTreeNotANumber,
  kTreeNotABoolean,
  kTreeTakesNoValue,
  kTreeContainerValue,
  kTreeUnknownType,
  kReviewCannotRevert,
  // Status line.
  kStatusOpened,             // {0} path
  kStatusSaved,              // {0} time, {1} path
  kStatusRestored,           // {0} backup time, {1} path
  kStatusFolderChosen,       // {0} folder
  kStatusNothingToSave,
  kFolderNotFound,           // {0} the folder as given, {1} the places looked
  // Table columns.
  kColumnTime,
  kColumnSize,
  kColumnOriginal,
  kColumnItem,
  kColumnBefore,
  kColumnAfter,
  kOriginalMark,
  kColumnCondition,
  kDamagedMark,
  // The page of every value.
  kAllDataPage,
  kHeaderType,
  kTypeText,
  kTypeNumber,
  kTypeBoolean,
  kTypeNull,
  kTypeObject,
  kTypeArray,
  kFindPlaceholder,
  kCount  // not a text: the number of texts
};

// The text in `language`, as GBK.
std::string UiText(Text text, Language language);

// The text in `language` (GBK) with {0}, {1}, ... replaced by `arguments` (GBK), each placeholder
// everywhere it stands. Placeholders without an argument stay as they are.
std::string Format(Text text, Language language, const std::vector<std::string>& arguments);

// The same for a UTF-8 result (fendra-cli prints the English texts).
std::string FormatUtf8(Text text, Language language, const std::vector<std::string>& utf8Arguments);
