// The record's text type: where it changes between kept in place and kept on the heap, and
// assignments whose source lies inside the text being replaced.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "json/compact_text.h"
#include "json/text_blocks.h"

namespace {

TEST(CompactText, KeepsEveryLengthAroundTheInPlaceLimit) {
  CompactText text;
  EXPECT_TRUE(text.empty());
  EXPECT_STREQ(text.c_str(), "");
  // Growing and shrinking through the limit, in both directions, with a NUL inside.
  for (size_t length : {0, 1, 10, 11, 12, 13, 40, 12, 11, 3, 0, 100, 2}) {
    std::string expected(length, 'x');
    if (length > 2) expected[1] = '\0';
    text = expected;
    ASSERT_EQ(text.size(), length);
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(text.c_str()[length], '\0') << length;
    CompactText copy(text);
    EXPECT_EQ(copy, text);
    CompactText moved(std::move(copy));
    EXPECT_EQ(moved.view(), expected);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from text is empty
  }
}

TEST(CompactText, AssignsFromAPieceOfItself) {
  struct Case {
    std::string start;
    size_t from, count;
  };
  for (const Case& c : {Case{"abcdefghij", 2, 5},               // in place from in place
                        Case{std::string(40, 'q') + "tail", 38, 6},  // heap to in place
                        Case{std::string(30, 'a') + std::string(30, 'b'), 10, 40},  // heap, shorter
                        Case{"0123456789abcdefghijkl", 1, 21},   // heap, one shorter
                        Case{"0123456789ab", 1, 11}}) {          // heap to in place, at the limit
    CompactText text(c.start);
    const std::string expected = c.start.substr(c.from, c.count);
    text = text.view().substr(c.from, c.count);
    EXPECT_EQ(text.view(), expected);
    EXPECT_EQ(text.c_str()[expected.size()], '\0');
  }
}

TEST(CompactText, ComparesAndSwapsLikeAString) {
  CompactText a("short"), b(std::string(20, 'z'));
  a.swap(b);
  EXPECT_EQ(a, std::string(20, 'z'));
  EXPECT_EQ(b, "short");
  EXPECT_LT(b, a);
  EXPECT_EQ(b.substr(1, 3), "hor");
  EXPECT_EQ(b + "!", "short!");
  a = std::move(b);
  EXPECT_EQ(a, "short");
  a.clear();
  EXPECT_EQ(a, "");
}

TEST(TextBlocks, ABlockIsReusedOnlyWithinItsClass) {
  struct Case {
    size_t had, wanted;
    bool holds;
  };
  for (const Case& c : {Case{13, 13, true}, Case{13, 16, true}, Case{16, 9, true},  // class 16
                        Case{16, 17, false}, Case{17, 16, false},                  // 16 | 24
                        Case{128, 121, true}, Case{128, 129, false},               // the last class
                        Case{129, 128, false}, Case{129, 500, false},              // new[] blocks
                        Case{500, 129, true}, Case{500, 500, true}}) {
    EXPECT_EQ(text_blocks::Holds(c.had, c.wanted), c.holds) << c.had << " " << c.wanted;
  }
}

TEST(CompactText, RandomEditsMatchStdString) {
  // Texts of every length up to past the largest block class, taken, reused and given back in
  // random order, must always read back as the same std::string operations give.
  std::mt19937 random(7);
  std::vector<CompactText> texts(300);
  std::vector<std::string> model(300);
  const auto randomText = [&] {
    std::string text(random() % 160, ' ');
    for (char& c : text) c = static_cast<char>('a' + random() % 26);
    return text;
  };
  for (int step = 0; step < 60000; ++step) {
    const size_t i = random() % texts.size(), j = random() % texts.size();
    switch (random() % 6) {
      case 0:
      case 1: {
        const std::string text = randomText();
        texts[i] = text;
        model[i] = text;
        break;
      }
      case 2:
        texts[i] = texts[j];
        model[i] = model[j];
        break;
      case 3:
        texts[i].swap(texts[j]);
        model[i].swap(model[j]);
        break;
      case 4: {
        const size_t from = model[i].empty() ? 0 : random() % model[i].size();
        const size_t count = random() % 100;
        texts[i] = texts[i].view().substr(from, count);
        model[i] = model[i].substr(from, count);
        break;
      }
      default:
        if (i != j) {
          texts[i] = std::move(texts[j]);
          model[i] = std::move(model[j]);
          model[j].clear();
        }
        break;
    }
    ASSERT_EQ(texts[i].view(), model[i]) << step;
    ASSERT_EQ(texts[i].c_str()[model[i].size()], '\0') << step;
  }
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].view(), model[i]) << i;
}

}  // namespace
