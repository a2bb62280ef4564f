// The record's text type: where it changes between kept in place and kept on the heap, and
// assignments whose source lies inside the text being replaced.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "json/compact_text.h"

namespace {

TEST(CompactText, KeepsEveryLengthAroundTheInPlaceLimit) {
  CompactText text;
  EXPECT_TRUE(text.empty());
  EXPECT_STREQ(text.c_str(), "");
  // Growing and shrinking through the limit, in both directions, with a NUL inside.
  for (size_t length : {0, 1, 14, 15, 16, 17, 40, 16, 15, 3, 0, 100, 2}) {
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
                        Case{"0123456789abcdefghijkl", 1, 21}}) {  // heap, one shorter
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

}  // namespace
