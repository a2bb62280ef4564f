// A save that the system refuses for a common cause says the cause in the player's language with
// what to do, and the system's own text after it; the file stays as it was.
#include <cerrno>
#include <string>
#include <vector>

#include "app/backups.h"
#include "app/character_file.h"
#include "app/failure_text.h"
#include "app/save_lock.h"
#include "app_test_support.h"
#include "platform/file_failure.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace apptest {
namespace {

constexpr std::string_view kHero = R"({"Stats":{"Level":3,"Gold":10}})";

struct Cause {
  const char* name;
  int code;  // as the system gives it: errno on POSIX, GetLastError on Windows
  platform::FileFailure kind;
  const char* says;  // UTF-8, a part of the Simplified Chinese message
};

const std::vector<Cause>& Causes() {
  static const std::vector<Cause> causes = {
#ifdef _WIN32
      {"sharing violation", ERROR_SHARING_VIOLATION, platform::FileFailure::kInUse, "关闭游戏后再保存"},
      {"lock violation", ERROR_LOCK_VIOLATION, platform::FileFailure::kInUse, "关闭游戏后再保存"},
      {"access denied", ERROR_ACCESS_DENIED, platform::FileFailure::kAccessDenied, "没有写入权限"},
      {"disk full", ERROR_DISK_FULL, platform::FileFailure::kDiskFull, "腾出一些空间"},
      {"handle disk full", ERROR_HANDLE_DISK_FULL, platform::FileFailure::kDiskFull, "腾出一些空间"},
      {"name too long", ERROR_FILENAME_EXCED_RANGE, platform::FileFailure::kNameTooLong, "路径或文件名太长"},
      {"path too long", ERROR_PATH_NOT_FOUND, platform::FileFailure::kNameTooLong, "路径或文件名太长"},
#else
      {"busy", EBUSY, platform::FileFailure::kInUse, "关闭游戏后再保存"},
      {"text busy", ETXTBSY, platform::FileFailure::kInUse, "关闭游戏后再保存"},
      {"permission", EACCES, platform::FileFailure::kAccessDenied, "没有写入权限"},
      {"not permitted", EPERM, platform::FileFailure::kAccessDenied, "没有写入权限"},
      {"read-only file system", EROFS, platform::FileFailure::kAccessDenied, "没有写入权限"},
      {"no space", ENOSPC, platform::FileFailure::kDiskFull, "腾出一些空间"},
      {"quota", EDQUOT, platform::FileFailure::kDiskFull, "腾出一些空间"},
      {"name too long", ENAMETOOLONG, platform::FileFailure::kNameTooLong, "路径或文件名太长"},
#endif
  };
  return causes;
}

class FailureTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.AddCharacter("Hero", kHero);
  }
  void TearDown() override {
    platform::SetWriteFaultForTesting({});
  }
  std::string HeroFile() const { return setup.saves + "/Hero.json"; }

  Installation setup;
};

// Each common cause, failing the last step of the save (the new file taking the old one's place),
// is named in Chinese with what to do; the system's text follows, and the save is as it was.
TEST_F(FailureTextTest, ASaveRefusedForACommonCauseSaysItInThePlayersLanguage) {
  for (const Cause& cause : Causes()) {
    SCOPED_TRACE(cause.name);
    EXPECT_EQ(platform::FileFailureOf(cause.code), cause.kind);
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Hero");
    window.stats.Edit(1, 1, "4");  // 等级
    platform::SetWriteFaultForTesting(
        [&](std::string_view step) { return step == "rename" ? cause.code : 0; });
    EXPECT_FALSE(window.app.OnSaveClicked());
    platform::SetWriteFaultForTesting({});
    EXPECT_EQ(window.app.LastSave().failure, cause.kind);
    ASSERT_FALSE(window.dialogs().shown.empty());
    const std::string text = platform::GbkToUtf8(window.dialogs().shown.back().text);
    EXPECT_NE(text.find(cause.says), std::string::npos) << text;
    EXPECT_NE(text.find("系统的说明："), std::string::npos) << text;
    EXPECT_NE(text.find(window.app.LastSave().detail), std::string::npos) << text;
    EXPECT_EQ(ReadFile(HeroFile()), kHero);
  }
}

// A failure of another kind keeps the system's text as it is, and a known one reads in each
// language.
TEST(FailureText, OtherReasonsStayAsTheSystemGaveThem) {
  EXPECT_EQ(ExplainFailure(platform::FileFailure::kOther, "Input/output error",
                           Language::kSimplifiedChinese),
            "Input/output error");
  EXPECT_EQ(ExplainFailure(platform::FileFailure::kNone, "x", Language::kEnglish), "x");
  EXPECT_EQ(ExplainFailure(platform::FileFailure::kDiskFull, "No space left on device",
                           Language::kEnglish),
            "the disk is full. Free some space, then save again; the system says: No space left "
            "on device");
  EXPECT_EQ(platform::GbkToUtf8(ExplainFailure(platform::FileFailure::kInUse, "busy",
                                Language::kTraditionalChinese)),
            "檔案正被另一個程式（例如遊戲）使用。關閉遊戲後再儲存。系統的說明：busy");
}

#ifdef _WIN32
// The game holding the save open without sharing it: the save is refused, and the message says
// to close the game, not that the player lacks permission.
TEST_F(FailureTextTest, ASaveTheGameHoldsOpenSaysToCloseTheGame) {
  const std::u16string units = platform::Utf8ToUtf16(HeroFile());
  const std::wstring hero(units.begin(), units.end());
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "4");  // 等级
  HANDLE held = CreateFileW(hero.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(window.app.OnSaveClicked());
  CloseHandle(held);
  EXPECT_EQ(window.app.LastSave().failure, platform::FileFailure::kInUse);
  ASSERT_FALSE(window.dialogs().shown.empty());
  const std::string text = platform::GbkToUtf8(window.dialogs().shown.back().text);
  EXPECT_NE(text.find("关闭游戏后再保存"), std::string::npos) << text;
  EXPECT_EQ(text.find("你没有写入这个文件的权限"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(HeroFile()), kHero);
}
#endif

}  // namespace
}  // namespace apptest
