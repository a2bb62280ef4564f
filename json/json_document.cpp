#include "json/json_document.h"

#include <utility>

// The node table and the working sequences are flat vectors: copying and destroying a document
// never recurses, however deep it is nested.

JsonDocument::JsonDocument() = default;

JsonDocument::~JsonDocument() = default;

JsonDocument::JsonDocument(const JsonDocument& other) = default;

JsonDocument& JsonDocument::operator=(const JsonDocument& other) {
  if (this != &other) {
    JsonDocument copy(other);
    SwapWith(copy);
  }
  return *this;
}

// A moved-from document is left empty, as if newly constructed.
JsonDocument::JsonDocument(JsonDocument&& other) noexcept { SwapWith(other); }

JsonDocument& JsonDocument::operator=(JsonDocument&& other) noexcept {
  if (this != &other) {
    JsonDocument taken(std::move(other));
    SwapWith(taken);
  }
  return *this;
}

void JsonDocument::SwapWith(JsonDocument& other) noexcept {
  using std::swap;
  swap(nodes, other.nodes);
  swap(集_节点索引组, other.集_节点索引组);
  swap(stateStack, other.stateStack);
  swap(lastCommaNodeCount, other.lastCommaNodeCount);
  swap(arrayElementCounters, other.arrayElementCounters);
  swap(objectMemberCounters, other.objectMemberCounters);
  swap(currentDepth, other.currentDepth);
  swap(escapePending, other.escapePending);
  swap(tokenText, other.tokenText);
  swap(unquotedName, other.unquotedName);
  swap(strictMode, other.strictMode);
  swap(bytePosition, other.bytePosition);
  swap(errorPosition, other.errorPosition);
  swap(errorCode, other.errorCode);
  swap(errorMessage, other.errorMessage);
  swap(expectMember, other.expectMember);
  swap(topLevelNamingMode, other.topLevelNamingMode);
  swap(lineNumber, other.lineNumber);
  swap(columnNumber, other.columnNumber);
  swap(fastLaneOn, other.fastLaneOn);
}

int32_t JsonDocument::NodeCount() const { return static_cast<int32_t>(nodes.size()); }

int32_t JsonDocument::GetAllNodes(std::vector<JsonNode>& out) const {
  out.assign(nodes.begin(), nodes.end());
  return static_cast<int32_t>(out.size());
}

int32_t JsonDocument::取全部节点_交换变量(std::vector<JsonNode>& other) {
  nodes.swap(other);
  return static_cast<int32_t>(other.size());
}

int32_t JsonDocument::GetLastError(std::string* message, int32_t* position, int32_t* line,
                                   int32_t* column) const {
  if (message) *message = errorMessage;
  if (position) *position = errorPosition;
  if (line) *line = lineNumber;
  if (column) *column = columnNumber;
  return errorCode;
}
