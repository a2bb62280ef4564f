// Random edits, then save and load as the editor does (fixed seed): texts hold quotes,
// backslashes, control bytes, lone GBK lead bytes and characters outside GBK as \uXXXX, stored
// escaped or as they are. Every file written passes the save guard, a standard parser reads it,
// and loading it gives back the same data: the same paths, types and decoded values, but that a
// lead byte without its trail byte comes back as "?".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/save_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "json/json_text.h"
#include "tests/support/random.h"

namespace {

using testsupport::Random;

// Pieces of texts. A lone lead byte is followed by a byte that cannot be its trail byte (or
// ends the text), so that it is lone whatever piece follows.
const std::vector<std::string> kPieces = {
    "a", "Z9", " ", "/", "\"", "\\", "\\n", "\\\"", "\\u0041", "\\u0E01", "\\uD7FF", "\\q", "\\u12",
    "\x01", "\x1F", "\t", "\r\n", "\xD6\xD0", "\xB5\xC8", "\x81\x40", "\x81!", "\xFE\"", "\x81\x01",
    "true", "12", "-0.5"};
// A GBK character whose trail byte is a backslash. Stored as it is, it is no text the engine and
// a standard parser read alike (one sees an escape, the other a character); escaping writes it as
// \uXXXX.
const std::string kBackslashTrail = "\xD5\x5C";
const std::vector<std::string> kNumberLike = {"12", "-0.5", "1e+5", "007", "-", "1 000", "TRUE",
                                              "false", " x"};

std::string RandomText(Random& random, bool storedAsIs) {
  std::string text;
  const int32_t count = random.Between(0, 6);
  for (int32_t i = 0; i < count; ++i)
    text += !storedAsIs && random.Chance(8) ? kBackslashTrail : random.Pick(kPieces);
  if (random.Chance(10)) text += "\x81";  // a lead byte at the very end
  return text;
}

// A lead byte without a trail byte is no character: the writer puts "?" in its place.
std::string LoneLeadsReplaced(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b < 0x81 || b > 0xFE) {
      out.push_back(text[i]);
    } else if ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFE)) {
      out += text.substr(i++, 2);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

std::string Decoded(std::string_view stored) {
  std::string text;
  UnescapeJsonText(LoneLeadsReplaced(stored), text);
  return text;
}

// One node as data: its path of decoded names, its type as written, its decoded value.
struct Datum {
  std::string path;
  int32_t type;
  std::string value;
  bool operator==(const Datum&) const = default;
};

std::vector<Datum> Data(const JsonDocument& document) {
  std::vector<Datum> data;
  std::vector<std::string> prefix;  // the path of each open level, by depth
  for (const JsonNode& node : document.Nodes()) {
    prefix.resize(static_cast<size_t>(node.depth - 1));
    std::string path = prefix.empty() ? std::string() : prefix.back();
    if (node.parentType == kObject) path += "." + Decoded(node.name);
    else if (node.parentType == kArray) path += node.name;
    prefix.push_back(path);
    Datum datum{path, node.type == kUndetermined ? int32_t{kString} : node.type, {}};
    if (datum.type == kString) datum.value = Decoded(node.value);
    else if (datum.type == kNumber) datum.value = node.value;
    else if (datum.type == kBoolean) datum.value = node.value[0] == 't' || node.value[0] == 'T' ? "true" : "false";
    data.push_back(std::move(datum));
  }
  return data;
}

std::string Show(const std::vector<Datum>& data) {
  std::string out;
  for (const Datum& d : data)
    out += d.path + " " + std::to_string(d.type) + " " + ::testing::PrintToString(d.value) + "\n";
  return out;
}

constexpr std::string_view kCharacter =
    "{\"Stats\":{\"Level\":12,\"Name\":\"\xD6\xD0\",\"Gold\":0},\"Items\":[{\"Id\":1,\"Tags\":"
    "[\"a\",\"b\"]},{},[]],\"Flag\":true,\"Nothing\":null}";

TEST(SaveProperty, RandomEditsSaveAndLoadAsTheSameData) {
  Random random(20240611);
  int32_t saves = 0;
  for (int32_t round = 0; round < 60; ++round) {
    JsonDocument document;
    ASSERT_EQ(document.ParseText(kCharacter), 0);
    for (int32_t step = 0; step < 40; ++step) {
      const int32_t count = document.NodeCount();
      const int32_t k = random.Between(2, count);  // never the root: a scalar root cannot be saved
      const JsonNode& node = document.Nodes()[k - 1];
      const bool container = node.type == kObject || node.type == kArray;
      std::string what;
      switch (random.Between(0, 3)) {
        case 0: {
          const bool asIs = random.Chance(30);
          const std::string text = random.Chance(25) ? random.Pick(kNumberLike) : RandomText(random, asIs);
          std::optional<int32_t> type;
          if (random.Chance(50)) type = random.Between(0, 3);
          std::optional<int32_t> flags;
          if (asIs) flags = 0;
          else if (random.Chance(50)) flags = random.Pick(std::vector<int32_t>{1, 2, 4, 6});
          what = "SetValue " + ::testing::PrintToString(text);
          document.SetValue({}, k, text, type, flags);
          break;
        }
        case 1: {
          if (node.parentType != kObject) continue;  // an element's name is its index
          const bool asIs = random.Chance(30);
          const std::string name = RandomText(random, asIs);
          what = "SetName " + ::testing::PrintToString(name);
          document.SetName({}, k, name, asIs ? std::optional<int32_t>(0) : std::nullopt);
          break;
        }
        case 2: {
          if (!container) continue;
          const std::string name = RandomText(random, false);
          what = "InsertChild " + ::testing::PrintToString(name);
          document.InsertChild({}, k, {}, name);
          break;
        }
        default: {
          const std::string fragment = "\"" + RandomText(random, true) + "\":[1,\"" +
                                       RandomText(random, true) + "\",{\"x\":null}]";
          what = "InsertJsonText " + ::testing::PrintToString(fragment);
          document.InsertJsonText({}, k, fragment, random.Chance(50));
          break;
        }
      }
      SCOPED_TRACE(what);

      std::string saved;
      document.ToJsonUtf8({}, {}, saved, true);
      ++saves;
      std::string problem;
      ASSERT_TRUE(CheckSaveText(saved, &problem)) << problem << "\n" << saved;
      nlohmann::json parsed;
      ASSERT_NO_THROW(parsed = nlohmann::json::parse(saved)) << saved;
      JsonDocument loaded;
      loaded.ParseText(Utf8ToGbkWithJsonEscapes(saved));
      ASSERT_EQ(Data(loaded), Data(document)) << "loaded:\n" << Show(Data(loaded)) << "edited:\n"
                                              << Show(Data(document));
    }
  }
  EXPECT_GT(saves, 1500);
}

}  // namespace
