// ReplaceFileAtomically: the new bytes arrive whole, or the old file stays whole, and no
// temporary file is left behind either way.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/temp_folder_test.h"

namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public TempFolderTest {
 protected:
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
};

TEST_F(ReplaceFileTest, WritesExactlyTheBytes) {
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  const std::string contents[] = {"[A]\r\nx=1\r\n", "", std::string("\0\xFF\r\n\xEF\xBB\xBF", 6), big,
                                  "short"};
  const std::string path = PathOf("data.ini");
  for (const std::string& bytes : contents) {
    SCOPED_TRACE(bytes.size());
    std::string error = "untouched";
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, bytes, &error));
    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
  }
}

TEST_F(ReplaceFileTest, RelativePathInTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  const bool ok = platform::ReplaceFileAtomically("plain.ini", "x");
  fs::current_path(previous);
  ASSERT_TRUE(ok);
  EXPECT_EQ(Read(PathOf("plain.ini")), "x");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"plain.ini"});
}

TEST_F(ReplaceFileTest, KeepsPermissions) {
  const std::string path = PathOf("data.ini");
  for (mode_t mode : {0600, 0640, 0755, 0444}) {
    SCOPED_TRACE(mode);
    Write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(platform::ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(ModeOf(path), mode);
    EXPECT_EQ(Read(path), "new");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  }
}

TEST_F(ReplaceFileTest, LinkStaysALink) {
  fs::create_directory(folder_ / "real");
  Write(PathOf("real/target.ini"), "old");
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
    struct rlimit limit {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    std::string error;
    bool ok = platform::ReplaceFileAtomically(path, std::string(100000, 'n'), &error);
    ::_exit(ok ? 1 : (error.empty() ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success, 2: no reason given";
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

TEST_F(ReplaceFileTest, FailureInReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string path = PathOf("data.ini");
  Write(path, "old content");
  ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileAtomically(path, "new content", &error));
  EXPECT_FALSE(error.empty());
  ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
  EXPECT_EQ(Read(path), "old content");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

TEST_F(ReplaceFileTest, FailureWhenTargetIsNotAFile) {
  fs::create_directory(folder_ / "data.ini");
  Write(PathOf("data.ini/inside"), "kept");
  std::string error;
  EXPECT_FALSE(platform::ReplaceFileAtomically(PathOf("data.ini"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder_ / "data.ini"));
  EXPECT_EQ(Read(PathOf("data.ini/inside")), "kept");
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});

  error.clear();
  EXPECT_FALSE(platform::ReplaceFileAtomically(PathOf("missing/data.ini"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"data.ini"});
}

}  // namespace
