// Parse errors: the message catalogue, raising an error, and the current-node check.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "json/json_document.h"
#include "platform/codepage.h"

namespace {

// Message formats, written readable here and turned into GBK once. Their only placeholder is %s;
// "\r \n \t" inside them are the two characters backslash and letter, on purpose.
struct ErrorFormat {
  ParseError code;
  const char* utf8;
};

constexpr ErrorFormat kFormats[] = {
    {kParseTextAfterEnd, "JSON代码已经完毕，所有对象括号已匹配完毕，若要重新解析请先初始化。%s调用方法:加入json字节集()"},
    {kParseBadStart, "JSON代码起始文本应该以大括号%s{%s或者方括号%s[%s开头%s调用方法:加入json字节集()"},
    {kParseMemberWithoutComma, "对象间的成员需要以逗号%s,%s隔开。%s调用方法:大括号()"},
    {kParseObjectClosedByBracket, "对象结束符无法匹配，不应该为：],而应该为：}%s调用方法:大括号()"},
    {kParseCommaWithoutMember, "对象%s{ }%s内定义了成员但该成员没有给定名称,或者是多给了逗号%s,%s%s调用方法:大括号()"},
    {kParseBadMemberStart, "对象大括号内%s{ }%s后面仅仅可以出现空字符或者引号%s%s%s%s调用方法:大括号()"},
    {kParseControlInName, "成员名中不允许出现换行、回车、制表符(请用 \\r \\n \\t 代替)%s调用方法:对象名_获取()"},
    {kParseColonExpected, "成员名后只允许出现空白字符或者冒号%s调用方法:对象值_等待冒号()"},
    {kParseArrayClosedByBrace, "数组结束符无法匹配，不应该为：},而应该为：]%s调用方法:方括号()"},
    {kParseElementWithoutComma, "数组成员间缺少逗号分隔%s调用方法：方括号()"},
    {kParseValueMissing, "获取对象值时发现成员结束符%s%s%s，不允许成员值全空(空类型请赋予%snull%s)%s调用方法：对象值_准备获取()"},
    {kParseUnknownWord, "成员值类型无法确定，可能缺少引号或者大小写错误，(注意：逻辑型\\空null类型只接受小写)，错误值：%s%s调用方法:对象值_获取其他()"},
    {kParseValueWrongCloser, "%s结束符无法匹配，不应该为：%s,而应该为：%s%s调用方法:对象值_获取其他()"},
    {kParseControlInString, "文本中不允许包含回车、换行、制表符，应分别用\\r \\n \\t 代替%s调用方法：对象值_获取文本()"},
    {kParseNothingToClose, "JSON顶级节点命名模式下,对象匹配结束后不应该出现字符:%s}%s%s调用方法：取当前节点索引()"},
    {kParseIndexBeyondTable, "出现严重错误,因为%s集_节点索引组[]%s数组所记录的的结束符对应的节点超出了类中节点的最大值%s可能是由于调用了%s取全部节点_交换变量()%s方法后没有再次调用还原交换的变量 %s调用方法：取当前节点索引()"},
    {kParseTooDeep, "JSON代码嵌套超过1000000层，无法再记录更深的节点%s调用方法:加入json字节集()"},
};
constexpr size_t kFormatCount = sizeof kFormats / sizeof kFormats[0];

struct GbkCatalogue {
  std::array<std::string, kFormatCount> formats;
  std::string array;   // 数组
  std::string object;  // 对象
};

const GbkCatalogue& Catalogue() {
  static const GbkCatalogue catalogue = [] {
    GbkCatalogue c;
    for (size_t k = 0; k < kFormatCount; ++k)
      c.formats[k] = platform::Utf8ToGbkWithQuestionMarks(kFormats[k].utf8);
    c.array = platform::Utf8ToGbkWithQuestionMarks("数组");
    c.object = platform::Utf8ToGbkWithQuestionMarks("对象");
    return c;
  }();
  return catalogue;
}

const std::string* FormatOf(ParseError code) {
  for (size_t k = 0; k < kFormatCount; ++k)
    if (kFormats[k].code == code) return &Catalogue().formats[k];
  return nullptr;
}

constexpr std::string_view kOpen = "\xA1\xB0";   // “ in GBK
constexpr std::string_view kClose = "\xA1\xB1";  // ” in GBK
constexpr std::string_view kNewLine = "\r\n";

// Fills the %s of `format` in order; a placeholder without an argument stays empty.
void Format(std::string& out, const std::string& format, std::initializer_list<std::string_view> args) {
  out.clear();
  out.reserve(format.size() + 32);
  auto arg = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      if (arg != args.end()) out.append(*arg++);
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
}

}  // namespace

void JsonDocument::RaiseError(ParseError code, std::string_view byteArgument) {
  errorCode = code;
  errorPosition = bytePosition;
  const std::string* format = FormatOf(code);
  if (!format) {
    errorMessage.clear();
    return;
  }
  switch (code) {
    case kParseBadStart:
    case kParseCommaWithoutMember:
      Format(errorMessage, *format, {kOpen, kClose, kOpen, kClose, kNewLine});
      break;
    case kParseMemberWithoutComma:
    case kParseNothingToClose:
      Format(errorMessage, *format, {kOpen, kClose, kNewLine});
      break;
    case kParseBadMemberStart:
      Format(errorMessage, *format, {kOpen, kClose, kOpen, "\"", kClose, kNewLine});
      break;
    case kParseValueMissing:
      Format(errorMessage, *format, {kOpen, byteArgument, kClose, kOpen, kClose, kNewLine});
      break;
    case kParseUnknownWord:
      Format(errorMessage, *format, {byteArgument, kNewLine});
      break;
    case kParseValueWrongCloser: {
      // The container that the terminator does not fit: "}" ends an array's element, "]" an
      // object's member.
      const bool inArray = byteArgument == "}";
      Format(errorMessage, *format,
             {inArray ? Catalogue().array : Catalogue().object, byteArgument,
              inArray ? std::string_view("]") : std::string_view("}"), kNewLine});
      break;
    }
    case kParseIndexBeyondTable:
      Format(errorMessage, *format, {kOpen, kClose, kNewLine, kOpen, kClose, kNewLine});
      break;
    default:
      Format(errorMessage, *format, {kNewLine});
      break;
  }
}

int32_t JsonDocument::取当前节点索引() {
  if (集_节点索引组.empty()) {
    if (strictMode) RaiseError(kParseNothingToClose);
    return 0;
  }
  const int32_t i = 集_节点索引组.back();
  // An index beyond the table means the table was exchanged away while a parse was under way.
  if (i >= 1 && i <= NodeCount()) return i;
  if (strictMode) RaiseError(kParseIndexBeyondTable);
  return 0;
}
