// Reading, setting, removing and listing, line-break encoding, GetInteger, copying.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <algorithm>
#include <string>
#include <vector>

#include "ini/ini_document.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> SectionNames(const IniDocument& doc) {
  std::vector<std::string> names;
  doc.GetSectionNames(&names);
  return names;
}

std::vector<std::string> KeyNames(const IniDocument& doc, const std::string& section) {
  std::vector<std::string> keys;
  doc.GetKeyNames(section, keys);
  return keys;
}

// Neither refused call creates a section, so the count stays at zero. An empty value is different:
// it is stored, and reading it back gives "" rather than the default.
TEST(IniEdit, SetTextRefusesEmptySectionOrKey) {
  IniDocument doc;
  EXPECT_FALSE(doc.SetText("", "k", "v"));
  EXPECT_FALSE(doc.SetText("A", "", "v"));
  EXPECT_EQ(doc.GetSectionNames(), 0);
  EXPECT_TRUE(doc.SetText("A", "k", ""));
  EXPECT_EQ(doc.GetText("A", "k", "default"), "");
}

// Writing "x" again after B was added changes only the value. The key stays ahead of "z" and no
// second section A appears. The expected bytes show the output form: each section is a "[name]"
// line followed by its key=value lines, every line ending in CR LF.
TEST(IniEdit, SetTextTwiceKeepsPositionAndTakesNewValue) {
  IniDocument doc;
  doc.SetText("A", "x", "1");
  doc.SetText("B", "y", "1");
  doc.SetText("A", "z", "1");
  doc.SetText("A", "x", "2");
  EXPECT_EQ(SectionNames(doc), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(KeyNames(doc, "A"), (std::vector<std::string>{"x", "z"}));
  EXPECT_EQ(doc.GetText("A", "x"), "2");
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nx=2\r\nz=1\r\n[B]\r\ny=1\r\n");
}

// Names are compared byte for byte, so "A", "a" and "A " are three sections and "k" and "K" are
// two keys. " A" matches nothing and yields the empty default.
TEST(IniEdit, NamesAreExactBytes) {
  IniDocument doc;
  doc.SetText("A", "k", "1");
  doc.SetText("a", "k", "2");
  doc.SetText("A ", "k", "3");
  doc.SetText("A", "K", "4");
  EXPECT_EQ(SectionNames(doc), (std::vector<std::string>{"A", "a", "A "}));
  EXPECT_EQ(doc.GetText("A", "k"), "1");
  EXPECT_EQ(doc.GetText("A", "K"), "4");
  EXPECT_EQ(doc.GetText(" A", "k"), "");
}

// Only the CR LF pair is turned into the marker in storage. The lone CR and LF stay raw, and the
// value's final LF is followed by the CR LF that ends the line.
TEST(IniEdit, ValueWithLineBreakIsStoredEncoded) {
  IniDocument doc;
  const std::string value = "first\r\nsecond\rthird\n";
  ASSERT_TRUE(doc.SetText("A", "k", value));
  EXPECT_EQ(doc.Sections()[0].entries[0].value, "first{\\r\\n}second\rthird\n");
  EXPECT_EQ(doc.GetText("A", "k"), value);
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nk=first{\\r\\n}second\rthird\n\r\n");

  IniDocument again;
  // Reloading the saved bytes gives back the exact value, so the lone CR and LF inside the line
  // are not taken as line ends.
  ASSERT_TRUE(again.LoadBytes(doc.ToBytes()));
  EXPECT_EQ(again.GetText("A", "k"), value);
}

TEST(IniEdit, LineBreakEncodingBothWays) {
  struct Case {
    std::string plain, encoded;
  };
  // Each case is checked in both directions, so encoding and decoding must invert each other here.
  // In "\r\r\n\n" only the middle CR LF pair becomes a marker.
  const Case cases[] = {
      {"", ""},
      {"a\r\nb", "a{\\r\\n}b"},
      {"\r\n\r\n", "{\\r\\n}{\\r\\n}"},
      {"\r\r\n\n", "\r{\\r\\n}\n"},  // lone CR and LF stay
      {"\n\r", "\n\r"},
      {"\xD6\xB5\r\n\xB0\xA1", "\xD6\xB5{\\r\\n}\xB0\xA1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(IniDocument::EncodeLineBreaks(c.plain), c.encoded);
    EXPECT_EQ(IniDocument::DecodeLineBreaks(c.encoded), c.plain);
  }
  // Matching is exact and case-sensitive.
  EXPECT_EQ(IniDocument::DecodeLineBreaks("{\\R\\N}{\\r\\n"), "{\\R\\N}{\\r\\n");
  // A marker is found even with extra braces around it: "{{\r\n}}" decodes to "{", CR LF, "}".
  EXPECT_EQ(IniDocument::DecodeLineBreaks("{{\\r\\n}}"), "{\r\n}");
  // 81 7B is one GBK character whose trail byte is "{": no marker starts inside it.
  EXPECT_EQ(IniDocument::DecodeLineBreaks("\x81{\\r\\n}"), "\x81{\\r\\n}");
  // Here the two 0x81 bytes form one character, so the following "{" starts a fresh character and
  // the marker decodes.
  EXPECT_EQ(IniDocument::DecodeLineBreaks("\x81\x81{\\r\\n}"), "\x81\x81\r\n");
  // A space after 0x81 means the lead byte does not swallow the marker's opening brace, so the
  // marker decodes.
  EXPECT_EQ(IniDocument::DecodeLineBreaks("\x81 {\\r\\n}"), "\x81 \r\n");
}

// LoadBytes keeps the marker as stored text, GetText decodes it, and ToBytes adds the missing
// final CR LF.
TEST(IniEdit, StoredMarkerReadsBackAsLineBreak) {
  IniDocument doc;
  ASSERT_TRUE(doc.LoadBytes("[A]\r\nk=one{\\r\\n}two"));
  EXPECT_EQ(doc.GetText("A", "k"), "one\r\ntwo");
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nk=one{\\r\\n}two\r\n");
}

// The default is returned for a missing key, a missing section, or an empty section or key name.
// When no default is passed it is the empty string.
TEST(IniEdit, GetTextDefaults) {
  IniDocument doc;
  doc.SetText("A", "k", "v");
  EXPECT_EQ(doc.GetText("A", "missing"), "");
  EXPECT_EQ(doc.GetText("A", "missing", "dflt"), "dflt");
  EXPECT_EQ(doc.GetText("B", "k", "dflt"), "dflt");
  EXPECT_EQ(doc.GetText("", "k", "dflt"), "dflt");
  EXPECT_EQ(doc.GetText("A", "", "dflt"), "dflt");
  EXPECT_EQ(doc.GetText("A", "k", "dflt"), "v");
}

TEST(IniEdit, GetIntegerReadsTheLeadingDecimalNumber) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    std::string value;
    int32_t expected;
  };
  // The values show the parse: optional white space, a sign, digits, a fraction and an exponent.
  // The result is cut toward zero and held within int32, so "-3.9" gives -3 and "2.5E+2" gives
  // 250. The 1 followed by 400 zeros with e-390 is 10^10, which is past kMax, so the whole
  // mantissa is scaled before the limit applies.
  const Case cases[] = {
      {"12.7", 12},
      {"-3.9", -3},
      {"abc", 0},
      {"", 0},
      {"42", 42},
      {"  42px", 42},
      {"\t\v+8", 8},
      {"-0.5", 0},
      {".5", 0},
      {"-.5e1", -5},
      {"1e3", 1000},
      {"2.5E+2", 250},
      {"5.9e-1", 0},
      {"7e", 7},     // an exponent without digits is not part of the number
      {"7e+x", 7},
      {"0x1A", 0},   // decimal only
      {"inf", 0},
      {"nan", 0},
      {"- 5", 0},
      {"2147483647", kMax},
      {"2147483647.99", kMax},
      {"-2147483648.99", kMin},
      {"2147483648", kMax},  // beyond int32: held at the limit
      {"-99999999999", kMin},
      {"1e999", kMax},
      {"-1e999", kMin},
      {"1e-999", 0},
      {"0.000000000000000000000000000000000000000000000001e10", 0},
      {"1" + std::string(400, '0') + "e-390", kMax},
      {"\xA3\xB1\xA3\xB2\xA3\xB3", 123},                // full-width digits
      {"\xA3\xAD\xA3\xB5\xA3\xAE\xA3\xB9", -5},         // full-width "-5.9"
      {"\xA1\xA1\xA1\xA1 \xA3\xAB\xA3\xB7", 7},         // full-width spaces, "+7"
      {"\xA3\xB1\xA3\xE5\xA3\xB2", 100},                // full-width "1e2"
      {"3\xA3\xB4", 34},
      {"\xB0\xA1" "5", 0},                              // another character first
      {"{\\r\\n}9", 9},                                 // decoded first: CR LF is white space
      {"7{\\r\\n}8", 7},
  };
  // Each value goes through SetText into a fresh document, so it is stored encoded before
  // GetInteger reads it. The default of -77 never appears because the key always exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    IniDocument doc;
    doc.SetText("A", "k", c.value);
    EXPECT_EQ(doc.GetInteger("A", "k", -77), c.expected);
  }
}

// Text with no number reads as 0. The default is used only when the key is missing or a name is
// empty.
TEST(IniEdit, GetIntegerDefaultOnlyWhenMissing) {
  IniDocument doc;
  doc.SetText("A", "k", "junk");
  EXPECT_EQ(doc.GetInteger("A", "missing"), 0);
  EXPECT_EQ(doc.GetInteger("A", "missing", -7), -7);
  EXPECT_EQ(doc.GetInteger("", "k", -7), -7);
  EXPECT_EQ(doc.GetInteger("A", "", -7), -7);
  EXPECT_EQ(doc.GetInteger("A", "k", -7), 0);
}

// Removing A's only key keeps an empty "[A]" header. LoadBytes drops a section without keys, so a
// save and reload loses A.
TEST(IniEdit, RemoveLastKeyLeavesEmptySectionThatDoesNotReload) {
  IniDocument doc;
  doc.SetText("A", "k", "v");
  doc.SetText("B", "x", "1");
  EXPECT_TRUE(doc.Remove("A", "k"));
  EXPECT_EQ(SectionNames(doc), (std::vector<std::string>{"A", "B"}));
  // Given a name but no entry vector, GetSection reports 1 for a section that exists, even an
  // empty one.
  EXPECT_EQ(doc.GetSection("A"), 1);
  EXPECT_EQ(doc.ToBytes(), "[A]\r\n[B]\r\nx=1\r\n");

  IniDocument again;
  ASSERT_TRUE(again.LoadBytes(doc.ToBytes()));
  EXPECT_EQ(SectionNames(again), (std::vector<std::string>{"B"}));

  // The emptied section takes new keys again.
  EXPECT_TRUE(doc.SetText("A", "n", "2"));
  // The new key goes into the kept section A, so A holds its first place ahead of B.
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nn=2\r\n[B]\r\nx=1\r\n");
}

// Remove fails only for an empty section name. A missing section, a missing key or an empty key
// name all count as success and change nothing, as the unchanged bytes show.
TEST(IniEdit, RemoveResults) {
  IniDocument doc;
  doc.SetText("A", "k", "v");
  EXPECT_FALSE(doc.Remove(""));
  EXPECT_FALSE(doc.Remove("", "k"));
  EXPECT_TRUE(doc.Remove("none"));
  EXPECT_TRUE(doc.Remove("none", "k"));
  EXPECT_TRUE(doc.Remove("A", "none"));
  EXPECT_TRUE(doc.Remove("A", ""));
  EXPECT_EQ(doc.ToBytes(), "[A]\r\nk=v\r\n");
  EXPECT_TRUE(doc.Remove("A"));
  EXPECT_EQ(doc.GetSectionNames(), 0);
  EXPECT_EQ(doc.ToBytes(), "");
}

// Lookups after removing from the middle must still find what moved up.
TEST(IniEdit, LookupsAfterRemovingFromTheMiddle) {
  // Four sections of four keys each are built. Every value is the section name followed by the
  // key, for example "Cs".
  IniDocument doc;
  for (const char* section : {"A", "B", "C", "D"}) {
    for (const char* key : {"p", "q", "r", "s"}) {
      doc.SetText(section, key, std::string(section) + key);
    }
  }
  ASSERT_TRUE(doc.Remove("B"));
  ASSERT_TRUE(doc.Remove("C", "q"));
  ASSERT_TRUE(doc.Remove("C", "p"));
  EXPECT_EQ(SectionNames(doc), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(KeyNames(doc, "C"), (std::vector<std::string>{"r", "s"}));
  EXPECT_EQ(doc.GetText("C", "s"), "Cs");
  EXPECT_EQ(doc.GetText("D", "p"), "Dp");
  EXPECT_EQ(doc.GetText("B", "p", "gone"), "gone");

  // Updating "s" keeps its place. The removed key "q" comes back at the end of C, and the removed
  // section B comes back after D.
  doc.SetText("C", "s", "new");
  doc.SetText("C", "q", "back");
  doc.SetText("D", "s", "new");
  doc.SetText("B", "p", "back");
  EXPECT_EQ(doc.ToBytes(),
            "[A]\r\np=Ap\r\nq=Aq\r\nr=Ar\r\ns=As\r\n"
            "[C]\r\nr=Cr\r\ns=new\r\nq=back\r\n"
            "[D]\r\np=Dp\r\nq=Dq\r\nr=Dr\r\ns=new\r\n"
            "[B]\r\np=back\r\n");
}

// Small sections are scanned, big ones (16 keys on) hashed: lookups, removals and sections
// removed before a big one agree with a plain model on both sides of that line.
TEST(IniEdit, BigAndSmallSectionsAgreeWithAModel) {
  IniDocument doc;
  // The model mirrors the document as an ordered list of sections, each with its ordered key
  // names.
  std::vector<std::pair<std::string, std::vector<std::string>>> model;
  for (const char* section : {"small", "big", "after"}) {
    model.push_back({section, {}});
    // "big" gets 40 keys and the other two sections get 3 each. Key "kN" holds the value "N",
    // which is why check compares against key.substr(1).
    for (int k = 0; k < (std::string(section) == "big" ? 40 : 3); ++k) {
      doc.SetText(section, "k" + std::to_string(k), std::to_string(k));
      model.back().second.push_back("k" + std::to_string(k));
    }
  }
  // check compares the section count, each section's key order and every value. It also checks
  // that "k99" misses in each section.
  const auto check = [&](const std::string& when) {
    EXPECT_EQ(doc.GetSectionNames(), static_cast<int32_t>(model.size())) << when;
    for (const auto& [section, keys] : model) {
      EXPECT_EQ(KeyNames(doc, section), keys) << when << " " << section;
      for (const std::string& key : keys)
        EXPECT_EQ(doc.GetText(section, key), key.substr(1)) << when << " " << section << "." << key;
      EXPECT_EQ(doc.GetText(section, "k99", "none"), "none") << when;
    }
  };
  check("loaded");
  // From 40 keys down past 16, from the middle and the ends.
  for (int k : {20, 0, 39, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26}) {
    ASSERT_TRUE(doc.Remove("big", "k" + std::to_string(k)));
    auto& keys = model[1].second;
    keys.erase(std::find(keys.begin(), keys.end(), "k" + std::to_string(k)));
    check("without k" + std::to_string(k));
  }
  ASSERT_TRUE(doc.Remove("small"));
  // Once small is gone, big is at index 0 of the model, which is why model[0] is used below.
  model.erase(model.begin());
  check("without small");
  // Twenty new keys take big from 16 keys up to 36.
  for (int k = 100; k < 120; ++k) {
    doc.SetText("big", "k" + std::to_string(k), std::to_string(k));
    model[0].second.push_back("k" + std::to_string(k));
  }
  check("grown again");
}

TEST(IniEdit, GetSectionThreeWays) {
  IniDocument doc;
  doc.SetText("A", "x", "1\r\n2");
  doc.SetText("A", "y", "3");
  doc.SetText("B", "z", "4");

  std::vector<IniEntry> entries = {{"old", "entry"}};
  // With no section name, the vector is left untouched and the call returns the number of
  // sections.
  EXPECT_EQ(doc.GetSection(std::nullopt, &entries), 2);
  EXPECT_EQ(entries.size(), 1u);  // untouched without a section name
  EXPECT_EQ(doc.GetSection(), 2);
  EXPECT_EQ(doc.GetSection("A"), 1);
  EXPECT_EQ(doc.GetSection("none"), 0);

  EXPECT_EQ(doc.GetSection("A", &entries), 2);
  // The entries are copied as stored, so the line break still appears as the marker. A missing
  // section clears the vector and returns 0.
  EXPECT_EQ(entries, (std::vector<IniEntry>{{"x", "1{\\r\\n}2"}, {"y", "3"}}));  // still encoded
  EXPECT_EQ(doc.GetSection("none", &entries), 0);
  EXPECT_TRUE(entries.empty());
}

TEST(IniEdit, KeyAndSectionNameLists) {
  IniDocument doc;
  doc.SetText("A", "x", "1");
  doc.SetText("A", "y", "2");
  doc.SetText("B", "z", "3");

  std::vector<std::string> list = {"stale"};
  // An empty section name returns 0 and leaves the list as it was. A missing section clears the
  // list.
  EXPECT_EQ(doc.GetKeyNames("", list), 0);
  EXPECT_EQ(list, (std::vector<std::string>{"stale"}));  // untouched for an empty name
  EXPECT_EQ(doc.GetKeyNames("none", list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(doc.GetKeyNames("A", list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));

  list = {"stale"};
  // GetSectionNames replaces the list's old contents instead of appending to them.
  EXPECT_EQ(doc.GetSectionNames(&list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(doc.GetSectionNames(), 2);

  doc.Clear();
  EXPECT_EQ(doc.GetSectionNames(&list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(doc.ToBytes(), "");
}

TEST(IniEdit, CopiesAreDeepAndIndependent) {
  IniDocument original;
  original.SetText("A", "x", "1");
  original.SetText("B", "y", "2");

  // The copy shares no storage with the original. Changing, removing and adding in the copy leave
  // the original's bytes as they were.
  IniDocument copy(original);
  copy.SetText("A", "x", "changed");
  copy.Remove("B");
  copy.SetText("C", "z", "3");
  EXPECT_EQ(original.ToBytes(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  EXPECT_EQ(copy.ToBytes(), "[A]\r\nx=changed\r\n[C]\r\nz=3\r\n");
  EXPECT_EQ(copy.GetText("C", "z"), "3");

  IniDocument assigned;
  assigned.SetText("Q", "q", "q");
  // Assignment replaces the old content completely, so section Q is gone. A later change to the
  // original does not reach the assigned document.
  assigned = copy;
  original.SetText("A", "x", "again");
  EXPECT_EQ(assigned.Sections(), copy.Sections());
  EXPECT_EQ(assigned.GetText("Q", "q", "none"), "none");
  EXPECT_EQ(assigned.GetText("A", "x"), "changed");

  IniDocument& self = assigned;
  // Self-assignment through a reference must leave the content intact.
  assigned = self;
  EXPECT_EQ(assigned.GetText("C", "z"), "3");
}

// Texts passed in may be views of the document's own storage, which moves as it grows.
TEST(IniEdit, SetTextWithTextsOfTheSameDocument) {
  IniDocument doc;
  doc.SetText("first", "key", "value");
  // Each of the 64 rounds passes references into doc.Sections() back into SetText. The first round
  // adds sections "first0" to "first63", each holding key=value. The second adds a key to "first"
  // named after the section just added.
  for (int i = 0; i < 64; ++i) {
    const IniSection& first = doc.Sections().front();
    ASSERT_TRUE(doc.SetText(first.name + std::to_string(i), first.entries.front().key,
                            first.entries.front().value));
    const IniSection& last = doc.Sections().back();
    // The last section is the one added just above, so the new key in "first" takes its name, for
    // example "first5".
    ASSERT_TRUE(doc.SetText(doc.Sections().front().name, last.name, last.entries.front().value));
  }
  EXPECT_EQ(doc.GetSectionNames(), 65);
  EXPECT_EQ(doc.GetText("first63", "key"), "value");
  EXPECT_EQ(doc.GetText("first", "first63"), "value");
}

}  // namespace
