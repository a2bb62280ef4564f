#pragma once
// What the fuzz targets share: a check that aborts with a readable reason (libFuzzer then keeps
// the input as a crash), the node-table invariants, the table as a save -> load round trip is
// expected to give it back, and the save guard.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/save_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "json/json_text.h"
#include "tests/support/parse_outcome.h"
#include "tests/support/table_problem.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, detail)                 \
  do {                                                \
    if (!(condition)) ::fuzz::Fail(#condition, detail); \
  } while (0)

// Piece lengths from a small generator: mostly short, now and then long.
class Pieces {
 public:
  explicit Pieces(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  size_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    const uint32_t r = state_;
    if (r % 8 == 0) return 1 + r / 8 % 512;
    return 1 + r / 8 % 16;
  }

 private:
  uint32_t state_;
};

// The parser targets' input: one control byte, then the text.
//   bit 0     strict
//   bits 1-2  naming argument: 0 omitted, 1 given as 1, 2 given as 0, 3 given as 1
//   bit 3     the text first goes through the loader's UTF-8 -> GBK conversion
//   bits 4-7  seed of the split points
struct ParseInput {
  bool strict = false;
  std::optional<int32_t> naming;
  uint32_t splitSeed = 0;
  std::string text;
};

// Requires size >= 1.
inline ParseInput ReadParseInput(const uint8_t* data, size_t size) {
  ParseInput input;
  const uint8_t control = data[0];
  input.strict = (control & 1) != 0;
  switch (control >> 1 & 3) {
    case 1: case 3: input.naming = 1; break;
    case 2: input.naming = 0; break;
    default: break;
  }
  input.splitSeed = control >> 4;
  input.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  if (control & 8) input.text = Utf8ToGbkWithJsonEscapes(input.text);
  return input;
}

using tablecheck::NodeText;
using tablecheck::TableProblem;

// The table as a saved and reloaded document is expected to hold it: a null is written "null"
// whatever its value text, and an undetermined value is written as a string.
inline std::vector<JsonNode> AsReloaded(std::vector<JsonNode> nodes) {
  for (JsonNode& n : nodes) {
    if (n.type == kNull) n.value = "null";
    if (n.parentType == 0) n.name.clear();  // a root's name is not written
    if (n.type == kUndetermined) n.type = kString;
  }
  return nodes;
}

// Whether the writer writes a name or string body as it stands: printable ASCII but for the
// quote, the escapes \" \\ \/ \b \f \n \r \t and \uXXXX (in a name no \", since a name ends at the
// first quote), GBK characters whose trail byte is no backslash, and the one-byte 0x80 and 0xFF.
// Anything else the writer repairs, so the text that comes back differs from the stored one.
inline bool WrittenAsStored(std::string_view body, bool name) {
  const auto hex = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  };
  for (size_t i = 0; i < body.size(); ++i) {
    const auto b = static_cast<unsigned char>(body[i]);
    const auto next = i + 1 < body.size() ? static_cast<unsigned char>(body[i + 1]) : 0;
    if (b == '\\') {
      if (next == 'u' && i + 5 < body.size() && hex(body[i + 2]) && hex(body[i + 3]) &&
          hex(body[i + 4]) && hex(body[i + 5])) {
        i += 5;
      } else if (std::string_view("\\/bfnrt").find(static_cast<char>(next)) != std::string_view::npos) {
        ++i;
      } else if (next == '"' && !name) {
        ++i;
      } else {
        return false;
      }
    } else if (b >= 0x81 && b <= 0xFE) {
      if (!((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFE)) || next == '\\')
        return false;
      ++i;
    } else if (b < 0x20 || b == '"') {
      return false;
    }
  }
  return true;
}

// Whether the saved text holds every stored text as it stands, so that it reads back as the same
// table: names and strings written as stored, numbers and booleans whose text fits their type.
inline bool WritesBackFaithfully(const JsonDocument& document) {
  for (const JsonNode& n : document.Nodes()) {
    if (n.parentType == kObject && !WrittenAsStored(n.name, true)) return false;
    if ((n.type == kUndetermined || n.type == kString) && !WrittenAsStored(n.value, false))
      return false;
    if (n.type == kNumber && !IsWritableJsonNumber(n.value)) return false;
    if (n.type == kBoolean && !IsJsonBooleanWord(n.value)) return false;
  }
  return true;
}

// The pretty save of the whole document, as the editor writes a character, passes the save guard
// (a document whose root is no container, or a member, is no character file). Pretty text grows
// with depth times nodes: past a megabyte only its size is looked at.
inline void CheckSave(const JsonDocument& document) {
  if (document.NodeCount() == 0) return;
  const JsonNode& root = document.Nodes().front();
  if (root.parentType != 0 || (root.type != kObject && root.type != kArray)) return;
  const uint64_t size = document.ToJsonTextSize({}, {}, true, true);
  if (size > (1u << 20)) return;
  std::string saved;
  document.ToJsonUtf8({}, {}, saved, true);
  FUZZ_CHECK(saved.size() == size, "ToJsonTextSize " + std::to_string(size) + " for " +
                                       std::to_string(saved.size()) + " bytes");
  std::string problem;
  FUZZ_CHECK(CheckSaveText(saved, &problem), problem + "\n" + saved);
}

// The whole document as text: the root's subtree, or in the top-level naming mode the member
// fragments joined by commas.
inline std::string WholeText(const JsonDocument& document, bool pretty) {
  std::string out;
  if (document.NodeCount() == 0) return out;
  if (document.Nodes().front().parentType != kObject) {
    document.ToJsonText({}, {}, out, pretty);
    return out;
  }
  const std::vector<JsonNode>& nodes = document.Nodes();
  for (size_t k = 0; k < nodes.size(); ++k) {
    if (nodes[k].depth != 1) continue;
    std::string member;
    document.ToJsonText({}, static_cast<int32_t>(k + 1), member, pretty);
    if (!out.empty()) out += ',';
    out += member;
  }
  return out;
}

inline std::string Differences(const std::vector<JsonNode>& a, const std::vector<JsonNode>& b) {
  std::string out = "counts " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + "\n";
  for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const std::string left = k < a.size() ? NodeText(a[k]) : "-";
    const std::string right = k < b.size() ? NodeText(b[k]) : "-";
    if (left != right) {
      out += "first difference at node " + std::to_string(k + 1) + ":\n  " + left + "\n  " + right + "\n";
      break;
    }
  }
  return out;
}

}  // namespace fuzz
