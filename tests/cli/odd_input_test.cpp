// Input that is not what a command expects: a missing character folder, names with control
// characters, a FIFO as FILE, a FILE that is not JSON, a save that is not standard JSON.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/cli/character_folder.h"

namespace {

using cli_test::CharacterFolder;
using cli_test::Lines;
using cli_test::ReadFile;
using cli_test::WriteFile;
namespace fs = std::filesystem;

// Uses the CharacterFolder fixture unchanged, with its root, saves and Run.
class OddInput : public CharacterFolder {};

// --saves is given a path that is missing or a regular file: exit 2, empty stdout, and the reason
// on stderr.
TEST_F(OddInput, ListWithoutACharacterFolderSaysSo) {
  WriteFile(root / "plain.txt", "x");
  const std::pair<fs::path, const char*> cases[] = {{root / "missing", "no such folder"},
                                                    {root / "plain.txt", "not a folder"}};
  for (const auto& [folder, reason] : cases) {
    const CliResult list = RunCli({"list", "--saves", testsupport::Utf8(folder)});
    EXPECT_EQ(list.exitCode, 2) << folder;
    EXPECT_EQ(list.out, "");
    EXPECT_NE(list.err.find(reason), std::string::npos) << list.err;
  }
}

#ifndef _WIN32
// Names containing a newline or an ESC byte are allowed on POSIX but not on Windows. `list` prints
// them escaped as \n and \e, so no raw ESC reaches the terminal.
TEST_F(OddInput, ListEscapesControlCharactersInNames) {
  WriteFile(saves / "two\nlines.json", "{}");
  WriteFile(saves / "esc\x1b[31m.json", "{}");
  const CliResult list = Run({"list"});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out.find('\x1b'), std::string::npos);
  const std::vector<std::string> lines = Lines(list.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "two\\nlines"), lines.end()) << list.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "esc\\e[31m"), lines.end()) << list.out;
}

// Opening a FIFO for reading blocks until a writer appears. Both a reading command and a writing
// command must refuse it with exit 2 and "not a regular file".
TEST_F(OddInput, AFifoIsRefusedInsteadOfRead) {
  const fs::path fifo = root / "pipe.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"json", "nodes", fifo.string()},
        std::vector<std::string>{"json", "set", fifo.string(), "a", "1", "--write"}}) {
    const CliResult run = RunCli(args);  // before, this never returned
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
  }
}
#endif

// A colon-separated text and an empty file are each given as the second save of diff. Both exit 2
// with "is not JSON" and print nothing on stdout.
TEST_F(OddInput, DiffWithAFileThatIsNotJsonSaysSo) {
  WriteFile(saves / "Aria.json", "{\"Stats\":{\"Level\":1}}");
  const std::pair<std::string, std::string> files[] = {
      {"passwd", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n"},
      {"empty", ""},
  };
  for (const auto& [name, text] : files) {
    WriteFile(root / name, text);
    const CliResult diff = Run({"diff", "Aria", testsupport::Utf8(root / name)});
    EXPECT_EQ(diff.exitCode, 2) << name;
    EXPECT_EQ(diff.out, "") << name;
    EXPECT_NE(diff.err.find("is not JSON"), std::string::npos) << diff.err;
  }
}

// A save the engine reads but saving would change: set refuses without --force, and diff lists
// each value that would be written differently, though nothing was edited.
TEST_F(OddInput, ASaveThatIsNotStandardJsonIsNotRewrittenSilently) {
  // The raw byte \xE9 and the escapes \q and \x41 are not standard JSON. That makes set refuse,
  // and diff lists exactly the Name and Motto lines.
  const std::string text = "{\"Stats\":{\"Level\":1},\"Name\":\"R\xE9nger\",\"Motto\":\"\\q\\x41\"}";
  WriteFile(saves / "Aria.json", text);
  const CliResult set = Run({"set", "Aria", "Stats.Level", "2"});
  EXPECT_EQ(set.exitCode, 1);
  EXPECT_NE(set.err.find("not standard JSON"), std::string::npos) << set.err;
  EXPECT_EQ(ReadFile(saves / "Aria.json"), text);

  WriteFile(root / "copy.json", text);
  const CliResult diff = Run({"diff", "Aria", testsupport::Utf8(root / "copy.json")});
  EXPECT_EQ(diff.exitCode, 1) << diff.err;
  const std::vector<std::string> lines = Lines(diff.out);
  ASSERT_EQ(lines.size(), 2u) << diff.out;
  EXPECT_EQ(lines[0].substr(0, lines[0].find('\t')), "Name");
  EXPECT_NE(lines[0].find("\\\\xE9"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "Motto");

  // --force lets the same set go through.
  EXPECT_EQ(Run({"set", "Aria", "Stats.Level", "2", "--force"}).exitCode, 0);
}

}  // namespace
