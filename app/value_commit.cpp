#include "app/value_commit.h"

#include "app/cell_text.h"
#include "json/json_document.h"
#include "json/json_text.h"

namespace {

// Whether a JSON number lies outside 0 .. 2,147,483,647 (fractions are left to the game).
bool OutsideStoredRange(std::string_view number) {
  if (!number.empty() && number[0] == '-') {
    for (char c : number.substr(1))
      if (c >= '1' && c <= '9') return true;  // any non-zero digit: below 0
    return false;
  }
  const size_t end = number.find_first_of(".eE");
  std::string_view whole = number.substr(0, end);
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  constexpr std::string_view kLargest = "2147483647";
  if (whole.size() != kLargest.size()) return whole.size() > kLargest.size();
  if (whole > kLargest) return true;
  // An exponent moves the point: 1E+10 is past the range whatever its digits.
  if (end != std::string_view::npos && (number[end] == 'e' || number[end] == 'E')) return true;
  return false;
}

}  // namespace

std::string CellValue(const JsonDocument& document, std::string_view path, int32_t* nodeIndex,
                      int32_t* type) {
  int32_t k = 0;
  int32_t nodeType = 0;
  std::string value = document.GetValue(path, {}, &nodeType, false, &k);
  if (nodeIndex) *nodeIndex = k;
  if (type) *type = nodeType;
  return nodeType == kString ? CellTextOf(value) : value;
}

bool CommitCellValue(JsonDocument& document, std::string_view path, const std::string& text,
                     bool* changed) {
  if (changed) *changed = false;
  const int32_t node = document.ResolveNode(path);
  if (node == 0) return false;
  return CommitNodeValue(document, node, text, changed);
}

bool CommitNodeValue(JsonDocument& document, int32_t node, const std::string& text, bool* changed) {
  if (changed) *changed = false;
  if (node < 1 || node > document.NodeCount()) return false;
  const JsonNode& record = document.Nodes()[node - 1];
  const std::string shown = record.type == kString ? CellTextOf(record.value) : record.value.str();
  if (shown == text) return true;
  // Escaped here, once; the setter stores the text as given (escape flags 0) and still detects
  // the type from it.
  document.SetValue({}, node, StoredTextOf(text), {}, kStoreAsIs);
  if (changed) *changed = true;
  return true;
}

ValueHint StatValueHint(const JsonDocument& document, std::string_view path,
                        std::string_view text) {
  return NodeValueHint(document, document.ResolveNode(path), text);
}

ValueHint NodeValueHint(const JsonDocument& document, int32_t node, std::string_view text) {
  if (node < 1 || node > document.NodeCount()) return ValueHint::kNone;
  const int32_t type = document.Nodes()[node - 1].type;
  if (type != kNumber && type != kString) return ValueHint::kNone;
  // Read as the setter reads it: what it would not store as a number becomes text.
  const std::string normalised = NormaliseForDetection(text);
  if (!IsWritableJsonNumber(normalised))
    return type == kNumber ? ValueHint::kNotANumber : ValueHint::kNone;
  return OutsideStoredRange(normalised) ? ValueHint::kOutOfRange : ValueHint::kNone;
}
