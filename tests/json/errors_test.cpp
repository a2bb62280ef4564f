// Parse errors: code, position, line, column and the exact GBK message of each, the error stop,
// and the current-node check.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/json/table_validator.h"

namespace {

// One expected parse failure: label names the test instance, text is fed whole to ParseText with
// the given strict flag and optional naming value, and code, position, line, column and message
// are what the document must report afterwards.
struct ErrorCase {
  const char* label;
  std::string text;
  int strict;
  std::optional<int32_t> naming;
  ParseError code;
  // Position counts bytes from 1 up to the byte that raised the error; in "{\"a\":1} x" the x is
  // the ninth byte, so 9.
  int32_t position;
  int32_t line;
  int32_t column;
  const char* message;  // UTF-8; the document holds it in GBK
};

// gtest prints a parameter through PrintTo, so a failure shows only the label instead of the raw
// bytes of text and message.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, ReportsCodePlaceAndMessage) {
  const ErrorCase& c = GetParam();
  JsonDocument document;
  // ParseText returns the error code itself; GetLastError must then report the same one.
  EXPECT_EQ(document.ParseText(c.text, c.strict, c.naming), c.code);
  std::string message;
  int32_t position = -1, line = -1, column = -1;
  EXPECT_EQ(document.GetLastError(&message, &position, &line, &column), c.code);
  EXPECT_EQ(position, c.position);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(column, c.column);
  // Starts true so that only the conversion can clear it; a character with no GBK form would
  // become a question mark and make the comparison below meaningless, hence the ASSERT first.
  bool defaulted = true;
  const std::string expected = platform::Utf8ToGbkWithQuestionMarks(c.message, &defaulted);
  ASSERT_FALSE(defaulted) << "the expected message has a character GBK lacks";
  // On a mismatch the actual message is printed back in UTF-8 so it can be read.
  EXPECT_EQ(message, expected) << platform::GbkToUtf8(message);
}

// Strict cases use 1, lax 0; text after a closed document is refused in both modes. In
// ValueSwallowsNextMember the unquoted word runs to the closing brace at byte 13, without the
// blank, hence 1"b":2. In CrIsNotAColumn the column restarts after the \n at byte 3 and reaches 6
// at the brace that ends x. In TwoByteCharactersCountTwoColumns each byte counts: after the \n at
// byte 7, the quote, two bytes, quote, blank and next quote give column 6 at byte 13.
const ErrorCase kErrorCases[] = {
    {"TextAfterDocument", "{\"a\":1} x", 1, {}, kParseTextAfterEnd, 9, 0, 9,
     "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。\r\n调用方法:加入json字节集()"},
    {"TextAfterDocumentLax", "{\"a\":1} x", 0, {}, kParseTextAfterEnd, 9, 0, 9,
     "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。\r\n调用方法:加入json字节集()"},
    {"BadStart", "xyz{\"a\":2}", 1, {}, kParseBadStart, 1, 0, 1,
     "JSON代码起始文本应该以大括号“{”或者方括号“[”开头\r\n调用方法:加入json字节集()"},
    {"BadStartNaming", " :", 1, 1, kParseBadStart, 2, 0, 2,
     "JSON代码起始文本应该以大括号“{”或者方括号“[”开头\r\n调用方法:加入json字节集()"},
    {"MissingCommaBetweenMembers", "{\"a\":\"x\" \"b\":2}", 1, {}, kParseMemberWithoutComma, 10, 0, 10,
     "对象间的成员需要以逗号“,”隔开。\r\n调用方法:大括号()"},
    {"ObjectClosedByBracket", "{]", 1, {}, kParseObjectClosedByBracket, 2, 0, 2,
     "对象结束符无法匹配，不应该为：],而应该为：}\r\n调用方法:大括号()"},
    {"CommaWithoutMember", "{,}", 1, {}, kParseCommaWithoutMember, 2, 0, 2,
     "对象“{ }”内定义了成员但该成员没有给定名称,或者是多给了逗号“,”\r\n调用方法:大括号()"},
    {"DoubleComma", "{\"a\":1,,}", 1, {}, kParseCommaWithoutMember, 8, 0, 8,
     "对象“{ }”内定义了成员但该成员没有给定名称,或者是多给了逗号“,”\r\n调用方法:大括号()"},
    {"UnquotedName", "{x}", 1, {}, kParseBadMemberStart, 2, 0, 2,
     "对象大括号内“{ }”后面仅仅可以出现空字符或者引号“\"”\r\n调用方法:大括号()"},
    {"TabInName", "{\n\"a\t", 1, {}, kParseControlInName, 5, 1, 3,
     "成员名中不允许出现换行、回车、制表符(请用 \\r \\n \\t 代替)\r\n调用方法:对象名_获取()"},
    {"ByteBeforeColon", "{\"a\"x}", 1, {}, kParseColonExpected, 5, 0, 5,
     "成员名后只允许出现空白字符或者冒号\r\n调用方法:对象值_等待冒号()"},
    {"QuoteInNameThenByte", "{\"a\\\"b\":1}", 1, {}, kParseColonExpected, 6, 0, 6,
     "成员名后只允许出现空白字符或者冒号\r\n调用方法:对象值_等待冒号()"},
    {"ArrayClosedByBrace", "[}", 1, {}, kParseArrayClosedByBrace, 2, 0, 2,
     "数组结束符无法匹配，不应该为：},而应该为：]\r\n调用方法:方括号()"},
    {"MissingCommaBetweenElements", "[\"a\" \"b\"]", 1, {}, kParseElementWithoutComma, 6, 0, 6,
     "数组成员间缺少逗号分隔\r\n调用方法：方括号()"},
    {"MemberWithoutValue", "{\"a\":}", 1, {}, kParseValueMissing, 6, 0, 6,
     "获取对象值时发现成员结束符“}”，不允许成员值全空(空类型请赋予“null”)\r\n调用方法：对象值_准备获取()"},
    {"EmptyLastElement", "[1,]", 1, {}, kParseValueMissing, 4, 0, 4,
     "获取对象值时发现成员结束符“,”，不允许成员值全空(空类型请赋予“null”)\r\n调用方法：对象值_准备获取()"},
    {"EmptyElement", "[1,,2]", 1, {}, kParseValueMissing, 4, 0, 4,
     "获取对象值时发现成员结束符“,”，不允许成员值全空(空类型请赋予“null”)\r\n调用方法：对象值_准备获取()"},
    {"ValueSwallowsNextMember", "{\"a\":1 \"b\":2}", 1, {}, kParseUnknownWord, 13, 0, 13,
     "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：1\"b\":2\r\n调用方法:对象值_获取其他()"},
    {"MixedCaseWord", "{\"a\":tRue}", 1, {}, kParseUnknownWord, 10, 0, 10,
     "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：tRue\r\n调用方法:对象值_获取其他()"},
    {"ExponentWithoutSign", "[1e5]", 1, {}, kParseUnknownWord, 5, 0, 5,
     "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：1e5\r\n调用方法:对象值_获取其他()"},
    {"CrIsNotAColumn", "{\r\n\"a\":x}", 1, {}, kParseUnknownWord, 9, 1, 6,
     "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：x\r\n调用方法:对象值_获取其他()"},
    {"ArrayValueEndedByBrace", "[1}", 1, {}, kParseValueWrongCloser, 3, 0, 3,
     "数组结束符无法匹配，不应该为：},而应该为：]\r\n调用方法:对象值_获取其他()"},
    {"ObjectValueEndedByBracket", "{\"a\":1]", 1, {}, kParseValueWrongCloser, 7, 0, 7,
     "对象结束符无法匹配，不应该为：],而应该为：}\r\n调用方法:对象值_获取其他()"},
    {"TabInString", "{\"a\":\"x\ty\"}", 1, {}, kParseControlInString, 8, 0, 8,
     "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t 代替\r\n调用方法：对象值_获取文本()"},
    {"LineBreakInString", "[\"x\ny\"]", 1, {}, kParseControlInString, 4, 1, 0,
     "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t 代替\r\n调用方法：对象值_获取文本()"},
    {"BraceAfterNamedMembers", "\"a\":1}", 1, 1, kParseNothingToClose, 6, 0, 6,
     "JSON顶级节点命名模式下,对象匹配结束后不应该出现字符:“}”\r\n调用方法：取当前节点索引()"},
    {"TwoByteCharactersCountTwoColumns", "{\"\xB5\xC8\":\n\"\xBC\xB6\" \"x\"}", 1, {}, kParseMemberWithoutComma, 13, 1, 6,
     "对象间的成员需要以逗号“,”隔开。\r\n调用方法:大括号()"},
};

// The generator turns each label into the test name, so labels must stay unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Texts, ParseErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The bytes that the catalogue's own conversion must produce: Chinese quotes, the two kinds of
// colon, and CR LF.
TEST(ParseErrorMessages, ExactGbkBytes) {
  JsonDocument document;
  // The comma right after the brace gives the comma-without-member message, as in the
  // CommaWithoutMember case.
  document.ParseText("{,}", kStrict);
  std::string message;
  document.GetLastError(&message);
  // Written out byte by byte rather than through Utf8ToGbkWithQuestionMarks, so this check does
  // not rest on the helper the parameterised test uses; the two messages differ in which colon
  // follows the call label.
  const std::string expected13 =
      "\xB6\xD4\xCF\xF3"                  // 对象
      "\xA1\xB0{ }\xA1\xB1"               // “{ }”
      "\xC4\xDA\xB6\xA8\xD2\xE5\xC1\xCB"  // 内定义了
      "\xB3\xC9\xD4\xB1\xB5\xAB\xB8\xC3\xB3\xC9\xD4\xB1\xC3\xBB\xD3\xD0"  // 成员但该成员没有
      "\xB8\xF8\xB6\xA8\xC3\xFB\xB3\xC6"  // 给定名称
      ",\xBB\xF2\xD5\xDF\xCA\xC7\xB6\xE0\xB8\xF8\xC1\xCB\xB6\xBA\xBA\xC5"  // ,或者是多给了逗号
      "\xA1\xB0,\xA1\xB1"                 // “,”
      "\r\n"
      "\xB5\xF7\xD3\xC3\xB7\xBD\xB7\xA8:"  // 调用方法:
      "\xB4\xF3\xC0\xA8\xBA\xC5()";        // 大括号()
  EXPECT_EQ(message, expected13);

  // The same document is reused: a new ParseText replaces the earlier error, so message now holds
  // the missing-comma message.
  document.ParseText("[\"a\" \"b\"]", kStrict);
  document.GetLastError(&message);
  const std::string expected42 =
      "\xCA\xFD\xD7\xE9\xB3\xC9\xD4\xB1\xBC\xE4\xC8\xB1\xC9\xD9\xB6\xBA\xBA\xC5\xB7\xD6\xB8\xF4"  // 数组成员间缺少逗号分隔
      "\r\n"
      "\xB5\xF7\xD3\xC3\xB7\xBD\xB7\xA8\xA3\xBA"  // 调用方法：
      "\xB7\xBD\xC0\xA8\xBA\xC5()";               // 方括号()
  EXPECT_EQ(message, expected42);
}

// After a failed parse, AddJsonText and 加入json字节集 refuse further text: they return the stored code
// and leave message, position, line, column and table as they were until Clear.
TEST(ParseErrorStop, AnErrorIsStickyUntilClear) {
  JsonDocument document;
  ASSERT_EQ(document.ParseText("{\n\"a\":tRue}", kStrict), kParseUnknownWord);
  // Snapshot of the table at the failure, compared after the refused pieces.
  const std::vector<JsonNode> nodes = document.Nodes();
  std::string message;
  int32_t position = 0, line = 0, column = 0;
  document.GetLastError(&message, &position, &line, &column);
  EXPECT_EQ(document.AddJsonText(",\"b\":2}\n"), kParseUnknownWord);
  EXPECT_EQ(document.加入json字节集("\"c\"", kLax), kParseUnknownWord);
  std::string message2;
  int32_t position2 = 0, line2 = 0, column2 = 0;
  EXPECT_EQ(document.GetLastError(&message2, &position2, &line2, &column2), kParseUnknownWord);
  EXPECT_EQ(message2, message);
  EXPECT_EQ(position2, position);
  EXPECT_EQ(line2, line);
  EXPECT_EQ(column2, column);
  EXPECT_EQ(document.Nodes(), nodes);
  // Clear drops the error, so the next piece starts a fresh document and "[1]" parses with 0.
  document.Clear();
  EXPECT_EQ(document.AddJsonText("[1]"), 0);
}

// Records written before the failing byte stay: node 2 is a, node 3 is b and node 4 the true
// element, and the table still passes TableIsValid though the array and object are never closed.
TEST(ParseErrorStop, NodesBeforeTheErrorStay) {
  JsonDocument document;
  ASSERT_EQ(document.ParseText("{\"a\":1,\"b\":[true,\"x\" 3]}", kStrict), kParseElementWithoutComma);
  ASSERT_GE(document.NodeCount(), 4);
  // Nodes() is indexed from 0, so index 1 is node 2.
  EXPECT_EQ(document.Nodes()[1].name, "a");
  EXPECT_EQ(document.Nodes()[2].name, "b");
  EXPECT_EQ(document.Nodes()[3].value, "true");
  EXPECT_TRUE(TableIsValid(document));
}

// The text that gives kParseNothingToClose in strict mode (BraceAfterNamedMembers) parses in lax
// mode: the brace is dropped, the table holds one record, a at depth 1 with value 1, and the parse
// counts as complete.
TEST(ParseErrors, LaxModeIgnoresABraceAfterNamedMembers) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText("\"a\":1}", kLax, kNamedTopLevel), 0);
  EXPECT_EQ(TableText(document), "a|1|1|1|4\n");
  EXPECT_TRUE(document.IsParseComplete());
}

// A document reused for a naming-mode text reads it as a new document does: what the previous
// parse left in the index stack cannot close the implicit object (and overwrite a value), nor
// does its last unquoted name make the first quoted name end at a colon.
TEST(ParseErrors, ReusedDocumentInNamingMode) {
  JsonDocument document;
  document.ParseText("{a:1}");
  // The colon inside the quoted name stays part of it, the brace is still reported as closing
  // nothing, and the table holds only x:y from the new text.
  EXPECT_EQ(document.ParseText("\"x:y\":1}", kStrict, kNamedTopLevel), kParseNothingToClose);
  EXPECT_EQ(TableText(document), "x:y|1|1|1|4\n");
  document.ParseText("{a:1}");
  // Lax: the brace is ignored, nothing from "{a:1}" remains, and the parse is complete.
  EXPECT_EQ(document.ParseText("\"b\":1}", kLax, kNamedTopLevel), 0);
  EXPECT_EQ(TableText(document), "b|1|1|1|4\n");
  EXPECT_TRUE(document.IsParseComplete());
}

// An index stack that points past the table: the table was exchanged away mid-parse.
TEST(CurrentNodeCheck, ExchangedTableIsReported) {
  JsonDocument document;
  // Strict but unfinished: an open object and array return 0, since the text merely ends early.
  ASSERT_EQ(document.ParseText("{\"a\":[1", kStrict), 0);
  std::vector<JsonNode> held;
  // The exchange returns the 3 records the document held (root, a and the element 1) and leaves it
  // with the empty vector.
  EXPECT_EQ(document.取全部节点_交换变量(held), 3);
  EXPECT_EQ(document.NodeCount(), 0);
  // The index stack still points at the array of node 2, beyond the empty table, so the closer is
  // refused; position 8 continues the byte count from the first piece.
  EXPECT_EQ(document.AddJsonText("]"), kParseIndexBeyondTable);
  std::string message;
  int32_t position = 0;
  document.GetLastError(&message, &position);
  EXPECT_EQ(position, 8);
  EXPECT_EQ(platform::GbkToUtf8(message),
            "出现严重错误,因为“集_节点索引组[]”数组所记录的的结束符对应的节点超出了类中节点的最大值\r\n"
            "可能是由于调用了“取全部节点_交换变量()”方法后没有再次调用还原交换的变量 \r\n"
            "调用方法：取当前节点索引()");
  EXPECT_EQ(document.NodeCount(), 0);  // nothing was written outside the empty table
  // Exchanging back returns 0, the size of the table the document held, and puts the three records
  // back.
  EXPECT_EQ(document.取全部节点_交换变量(held), 0);
  EXPECT_EQ(document.NodeCount(), 3);
}

TEST(CurrentNodeCheck, LaxParseLeavesTheContainerOpen) {
  JsonDocument document;
  // Without a strict argument the parse is lax, and the unclosed object, array and object return
  // 0.
  ASSERT_EQ(document.ParseText("{\"a\":[1,{\"b\":2"), 0);
  std::vector<JsonNode> held(1);
  document.取全部节点_交换变量(held);
  // Only the one stand-in record is visible now: the values end up there, nothing else moves.
  EXPECT_EQ(document.AddJsonText("}]}"), 0);
  // The closers are accepted with 0, yet the parse stays incomplete; after swapping back all five
  // records (root, a, the two elements, b) are present.
  EXPECT_EQ(document.NodeCount(), 1);
  EXPECT_FALSE(document.IsParseComplete());
  document.取全部节点_交换变量(held);
  EXPECT_EQ(document.NodeCount(), 5);
}

TEST(CurrentNodeCheck, ReturnsTheInnermostOpenNode) {
  JsonDocument document;
  document.ParseText("{\"a\":[1,{\"b\":{");
  // Nodes: 1 root, 2 a, 3 the element 1, 4 the element object, 5 b; the object of b is the
  // innermost still open, so 5.
  EXPECT_EQ(document.取当前节点索引(), 5);
  // Asking for the current node sets no error.
  EXPECT_EQ(document.GetLastError(), 0);
}

}  // namespace
