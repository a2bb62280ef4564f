// Setting a node's value or name in place; SetName on an array element moves the element.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "json/json_document.h"
#include "json/json_text.h"
#include "json/node_text.h"
#include "platform/codepage.h"

bool JsonDocument::SetValue(std::string_view path, std::optional<int32_t> index,
                            std::string_view value, std::optional<int32_t> type,
                            std::optional<int32_t> escapeFlags, int32_t* nodeIndex) {
  const std::string text(value);  // `value` may view a text of this table, which moves below
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0) return false;
  const int32_t forcedType = type.value_or(kAutoType) >= kNumber && type.value_or(kAutoType) <= kBoolean ? *type : kAutoType;
  const int32_t flags = escapeFlags.value_or(kEscapeJson);
  // A number or boolean asked for by type is stored as a bare token: a text that is none would
  // make a file no JSON parser reads. Refused before anything changes.
  if (forcedType == kNumber && !IsWritableJsonNumber(text)) return false;
  if (forcedType == kBoolean && !IsJsonBooleanWord(text)) return false;

  // The node becomes a leaf: its whole subtree goes, in one move of the tail.
  const int32_t last = SubtreeEnd(k);
  if (last > k) nodes.erase(nodes.begin() + k, nodes.begin() + last);

  JsonNode& node = nodes[k - 1];
  bool detected = false;
  std::string normalised;
  if (forcedType != kAutoType) {
    node.type = forcedType;
  } else if (node.type != kString) {
    normalised = NormaliseForDetection(text);
    detected = true;
    // "007" or "-" pass the engine's number syntax but no standard parser's: kept as strings.
    if (IsWritableJsonNumber(normalised)) node.type = kNumber;
    else if (normalised == "true" || normalised == "false") node.type = kBoolean;
    else node.type = kString;
  }

  if (node.type == kString) {
    if (flags > kStoreAsIs) EscapeJsonText(text, node.value, (flags & kEscapeNonAscii) != 0, (flags & kEscapeSlash) != 0);
    else node.value = text;
  } else if (detected) {
    node.value = std::move(normalised);
  } else {
    node.value = text;
  }
  return true;
}

bool JsonDocument::SetName(std::string_view path, std::optional<int32_t> index,
                           std::string_view name, std::optional<int32_t> escapeFlags,
                           int32_t* nodeIndex) {
  const int32_t e = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = e;
  if (e == 0) return false;

  if (nodes[e - 1].parentType != kArray) {
    if (escapeFlags.has_value() && *escapeFlags == kStoreAsIs) {
      nodes[e - 1].name.assign(name);
    } else {
      const int32_t flags = escapeFlags.value_or(kEscapeJson);
      EscapeJsonText(name, nodes[e - 1].name, (flags & kEscapeNonAscii) != 0, (flags & kEscapeSlash) != 0);
    }
    return true;
  }

  // An array element: the "name" is its index, and a new index moves it.
  const int32_t n = ParseIndexText(name);
  if (n < 0) return false;
  const int32_t p = ParentOf(e);
  // An element with nothing above it (the root of a copied subtree) has no array to move in.
  if (p == 0) return false;
  const int32_t childDepth = nodes[e - 1].depth;
  // c is the element's position among its siblings, which its name "[c]" states.
  int32_t c = 0;
  int32_t childCount = 0;
  int32_t target = 0;  // the node of the sibling now at position n, if there is one
  const int32_t parentEnd = SubtreeEnd(p);
  for (int32_t r = p + 1; r <= parentEnd; ++r) {
    if (nodes[r - 1].depth != childDepth) continue;
    if (r == e) c = childCount;
    if (childCount == n) target = r;
    ++childCount;
  }
  if (n == c) return true;

  const int32_t blockEnd = SubtreeEnd(e);  // the element's block is e .. blockEnd
  const int32_t blockSize = blockEnd - e + 1;
  auto at = [this](int32_t i) { return nodes.begin() + (i - 1); };

  if (n < c) {
    // Before the element at n; the ones from n to c - 1 shift up by one.
    std::rotate(at(target), at(e), at(blockEnd + 1));
    RenumberElements(target, blockEnd, childDepth, n);
    if (nodeIndex) *nodeIndex = target;
    return true;
  }
  if (n < childCount) {
    // After the subtree of the element at n; the ones from c + 1 to n shift down by one.
    const int32_t targetEnd = SubtreeEnd(target);
    std::rotate(at(e), at(blockEnd + 1), at(targetEnd + 1));
    RenumberElements(e, targetEnd, childDepth, c);
    if (nodeIndex) *nodeIndex = targetEnd - blockSize + 1;
    return true;
  }

  // Past the end: the element goes last, behind null elements for the positions in between.
  const int64_t fillers = static_cast<int64_t>(n) - childCount + 1;
  if (fillers > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(NodeCount()))
    return false;  // node indices would no longer fit
  const int32_t newStart = parentEnd - blockSize + 1;
  try {
    // Room for the fillers first: if the table cannot grow, nothing has moved yet.
    nodes.reserve(nodes.size() + static_cast<size_t>(fillers));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::rotate(at(e), at(blockEnd + 1), at(parentEnd + 1));
  RenumberElements(e, newStart - 1, childDepth, c);
  nodes.insert(at(newStart), static_cast<size_t>(fillers), JsonNode{{}, "null", childDepth, kNull, kArray});
  for (int64_t j = 0; j < fillers; ++j)
    nodes[newStart - 1 + j].name = ElementName(childCount - 1 + j);
  const int32_t moved = newStart + static_cast<int32_t>(fillers);
  nodes[moved - 1].name = ElementName(n);
  SetCountText(nodes[p - 1].value, true, static_cast<int64_t>(n) + 1);
  if (nodeIndex) *nodeIndex = moved;
  return true;
}
