// Random edits of a loaded character. The document is read as the editor reads a save file
// (UTF-8 -> GBK, lax parse), then edited through the operations the editor and fendra-cli use,
// with escaping on or off, types detected or forced, and texts that now and then hold quotes,
// backslashes, control bytes and lone lead bytes. After every operation the node table keeps its
// invariants, and an operation that reports failure leaves it untouched. At the end the document
// saved as a character passes the save guard (CheckSaveText); when the writer writes every text
// as stored, its pretty text parses strictly, reads back as the same table, and, when the text is
// GBK the save file can hold, the same data comes back through the UTF-8 file boundary.
//
// Input: one byte n, then n % 33 operation records of 8 bytes, then the save file's bytes.
// A record: kind, target (2 bytes), options, slice start (2 bytes), slice length, argument.
// Texts (values, names, fragments, paths) are slices of the save file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/text_encoding.h"
#include "fuzz/fuzz_support.h"
#include "json/json_document.h"
#include "json/json_text.h"
#include "platform/codepage.h"

namespace {

struct Record {
  uint8_t kind, options, length, argument;
  uint16_t target, start;
};

std::string Slice(std::string_view source, const Record& r) {
  if (source.empty()) return {};
  const size_t start = r.start % source.size();
  return std::string(source.substr(start, r.length));
}

// A value or name: a slice, now and then with what a JSON string body cannot carry as it is (a
// quote, a backslash, control bytes, a lead byte without its trail byte).
std::string Text(std::string_view source, const Record& r) {
  static constexpr const char* kOdd[] = {"", "", "", "", "\"", "\\", "\x01\x81", "\x1F\\q\x81\"x"};
  return Slice(source, r) + kOdd[r.options >> 5];
}

// Edits leave the count in a container's value text as it was (it is informational); a load
// states the real count. Compared without it.
std::vector<JsonNode> WithoutCounts(std::vector<JsonNode> nodes) {
  for (JsonNode& n : nodes)
    if (n.type == kObject || n.type == kArray) n.value.clear();
  return nodes;
}

// Names and string values compared as the data they stand for.
std::vector<JsonNode> Decoded(std::vector<JsonNode> nodes) {
  for (JsonNode& n : nodes) {
    if (n.parentType == kObject) UnescapeJsonText(n.name, n.name);
    if (n.type == kString) UnescapeJsonText(n.value, n.value);
  }
  return nodes;
}

// A text the program could hold: what comes from a widget or a converted argument is valid GBK.
bool IsGbk(std::string_view text) {
  return platform::Utf8ToGbkWithQuestionMarks(platform::GbkToUtf8(text)) == text;
}

std::optional<int32_t> EscapeOption(uint8_t bits) {
  switch (bits % 6) {
    case 0: return std::nullopt;
    case 1: return kEscapeJson;
    case 2: return kEscapeJson | kEscapeNonAscii;
    case 3: return kEscapeJson | kEscapeSlash;
    case 4: return kStoreAsIs;
    default: return kEscapeJson | kEscapeNonAscii | kEscapeSlash;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t count = data[0] % 33;
  if (size < 1 + count * 8) return 0;
  std::vector<Record> records;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + 1 + i * 8;
    records.push_back({p[0], p[3], p[6], p[7], static_cast<uint16_t>(p[1] | p[2] << 8),
                       static_cast<uint16_t>(p[4] | p[5] << 8)});
  }
  const std::string file(reinterpret_cast<const char*>(data + 1 + count * 8), size - 1 - count * 8);

  JsonDocument document;
  document.ParseText(Utf8ToGbkWithJsonEscapes(file));
  const std::string source = Utf8ToGbkWithJsonEscapes(file);
  {
    const std::string problem = fuzz::TableProblem(document);
    FUZZ_CHECK(problem.empty(), "loaded: " + problem);
  }
  // Only a loaded document that its own text gives back can show what the edits do to a save.
  bool faithful = false;
  if (document.IsParseComplete() && document.Nodes().front().parentType == 0 &&
      fuzz::WritesBackFaithfully(document)) {
    std::string text;
    document.ToJsonText({}, {}, text, true);
    JsonDocument again;
    again.ParseText(text);
    faithful = fuzz::AsReloaded(again.Nodes()) == fuzz::AsReloaded(document.Nodes());
  }

  // Whether every text the edits brought in was valid GBK: a byte sequence that is not (a lone
  // lead byte before an escape's backslash, say) is no text a save file can hold.
  bool gbkInputs = true;
  for (const Record& r : records) {
    if (!IsGbk(Text(source, r))) gbkInputs = false;
    const int32_t nodeCount = document.NodeCount();
    const int32_t k = 1 + static_cast<int32_t>(r.target % (static_cast<uint32_t>(nodeCount) + 2));
    // Addressed by index, or by the node's path (a slice of the file when there is no such node).
    std::string path;
    std::optional<int32_t> index = k;
    if (r.options & 1) {
      index.reset();
      path = k <= nodeCount ? document.GetNodePath(k) : Slice(source, r);
    }
    const std::vector<JsonNode> before = document.Nodes();
    bool changed = true;
    std::string what;
    switch (r.kind % 8) {
      case 0: {  // SetValue: type detected, or forced; escaping on or off
        std::optional<int32_t> type;
        if ((r.argument & 3) == 1) type = kAutoType;
        else if ((r.argument & 3) == 2) type = kString;
        else if ((r.argument & 3) == 3) type = (r.options & 4) ? kNumber : kBoolean;
        changed = document.SetValue(path, index, Text(source, r), type, EscapeOption(r.argument >> 2));
        what = "SetValue";
        break;
      }
      case 1: {  // SetName: a text, or an element index that moves an array element
        const std::string name = (r.options & 2) ? "[" + std::to_string(r.argument % 40) + "]"
                                                 : Text(source, r);
        // An index far past the end asks for that many null elements before it: as asked, but
        // not what is under test here.
        if (ParseIndexText(name) > nodeCount + 64) continue;
        changed = document.SetName(path, index, name, EscapeOption(r.argument >> 3));
        what = "SetName " + name;
        break;
      }
      case 2: {  // InsertChild, at a position or appended, under an escaped name or none
        std::optional<int32_t> position;
        if (r.options & 2) position = static_cast<int32_t>(r.argument % 40) - 2;
        std::optional<std::string> name;
        if (r.options & 4) {
          name = Text(source, r);  // escaped by InsertChild
          if (ParseIndexText(*name) > nodeCount + 64) continue;
        }
        changed = document.InsertChild(path, index, position,
                                       name ? std::optional<std::string_view>(*name) : std::nullopt) != 0;
        what = "InsertChild";
        break;
      }
      case 3:
        changed = document.DeleteNode(path, index);
        what = "DeleteNode";
        break;
      case 4:  // a fragment of the file's text, parsed strictly in the naming mode
        changed = document.InsertJsonText(path, index, Text(source, r), (r.options & 2) != 0);
        what = "InsertJsonText " + Text(source, r);
        break;
      case 5: {  // another node's subtree (possibly its own) put in place of this one
        JsonDocument other;
        const int32_t from = 1 + r.argument % (nodeCount + 1);
        document.CopySubtreeTo({}, from, other);
        changed = document.InsertDocument(path, index, other, (r.options & 2) != 0);
        what = "InsertDocument";
        break;
      }
      case 6: {  // reading changes nothing
        int32_t type = -1;
        int32_t found = 0;
        document.GetValue(path, index, &type, (r.options & 2) != 0, &found);
        document.ChildCount(path, index);
        document.DescendantCount(path, index);
        document.SiblingPosition(path, index);
        document.GetAncestor(path, index, r.argument % 4);
        document.GetChild(path, index, r.argument % 6);
        std::string text;
        document.ToJsonText(path, index, text, (r.options & 4) != 0);
        changed = false;
        what = "reading";
        break;
      }
      default: {  // a subtree lent out and given back
        std::vector<JsonNode> lent;
        const bool self = (r.options & 2) != 0;
        // The lent records carry no names, so the way back goes by the index.
        const int32_t at = document.ResolveNode(path, index);
        const int32_t first = document.SwapSubtreeNodes(path, index, lent, self);
        const int32_t second = at == 0 ? 0 : document.SwapSubtreeNodes({}, at, lent, self);
        FUZZ_CHECK(first == second, "SwapSubtreeNodes " + std::to_string(first) + " / " +
                                        std::to_string(second));
        changed = false;
        what = "SwapSubtreeNodes twice";
        break;
      }
    }
    if (!changed)
      FUZZ_CHECK(document.Nodes() == before,
                 what + " failed or only read, but changed the table\n" +
                     fuzz::Differences(before, document.Nodes()));
    const std::string problem = fuzz::TableProblem(document);
    FUZZ_CHECK(problem.empty(), "after " + what + ": " + problem);
  }

  // Whatever the edits stored, the document saved as a character passes the save guard.
  fuzz::CheckSave(document);

  // A text of the engine starts with a bracket: a root set to a scalar cannot be read back. A
  // text the writer repairs (a lone lead byte, a stray backslash) reads back repaired.
  if (!faithful || document.NodeCount() == 0 || document.Nodes().front().parentType != 0 ||
      (document.Nodes().front().type != kObject && document.Nodes().front().type != kArray) ||
      !fuzz::WritesBackFaithfully(document))
    return 0;

  // Save and load.
  std::string saved;
  document.ToJsonText({}, {}, saved, true);
  const std::vector<JsonNode> table = WithoutCounts(fuzz::AsReloaded(document.Nodes()));
  JsonDocument strict;
  if (strict.ParseText(saved, kStrict) != 0 || !strict.IsParseComplete()) {
    int32_t position = 0;
    const int32_t code = strict.GetLastError(nullptr, &position);
    const size_t at = static_cast<size_t>(std::max(position - 1, 0));
    fuzz::Fail("a strict parse accepts the saved text",
               "error " + std::to_string(code) + " at " + std::to_string(position) + " near \"" +
                   saved.substr(at > 60 ? at - 60 : 0, 80) + "\"\n" + saved);
  }
  JsonDocument reloaded;
  reloaded.ParseText(saved);
  const std::vector<JsonNode> back = WithoutCounts(fuzz::AsReloaded(reloaded.Nodes()));
  FUZZ_CHECK(back == table, "saved text reads differently:\n" + saved + "\n" + fuzz::Differences(table, back));

  std::string direct;
  document.ToJsonUtf8({}, {}, direct, true);
  const std::string utf8 = platform::GbkToUtf8(saved);
  FUZZ_CHECK(direct == utf8, "ToJsonUtf8 differs from the converted text");

  // Through the file: only text that is GBK throughout can be written as UTF-8 and read back.
  // The same data comes back, though escapes may differ (a loaded 誠 becomes \u8AA0).
  if (gbkInputs && IsGbk(saved)) {
    JsonDocument fromFile;
    fromFile.ParseText(Utf8ToGbkWithJsonEscapes(utf8));
    const std::vector<JsonNode> data = Decoded(WithoutCounts(fuzz::AsReloaded(fromFile.Nodes())));
    FUZZ_CHECK(data == Decoded(table), "the save file reads differently:\n" + saved + "\n" +
                                           fuzz::Differences(Decoded(table), data));
  }
  return 0;
}
