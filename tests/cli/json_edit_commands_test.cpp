// fendra-cli json get | info | print | set | rename | insert | delete | replace, run as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Nodes: 1 root, 2 Stats, 3 Level, 4 Name (UTF-8 "中"), 5 l, 6 [0], 7 [1], 8 s.
constexpr std::string_view kSave = "{\"Stats\":{\"Level\":12,\"Name\":\"\xE4\xB8\xAD\"},\"l\":[1,2],\"s\":\"x\"}";

constexpr std::string_view kSaveNodes =
    "node\t1\t1\t4\t0\t\t{ 3 }\n"
    "node\t2\t2\t4\t4\tStats\t{ 2 }\n"
    "node\t3\t3\t1\t4\tLevel\t12\n"
    "node\t4\t3\t2\t4\tName\t\xE4\xB8\xAD\n"
    "node\t5\t2\t5\t4\tl\t[ 2 ]\n"
    "node\t6\t3\t1\t5\t[0]\t1\n"
    "node\t7\t3\t1\t5\t[1]\t2\n"
    "node\t8\t2\t2\t4\ts\tx\n";

// Each test gets a fresh temporary folder holding hero.json with kSave in it. TearDown removes the
// whole folder, editor-backups included, so no test sees another test's backups.
class JsonEditCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::U8(testsupport::MakeTempFolder("fendra-json-edit"));
    file_ = (folder_ / "hero.json").string();
    Write(file_, kSave);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode writes CR LF pairs and UTF-8 bytes exactly as given, with no newline translation.
  static void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Reads the whole file in binary mode, so comparisons against expected bytes are exact.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Puts the "json" subcommand in front. args is taken by value, so the insert never touches the
  // caller's vector.
  CliResult Json(std::vector<std::string> args) {
    args.insert(args.begin(), "json");
    return RunCli(args);
  }

  fs::path folder_;
  std::string file_;
};

// `get` prints type, node index and value, tab separated. For example, Stats.Level gives type 1,
// node 3, value 12. An object prints its member count as "{ 2 }", or the bare 2 with --decode. An
// empty path selects the root. A missing path exits 1 and prints nothing.
TEST_F(JsonEditCommands, GetPrintsTypeIndexAndValue) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"Stats.Level"}, 0, "1\t3\t12\n"},
      {{"Stats.Name"}, 0, "2\t4\t\xE4\xB8\xAD\n"},
      {{"Stats.Name", "--raw"}, 0, "2\t4\t\xE4\xB8\xAD\n"},  // raw: the file's bytes unconverted
      {{"Stats"}, 0, "4\t2\t{ 2 }\n"},
      {{"Stats", "--decode"}, 0, "4\t2\t2\n"},
      {{}, 0, "4\t1\t{ 3 }\n"},
      {{"Stats", "--index", "6"}, 0, "1\t6\t1\n"},       // an index inside the table wins
      {{"--index", "99", "l[1]"}, 0, "1\t7\t2\n"},       // outside: the path is used
      {{"Stats.Gold"}, 1, ""},
  };
  // Every case runs "get FILE" followed by that case's own arguments.
  for (const Case& c : cases) {
    std::vector<std::string> args{"get", file_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = Json(args);
    EXPECT_EQ(result.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
  }
}

TEST_F(JsonEditCommands, GetDecodesEscapesAndReadsStandardInput) {
  const CliResult result = RunCli({"json", "get", "-", "a", "--decode"}, R"({"a":"x\"\u4E2Dy"})");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "2\t2\tx\"\xE4\xB8\xADy\n");
}

// --index 2 with an empty path selects node 2 and prints its path, Stats. A missing path exits 1
// but still prints an info row of zeros with an empty path.
TEST_F(JsonEditCommands, InfoDescribesWhereTheNodeStands) {
  CliResult result = Json({"info", file_, "l[1]"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "info\t7\t0\t0\t1\t5\tl[1]\n");
  result = Json({"info", file_, "", "--index", "2"});
  EXPECT_EQ(result.out, "info\t2\t2\t2\t0\t1\tStats\n");
  result = Json({"info", file_, "missing"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "info\t0\t1\t0\t0\t0\t\n");
}

// Without a path, `print` writes kSave byte for byte with no trailing newline. --pretty indents
// with tabs and breaks lines with CR LF. A member printed alone keeps its name in front of its
// value. A missing path exits 1 with empty output.
TEST_F(JsonEditCommands, PrintWritesTheTextExactly) {
  CliResult result = Json({"print", file_});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kSave);
  result = Json({"print", file_, "l", "--pretty"});
  EXPECT_EQ(result.out, "\"l\":\t\r\n[\r\n\t1,\r\n\t2\r\n]");
  result = Json({"print", file_, "Stats.Name"});
  EXPECT_EQ(result.out, "\"Name\":\"\xE4\xB8\xAD\"\r\n");
  result = Json({"print", file_, "nothing"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
}

TEST_F(JsonEditCommands, EditsThatOnceWroteBrokenFilesWriteFilesThatLoad) {
  // A member name holding a quote is escaped (\u0022: a name ends at the first quote).
  Write(file_, R"({"o":{}})");
  // With --write the file is saved in the pretty form, with tabs and CR LF, not in the compact
  // input form.
  CliResult result = Json({"insert", file_, "o", "--name", "x\"y", "--write"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Read(file_), "{\r\n\t\"o\":\t\r\n\t{\r\n\t\t\"x\\u0022y\":\tnull\r\n\t}\r\n}");
  // A forced type its text does not fit is refused: exit 1, and nothing is written.
  Write(file_, kSave);
  fs::remove_all(folder_ / "editor-backups");
  // In the node tables, type 1 is a number and type 3 a boolean; "abc" fits neither.
  for (const char* type : {"1", "3"}) {
    result = Json({"set", file_, "Stats.Level", "abc", "--type", type, "--write"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "result\t0\t3\n");
    EXPECT_EQ(Read(file_), kSave);
    EXPECT_FALSE(fs::exists(folder_ / "editor-backups"));
  }
  // A lax word ending in a backslash, and a lone lead byte before the closing quote.
  result = RunCli({"json", "print", "-", "--raw"}, "{\"a\":x\\,\"b\":\"x\x81\",\"c\":2}");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, R"({"a":"x\\","b":"x?","c":2})");
}

// A compact print of the same file succeeds. The refusal comes before any output, so stdout stays
// empty. Exit 2, not 1, sets this failure apart from a missing path.
TEST_F(JsonEditCommands, PrintRefusesATextPastOneGibibyte) {
  // 100,000 nested arrays: 200,000 bytes compact, fifteen gigabytes pretty.
  const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
  Write(file_, deep);
  CliResult result = Json({"print", file_, "--pretty"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("the text would be 15000649998 bytes, more than the 1 GiB"),
            std::string::npos)
      << result.err;
  result = Json({"print", file_});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, deep);
}

// The first output line is the result row, and the rest is the node table after the edit. A failed
// edit prints kSaveNodes unchanged, and without --write the file is never touched.
TEST_F(JsonEditCommands, EditsPrintTheResultAndTheEditedTable) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string resultLine;
    std::string changedLine;  // a node line the edited table must hold ("" to skip)
  };
  const std::vector<Case> cases = {
      {{"set", file_, "Stats.Level", "-5"}, 0, "result\t1\t3", "node\t3\t3\t1\t4\tLevel\t-5\n"},
      {{"set", file_, "Stats.Level", " TRUE "}, 0, "result\t1\t3", "node\t3\t3\t3\t4\tLevel\ttrue\n"},
      {{"set", file_, "s", "a\"b"}, 0, "result\t1\t8", "node\t8\t2\t2\t4\ts\ta\\\"b\n"},
      {{"set", file_, "s", "a\"b", "--escape", "0"}, 0, "result\t1\t8", "node\t8\t2\t2\t4\ts\ta\"b\n"},
      {{"set", file_, "s", "\xE4\xB8\xAD", "--escape", "3"}, 0, "result\t1\t8", "node\t8\t2\t2\t4\ts\t\\u4E2D\n"},
      {{"set", file_, "Stats.Level", "TRUE", "--type", "3"}, 0, "result\t1\t3", "node\t3\t3\t3\t4\tLevel\tTRUE\n"},
      {{"set", "--index", "3", file_, "", "7"}, 0, "result\t1\t3", "node\t3\t3\t1\t4\tLevel\t7\n"},
      {{"set", file_, "Stats.Gold", "1"}, 1, "result\t0\t0", ""},
      {{"rename", file_, "s", "t/u", "--escape", "4"}, 0, "result\t1\t8", "node\t8\t2\t2\t4\tt\\/u\tx\n"},
      {{"rename", file_, "l[0]", "[3]"}, 0, "result\t1\t9", "node\t9\t3\t1\t5\t[3]\t1\n"},
      {{"rename", file_, "l[0]", "03"}, 1, "result\t0\t6", ""},
      {{"insert", file_, "l"}, 0, "result\t8\t8", "node\t8\t3\t6\t5\t[2]\tnull\n"},
      {{"insert", file_, "l", "--position", "0"}, 0, "result\t6\t6", "node\t6\t3\t6\t5\t[0]\tnull\n"},
      {{"insert", file_, "l", "--name", "[1]"}, 0, "result\t7\t7", "node\t7\t3\t6\t5\t[1]\tnull\n"},
      {{"insert", file_, "Stats", "--name", "Gold"}, 0, "result\t5\t5", "node\t5\t3\t6\t4\tGold\tnull\n"},
      {{"insert", file_, "l", "--position", "-1"}, 1, "result\t0\t0", ""},
      {{"insert", file_, "s"}, 1, "result\t0\t0", ""},
      {{"delete", file_, "l[0]"}, 0, "result\t1\t6", "node\t6\t3\t1\t5\t[0]\t2\n"},
      {{"delete", file_, "nothing"}, 1, "result\t0\t0", ""},
      {{"replace", file_, "l[1]", "{\"k\":[true]}"}, 0, "result\t1\t7", "node\t9\t5\t3\t5\t[0]\ttrue\n"},
      {{"replace", file_, "s", "\"Fresh\":\"\xE4\xB8\xAD\"", "--keep-name"}, 0, "result\t1\t8",
       "node\t8\t2\t2\t4\tFresh\t\xE4\xB8\xAD\n"},
      {{"replace", file_, "s", "{\"k\":tRue}"}, 1, "result\t0\t8", ""},
  };
  for (const Case& c : cases) {
    const CliResult result = Json(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << what;
    // ASSERT stops this test at a wrong result row, so the table checks after it do not pile up
    // noise.
    ASSERT_EQ(result.out.substr(0, result.out.find('\n')), c.resultLine) << what;
    // If the output has no newline, find returns npos and npos + 1 wraps to 0, so the table
    // becomes the whole output.
    const std::string table = result.out.substr(result.out.find('\n') + 1);
    if (c.exitCode != 0) {
      EXPECT_EQ(table, kSaveNodes) << what;
    }
    if (!c.changedLine.empty()) {
      EXPECT_NE(table.find(c.changedLine), std::string::npos) << what << table;
    }
    EXPECT_EQ(Read(file_), kSave) << what;  // without --write the file stays as it was
  }
}

// With --write only the result row is printed, with no table. The file is rewritten in the pretty
// form, and the bytes it held are copied into editor-backups first.
TEST_F(JsonEditCommands, WriteSavesAsTheEditorSavesACharacter) {
  const CliResult result = Json({"set", file_, "Stats.Level", "75", "--write"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, "result\t1\t3\n");
  EXPECT_EQ(Read(file_),
            "{\r\n\t\"Stats\":\t\r\n\t{\r\n\t\t\"Level\":\t75,\r\n\t\t\"Name\":\t\"\xE4\xB8\xAD\"\r\n"
            "\t},\r\n\t\"l\":\t\r\n\t[\r\n\t\t1,\r\n\t\t2\r\n\t],\r\n\t\"s\":\t\"x\"\r\n}");
  // The bytes it replaced are kept, and no temporary file is left behind.
  std::vector<std::string> backups;
  // Collects the content of every file in editor-backups. Exactly one is expected, holding kSave.
  for (const auto& entry : fs::directory_iterator(folder_ / "editor-backups"))
    backups.push_back(Read(entry.path().string()));
  EXPECT_EQ(backups, std::vector<std::string>{std::string(kSave)});
  std::vector<std::string> names;
  // The names are sorted because directory_iterator gives no fixed order. Only hero.json and
  // editor-backups may remain after the write.
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(testsupport::Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"editor-backups", "hero.json"}));
}

// A failed edit with --write exits 1, prints only its result row, and never creates the backups
// folder.
TEST_F(JsonEditCommands, WriteAfterAFailedEditWritesNothing) {
  const CliResult result = Json({"delete", file_, "nothing", "--write"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "result\t0\t0\n");
  EXPECT_EQ(Read(file_), kSave);
  EXPECT_FALSE(fs::exists(folder_ / "editor-backups"));
}

// Exit 2 covers failures to read or write files and bad arguments, which keeps them apart from the
// exit 1 of a refused edit.
TEST_F(JsonEditCommands, WriteFailuresAreReportedWithExitTwo) {
  // The backup cannot be made where a file blocks the backup folder: nothing is overwritten.
  Write((folder_ / "editor-backups").string(), "in the way");
  CliResult result = Json({"insert", file_, "l", "--write"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err, "");
  EXPECT_EQ(Read(file_), kSave);

  // Input read from "-" combined with --write is refused with exit 2 and a message on stderr.
  result = RunCli({"json", "set", "-", "s", "1", "--write"}, std::string(kSave));
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err, "");

  result = Json({"get", (folder_ / "absent.json").string(), "a"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err, "");
  result = Json({"set", file_, "s"});  // VALUE missing
  EXPECT_EQ(result.exitCode, 2);
}

}  // namespace
