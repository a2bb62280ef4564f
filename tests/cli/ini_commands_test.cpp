// fendra-cli ini ...: output forms, exit codes, code-page conversion at the terminal, --write.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. Unlike the character tests' helper, a missing file gives an
// empty string rather than a marker, so comparing against kFile is how the tests see that nothing
// was written.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the CR LF line ends byte for byte. No folders are created, so the parent must
// already exist, as SetUp's temporary folder does.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// GBK bytes of the Chinese texts used below, and their UTF-8 forms.
const std::string kNameGbk = "\xC3\xFB\xD7\xD6";  // 名字
// The UTF-8 forms are what the commands take and print by default; the GBK forms are what the file
// holds and what --raw passes and prints.
const std::string kNameUtf8 = "\xE5\x90\x8D\xE5\xAD\x97";
const std::string kKeyGbk = "\xBC\xFC";  // 键
const std::string kKeyUtf8 = "\xE9\x94\xAE";
const std::string kValueGbk = "\xD6\xB5";  // 值
const std::string kValueUtf8 = "\xE5\x80\xBC";

// A file as a user might keep it: noise lines, a duplicate key, an entry before any header.
const std::string kFile = "top=dropped\r\n[" + kNameGbk + "]\r\n" + kKeyGbk + "=" + kValueGbk +
                          "\r\nlevel=\xA3\xB1\xA3\xB2.7\r\nnote=one{\\r\\n}two\r\nnoise\r\n[B]\r\n"
                          "x=1\r\ny=2\r\nx=3\r\n";
// The same as the engine writes it.
const std::string kFirst = "[" + kNameGbk + "]\r\n" + kKeyGbk + "=" + kValueGbk +
                           "\r\nlevel=\xA3\xB1\xA3\xB2.7\r\nnote=one{\\r\\n}two\r\n";
// The duplicate x in section B becomes one entry holding the later value: x=1, y=2, x=3 come out
// as x=3 then y=2, with x still in its first place.
const std::string kSecond = "[B]\r\nx=3\r\ny=2\r\n";
// Neither the "top" entry before any header nor the "noise" line survives. This is what dump
// prints and what any --write leaves on disk.
const std::string kNormalised = kFirst + kSecond;

// Each test gets a fresh temporary folder holding data.ini with kFile's bytes; file_ is that path
// as the string handed to the program.
class IniCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testsupport::MakeTempFolder("fendra-cli-ini");
    ASSERT_FALSE(folder.empty());
    folder_ = testsupport::U8(folder);
    file_ = (folder_ / "data.ini").string();
    WriteFile(file_, kFile);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code form keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  std::string file_;
};

TEST_F(IniCommandsTest, Queries) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Every case runs on the unchanged file. Printed lines end in LF alone although the file uses CR
  // LF. With --int, a value that is no number and a missing key both print 0, and options may
  // stand anywhere among the arguments.
  const std::vector<Case> cases = {
      {{"ini", "sections", file_}, kNameUtf8 + "\nB\n"},
      {{"ini", "keys", file_, kNameUtf8}, kKeyUtf8 + "\nlevel\nnote\n"},
      {{"ini", "keys", file_, "B"}, "x\ny\n"},
      {{"ini", "keys", file_, "none"}, ""},
      {{"ini", "get", file_, kNameUtf8, kKeyUtf8}, kValueUtf8 + "\n"},
      {{"ini", "get", file_, "B", "x"}, "3\n"},
      {{"ini", "get", file_, kNameUtf8, "note"}, "one\r\ntwo\n"},  // decoded, printed as it is
      {{"ini", "get", file_, "B", "missing"}, "\n"},
      {{"ini", "get", file_, "B", "missing", "--default", kValueUtf8}, kValueUtf8 + "\n"},
      {{"ini", "get", file_, "B", "x", "--default", "unused"}, "3\n"},
      {{"ini", "get", file_, kNameUtf8, "level", "--int"}, "12\n"},
      {{"ini", "get", "--int", file_, kNameUtf8, kKeyUtf8}, "0\n"},
      {{"ini", "get", file_, "B", "missing", "--int"}, "0\n"},
      {{"ini", "get", file_, "--default", "-5", "B", "--int", "missing"}, "-5\n"},
      // --raw: arguments reach the engine as they are, texts come back as GBK.
      {{"ini", "sections", "--raw", file_}, kNameGbk + "\nB\n"},
      {{"ini", "get", file_, kNameGbk, kKeyGbk, "--raw"}, kValueGbk + "\n"},
      {{"ini", "get", file_, kNameUtf8, kKeyUtf8, "--raw"}, "\n"},
      {{"ini", "dump", file_}, kNormalised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
#ifdef _WIN32
    // Windows passes arguments as UTF-16: GBK bytes cannot be given as they are.
    bool utf8 = true;
    // An argument is kept only if a UTF-8 to UTF-16 to UTF-8 round trip returns it unchanged. The
    // GBK bytes of the --raw cases fail this, so those cases are skipped on Windows.
    for (const std::string& arg : c.args) utf8 = utf8 && platform::Utf16ToUtf8(platform::Utf8ToUtf16(arg)) == arg;
    if (!utf8) continue;
#endif
    CliResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  // Checked once after all the queries. The noise lines and the duplicate key are still there,
  // which they would not be after a write.
  EXPECT_EQ(ReadFile(file_), kFile);  // queries never write
}

TEST_F(IniCommandsTest, EditsPrintTheNewFile) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Without --write, set and remove print the whole resulting document in GBK with CR LF. A
  // newline in a value is stored as the {\r\n} escape, and removing from an absent section prints
  // the normalised document unchanged.
  const std::vector<Case> cases = {
      {{"ini", "set", file_, "B", "y", "-2"}, kFirst + "[B]\r\nx=3\r\ny=-2\r\n"},
      {{"ini", "set", file_, "C", kKeyUtf8, "a\r\nb"},
       kNormalised + "[C]\r\n" + kKeyGbk + "=a{\\r\\n}b\r\n"},
      {{"ini", "remove", file_, "B", "x"}, kFirst + "[B]\r\ny=2\r\n"},
      {{"ini", "remove", file_, "B"}, kFirst},
      {{"ini", "remove", file_, kNameUtf8}, kSecond},
      {{"ini", "remove", file_, "none", "x"}, kNormalised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    CliResult run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    // Checked after each case, so every case starts from the original bytes.
    EXPECT_EQ(ReadFile(file_), kFile);  // printed, not written
  }
}

TEST_F(IniCommandsTest, WriteSavesAndPrintsNothing) {
  CliResult run = RunCli({"ini", "set", "--write", file_, kNameUtf8, "level", kValueUtf8});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  std::string expected = kNormalised;
  // The 6 is the length of the level value as stored: four bytes followed by ".7". Those bytes are
  // replaced by the GBK form of the new value.
  expected.replace(expected.find("\xA3\xB1\xA3\xB2.7"), 6, kValueGbk);
  EXPECT_EQ(ReadFile(file_), expected);

  // This run starts from the file the first run wrote, and --write here follows the positional
  // arguments.
  run = RunCli({"ini", "remove", file_, "B", "--write"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // B is the last section, so removing it drops everything from "[B]" to the end.
  EXPECT_EQ(ReadFile(file_), expected.substr(0, expected.find("[B]")));

  // Nothing but the file is left in the folder.
  std::vector<std::string> names;
  // The write leaves no temporary or second file beside data.ini.
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"data.ini"});
}

TEST_F(IniCommandsTest, RefusedEditsExitOneAndWriteNothing) {
  // An empty section or key name is refused with exit code 1, with or without --write.
  const std::vector<std::vector<std::string>> cases = {
      {"ini", "set", file_, "", "k", "v"},
      {"ini", "set", file_, "A", "", "v"},
      {"ini", "remove", file_, ""},
      {"ini", "remove", file_, "", "k"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    CliResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, 1);
    // Even a refused edit prints the document as read, normalised.
    EXPECT_EQ(run.out, kNormalised);  // the unchanged document

    std::vector<std::string> writing = args;
    writing.push_back("--write");
    run = RunCli(writing);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(file_), kFile);
  }
}

TEST_F(IniCommandsTest, UnreadableFileOrBadArgumentsExitTwo) {
  const std::string missing = (folder_ / "missing.ini").string();
  const std::string folder = folder_.string();
  // Exit code 2 covers a path that cannot be read (missing or a folder), an integer --default that
  // is a fraction or a very large number, too few arguments, and an unknown command. In each case
  // nothing is printed and the reason goes to standard error.
  const std::vector<std::vector<std::string>> cases = {
      {"ini", "sections", missing},
      {"ini", "keys", missing, "B"},
      {"ini", "get", missing, "B", "x"},
      {"ini", "dump", missing},
      {"ini", "set", missing, "B", "x", "1"},
      {"ini", "set", missing, "B", "x", "1", "--write"},
      {"ini", "remove", missing, "B", "--write"},
      {"ini", "dump", folder},
      {"ini", "get", file_, "B", "x", "--int", "--default", "1.5"},
      {"ini", "get", file_, "B", "x", "--int", "--default", "99999999999"},
      {"ini", "get", file_, "B"},
      {"ini", "set", file_, "B", "x"},
      {"ini", "frobnicate", file_},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    CliResult run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
  // Even set and remove with --write on a missing file must not create it.
  EXPECT_FALSE(fs::exists(missing));
}

// File-size limits (setrlimit, inherited by the program) are POSIX's; Windows has none to set.
#ifndef _WIN32
TEST_F(IniCommandsTest, FailedWriteExitsTwoAndKeepsTheFile) {
  // Under a file-size limit the new file cannot be written (root ignores read-only folders).
  // The program inherits the limit; this process lowers it only around the run.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit lowered = saved;
  lowered.rlim_cur = 1024;
  // The limit is lowered only around the run and restored before any check, so this test process
  // and its TearDown never work under 1024 bytes. The 4000-byte value makes the new file exceed
  // the limit.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  CliResult run = RunCli({"ini", "set", file_, "B", "big", std::string(4000, 'v'), "--write"});
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  // The failed write leaves the original bytes and no partial file behind.
  EXPECT_EQ(ReadFile(file_), kFile);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"data.ini"});
}
#endif  // !_WIN32

TEST_F(IniCommandsTest, EmptyFileIsAnEmptyDocument) {
  // An empty file reads as a document with no sections, and set --write on it creates section A in
  // the engine's CR LF form.
  WriteFile(file_, "");
  CliResult run = RunCli({"ini", "sections", file_});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  run = RunCli({"ini", "set", file_, "A", "k", "v", "--write"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFile(file_), "[A]\r\nk=v\r\n");
}

TEST_F(IniCommandsTest, HelpOnEveryCommand) {
  // Every ini subcommand accepts --help, exits 0 and names FILE in its usage text.
  for (const char* command : {"sections", "keys", "get", "dump", "set", "remove"}) {
    SCOPED_TRACE(command);
    CliResult run = RunCli({"ini", command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("FILE"), std::string::npos) << run.out;
  }
}

}  // namespace
