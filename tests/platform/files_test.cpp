// ReplaceFileAtomically: the new bytes arrive whole, or the old file stays whole, and no
// temporary file is left behind either way. The file calls with names no code page spells.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folders.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

// Fixture over TempFolderTest whose temporary folder (folder_) and file helpers every test below
// uses; on POSIX it adds ModeOf for checking permission bits.
class ReplaceFileTest : public TempFolderTest {
#ifndef _WIN32
 protected:
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits, so the result compares directly with the mode passed to chmod.
    return st.st_mode & 07777;
  }
#endif
};

TEST_F(ReplaceFileTest, WritesExactlyTheBytes) {
  // 3 << 20 is 3,145,728 bytes; i * 131 % 251 gives a pattern that does not repeat every 256 bytes
  // (i = 2 gives 262 % 251 = 11), so misplaced or dropped blocks show up.
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  // The list holds an empty file, NUL bytes and a UTF-8 BOM, and puts "short" after the big one,
  // so each replacement must also cut the file down, not overwrite it in place.
  const std::string contents[] = {"[A]\r\nx=1\r\n", "", std::string("\0\xFF\r\n\xEF\xBB\xBF", 6), big,
                                  "short"};
  const std::string path = PathOf("data.ini");
  for (const std::string& bytes : contents) {
    SCOPED_TRACE(bytes.size());
    std::string error = "untouched";
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, bytes, &error));
    EXPECT_EQ(Read(path), bytes);
    // After each replacement only the target is in the folder: no temporary file remains.
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
  }
}

TEST_F(ReplaceFileTest, RelativePathInTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const bool ok = platform::ReplaceFileAtomically("plain.ini", "x");
  // The working folder is restored before any assertion, so a failure cannot leave later tests
  // running inside the temporary folder.
  fs::current_path(previous);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Read(PathOf("plain.ini")), "x");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"plain.ini"});
}

// Modes, links, file-size limits and folder permissions are POSIX matters: Windows has its own
// read-only attribute (ReadOnlyFileIsNotReplacedOnWindows).
#ifndef _WIN32
TEST_F(ReplaceFileTest, KeepsPermissions) {
  const std::string path = PathOf("data.ini");
  // 0444 is included because on POSIX the folder's permission, not the file's mode, decides
  // whether it can be replaced.
  for (mode_t mode : {0600, 0640, 0755, 0444}) {
    SCOPED_TRACE(mode);
    Write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Read(path), "new");
    // Back to 0600 so the next round's Write can open the file.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  }
}

TEST_F(ReplaceFileTest, LinkStaysALink) {
  fs::create_directory(folder_ / "real");
  Write(PathOf("real/target.ini"), "old");
  // The link target is relative to the link's own folder; the replacement must write through it
  // and leave the link itself in place.
  fs::create_symlink("real/target.ini", folder_ / "link.ini");

  ASSERT_TRUE(platform::ReplaceFileAtomically(PathOf("link.ini"), "new"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.ini"));
  EXPECT_EQ(fs::read_symlink(folder_ / "link.ini"), fs::path("real/target.ini"));
  EXPECT_EQ(Read(PathOf("real/target.ini")), "new");
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"link.ini", "real"}));
  EXPECT_EQ(Names(folder_ / "real"), std::vector<std::string>{"target.ini"});
}

TEST_F(ReplaceFileTest, FailureOverFileSizeLimitKeepsTheOldFile) {
  const std::string path = PathOf("data.ini");
  Write(path, "old content");
  // In a child, so the limit binds only there; the write of the temporary file fails part way.
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // A 16-byte RLIMIT_FSIZE makes the 100,000-byte write fail part way; exit 3 means the limit
    // could not be set.
    struct rlimit limit {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    std::string error;
    bool ok = platform::ReplaceFileAtomically(path, std::string(100000, 'n'), &error);
    ::_exit(ok ? 1 : (error.empty() ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal, such as the default action of SIGXFSZ, is reported here instead of
  // as an exit code.
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: no reason given";
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

TEST_F(ReplaceFileTest, FailureInReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string path = PathOf("data.ini");
  Write(path, "old content");
  // 0500 lets the folder be read and listed but not written, so no temporary file can be created
  // beside the target.
  ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileAtomically(path, "new content", &error));
  EXPECT_FALSE(error.empty());
  // Write access is restored before the remaining checks so the fixture can still remove the
  // folder.
  ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

#endif  // !_WIN32

TEST_F(ReplaceFileTest, FailureWhenTargetIsNotAFile) {
  // A folder named like the target, with a file inside, must survive the failed replacement
  // untouched.
  fs::create_directory(folder_ / "data.ini");
  Write(PathOf("data.ini/inside"), "kept");
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileAtomically(PathOf("data.ini"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder_ / "data.ini"));
  EXPECT_EQ(Read(PathOf("data.ini/inside")), "kept");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});

  error.clear();
  // With a missing parent folder the call fails and creates nothing.
  EXPECT_FALSE(platform::ReplaceFileAtomically(PathOf("missing/data.ini"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

// A file marked read-only keeps its bytes and its mark, and the caller hears why.
TEST_F(ReplaceFileTest, ReadOnlyFileIsNotReplacedOnWindows) {
#ifndef _WIN32
  GTEST_SKIP() << "POSIX replaces a file whatever its mode; the folder's permission decides";
#endif
  const std::string path = PathOf("Hero.json");
  Write(path, "old");
  // Every write bit is cleared so that StatusOf must report the file as read-only.
  fs::permissions(testsupport::U8(path), fs::perms::owner_write | fs::perms::group_write |
                                             fs::perms::others_write, fs::perm_options::remove);
  ASSERT_TRUE(platform::StatusOf(path).value_or(platform::FileStatus{}).readOnly);
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileAtomically(path, "new", &error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"Hero.json"});
  // Adding owner_write clears the mark again; the replacement that follows must then succeed.
  fs::permissions(testsupport::U8(path), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(platform::StatusOf(path).value_or(platform::FileStatus{}).readOnly);
  EXPECT_TRUE(platform::ReplaceFileAtomically(path, "new"));
  EXPECT_EQ(Read(path), "new");
}

// Every file call with a user and a character folder that GBK and the ANSI code pages cannot
// spell: paths are UTF-8 in the program and UTF-16 at the Windows calls.
TEST_F(ReplaceFileTest, NamesNoCodePageSpells) {
  const std::string user = PathOf("Łukasz");
  const std::string folder = user + platform::kPathSeparator + "김민준";
  // The emoji lies beyond U+FFFF, so in UTF-16 it is a surrogate pair.
  const std::string file = folder + platform::kPathSeparator + "星 月 🌙.json";
  // The trailing separator asks for the folder itself; both missing levels are created.
  ASSERT_TRUE(platform::CreateFolders(folder + platform::kPathSeparator));
  EXPECT_EQ(platform::SubfolderNames(user), std::vector<std::string>{"김민준"});
  bool exists = true;
  ASSERT_TRUE(platform::WriteNewFile(file, "first", nullptr, &exists));
  EXPECT_FALSE(exists);
  // WriteNewFile refuses an existing file and reports it through exists; the contents stay
  // "first".
  EXPECT_FALSE(platform::WriteNewFile(file, "again", nullptr, &exists));
  EXPECT_TRUE(exists);
  EXPECT_TRUE(platform::FileExists(file));
  EXPECT_FALSE(platform::FileExists(folder));
  EXPECT_EQ(platform::ReadWholeFile(file), std::optional<std::string>("first"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "second"));
  EXPECT_EQ(Read(file), "second");
  const std::optional<platform::FileStatus> status = platform::StatusOf(file);
  ASSERT_TRUE(status);
  // 6 is the length of "second".
  EXPECT_EQ(status->size, 6);
  EXPECT_TRUE(status->regular);
  // 1600000000 seconds times 10^9 gives a lower bound in nanoseconds.
  EXPECT_GT(status->modified, int64_t{1600000000} * 1000000000);  // a time since 1970 in ns
  std::vector<std::string> found;
  // "*.JSON" matches ".json", so matching ignores case; true yields full paths, false bare names.
  EXPECT_EQ(platform::FindFiles(folder, "*.JSON", true, found), 1);
  EXPECT_EQ(found, std::vector<std::string>{file});
  // Each "?" stands for one character, 星 and 月, though each takes three bytes in UTF-8.
  EXPECT_EQ(platform::FindFiles(folder, "? ? *.json", false, found), 1);  // "?": one character
  EXPECT_EQ(found, std::vector<std::string>{"星 月 🌙.json"});
  EXPECT_TRUE(platform::RemoveFile(file));
  EXPECT_FALSE(platform::ReadWholeFile(file));
  // Removing a file that is already gone reports failure.
  EXPECT_FALSE(platform::RemoveFile(file));
}

}  // namespace
