// Loading INI bytes: line splitting, headers, keys, trimming, and the pump between lines.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ini/ini_document.h"
#include "platform/pump.h"

namespace {

using namespace std::string_literals;

// The document as "[section]" and "key=value" lines joined by LF, values as stored.
std::string Describe(const IniDocument& doc) {
  std::string out;
  for (const IniSection& section : doc.Sections()) {
    out += "[" + section.name + "]\n";
    for (const IniEntry& entry : section.entries) out += entry.key + "=" + entry.value + "\n";
  }
  return out;
}

struct LoadCase {
  const char* what;
  std::string bytes;
  std::string expected;  // Describe() of the loaded document
};

const std::vector<LoadCase>& LoadCases() {
  static const std::vector<LoadCase> cases = {
      {"CR LF lines", "[A]\r\nx=1\r\ny = two\r\n[B]\r\nx=3", "[A]\nx=1\ny= two\n[B]\nx=3\n"},
      {"LF only is one header line", "[A]\nx=1\ny = two\n[B]\nx=3\n", ""},
      {"lone CR and LF stay inside a value", "[A]\r\nk=a\rb\nc\r\n", "[A]\nk=a\rb\nc\n"},
      {"duplicate key keeps first place, last value", "[A]\r\nx=1\r\ny=2\r\nx=3",
       "[A]\nx=3\ny=2\n"},
      {"repeated header continues its section", "[A]\r\nx=1\r\n[B]\r\ny=1\r\n[A]\r\nz=1\r\nx=2",
       "[A]\nx=2\nz=1\n[B]\ny=1\n"},
      {"entries before any header are dropped", "k=v\r\n[A]\r\nx=1", "[A]\nx=1\n"},
      {"header without entries makes no section", "[A]\r\n[B]\r\nx=1\r\n[C]", "[B]\nx=1\n"},
      {"no comment syntax", "[A]\r\n;x=1\r\n# y = 2\r\n; note", "[A]\n;x=1\n# y= 2\n"},
      {"later = belong to the value", "[A]\r\nk=a=b=c\r\na;b = c;d", "[A]\nk=a=b=c\na;b= c;d\n"},
      {"empty value kept, empty key dropped", "[A]\r\nk=\r\n=v\r\n  =w\r\nnoequals", "[A]\nk=\n"},
      {"header trailing spaces trimmed", "[A]   \r\nx=1", "[A]\nx=1\n"},
      {"header inner spaces kept", "[ a ]\r\nx=1", "[ a ]\nx=1\n"},
      {"header last character dropped whatever it is", "[abc\r\nx=1\r\n[a]b]\r\ny=2",
       "[ab]\nx=1\n[a]b]\ny=2\n"},
      {"empty header names drop their entries", "[]\r\nx=1\r\n[\r\ny=2\r\n[q\r\nz=3", ""},
      {"key trimmed, value keeps leading spaces", "[A]\r\n  x  =  1  ", "[A]\nx=  1\n"},
      {"tabs are not spaces", "[A]\r\n\tx=1\t", "[A]\n\tx=1\t\n"},
      {"full-width spaces trimmed like spaces",
       "\xA1\xA1[A]\xA1\xA1\r\n\xA1\xA1 x\xA1\xA1=\xA1\xA1 1 \xA1\xA1",
       "[A]\nx=\xA1\xA1 1\n"},
      // B0 A1 is one character; the A1 after it is a stray byte, not half of a full-width space.
      {"full-width space only on character boundaries",
       "[A]\r\nk=\xB0\xA1\xA1\r\nm=\xB0\xA1\xA1\xA1\r\nn=\xB0\xA1\xA1\xA1\xA1",
       "[A]\nk=\xB0\xA1\xA1\nm=\xB0\xA1\nn=\xB0\xA1\xA1\xA1\xA1\n"},
      // "[名字" (GBK) without "]": the last byte goes, half a character stays (and survives a
      // save and reload unchanged).
      {"header drops its last byte", "[\xC3\xFB\xD7\xD6\r\nx=1", "[\xC3\xFB\xD7]\nx=1\n"},
      {"header name ending in a stray lead byte", "[a\x81\t\r\nx=1", "[a\x81]\nx=1\n"},
      // Trail bytes that look like "[", "]", "\\" and "{" are part of their characters.
      {"GBK names, keys and values", "[\x81\x5D]\r\n\x81\x5Bk=\xD6\xB5\x95\x5C\x81\x7B",
       "[\x81\x5D]\n\x81\x5Bk=\xD6\xB5\x95\x5C\x81\x7B\n"},
      {"a line ends at its first NUL", "[A]\r\nk=v\0tail\r\nz\0=1\r\n[B\0]\r\ny=2"s,
       "[A]\nk=v\n"},
      {"encoded line break is stored as written", "[A]\r\nk=a{\\r\\n}b", "[A]\nk=a{\\r\\n}b\n"},
      {"byte-order mark is an ordinary byte", "\xEF\xBB\xBF[A]\r\nx=1", ""},
      {"byte-order mark inside a key", "[A]\r\n\xEF\xBB\xBFx=1", "[A]\n\xEF\xBB\xBFx=1\n"},
      {"blank lines only", "\r\n  \r\n\r\n", ""},
  };
  return cases;
}

TEST(IniLoad, Cases) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.what);
    IniDocument doc;
    EXPECT_TRUE(doc.LoadBytes(c.bytes));
    EXPECT_EQ(Describe(doc), c.expected);

    // Written out and read back, a loaded document is the same document.
    IniDocument again;
    std::string bytes = doc.ToBytes();
    if (!bytes.empty()) {
      EXPECT_TRUE(again.LoadBytes(bytes));
    }
    EXPECT_EQ(again.Sections(), doc.Sections());
    EXPECT_EQ(again.ToBytes(), bytes);
  }
}

TEST(IniLoad, EmptyBufferFailsAndKeepsContent) {
  IniDocument doc;
  ASSERT_TRUE(doc.LoadBytes("[A]\r\nx=1"));
  EXPECT_FALSE(doc.LoadBytes(""));
  EXPECT_FALSE(doc.ParseBytes(std::string_view()));
  EXPECT_EQ(doc.GetText("A", "x"), "1");

  // A buffer of nothing but a line break is not empty: it replaces the content with nothing.
  EXPECT_TRUE(doc.LoadBytes("\r\n"));
  EXPECT_EQ(doc.GetSectionNames(), 0);
}

TEST(IniLoad, LoadReplacesPreviousContent) {
  IniDocument doc;
  ASSERT_TRUE(doc.LoadBytes("[A]\r\nx=1\r\n[B]\r\ny=2"));
  ASSERT_TRUE(doc.LoadBytes("[B]\r\nz=3"));
  EXPECT_EQ(Describe(doc), "[B]\nz=3\n");
  EXPECT_EQ(doc.GetText("A", "x"), "");
  EXPECT_EQ(doc.GetText("B", "y"), "");
}

class PumpGuard {
 public:
  explicit PumpGuard(platform::MessagePump pump)
      : previous_(platform::SetMessagePump(std::move(pump))) {}
  ~PumpGuard() { platform::SetMessagePump(std::move(previous_)); }
  PumpGuard(const PumpGuard&) = delete;
  PumpGuard& operator=(const PumpGuard&) = delete;

 private:
  platform::MessagePump previous_;
};

TEST(IniLoad, PumpsAfterEveryLineWithTheLineApplied) {
  IniDocument doc;
  std::vector<std::string> seen;  // the document as the window would see it at each pump
  PumpGuard guard([&] { seen.push_back(Describe(doc)); });
  ASSERT_TRUE(doc.LoadBytes("[A]\r\n\r\nnoise\r\nx=1\r\ny=2\r\n"));
  EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "[A]\nx=1\n", "[A]\nx=1\ny=2\n"}));

  seen.clear();
  ASSERT_TRUE(doc.LoadBytes("[A]\nx=1\ny=2"));
  EXPECT_EQ(seen.size(), 1u);
}

// An event handled between two lines may change the document being loaded; the load must go on
// from the document as the handler left it.
TEST(IniLoad, HandlerChangingTheDocumentMidLoad) {
  IniDocument doc;
  int line = 0;
  PumpGuard guard([&] {
    if (++line == 2) {
      doc.Remove("A");
      doc.SetText("Z", "from", "handler");
    }
  });
  ASSERT_TRUE(doc.LoadBytes("[A]\r\nx=1\r\n[B]\r\ny=1\r\n[A]\r\nz=1\r\n[Z]\r\nmore=1"));
  EXPECT_EQ(Describe(doc), "[Z]\nfrom=handler\nmore=1\n[B]\ny=1\n[A]\nz=1\n");
  EXPECT_EQ(doc.GetText("A", "z"), "1");
  EXPECT_EQ(doc.GetText("B", "y"), "1");
  EXPECT_EQ(doc.GetText("Z", "more"), "1");
  EXPECT_EQ(doc.GetText("A", "x", "gone"), "gone");
}

// Many keys in one section and many sections: the load must not rescan what it has built.
TEST(IniLoad, BigFileLoadsInLinearTime) {
  constexpr int kCount = 200'000;
  std::string bytes = "[big]\r\n";
  for (int i = 0; i < kCount; ++i) bytes += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  for (int i = 0; i < kCount; ++i) bytes += "[s" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";

  IniDocument doc;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(doc.LoadBytes(bytes));
  std::string written = doc.ToBytes();
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_EQ(doc.GetSectionNames(), kCount + 1);
  std::vector<std::string> keys;
  EXPECT_EQ(doc.GetKeyNames("big", keys), kCount);
  EXPECT_EQ(doc.GetInteger("big", "key123456"), 123456);
  EXPECT_EQ(doc.GetInteger("s199999", "k"), 199999);
  EXPECT_EQ(written, bytes);
  // A quadratic load takes minutes here; a linear one well under a second (generous for Debug).
  EXPECT_LT(seconds, 20.0);
}

}  // namespace
