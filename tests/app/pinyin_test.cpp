// The pinyin table and its readers: one reading per character, the syllables of a GBK text, and
// that the checked-in table is still what ICU gives.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app_test_support.h"
#include "app/pinyin.h"
#include "platform/codepage.h"
#ifdef FENDRA_HAVE_ICU
#include "tables/pinyin/pinyin_generator.h"
#endif

namespace {

using apptest::Gbk;

TEST(Pinyin, ReadingOfOneCharacter) {
  const std::pair<char16_t, std::string_view> cases[] = {
      {u'生', "sheng"}, {u'限', "xian"},
      {u'一', "yi"},    {u'龥', "yu"},    // the first and last of the main block (U+4E00, U+9FA5)
      {u'绿', "lv"},    {u'略', "lve"},   // ü is written v
      {u'嗯', "n"},     {u'呣', "m"},     // syllables without a vowel
      {u'〇', "ling"},                   // outside the block
      {u'\uF92C', "lang"},               // a compatibility ideograph GBK has
      {u'\u4E04', "shang"},              // 丄: GBK 81 41, trail byte of the code of 'A'
      {u'\u3005', ""},                   // 々: Han, in GBK, no reading
      {u'\u4DFF', ""}, {u'\u9FA6', ""},  // just outside the block
      {u'A', ""},      {u'\uE000', ""}, {u'\uFFFF', ""}, {u'\0', ""},
  };
  for (const auto& [unit, reading] : cases) {
    EXPECT_EQ(PinyinOf(unit), reading) << std::hex << static_cast<int>(unit);
    const std::string gbk = platform::UnitToGbk(unit);
    if (!gbk.empty()) {
      EXPECT_EQ(PinyinOfGbk(gbk), reading) << std::hex << static_cast<int>(unit);
    }
  }
  EXPECT_EQ(PinyinOfGbk("\xC9"), "");  // half of 生
}

TEST(Pinyin, SyllablesOfAText) {
  const std::pair<std::string, std::vector<std::string_view>> cases[] = {
      {Gbk("生命上限"), {"sheng", "ming", "shang", "xian"}},
      {Gbk("HP回复20"), {"h", "p", "hui", "fu", "2", "0"}},
      {Gbk("暴击·几率"), {"bao", "ji", "", "ji", "lv"}},
      {Gbk("火 -- 焰"), {"huo", "", "yan"}},  // a run of other characters is one break
      {Gbk("々生"), {"", "sheng"}},          // a Han character without reading breaks too
      {Gbk("丄€a"), {"shang", "", "a"}},     // trail byte 0x41 is no letter; the euro is one byte
      {Gbk("生") + "\xC3", {"sheng", ""}},    // a lead byte without its trail at the end
      {"", {}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::string_view> syllables;
    AppendPinyinSyllables(text, syllables);
    EXPECT_EQ(syllables, expected) << platform::GbkToUtf8(text);
  }
}

#ifdef FENDRA_HAVE_ICU
// The table is made once with ICU and checked in; here it is made again. A difference means ICU,
// the code page or the generator changed: run `cmake --build --preset dev --target pinyin_table`.
class PinyinTableFromIcu : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    made_ = pinyin_generator::ReadGbkHan(readings_, &error);
    error_ = error;
  }
  static std::vector<pinyin_generator::HanReading> readings_;
  static bool made_;
  static std::string error_;
};
std::vector<pinyin_generator::HanReading> PinyinTableFromIcu::readings_;
bool PinyinTableFromIcu::made_ = false;
std::string PinyinTableFromIcu::error_;

TEST_F(PinyinTableFromIcu, CheckedInSourceIsWhatIcuGives) {
  ASSERT_TRUE(made_) << error_;
  const std::string path = std::string(FENDRA_SOURCE_DIR) + "/tables/pinyin/pinyin_table.cpp";
  const std::optional<std::string> checkedIn = platform::ReadWholeFile(path);
  ASSERT_TRUE(checkedIn) << path;
  EXPECT_TRUE(*checkedIn == pinyin_generator::TableSource(readings_, pinyin_generator::IcuVersion()))
      << path << " is stale";
}

// Every unit reads as ICU says through the compiled table: the ranges, holes and syllable
// offsets are walked right.
TEST_F(PinyinTableFromIcu, EveryUnitReadsAsIcuSays) {
  ASSERT_TRUE(made_) << error_;
  size_t next = 0;
  int wrong = 0;
  for (uint32_t u = 0; u <= 0xFFFF && wrong < 10; ++u) {
    const char16_t unit = static_cast<char16_t>(u);
    std::string_view expected;
    if (next < readings_.size() && readings_[next].unit == unit) expected = readings_[next++].syllable;
    if (PinyinOf(unit) != expected) {
      ++wrong;
      ADD_FAILURE() << std::hex << u << ": " << PinyinOf(unit) << " instead of " << expected;
    }
  }
  EXPECT_EQ(next, readings_.size());
  EXPECT_GT(readings_.size(), 20900u);  // the 20,902 of U+4E00..U+9FA5, less a few, and more
}
#else
TEST(PinyinTableFromIcu, CheckedInSourceIsWhatIcuGives) {
  GTEST_SKIP() << "built without ICU: the pinyin table cannot be made again here";
}
#endif

}  // namespace
