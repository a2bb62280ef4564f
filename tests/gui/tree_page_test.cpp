// The page of every value in the real Qt window: the main window's layout built by the Qt toolkit,
// its tree view and find field driven by keys and read back from the view's model.
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/all_data_page.h"
#include "app/window_layouts.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_tree.h"
#include "platform/qt/qt_window.h"

namespace {

// Builds the real save-editor layout with the Qt toolkit and attaches an AllDataPage to its tree
// and find field. Tests then drive the Qt widgets directly and read results back both through the
// view's model and through the page.
class QtTreePage : public ::testing::Test {
 protected:
  // The order matters. The page needs the parsed document and both ui controls. The Qt widgets are
  // found by the same control names. The window must be shown, on the data tab and active, before
  // key clicks reach the focused widget.
  void Open(const std::string& json) {
    // A zero result means the strict parse succeeded; any failure stops the test before a window
    // is built.
    ASSERT_EQ(document.ParseText(json, kStrict), 0);
    window = toolkit.BuildWindow(SaveEditorWindowLayout(), nullptr);
    top = static_cast<platform::qt::QtWindow*>(window.get())->widget();
    tree = window->Find<ui::TreeView>(ControlName(control::kDataTree));
    auto* find = window->Find<ui::TextField>(ControlName(control::kDataFind));
    ASSERT_TRUE(tree && find);
    page = std::make_unique<AllDataPage>(document, *tree, *find, Language::kEnglish);
    window->onCommand = [this](const std::string& command) { page->RunCommand(command); };
    view = top->findChild<QTreeView*>(QString::fromUtf8(control::kDataTree));
    field = top->findChild<QLineEdit*>(QString::fromUtf8(control::kDataFind));
    ASSERT_TRUE(view && field);
    window->Show();
    // Index 2 is the all-data tab, so the tree and the field become visible.
    top->findChild<QTabWidget*>(QString::fromUtf8(control::kTabs))->setCurrentIndex(2);
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  }

  // The text of a row: `row` of the node at `path` ("" for the first level), column `column`.
  QString Cell(const char* parentPath, int row, int column) const {
    QAbstractItemModel* model = view->model();
    QModelIndex parent;
    // The static_cast assumes the view's model is a platform::qt::SourceModel. IndexOf maps the
    // document node found by the path to that model's index.
    if (*parentPath) parent = static_cast<platform::qt::SourceModel*>(model)->IndexOf(document.FindPath(parentPath));
    return model->index(row, column, parent).data().toString();
  }
  int Rows(const char* parentPath) const {
    QModelIndex parent;
    if (*parentPath)
      parent = static_cast<platform::qt::SourceModel*>(view->model())->IndexOf(document.FindPath(parentPath));
    return view->model()->rowCount(parent);
  }
  // The path of the tree's current node in the document's own notation, such as "Items[0]".
  std::string CurrentPath() const { return document.GetNodePath(tree->CurrentNode()); }

  JsonDocument document;
  platform::qt::QtToolkit toolkit;
  std::unique_ptr<ui::Window> window;
  QWidget* top = nullptr;
  ui::TreeView* tree = nullptr;
  std::unique_ptr<AllDataPage> page;
  QTreeView* view = nullptr;
  QLineEdit* field = nullptr;
};

TEST_F(QtTreePage, ShowsTheFirstLevelWithItsColumnsAndOpensANodeFromTheKeyboard) {
  Open(R"({"Name":"Aria","Level":12,"Items":[{"Seed":5},{"Seed":7}],"Smile":"\uD83D\uDE00"})");
  // Column 1 holds the type; column 2 holds the value, or the element count for an array, as "2"
  // for Items.
  EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Type");
  ASSERT_EQ(Rows(""), 4);
  EXPECT_EQ(Cell("", 2, 0), "Items");
  EXPECT_EQ(Cell("", 2, 1), "array");
  EXPECT_EQ(Cell("", 2, 2), "2");
  EXPECT_EQ(Cell("", 3, 2), QString::fromUtf8("\xF0\x9F\x98\x80"));
  // Containers start collapsed.
  EXPECT_FALSE(view->isExpanded(view->model()->index(2, 0, {})));

  // Down to Items, Right opens it, Down to its first element.
  view->setFocus();
  // Home selects the first row, and two Down presses pass Level and land on Items.
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(CurrentPath(), "Name");
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(CurrentPath(), "Items");
  QTest::keyClick(view, Qt::Key_Right);
  EXPECT_TRUE(tree->IsExpanded(document.FindPath("Items")));
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(CurrentPath(), "Items[0]");
  EXPECT_EQ(page->SelectedPath(), "Items[0]");
  // Array elements are labelled by their index in brackets.
  EXPECT_EQ(Cell("Items", 1, 0), "[1]");
}

TEST_F(QtTreePage, TypingFindsAndF3StepsOnAmongAHundredThousandElements) {
  std::string json = R"({"Level":3,"Log":[)";
  // Builds an array holding 0 to 99999, one element per number.
  for (int i = 0; i < 100000; ++i) json += (i ? "," : "") + std::to_string(i);
  json += "]}";
  Open(json);
  QTest::keyClicks(field, "9999");
  // 9999, 19999 .. 89999 and 99990 .. 99999.
  EXPECT_EQ(page->rows().Matches().size(), 19u);
  EXPECT_EQ(CurrentPath(), "Log[9999]");
  // While a filter is active, Log shows only its matching elements.
  EXPECT_EQ(Rows("Log"), 19);
  EXPECT_EQ(view->currentIndex().data().toString(), "[9999]");
  // F3 moves forward from 9999 to 19999. The two Shift+F3 presses go back to 9999, then wrap
  // around to the last match, 99999.
  QTest::keyClick(top, Qt::Key_F3);
  EXPECT_EQ(CurrentPath(), "Log[19999]");
  QTest::keyClick(top, Qt::Key_F3, Qt::ShiftModifier);
  QTest::keyClick(top, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(CurrentPath(), "Log[99999]");
  // Emptied: everything again, and the whole array under its node.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  // With the filter cleared, the top level again shows Level and Log.
  EXPECT_EQ(Rows(""), 2);
  view->expand(static_cast<platform::qt::SourceModel*>(view->model())->IndexOf(document.FindPath("Log")));
  // The whole array is back under Log once it is expanded.
  EXPECT_EQ(Rows("Log"), 100000);
  EXPECT_EQ(Cell("Log", 99999, 2), "99999");
}

}  // namespace
