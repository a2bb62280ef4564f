// GbkToUtf8Writer and GbkToUtf8: a text in pieces converts as the whole does, and both agree with
// the route through UTF-16.
#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"

namespace {

// ASCII, 等级, the euro sign 0x80, 0xFF, a pair that names nothing (A1 20), a trail byte below
// 0x80 (81 40), a lead byte before a quote, and a lead byte at the very end.
const std::string kText = "ab\xB5\xC8\xBC\xB6\x80x\xFF\xA1 \x81\x40\"\xD5\"\xB5";

TEST(GbkToUtf8Writer, AnySplitGivesTheWholeConversion) {
  const std::string whole = platform::GbkToUtf8(kText);
  EXPECT_EQ(whole, platform::Utf16ToUtf8(platform::GbkToUtf16(kText)));
  for (size_t cut = 0; cut <= kText.size(); ++cut) {
    std::string out;
    platform::GbkToUtf8Writer writer(out);
    writer.Write(std::string_view(kText).substr(0, cut));
    writer.Write(std::string_view(kText).substr(cut));
    writer.Finish();
    EXPECT_EQ(out, whole) << "cut at " << cut;
  }
  std::string bytewise;
  platform::GbkToUtf8Writer writer(bytewise);
  for (char c : kText) writer.Write(std::string_view(&c, 1));
  writer.Finish();
  EXPECT_EQ(bytewise, whole);
}

TEST(GbkToUtf8Writer, LongTextsAgreeWithTheRouteThroughUtf16) {
  // Longer than the converter's block, with every byte value as lead and as trail.
  std::string text;
  for (int i = 0; i < 40000; ++i) text += static_cast<char>((i * 7919 + i / 256) & 0xFF);
  EXPECT_EQ(platform::GbkToUtf8(text), platform::Utf16ToUtf8(platform::GbkToUtf16(text)));
  // Nothing but one-byte characters that take three bytes in UTF-8.
  const std::string euros(40000, '\x80');
  EXPECT_EQ(platform::GbkToUtf8(euros), platform::Utf16ToUtf8(platform::GbkToUtf16(euros)));
}

}  // namespace
