// fendra-cli json nodes: the node table and parse state of a file, as the terminal shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Only the folder is made in SetUp. Each test writes its own input files.
class JsonNodesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::U8(testsupport::MakeTempFolder("fendra-json-nodes"));
  }
  // The error_code overload of remove_all reports a failed removal instead of throwing it from
  // TearDown.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // Writes the bytes in binary mode under the test folder and returns the path as a string for the
  // command line.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  // Every call overwrites in.json and puts the options after the file argument.
  CliResult Nodes(const std::string& text, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"json", "nodes", Write("in.json", text)};
    args.insert(args.end(), options.begin(), options.end());
    return RunCli(args);
  }

  fs::path folder_;
};

// Without an error, the status line still shows the line and column the parse reached.
TEST_F(JsonNodesCommand, PrintsTheTableAndStatus) {
  const CliResult r = Nodes(R"({"a":[1,{"b":null}],"c":"x"})");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "node\t1\t1\t4\t0\t\t{ 2 }\n"
            "node\t2\t2\t5\t4\ta\t[ 2 ]\n"
            "node\t3\t3\t1\t5\t[0]\t1\n"
            "node\t4\t3\t4\t5\t[1]\t{ 1 }\n"
            "node\t5\t4\t6\t4\tb\tnull\n"
            "node\t6\t2\t2\t4\tc\tx\n"
            "status\t0\t0\t0\t28\t1\n");
  EXPECT_EQ(r.err, "");
}

struct NodesCase {
  const char* label;
  std::string text;
  std::vector<std::string> options;
  std::string out;
  int exitCode;
};

// Without this overload, gtest would print the whole struct, raw bytes included, in failure
// messages.
void PrintTo(const NodesCase& c, std::ostream* os) { *os << c.label; }

// Adds the parameter interface to the fixture, so every case gets its own fresh folder.
class JsonNodesCases : public JsonNodesCommand, public ::testing::WithParamInterface<NodesCase> {};

TEST_P(JsonNodesCases, Output) {
  const NodesCase& c = GetParam();
  const CliResult r = Nodes(c.text, c.options);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.exitCode, c.exitCode);
}

const NodesCase kNodesCases[] = {
    {"StrictErrorWithMessage", R"({"a":"x" "b":2})", {"--strict"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t2\t4\ta\tx\n"
     "status\t11\t10\t0\t10\t1\n"
     "message\t对象间的成员需要以逗号“,”隔开。\\r\\n调用方法:大括号()\n",
     1},
    {"ValueThatIsNoNumber", "{\"a\":1 \"b\":2}", {"--strict"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t0\t4\ta\t1\"b\":2\n"
     "status\t61\t13\t0\t13\t1\n"
     "message\t成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，"
     "错误值：1\"b\":2\\r\\n调用方法:对象值_获取其他()\n",
     1},
    {"StrictBadStart", "xyz{\"a\":2}", {"--strict"},
     "status\t2\t1\t0\t1\t0\n"
     "message\tJSON代码起始文本应该以大括号“{”或者方括号“[”开头\\r\\n调用方法:加入json字节集()\n",
     1},
    {"LaxRepairs", "xyz{a:1, b : TRUE,c}", {},
     "node\t1\t1\t4\t0\t\t{ 3 }\n"
     "node\t2\t2\t1\t4\ta\t1\n"
     "node\t3\t2\t3\t4\tb \ttrue\n"
     "node\t4\t2\t6\t4\tc\t\n"
     "status\t0\t0\t0\t20\t1\n",
     0},
    {"TextAfterTheDocument", "[1]\r\n x", {},
     "node\t1\t1\t5\t0\t\t[ 1 ]\n"
     "node\t2\t2\t1\t5\t[0]\t1\n"
     "status\t1\t7\t1\t2\t1\n"
     "message\tJSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。\\r\\n调用方法:加入json字节集()\n",
     1},
    {"ByteByByte", R"({"a":1})", {"--chunk", "1"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t1\t4\ta\t1\n"
     "status\t0\t0\t0\t7\t1\n",
     0},
    {"ChunkedStrictErrorInALaterPiece", "{\"a\":\n\"x\ty\"}", {"--chunk", "3", "--strict"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t2\t4\ta\tx\n"
     "status\t71\t9\t1\t3\t1\n"
     "message\t文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t 代替\\r\\n调用方法：对象值_获取文本()\n",
     1},
    {"UnfinishedWithoutFinish", R"({"a":[1,2)", {},
     "node\t1\t1\t4\t0\t\t\n"
     "node\t2\t2\t5\t4\ta\t\n"
     "node\t3\t3\t1\t5\t[0]\t1\n"
     "node\t4\t3\t0\t5\t[1]\t\n"
     "status\t0\t0\t0\t9\t0\n",
     0},
    {"UnfinishedWithFinish", R"({"a":[1,2)", {"--finish"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t5\t4\ta\t[ 2 ]\n"
     "node\t3\t3\t1\t5\t[0]\t1\n"
     "node\t4\t3\t1\t5\t[1]\t2\n"
     "status\t0\t0\t0\t9\t1\n",
     0},
    {"NamingMode", R"("a":{"b":2},"c":3)", {"--naming", "--finish", "--strict"},
     "node\t1\t1\t4\t4\ta\t{ 1 }\n"
     "node\t2\t2\t1\t4\tb\t2\n"
     "node\t3\t1\t1\t4\tc\t3\n"
     "status\t0\t0\t0\t17\t1\n",
     0},
    {"NamingModeInPieces", R"("a":{"b":2},"c":3)", {"--chunk", "2", "--naming", "--finish"},
     "node\t1\t1\t4\t4\ta\t{ 1 }\n"
     "node\t2\t2\t1\t4\tb\t2\n"
     "node\t3\t1\t1\t4\tc\t3\n"
     "status\t0\t0\t0\t17\t1\n",
     0},
    {"NamingModeClosingBrace", R"("a":1})", {"--naming", "--strict"},
     "node\t1\t1\t1\t4\ta\t1\n"
     "status\t81\t6\t0\t6\t1\n"
     "message\tJSON顶级节点命名模式下,对象匹配结束后不应该出现字符:“}”\\r\\n调用方法：取当前节点索引()\n",
     1},
    {"ChineseConvertedBothWays", "{\"等级\":\"中\\u6587\"}", {},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t2\t4\t等级\t中\\u6587\n"
     "status\t0\t0\t0\t19\t1\n",
     0},
    {"RawPassesBytes", "{\"\xB5\xC8\":1}", {"--raw"},
     "node\t1\t1\t4\t0\t\t{ 1 }\n"
     "node\t2\t2\t1\t4\t\xB5\xC8\t1\n"
     "status\t0\t0\t0\t8\t1\n",
     0},
    {"RawErrorMessageInGbk", "[}", {"--raw", "--strict"},
     "node\t1\t1\t5\t0\t\t[ 0 ]\n"
     "status\t41\t2\t0\t2\t1\n"
     "message\t\xCA\xFD\xD7\xE9\xBD\xE1\xCA\xF8\xB7\xFB\xCE\xDE\xB7\xA8\xC6\xA5\xC5\xE4\xA3\xAC"
     "\xB2\xBB\xD3\xA6\xB8\xC3\xCE\xAA\xA3\xBA},\xB6\xF8\xD3\xA6\xB8\xC3\xCE\xAA\xA3\xBA]\\r\\n"
     "\xB5\xF7\xD3\xC3\xB7\xBD\xB7\xA8:\xB7\xBD\xC0\xA8\xBA\xC5()\n",
     1},
};

// The name generator makes each label the test's name, so labels must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, JsonNodesCases, ::testing::ValuesIn(kNodesCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Options may come before FILE. Even with --strict and two-byte chunks, "[1 2]" exits 0 with one
// element whose value is 12.
TEST_F(JsonNodesCommand, OptionsMayStandBeforeTheFile) {
  const std::string file = Write("a.json", "[1 2]");
  const CliResult r = RunCli({"json", "nodes", "--strict", "--chunk", "2", file});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "node\t1\t1\t5\t0\t\t[ 1 ]\nnode\t2\t2\t1\t5\t[0]\t12\nstatus\t0\t0\t0\t5\t1\n");
}

// "-" makes `nodes` read the text from standard input.
TEST_F(JsonNodesCommand, ReadsStandardInput) {
  const CliResult r = RunCli({"json", "nodes", "-"}, "{\"k\":\"v\"}");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "node\t1\t1\t4\t0\t\t{ 1 }\nnode\t2\t2\t2\t4\tk\tv\nstatus\t0\t0\t0\t9\t1\n");
}

// An empty file prints only an all-zero status row and exits 0.
TEST_F(JsonNodesCommand, EmptyFileIsNoError) {
  const CliResult r = Nodes("");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "status\t0\t0\t0\t0\t0\n");
}

// A missing file, a chunk size of 0 or not a number, and a missing FILE all exit 2. --help exits 0
// and lists --chunk.
TEST_F(JsonNodesCommand, UsageErrors) {
  EXPECT_EQ(RunCli({"json", "nodes", (folder_ / "missing.json").string()}).exitCode, 2);
  EXPECT_EQ(Nodes("[]", {"--chunk", "0"}).exitCode, 2);
  EXPECT_EQ(Nodes("[]", {"--chunk", "x"}).exitCode, 2);
  EXPECT_EQ(RunCli({"json", "nodes"}).exitCode, 2);
  const CliResult help = RunCli({"json", "nodes", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--chunk"), std::string::npos);
}

}  // namespace
