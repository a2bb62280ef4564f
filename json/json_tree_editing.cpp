// The edits a player makes on the tree: by node index, each measured first and applied with one
// move of the table (a rotation, an insertion or an erasure), so a refusal changes nothing.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "json/json_document.h"
#include "json/json_text.h"
#include "json/node_text.h"
#include "platform/codepage.h"

namespace {

// A name as it reads: stored names are escaped, and two spellings of one name are one name.
std::string ReadName(std::string_view stored) {
  std::string text;
  UnescapeJsonText(stored, text);
  return text;
}

// A text as SetName and SetValue store it under `escapeFlags`.
std::string Stored(std::string_view text, std::optional<int32_t> escapeFlags) {
  const int32_t flags = escapeFlags.value_or(kEscapeJson);
  if (flags == kStoreAsIs) return std::string(text);
  std::string stored;
  EscapeJsonText(text, stored, (flags & kEscapeNonAscii) != 0, (flags & kEscapeSlash) != 0);
  return stored;
}

}  // namespace

int32_t JsonDocument::MemberNamed(int32_t k, std::string_view name) const {
  if (k < 1 || k > NodeCount() || nodes[k - 1].type != kObject) return 0;
  for (int32_t c = FirstChild(k); c != 0; c = NextSibling(c))
    if (ReadName(nodes[c - 1].name) == name) return c;
  return 0;
}

bool JsonDocument::RenameMember(int32_t k, std::string_view name,
                                std::optional<int32_t> escapeFlags) {
  if (k < 2 || k > NodeCount() || nodes[k - 1].parentType != kObject) return false;
  const int32_t parent = ParentOf(k);
  if (parent == 0 || nodes[parent - 1].type != kObject) return false;
  std::string stored = Stored(name, escapeFlags);
  const int32_t holder = MemberNamed(parent, ReadName(stored));
  if (holder == k) return true;
  if (holder != 0) return false;
  nodes[k - 1].name = stored;
  return true;
}

int32_t JsonDocument::MoveSibling(int32_t k, bool up) {
  if (k < 2 || k > NodeCount()) return 0;
  const int32_t depth = nodes[k - 1].depth;
  int32_t first = 0;   // the earlier of the two siblings
  int32_t second = 0;  // the later one
  if (up) {
    for (int32_t r = k - 1; r >= 1 && first == 0; --r) {
      if (nodes[r - 1].depth < depth) break;
      if (nodes[r - 1].depth == depth) first = r;
    }
    second = k;
  } else {
    first = k;
    second = NextSibling(k);
  }
  if (first == 0 || second == 0) return 0;
  const int32_t secondEnd = SubtreeEnd(second);
  // The later block goes before the earlier one; each root keeps its name unless an element's
  // name states its position, which the two exchange.
  auto at = [this](int32_t i) { return nodes.begin() + (i - 1); };
  std::rotate(at(first), at(second), at(secondEnd + 1));
  const int32_t movedFirst = first;                              // was `second`
  const int32_t movedSecond = first + (secondEnd - second + 1);  // was `first`
  if (nodes[movedFirst - 1].parentType == kArray)
    nodes[movedFirst - 1].name.swap(nodes[movedSecond - 1].name);
  return up ? movedFirst : movedSecond;
}

int32_t JsonDocument::InsertNode(int32_t parent, int32_t position, int32_t type,
                                 std::string_view value, std::string_view name,
                                 std::optional<int32_t> escapeFlags) {
  if (parent < 1 || parent > NodeCount()) return 0;
  const JsonNode& container = nodes[parent - 1];
  if (container.type != kObject && container.type != kArray) return 0;
  const bool isArray = container.type == kArray;
  if (NodeCount() == std::numeric_limits<int32_t>::max()) return 0;

  JsonNode record{{}, {}, container.depth + 1, type, isArray ? kArray : kObject};
  switch (type) {
    case kString:
      record.value = Stored(value, escapeFlags);
      break;
    case kNumber:
      if (!IsWritableJsonNumber(value)) return 0;
      record.value = value;
      break;
    case kBoolean:
      if (!IsJsonBooleanWord(value)) return 0;
      record.value = platform::LoweredAsciiGbk(value);
      break;
    case kNull:
      record.value = "null";
      break;
    case kObject:
    case kArray:
      SetCountText(record.value, type == kArray, 0);
      break;
    default:
      return 0;
  }
  if (!isArray) {
    record.name = Stored(name, escapeFlags);
    if (MemberNamed(parent, ReadName(record.name)) != 0) return 0;
  }

  // Where it goes: before the child now at `position`, or after the container's last node.
  int32_t count = 0;
  int32_t at = 0;
  for (int32_t c = FirstChild(parent); c != 0; c = NextSibling(c)) {
    if (count == position) at = c;
    ++count;
  }
  if (position < 0 || position > count) return 0;
  if (at == 0) at = SubtreeEnd(parent) + 1;
  if (isArray) SetElementName(record.name, position);
  try {
    nodes.insert(nodes.begin() + (at - 1), std::move(record));
  } catch (const std::bad_alloc&) {
    return 0;  // the table is as it was
  }
  if (isArray) RenumberElements(at + 1, SubtreeEnd(parent), nodes[parent - 1].depth + 1, position + 1);
  SetCountText(nodes[parent - 1].value, isArray, static_cast<int64_t>(count) + 1);
  return at;
}

int32_t JsonDocument::RemoveNode(int32_t k) {
  if (k < 1 || k > NodeCount()) return 0;
  const int32_t last = SubtreeEnd(k);
  const int32_t parent = ParentOf(k);
  const int32_t position = parent != 0 ? SiblingPosition({}, k) : 0;
  nodes.erase(nodes.begin() + (k - 1), nodes.begin() + last);
  if (parent != 0) {
    JsonNode& container = nodes[parent - 1];
    const bool isArray = container.type == kArray;
    if (isArray) RenumberElements(k, SubtreeEnd(parent), container.depth + 1, position);
    if (isArray || container.type == kObject)
      SetCountText(nodes[parent - 1].value, isArray, ChildCount({}, parent));
  }
  return last - k + 1;
}
