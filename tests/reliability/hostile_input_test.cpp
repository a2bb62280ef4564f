// Hostile input: NUL bytes, invalid UTF-8, a million members, strings of megabytes, a save file
// of 100 MB, and a document nested too deep to be written. Memory is measured in a forked child
// and stays proportional to the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/character_file.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/json/table_validator.h"
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using namespace std::string_literals;
using apptest::Installation;
using apptest::MainWindow;
using apptest::ReadFile;

constexpr int64_t kMegabyte = 1 << 20;

// Parses whole and again byte by byte: same table, same error.
::testing::AssertionResult SameInSingleBytes(const std::string& text, int32_t strict) {
  JsonDocument whole;
  const int32_t code = whole.ParseBytes(text, strict);
  JsonDocument pieces;
  pieces.ParseBytes(text.substr(0, 1), strict);
  for (size_t i = 1; i < text.size(); ++i) pieces.加入json字节集(text.substr(i, 1));
  if (pieces.Nodes() != whole.Nodes() || pieces.GetLastError() != code)
    return ::testing::AssertionFailure() << "byte by byte differs";
  return ::testing::AssertionSuccess();
}

TEST(HostileInput, NulBytesAreOrdinaryBytesToTheParser) {
  struct Case {
    std::string text;
    int32_t strictCode;
    int32_t strictPosition;
  };
  const Case cases[] = {
      {"{\"a\":\"x\0y\",\"b\":1}"s, 0, 0},  // inside a string
      {"{\"n\0m\":1}"s, 0, 0},              // inside a name
      {"\0{\"a\":1}"s, 2, 1},                // before the document
      {"{\0\"a\":1}"s, 14, 2},               // between the tokens
      {"{\"a\"\0:1}"s, 31, 5},
      {"{\"a\":1\0}"s, 61, 8},  // within an unquoted value: "1\0" is no number
      {"[1,\0 2]"s, 61, 7},
      {"{\"a\":1}\0"s, 1, 8},   // after the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    JsonDocument strict;
    EXPECT_EQ(strict.ParseBytes(c.text, kStrict), c.strictCode);
    int32_t position = 0;
    strict.GetLastError(nullptr, &position);
    EXPECT_EQ(position, c.strictPosition);
    for (int32_t mode : {0, 1}) {
      JsonDocument document;
      document.ParseBytes(c.text, mode);
      EXPECT_TRUE(TableIsValid(document));
      document.FinishParse();
      EXPECT_TRUE(TableIsValid(document));
      EXPECT_TRUE(SameInSingleBytes(c.text, mode));
    }
  }
  // Inside strings and names the byte is kept, and written back as \u0000, a control byte that a
  // JSON string cannot hold raw (and a loader that ends the text at a NUL reads past).
  JsonDocument document;
  ASSERT_EQ(document.ParseBytes(cases[0].text, kStrict), 0);
  EXPECT_EQ(document.GetValue("a"), "x\0y"s);
  std::string text;
  document.ToJsonText({}, {}, text);
  EXPECT_EQ(text, R"({"a":"x\u0000y","b":1})");
  EXPECT_EQ(document.ParseText(text, kStrict), 0);
  EXPECT_EQ(document.GetValue("a", {}, nullptr, true), "x\0y"s);
  ASSERT_EQ(document.ParseBytes(cases[1].text, kStrict), 0);
  EXPECT_EQ(document.Nodes()[1].name, "n\0m"s);
}

TEST(HostileInput, TheLoaderReadsASaveFileUpToItsFirstNulByte) {
  // What stands before the NUL loads (the text ends there, as the loader's conversion says);
  // the table holds, and loading leaves the file as it was.
  Installation setup;
  const std::string file = "{\"Stats\":{\"Level\":7,\"Gold\":\"x\0y\"},\"After\":1}"s;
  setup.AddCharacter("Zero", file);  // not "Nul": NUL.* names the null device on Windows
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Zero");
  EXPECT_EQ(MainWindow::Values(window.stats)[0], "7");
  EXPECT_TRUE(TableIsValid(window.app.document()));
  EXPECT_EQ(window.app.document().FindPath("After"), 0);
  EXPECT_EQ(ReadFile(setup.saves + "/Zero.json"), file);
}

// Invalid UTF-8 inside a value, and what the saved file holds there instead (U+FFFD for each
// maximal invalid piece, as the Unicode standard recommends) once the player agrees to it.
TEST(HostileInput, InvalidUtf8IsReplacedAndTheRestOfTheSaveKept) {
  const std::string kReplacement = "\xEF\xBF\xBD";
  struct Case {
    const char* label;
    std::string bytes;
    std::string saved;
  };
  const Case cases[] = {
      {"lone continuation byte", "a\x80z", "a" + kReplacement + "z"},
      {"overlong slash", "\xC0\xAF", kReplacement + kReplacement},
      {"encoded surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
      {"bytes that never occur", "\xFF\xFE", kReplacement + kReplacement},
      {"cut before the closing quote", "\xE4\xB8", kReplacement},
      {"cut four-byte sequence", "x\xF0\x9F\x8C", "x" + kReplacement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Installation setup;
    setup.AddCharacter("Bad", "{\"Name\":\"等级 🌙\",\"Bad\":\"" + c.bytes + "\",\"K\xFF\":1,"
                              "\"Stats\":{\"Level\":3},\"After\":[1,\"二\"]}");
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Bad");
    EXPECT_TRUE(TableIsValid(window.app.document()));
    // Saving changes text the player never touched: it is written only when the player agrees.
    EXPECT_EQ(window.app.character().loaded().damage.kind, Damage::Kind::kNotStandard);
    window.stats.Edit(1, 1, "4");
    EXPECT_FALSE(window.app.OnSaveClicked());
    window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // 仍然保存
    ASSERT_TRUE(window.app.OnSaveClicked());
    const nlohmann::json data = DataOf(ReadFile(setup.saves + "/Bad.json"));
    ASSERT_FALSE(data.is_discarded()) << ReadFile(setup.saves + "/Bad.json");
    EXPECT_EQ(data["Bad"], c.saved);
    EXPECT_EQ(data["K" + kReplacement], 1);
    EXPECT_EQ(data["Name"], "等级 🌙");
    EXPECT_EQ(data["Stats"]["Level"], 4);
    EXPECT_EQ(data["After"], nlohmann::json::parse(R"([1,"二"])"));
  }
}

std::string MillionMembers() {
  std::string text = "{";
  for (int i = 0; i < 1000000; ++i) {
    if (i > 0) text += ',';
    text += "\"m" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

TEST(HostileInput, AMillionMembers) {
  const std::string text = MillionMembers();
  for (int32_t strict : {0, 1}) {
    JsonDocument document;
    ASSERT_EQ(document.ParseText(text, strict), 0);
    EXPECT_TRUE(document.IsParseComplete());
    ASSERT_EQ(document.NodeCount(), 1000001);
    EXPECT_EQ(document.Nodes().front().value, "{ 1000000 }");
    EXPECT_EQ(document.GetValue("m999999"), "999999");
    if (strict == 0) continue;
    std::string pretty;
    ASSERT_EQ(document.ToJsonText({}, {}, pretty, true), 1000001);
    JsonDocument again;
    ASSERT_EQ(again.ParseText(pretty, kStrict), 0);
    EXPECT_EQ(again.Nodes(), document.Nodes());
  }

  // The table's own footprint: the records and the texts that do not fit inside them.
  JsonDocument document;
  document.ParseText(text);
  size_t footprint = document.Nodes().capacity() * sizeof(JsonNode);
  for (const JsonNode& node : document.Nodes()) {
    if (node.name.size() > 15) footprint += node.name.size() + 1;
    if (node.value.size() > 15) footprint += node.value.size() + 1;
  }
  EXPECT_LE(document.Nodes().capacity(), 2 * document.Nodes().size());
  EXPECT_LE(footprint, 8 * text.size()) << footprint << " bytes for " << text.size();

  // And what the parse takes at its peak.
  const Measured measured = MeasurePeak([&](const auto&) -> std::string {
    JsonDocument parsed;
    return parsed.ParseText(text) == 0 && parsed.NodeCount() == 1000001 ? "" : "parse failed";
  });
  EXPECT_EQ(measured.failure, "");
  if (measured.growth >= 0 && !kSanitized) {
    EXPECT_LE(measured.growth, 8 * static_cast<int64_t>(text.size()) + 64 * kMegabyte)
        << measured.growth << " bytes at the peak for " << text.size() << " bytes of text";
  }
}

TEST(HostileInput, StringsOfMegabytes) {
  // 8 MB of text with everything that needs an escape, GBK characters and the one-byte euro sign.
  std::string plain;
  const std::string unit = "abc\"\\\n\r\t/\x80 " + platform::Utf8ToGbkWithQuestionMarks("等级誠");
  while (plain.size() < static_cast<size_t>(8 * kMegabyte)) plain += unit;

  JsonDocument document;
  ASSERT_EQ(document.ParseText(R"({"big":"","n":1})", kStrict), 0);
  ASSERT_TRUE(document.SetValue("big", {}, plain));
  std::string text;
  document.ToJsonText({}, {}, text, true);
  JsonDocument again;
  ASSERT_EQ(again.ParseText(text, kStrict), 0);
  EXPECT_TRUE(again.GetValue("big", {}, nullptr, true) == plain);
  EXPECT_EQ(again.GetValue("n"), "1");

  // In pieces that cut the string anywhere.
  JsonDocument pieces;
  const size_t piece = kMegabyte - 3;
  pieces.ParseText(text.substr(0, piece), kStrict);
  for (size_t from = piece; from < text.size(); from += piece) pieces.加入json字节集(text.substr(from, piece));
  EXPECT_TRUE(pieces.Nodes() == again.Nodes());

  // A name and an unquoted number of megabytes.
  const std::string name(3 * kMegabyte, 'n'), digits(3 * kMegabyte, '7');
  JsonDocument longTokens;
  ASSERT_EQ(longTokens.ParseText("{\"" + name + "\":" + digits + "}", kStrict), 0);
  ASSERT_EQ(longTokens.NodeCount(), 2);
  EXPECT_TRUE(longTokens.Nodes()[1].name == name);
  EXPECT_EQ(longTokens.Nodes()[1].type, kNumber);

  // Saved as a character and read by a standard parser: the same text.
  apptest::TempFolder folder;
  const std::string file = folder / "big.json";
  ASSERT_TRUE(SaveCharacterFile(file, document));
  const nlohmann::json data = DataOf(ReadFile(file));
  ASSERT_FALSE(data.is_discarded());
  EXPECT_TRUE(data["big"] == platform::GbkToUtf8(plain));
}

// About 100 MB in the shape of a save: the nine statistics, then a stash of items with affixes
// and long descriptions (ASCII and Chinese).
std::string HundredMegabyteSave() {
  std::string text = R"({"Name":"大仓库","Stats":{"Level":80,"CurrentXP":"9000000","PassiveSkillPoints":0,)"
                     R"("RemainingStatsPoints":"0","Gold":1,"Strength":10,"Constitution":10,"Power":"10",)"
                     R"("Agility":10},"Stash":[)";
  std::string lore;
  while (lore.size() < 600) lore += "A blade of the old kingdom, 古老王国的利刃, \\\"sharp\\\". ";
  for (int i = 0; text.size() < static_cast<size_t>(100 * kMegabyte); ++i) {
    if (i > 0) text += ',';
    const std::string n = std::to_string(i);
    text += R"({"ItemId":"Sword_)" + n + R"(","Slot":"Hand","Quality":"Rare","ItemLevel":)" + n +
            R"(,"Lore":")" + lore + R"(","MagicEffects":{"Seed":)" + n +
            R"(,"RolledAffixes":[{"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":)" +
            std::to_string(i % 97) + "}]}]}}";
  }
  return text + "]}";
}

TEST(HostileInput, AHundredMegabyteSaveLoadsEditsAndSaves) {
  Installation setup;
  const std::string original = HundredMegabyteSave();
  setup.AddCharacter("Big", original);
  const int64_t size = static_cast<int64_t>(original.size());
  const std::string file = setup.saves + "/Big.json";

  const Measured measured = MeasurePeak([&](const std::function<void()>& mark) -> std::string {
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Big");
    if (MainWindow::Values(window.stats)[4] != "1") return "Gold did not load";
    window.stats.Edit(5, 1, "123456789");
    std::string error;
    if (!window.app.OnSaveClicked(&error)) return "save failed: " + error;
    mark();
    // Only the edited value changed.
    JsonDocument saved;
    saved.ParseText(LoadCharacterText(file));
    std::vector<JsonNode> expected = window.app.document().Nodes();
    const int32_t gold = window.app.document().FindPath("Stats.Gold");
    if (gold == 0 || expected[gold - 1].value != "123456789") return "the edit is not in the document";
    if (saved.Nodes() != expected) return "the saved file reads differently";
    JsonDocument before;
    before.ParseText(Utf8ToGbkWithJsonEscapes(original));
    expected[gold - 1].value = "1";
    if (before.Nodes() != expected) return "more than the edited value changed";
    return "";
  });
  EXPECT_EQ(measured.failure, "");
  // The file, its converted text and the node table, then the saved text in both encodings and
  // the backup's copy of the old bytes: a few times the file, not more.
  if (measured.growth >= 0 && !kSanitized) {
    EXPECT_LE(measured.growth, 8 * size + 64 * kMegabyte)
        << measured.growth << " bytes at the peak for a file of " << size;
  }
}

TEST(HostileInput, ADocumentTooDeepToWriteIsRefusedBeforeItIsBuilt) {
  // The pretty text of 200,000 nested arrays would hold some 40 GB of indentation. The save is
  // refused, the file stays, and the attempt costs next to nothing.
  Installation setup;
  const std::string deep = "{\"Stats\":{\"Level\":1},\"Deep\":" + std::string(200000, '[') +
                           std::string(200000, ']') + "}";
  setup.AddCharacter("Deep", deep);
  const Measured measured = MeasurePeak([&](const std::function<void()>&) -> std::string {
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Deep");
    if (MainWindow::Values(window.stats)[0] != "1") return "Level did not load";
    window.stats.Edit(1, 1, "2");
    std::string error;
    if (window.app.OnSaveClicked(&error)) return "saved";
    return error.find("1 GiB") == std::string::npos ? "unexpected reason: " + error : "";
  });
  EXPECT_EQ(measured.failure, "");
  if (measured.growth >= 0 && !kSanitized) {
    EXPECT_LE(measured.growth, 512 * kMegabyte);
  }
  EXPECT_EQ(ReadFile(setup.saves + "/Deep.json"), deep);
  EXPECT_FALSE(fs::exists(setup.saves + "/" + kBackupFolderName));

  // Nesting that the format can carry is written and reads back the same.
  const std::string nested = "{\"Stats\":{\"Level\":1},\"Deep\":" + std::string(2000, '[') +
                             std::string(2000, ']') + "}";
  setup.AddCharacter("Nested", nested);
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Nested");
  window.stats.Edit(1, 1, "2");
  ASSERT_TRUE(window.app.OnSaveClicked());
  JsonDocument reloaded;
  reloaded.ParseText(LoadCharacterText(setup.saves + "/Nested.json"));
  EXPECT_EQ(reloaded.Nodes(), window.app.document().Nodes());
}

}  // namespace
}  // namespace reliability
