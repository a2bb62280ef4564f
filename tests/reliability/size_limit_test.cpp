// A save file larger than the engine's 32-bit positions allow is refused before it is read:
// sparse files of exactly 1 GiB and of 1 GiB + 1 bytes, so no gigabyte is ever written. Each
// starts with a small valid character, which would show if the file were read after all.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>

#include "app/character_file.h"
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using apptest::Installation;
using apptest::MainWindow;
using apptest::U8;

constexpr const char kHead[] = R"({"Stats":{"Level":9}})";

class TooLargeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.AddCharacter("Small", R"({"Stats":{"Level":3}})");
  }

  // `name`.json: kHead, then a hole up to `size` bytes. False when the file system would store
  // the hole as data (the test then skips rather than write a gigabyte).
  bool MakeSparse(const std::string& name, int64_t size) {
    const std::string file = setup.saves + "/" + name + ".json";
#ifdef _WIN32
    // SetEndOfFile extends without writing (Wine: a hole in its host's file system).
    HANDLE handle = CreateFileW(U8(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    LARGE_INTEGER end;
    end.QuadPart = size;
    const bool sparse = WriteFile(handle, kHead, sizeof kHead - 1, &written, nullptr) &&
                        written == sizeof kHead - 1 && SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) &&
                        SetEndOfFile(handle);
    CloseHandle(handle);
#else
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, kHead, sizeof kHead - 1) == static_cast<ssize_t>(sizeof kHead - 1) &&
                         ::ftruncate(fd, size) == 0;
    struct stat st {};
    const bool sparse = written && ::fstat(fd, &st) == 0 && st.st_blocks * 512 < (1 << 20);
    ::close(fd);
#endif
    if (!sparse) fs::remove(U8(file));
    return sparse;
  }

  // The file's size and its first bytes.
  std::string State(const std::string& name) const {
    const std::string file = setup.saves + "/" + name + ".json";
    std::ifstream in(file, std::ios::binary);
    std::string head(sizeof kHead - 1, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return std::to_string(fs::file_size(file)) + " " + head;
  }

  Installation setup;
  const int64_t limit = kLargestCharacterFile;
};

TEST_F(TooLargeFile, OneByteOverTheLimitIsRefusedWithItsSize) {
  if (!MakeSparse("Limit", limit) || !MakeSparse("Huge", limit + 1)) GTEST_SKIP() << "no sparse files here";
  std::string error;
  EXPECT_TRUE(CharacterFileFits(setup.saves + "/Limit.json", &error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(CharacterFileFits(setup.saves + "/Huge.json", &error));
  EXPECT_NE(error.find(setup.saves + "/Huge.json"), std::string::npos) << error;
  EXPECT_NE(error.find("1073741825 bytes"), std::string::npos) << error;
  EXPECT_NE(error.find("1 GiB"), std::string::npos) << error;
  EXPECT_TRUE(CharacterFileFits(setup.saves + "/Absent.json"));  // the read reports that one
}

TEST_F(TooLargeFile, TheEditorLoadsNothingFromItAndSavesNothingOverIt) {
  if (!MakeSparse("Huge", limit + 1)) GTEST_SKIP() << "no sparse files here";
  const std::string before = State("Huge");
  const Measured measured = MeasurePeak([&](const auto&) -> std::string {
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Small");
    if (MainWindow::Values(window.stats)[0] != "3") return "Small did not load";
    // Treated as a file that cannot be read: an empty character, which is never saved.
    window.SelectCharacter("Huge");
    if (MainWindow::Values(window.stats) != std::vector<std::string>(9, "")) return "Huge was read";
    if (window.app.document().NodeCount() != 0) return "the document holds something";
    window.stats.Edit(1, 1, "10");
    std::string error;
    if (window.app.OnSaveClicked(&error)) return "saved over the file";
    return "";
  });
  EXPECT_EQ(measured.failure, "");
  // Reading it would have taken a gigabyte.
  if (measured.growth >= 0) {
    EXPECT_LT(measured.growth, 128 << 20);
  }
  EXPECT_EQ(State("Huge"), before);
  EXPECT_FALSE(fs::exists(setup.saves + "/" + kBackupFolderName));
}

TEST_F(TooLargeFile, TheCliRefusesItWithExitTwoAndTheReason) {
  if (!MakeSparse("Huge", limit + 1)) GTEST_SKIP() << "no sparse files here";
  const std::string before = State("Huge");
  const std::string file = setup.saves + "/Huge.json";
  const std::vector<std::vector<std::string>> commands = {
      {"stats", "Huge", "--saves", setup.saves},
      {"set", "Huge", "Stats.Level", "10", "--saves", setup.saves},
      {"json", "nodes", file},
      {"json", "set", file, "Stats.Level", "10", "--write"},
  };
  for (const std::vector<std::string>& command : commands) {
    const ProgramResult result = RunCliIn(command);
    EXPECT_EQ(result.exitCode, 2) << command[0] << " " << command[1];
    EXPECT_EQ(result.out, "") << command[1];
    EXPECT_NE(result.err.find("1 GiB"), std::string::npos) << command[1] << ": " << result.err;
  }
  EXPECT_EQ(State("Huge"), before);
  EXPECT_FALSE(fs::exists(setup.saves + "/" + kBackupFolderName));
  // The character beside it is served as ever.
  EXPECT_EQ(RunCliIn({"stats", "Small", "--saves", setup.saves}).exitCode, 0);
}

}  // namespace
}  // namespace reliability
