// Whether there is anything to save follows the document, not the edits made: edits that cancel
// out leave no marker, no question on closing, and nothing to write.
#include <functional>

#include "app/backups.h"
#include "app/character_file.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// As the typed-back values below show, row 1, column 1 of the stats grid holds Level's 3, and row
// 5 holds Gold's 10.
constexpr const char* kOriginal = R"({"Stats":{"Level":3,"Gold":10}})";

class UnsavedChangesTest : public ::testing::Test {
 protected:
  // Adding Hero again at the start of each case writes this file afresh, so every case begins from
  // the same saved text.
  void SetUp() override {
    setup.AddCharacter("Hero", kOriginal);
  }
  std::string HeroFile() const { return platform::JoinPath(setup.saves, "Hero.json"); }
  // The backup folder exists only once a save has actually written the file. That makes it
  // evidence that something was written.
  bool BackupsExist() const {
    return fs::exists(U8(platform::JoinPath(setup.saves, kBackupFolderName)));
  }
  // The title ends in " *" while there is something to save. The size check keeps substr from
  // starting before the first character.
  static bool Marked(MainWindow& window) {
    const std::string& title = window.memoryWindow().Title();
    return title.size() >= 2 && title.substr(title.size() - 2) == " *";
  }
  Installation setup;
};

// The review's "撤销所选" on the first row, then "关闭".
void RevertFirstInTheReview(MainWindow& window) {
  // The counter is captured by reference. Only the first opening reverts row 0; every later
  // opening closes the review.
  int opened = 0;
  window.dialogs().chooseFromTable = [&](const ui::TableDialog&) {
    return ++opened == 1 ? ui::TableChoice{0, 0} : ui::TableChoice{1, -1};
  };
  window.app.OnReviewClicked();
  // Cleared so the lambda is not kept holding a reference to the counter of a call that has
  // returned.
  window.dialogs().chooseFromTable = nullptr;
}

TEST_F(UnsavedChangesTest, EditsThatCancelOutLeaveNothingUnsaved) {
  struct Case {
    const char* what;
    std::function<void(MainWindow&)> steps;
    bool modified;
  };
  const Case cases[] = {
      {"a value typed back",
       [](MainWindow& w) {
         w.stats.Edit(1, 1, "4");
         w.stats.Edit(1, 1, "3");
       },
       false},
      {"two values changed, both typed back",
       [](MainWindow& w) {
         w.stats.Edit(1, 1, "4");
         w.stats.Edit(5, 1, "11");
         w.stats.Edit(1, 1, "3");
         w.stats.Edit(5, 1, "10");
       },
       false},
      {"one of two typed back",
       [](MainWindow& w) {
         w.stats.Edit(1, 1, "4");
         w.stats.Edit(5, 1, "11");
         w.stats.Edit(1, 1, "3");
       },
       true},
      {"the change reverted in the review",
       [](MainWindow& w) {
         w.stats.Edit(1, 1, "4");
         RevertFirstInTheReview(w);
       },
       false},
      {"undone past a save, then typed as saved",
       [](MainWindow& w) {
         // After the save the file holds 4. Undo returns the document to 3, which now differs from
         // the file. Typing 4 again matches the file, so nothing is left unsaved.
         w.stats.Edit(1, 1, "4");
         ASSERT_TRUE(w.app.OnSaveClicked());
         w.app.OnUndo();
         ASSERT_TRUE(w.app.IsModified());  // the file holds 4 now
         w.stats.Edit(1, 1, "4");
       },
       false},
      {"the same number written otherwise", [](MainWindow& w) { w.stats.Edit(1, 1, "3.0"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup.AddCharacter("Hero", kOriginal);
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Hero");
    c.steps(window);
    EXPECT_EQ(window.app.IsModified(), c.modified);
    EXPECT_EQ(Marked(window), c.modified);
    // Closing asks only when there is something to lose.
    const size_t asked = window.shown().size();
    // When modified, the close request must not go through, and exactly one question must be
    // shown. When not modified, closing shows nothing.
    EXPECT_FALSE(window.memoryWindow().RequestClose() && c.modified);
    EXPECT_EQ(window.shown().size(), asked + (c.modified ? 1 : 0));
  }
}

TEST_F(UnsavedChangesTest, SavingWithNothingToSaveWritesNothingAndSaysSo) {
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  const auto& status = window.Control<ui::MemoryLabel>(control::kStatusLine);
  // The second round starts from the two edits at the end of the first, which typed the value
  // back. The save must still find nothing to write.
  for (const char* when : {"just opened", "after an edit typed back"}) {
    SCOPED_TRACE(when);
    std::string error;
    EXPECT_FALSE(window.app.OnSaveClicked(&error));
    EXPECT_EQ(window.app.LastSave().outcome, SaveOutcome::kNothingToSave);
    EXPECT_NE(error.find("nothing was written"), std::string::npos) << error;
    EXPECT_EQ(platform::GbkToUtf8(status.Text()), "没有要保存的修改，文件未写入。");
    EXPECT_TRUE(window.shown().empty());
    EXPECT_EQ(ReadFile(HeroFile()), kOriginal);
    // No backup folder means the refused save did not touch the saves folder at all.
    EXPECT_FALSE(BackupsExist());
    window.stats.Edit(1, 1, "4");
    window.stats.Edit(1, 1, "3");
  }
  // A real change is written.
  window.stats.Edit(1, 1, "4");
  EXPECT_TRUE(window.app.OnSaveClicked());
  EXPECT_NE(ReadFile(HeroFile()), kOriginal);
  EXPECT_TRUE(BackupsExist());
}

}  // namespace
}  // namespace apptest
