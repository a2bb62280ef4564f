// The interface languages: the combo box at the bottom right changes every caption of the window
// and keeps its layout whole. With FENDRA_SCREENSHOT set (the path of the main screenshot), the
// window in English and in Traditional Chinese is saved beside it (scripts/screenshot.sh).
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

struct Captions {
  const char* code;  // as the screenshot is named
  const char* title;
  QStringList tabs;
  QStringList headers;
  QStringList stats;
  QStringList buttons;  // save, insert affix, review, restore, choose folder
  QStringList orders;
  const char* insert;       // the picker's button
  const char* placeholder;  // the picker's search hint
  const char* opened;       // the status line after a character was opened
};

const Captions kSimplified = {
    "zh-CN",
    "简单修改工具",
    {"人物属性", "装备属性"},
    {"名称", "值"},
    {"等级", "经验", "技能点", "属性点", "金币", "力量", "体质", "能力", "敏捷"},
    {"保存数据", "插入属性", "查看修改", "恢复备份", "选择文件夹…"},
    {"文件顺序", "按名称", "最近游玩"},
    "插入",
    "搜索：名称、拼音或 ID",
    "已打开 "};
const Captions kTraditional = {
    "zh-TW",
    "簡單修改工具",
    {"人物屬性", "裝備屬性"},
    {"名稱", "值"},
    {"等級", "經驗", "技能點", "屬性點", "金幣", "力量", "體質", "能力", "敏捷"},
    {"儲存資料", "插入屬性", "檢視修改", "恢復備份", "選擇資料夾…"},
    {"檔案順序", "依名稱", "最近遊玩"},
    "插入",
    "搜尋：名稱、拼音或 ID",
    "已開啟 "};
const Captions kEnglish = {
    "en",
    "Simple Save Editor",
    {"Character", "Equipment"},
    {"Name", "Value"},
    {"Level", "Experience", "Skill points", "Attribute points", "Gold", "Strength", "Constitution",
     "Power", "Agility"},
    {"Save", "Add affix", "Changes", "Backups", "Choose folder…"},
    {"File order", "By name", "Last played"},
    "Insert",
    "Search: name, pinyin, ID",
    "Opened "};

QStringList ComboTexts(QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

void ExpectCaptions(MainScreen& window, const Captions& expected) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(expected.title));
  EXPECT_EQ(QStringList({window.tabs()->tabText(0), window.tabs()->tabText(1)}), expected.tabs);
  EXPECT_EQ(HeaderTexts(window.statsGrid()), expected.headers);
  EXPECT_EQ(HeaderTexts(window.affixGrid()), expected.headers);
  EXPECT_EQ(ColumnTexts(window.statsGrid(), 0), expected.stats);
  EXPECT_EQ(QStringList({window.saveButton()->text(), window.insertAffixButton()->text(),
                         window.reviewButton()->text(), window.restoreButton()->text(),
                         window.chooseFolderButton()->text()}),
            expected.buttons);
  EXPECT_EQ(ComboTexts(window.listOrder()), expected.orders);
  // The status line says its message again in the language.
  EXPECT_TRUE(window.statusText().startsWith(QString::fromUtf8(expected.opened)))
      << window.statusText().toStdString();
  // Each language is listed in itself, whatever the window's language.
  EXPECT_EQ(ComboTexts(window.languages()), (QStringList{"简体中文", "繁體中文", "English"}));
}

// The screenshot beside FENDRA_SCREENSHOT's, named for the language: screenshot-en.png.
void SaveScreenshot(MainScreen& window, const char* code) {
  const QByteArray target = qgetenv("FENDRA_SCREENSHOT");
  if (target.isEmpty()) return;
  const QFileInfo main(QString::fromLocal8Bit(target));
  const QString path = main.dir().filePath(main.completeBaseName() + "-" + code + ".png");
  EXPECT_TRUE(window.grab().toImage().save(path, "PNG")) << path.toStdString();
}

TEST(Languages, TheLanguageChoiceChangesEveryCaptionAndKeepsTheLayoutWhole) {
  EditorWorld world;
  ASSERT_TRUE(world.CopyDemoFiles()) << "demo files missing";
  world.Start();
  MainScreen& window = world.window();
  // The demo character with a Chinese name, as on the main screenshot.
  QStringList names = ItemTexts(window.characterList());
  names.sort();
  QString shown = names.first();
  for (const QString& name : names)
    if (name.front().unicode() >= 0x4E00) shown = name;
  ASSERT_TRUE(ClickItem(window.characterList(), shown));
  const QStringList values = ColumnTexts(window.statsGrid(), 1);
  ExpectCaptions(window, kSimplified);
  EXPECT_EQ(LayoutFaults(window), QStringList());
  const auto geometry = ControlGeometries(window);

  // The language combo box from the keyboard: each arrow chooses the next language.
  QComboBox* languages = window.languages();
  languages->setFocus(Qt::TabFocusReason);
  for (const auto& [key, expected] : {std::pair{Qt::Key_Down, &kTraditional},
                                      std::pair{Qt::Key_Down, &kEnglish},
                                      std::pair{Qt::Key_Up, &kTraditional},
                                      std::pair{Qt::Key_Up, &kSimplified}}) {
    SCOPED_TRACE(expected->code);
    QTest::keyClick(languages, key);
    ExpectCaptions(window, *expected);
    EXPECT_EQ(LayoutFaults(window), QStringList());
    EXPECT_EQ(ControlGeometries(window), geometry);
    // The save itself is never translated.
    EXPECT_EQ(ColumnTexts(window.statsGrid(), 1), values);
    EXPECT_EQ(window.characterList()->currentItem()->text(), shown);
    if (expected == &kSimplified) continue;
    QTest::qWait(20);
    SaveScreenshot(window, expected->code);

    // The picker opened now speaks the language too.
    QTest::mouseClick(window.insertAffixButton(), Qt::LeftButton);
    QDialog* picker = window.affixPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(PickerInsertButton(picker)->text(), QString::fromUtf8(expected->insert));
    EXPECT_EQ(PickerSearch(picker)->placeholderText(), QString::fromUtf8(expected->placeholder));
    if (expected == &kTraditional) {
      // Traditional characters are not all in every Chinese font: each shown one must have a glyph.
      int traditional = 0;
      for (const auto& [widget, text] : ShownCaptions(window)) {
        QString gap;
        EXPECT_TRUE(FontCovers(widget->font(), text, &gap))
            << text.toStdString() << " lacks " << gap.toStdString() << " in "
            << QFontInfo(widget->font()).family().toStdString();
        for (const QChar c : QString::fromUtf8("簡單屬裝備儲資檢視復檔順依遊稱級經點幣體"))
          traditional += text.contains(c);
      }
      EXPECT_GT(traditional, 15);  // the captions checked are the Traditional ones
    }
    QPointer<QDialog> watched(picker);
    picker->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
    languages->setFocus(Qt::TabFocusReason);
  }
}

// Qt's own texts (a message's OK, the folder chooser) follow the window's language, and every
// window has a title in it.
TEST(Languages, QtsOwnTextsAndEveryTitleSpeakTheLanguage) {
  struct Case {
    Language language;
    const char* ok;
    const char* pickerTitle;
  };
  const Case cases[] = {{Language::kSimplifiedChinese, "确定", "插入属性"},
                        {Language::kTraditionalChinese, "確定", "插入屬性"},
                        {Language::kEnglish, "OK", "Add affix"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ok);
    EditorWorld world;
    world.WriteTestFiles();
    world.Start(std::nullopt, c.language);
    DialogAnswerer answerer;
    QTest::mouseClick(world.window().saveButton(), Qt::LeftButton);  // no character chosen yet
    ASSERT_EQ(answerer.Buttons().size(), 1);
    EXPECT_EQ(answerer.Buttons()[0], QStringList{QString::fromUtf8(c.ok)});
    EXPECT_FALSE(answerer.Titles()[0].isEmpty());

    QTest::mouseClick(world.window().insertAffixButton(), Qt::LeftButton);
    QDialog* picker = world.window().affixPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), QString::fromUtf8(c.pickerTitle));
    QPointer<QDialog> watched(picker);
    picker->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
  }
}

}  // namespace
