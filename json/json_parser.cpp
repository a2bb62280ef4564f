// The incremental parser: one byte at a time through a stack of parser states, one handler per
// state. All parse state lives in the document, so a text may arrive in any number of pieces.
//
// Nothing here allocates per byte: a token is collected in tokenText (which keeps its buffer) and
// copied into its node once, and the stacks only grow when a level opens. Nothing recurses over
// depth: a handler calls at most a fixed chain of other handlers for one byte.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "json/json_document.h"
#include "json/json_text.h"
#include "json/node_text.h"
#include "platform/codepage.h"
#include "platform/memory_hints.h"

namespace {

enum : uint8_t {
  kStateObject = 1,      // 大括号
  kStateArray = 2,       // 方括号
  kStateName = 3,        // 对象名_获取
  kStateColon = 4,       // 对象值_等待冒号
  kStateValueStart = 5,  // 对象值_准备获取
  kStateString = 6,      // 对象值_获取文本
  kStateOther = 7,       // 对象值_获取其他
};

constexpr bool IsWhitespace(uint8_t b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; }

// Counts one consumed byte: LF starts the next line, CR counts nothing, any other byte is one
// column (a double-byte character two).
inline void Advance(uint8_t b, int32_t& line, int32_t& column) {
  if (b == '\n') {
    ++line;
    column = 0;
  } else if (b != '\r') {
    ++column;
  }
}

// Bytes that a string value appends without looking at them twice.
constexpr bool IsPlainStringByte(uint8_t b) {
  return b != '"' && b != '\\' && b != '\t' && b != '\n' && b != '\r';
}

// Bytes that a member name appends as they come: anything but its terminators and the control
// bytes that the name handler looks at.
constexpr bool IsPlainNameByte(uint8_t b, bool unquoted) {
  if (b == '"' || b == '\t' || b == '\n' || b == '\r') return false;
  return !unquoted || (b != ',' && b != '}' && b != ']' && b != ':');
}

// Bytes that an unquoted value appends as they come.
constexpr bool IsPlainValueByte(uint8_t b) {
  return b != ' ' && b != '\t' && b != '\n' && b != '\r' && b != ',' && b != ']' && b != '}';
}

// The same questions as one table look-up per byte, for the fast lane.
enum : uint8_t { kPlainString = 1, kPlainQuotedName = 2, kPlainValue = 4 };
constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    table[b] = static_cast<uint8_t>((IsPlainStringByte(byte) ? kPlainString : 0) |
                                    (IsPlainNameByte(byte, false) ? kPlainQuotedName : 0) |
                                    (IsPlainValueByte(byte) ? kPlainValue : 0));
  }
  return table;
}();

inline std::string_view View(const uint8_t* from, const uint8_t* to) {
  return {reinterpret_cast<const char*>(from), static_cast<size_t>(to - from)};
}

void GrowCounters(std::vector<int32_t>& counters, int32_t oneBased) {
  counters.resize(static_cast<size_t>(oneBased), 0);
}

// Entry `oneBased` of a per-depth counter, growing the sequence with zeros to reach it.
inline int32_t& CounterAt(std::vector<int32_t>& counters, int32_t oneBased) {
  if (counters.size() < static_cast<size_t>(oneBased)) GrowCounters(counters, oneBased);
  return counters[static_cast<size_t>(oneBased) - 1];
}

// Type of an unquoted word that is not a number: boolean, null, or -1 when it is neither.
int32_t WordType(std::string_view word, bool lax) {
  if (word == "true" || word == "false") return kBoolean;
  if (word == "null" || (lax && word.empty())) return kNull;
  return -1;
}

}  // namespace

// A cheap bound for the nodes of a text: every node but the first child of a container follows a
// comma, and every container opens with a bracket.
size_t JsonDocument::CountNodeMarks(std::string_view bytes) {
  size_t count = 0;
  size_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
  // Sixteen bytes at a time: each match subtracts -1 from its lane's byte counter, and the
  // counters are summed (psadbw) before any of them can pass 255.
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i brace = _mm_set1_epi8('{');
  const __m128i bracket = _mm_set1_epi8('[');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= bytes.size()) {
    __m128i lanes = zero;
    const size_t stop = std::min(bytes.size() - 15, i + 255 * 16);
    for (; i < stop; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, comma),
                                                     _mm_cmpeq_epi8(chunk, brace)),
                                        _mm_cmpeq_epi8(chunk, bracket));
      lanes = _mm_sub_epi8(lanes, hits);
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    count += (c == ',') | (c == '{') | (c == '[');
  }
  return count;
}

// --- Entry points ------------------------------------------------------------------------------

int32_t JsonDocument::ParseText(std::string_view text, std::optional<int32_t> strict,
                                std::optional<int32_t> naming) {
  return ParseBytes(text, strict, naming);
}

int32_t JsonDocument::ParseBytes(std::string_view bytes, std::optional<int32_t> strict,
                                 std::optional<int32_t> naming) {
  Clear();
  strictMode = strict.value_or(kLax);
  // Growing the table one node at a time moves every record a few times over; a big text pays
  // one counting pass instead. Commas inside strings inflate the count: it is capped at a node per
  // 8 bytes, and a reservation that fails is only a lost hint.
  if (bytes.size() >= 4096) ReserveNodes(std::min(1 + CountNodeMarks(bytes), bytes.size() / 8));
  return 加入json字节集(bytes, std::nullopt, naming.value_or(kPlainTopLevel));
}

void JsonDocument::ReserveNodes(size_t count) {
  try {
    nodes.reserve(count);
    platform::AdviseHugePages(nodes.data(), nodes.capacity() * sizeof(JsonNode));
  } catch (const std::exception&) {
  }
}

int32_t JsonDocument::AddJsonText(std::string_view text, std::optional<int32_t> strict,
                                  std::optional<int32_t> naming) {
  if (strict) strictMode = *strict;
  return 加入json字节集(text, std::nullopt, naming.value_or(kPlainTopLevel));
}

int32_t JsonDocument::加入json字节集(std::string_view bytes, std::optional<int32_t> strict,
                                       std::optional<int32_t> naming) {
  if (nodes.empty()) topLevelNamingMode = naming.value_or(kPlainTopLevel);
  if (strict) strictMode = *strict;

  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = p + bytes.size();
  while (p < end) {
    if (errorPosition != 0) {
      FinishParse();
      return errorCode;
    }
    if (fastLaneOn && !stateStack.empty()) {
      p = FastLane(p, end);
      if (p == end) break;
      if (errorPosition != 0) continue;
      const uint8_t* const after = stateStack.empty() ? p : SkipPlainRun(p, end);
      if (after != p) {
        p = after;
        continue;
      }
    }
    const uint8_t b = *p++;
    Advance(b, lineNumber, columnNumber);
    ++bytePosition;
    if (!stateStack.empty()) {
      Dispatch(stateStack.back(), b);
    } else if (!nodes.empty()) {
      // The document is complete: only whitespace may follow.
      if (!IsWhitespace(b)) {
        RaiseError(kParseTextAfterEnd);
        return errorCode;
      }
    } else if (!StartDocument(b)) {
      return errorCode;
    }
  }
  if (errorCode != 0) FinishParse();
  return errorCode;
}

bool JsonDocument::StartDocument(uint8_t b) {
  if (b == '{' || b == '[') {
    expectMember = 1;
    nodes.clear();
    JsonNode& root = NewRecord();
    root.type = b == '{' ? kObject : kArray;
    root.depth = 1;
    // The root's index once as a base entry, once more for the open root.
    集_节点索引组.assign({1, 1});
    currentDepth = 2;
    stateStack.push_back(b == '{' ? kStateObject : kStateArray);
    return true;
  }
  if (b == '"' && topLevelNamingMode == kNamedTopLevel) {
    // The implicit top-level object has a state but no node, and no entry in the index stack.
    // What an earlier document left in that stack and in unquotedName is dropped here, so that a
    // reused document reads the text as a new one does.
    集_节点索引组.clear();
    unquotedName = 0;
    stateStack.push_back(kStateObject);
    currentDepth = 1;
    AddNode(kStateName);
    return true;
  }
  if (IsWhitespace(b)) return true;
  if (strictMode) {
    RaiseError(kParseBadStart);
    return false;
  }
  return true;  // lax: leading garbage is skipped
}

bool JsonDocument::IsParseComplete() const {
  if (nodes.empty()) return false;
  if (stateStack.empty()) return true;
  return stateStack.size() == 1 && topLevelNamingMode == kNamedTopLevel && nodes.front().parentType == kObject;
}

bool JsonDocument::FinishParse() {
  if (nodes.empty()) return false;
  const int32_t savedStrict = strictMode;
  strictMode = 0;
  const size_t keep = topLevelNamingMode == kNamedTopLevel && nodes.front().parentType == kObject ? 1 : 0;
  const int64_t rounds = static_cast<int64_t>(stateStack.size()) - static_cast<int64_t>(keep);
  for (int64_t round = 0; round < rounds && stateStack.size() > keep; ++round) {
    switch (stateStack.back()) {
      case kStateObject: 大括号('}'); break;
      case kStateArray: 方括号(']'); break;
      case kStateName:
        if (escapePending == 1) 对象名_获取('\\');
        对象名_获取('"');
        break;
      case kStateColon: 对象值_等待冒号(':'); break;
      case kStateValueStart: 对象值_准备获取('\r'); break;
      case kStateString:
        if (escapePending == 1) 对象值_获取文本('\\');
        对象值_获取文本('"');
        break;
      case kStateOther: 对象值_获取其他('\r'); break;
      default: stateStack.pop_back(); break;
    }
  }
  strictMode = savedStrict;
  return rounds > 0;
}

std::string JsonDocument::Clear() {
  nodes.clear();
  stateStack.clear();
  arrayElementCounters.clear();
  objectMemberCounters.clear();
  tokenText.Clear();
  escapePending = 0;
  lastCommaNodeCount = 0;
  strictMode = 0;
  bytePosition = 0;
  errorPosition = 0;
  errorCode = 0;
  topLevelNamingMode = 0;
  lineNumber = 0;
  columnNumber = 0;
  errorMessage.clear();
  return {};
}

// --- The fast lane -----------------------------------------------------------------------------

// The handlers' own work for the bytes of a well-formed text, state to state by jumps: whitespace
// between tokens, quoted names, the colon, value starts, strings (escapes included), unquoted
// values, commas and closing brackets. A token that lies whole in this piece of input goes into
// its node directly, without passing through tokenText. Anything else (a line break inside a
// string, an unquoted name, a missing value, a mismatched bracket, every strict error) stops the
// lane before the byte, and the byte goes to its handler as before. What the lane does to the
// document, the counters and the error members is what the handlers do byte by byte; handlers
// that can raise an error are called with the counters brought up to date first.
const uint8_t* JsonDocument::FastLane(const uint8_t* p, const uint8_t* const end) {
  const uint8_t* const start = p;
  const int32_t startPosition = bytePosition;
  int32_t line = lineNumber;
  int32_t column = columnNumber;
  const uint8_t* run = nullptr;
  uint8_t b = 0;
  int32_t escape = 0;
  JsonNode* node = nullptr;

  const auto sync = [&] {
    bytePosition = startPosition + static_cast<int32_t>(p - start);
    lineNumber = line;
    columnNumber = column;
  };
  const auto skipWhitespace = [&] {
    for (; p < end && IsWhitespace(*p); ++p) Advance(*p, line, column);
  };
  // A bracket that would nest past the limit goes to its handler, which refuses it.
  const auto opensTooDeep = [&](uint8_t c) {
    return (c == '{' || c == '[') && currentDepth >= JsonNode::kMaxDepth;
  };
  // Takes the byte at p, which the state at hand accepts.
  const auto take = [&] { Advance(*p++, line, column); };
  // Takes the bytes up to `to`, none of them a line break.
  const auto takeRun = [&](const uint8_t* to) {
    column += static_cast<int32_t>(to - p);
    p = to;
  };
  // The token collected so far followed by [from, to) becomes `target`.
  const auto takeToken = [&](CompactText& target, const uint8_t* from, const uint8_t* to) {
    if (tokenText.Length() == 0) {
      target.assign(View(from, to));
    } else {
      tokenText.Append(View(from, to));
      target.assign(tokenText.Text());
    }
  };

next:
  if (p >= end || stateStack.empty() || errorPosition != 0) goto out;
  switch (stateStack.back()) {
    case kStateObject: goto object;
    case kStateArray: goto array;
    case kStateName: goto name;
    case kStateColon: goto colon;
    case kStateValueStart: goto valueStart;
    case kStateString: goto string;
    case kStateOther: goto other;
    default: goto out;
  }

object:  // 大括号
  skipWhitespace();
  if (p == end) goto out;
  b = *p;
  if (b == '"') {
    if (strictMode && expectMember == 0) goto out;
    take();
    unquotedName = 0;
    AddNode(kStateName);
    goto name;
  }
  if (b == ',' && expectMember == 0) {
    take();
    expectMember = 1;
    goto object;
  }
  if (b == '}') {
    take();
    sync();
    CloseObject();
    goto next;
  }
  goto out;

name:  // 对象名_获取, quoted
  if (unquotedName == 1) goto out;
  run = p;
  while (run < end && (kByteClass[*run] & kPlainQuotedName)) ++run;
  if (run == end || *run != '"') {
    tokenText.Append(View(p, run));
    takeRun(run);
    goto out;
  }
  if ((node = CurrentNode())) takeToken(node->name, p, run);
  takeRun(run);
  take();
  ReplaceTop(kStateColon);
  goto colon;

colon:  // 对象值_等待冒号
  skipWhitespace();
  if (p == end || *p != ':') goto out;
  take();
  ReplaceTop(kStateValueStart);
  goto valueStart;

valueStart:  // 对象值_准备获取
  skipWhitespace();
  if (p == end) goto out;
  b = *p;
  if (b == ',' || b == '}' || b == ']' || opensTooDeep(b)) goto out;
  take();
value:  // the first byte b of a value, consumed; kStateValueStart on top
  switch (StartValue(b, CurrentNode())) {
    case kStateString: goto string;
    case kStateObject: goto object;
    case kStateArray: goto array;
    default: goto other;
  }

string:  // 对象值_获取文本
  run = p;
  escape = escapePending;
  for (; run < end; ++run) {
    b = *run;
    if (kByteClass[b] & kPlainString) {
      escape = 0;
    } else if (b == '\\') {
      escape = 1 - escape;
    } else if (b == '"' && escape == 1) {
      escape = 0;
    } else {
      break;
    }
  }
  escapePending = escape;
  if (run == end || *run != '"') {
    tokenText.Append(View(p, run));
    takeRun(run);
    goto out;
  }
  if ((node = CurrentNode())) takeToken(node->value, p, run);
  takeRun(run);
  take();
  Pop();
  expectMember = 0;
  goto next;

other:  // 对象值_获取其他: spaces and TABs inside the value are dropped
  for (;;) {
    run = p;
    while (run < end && (kByteClass[*run] & kPlainValue)) ++run;
    if (run != p) {
      tokenText.Append(View(p, run));
      takeRun(run);
    }
    if (p == end) goto out;
    b = *p;
    if (b != ' ' && b != '\t') break;
    take();
  }
  take();
  sync();
  对象值_获取其他(b);
  goto next;

array:  // 方括号
  skipWhitespace();
  if (p == end) goto out;
  b = *p;
  if (opensTooDeep(b)) goto out;
  switch (b) {
    case '{':
      take();
      expectMember = 1;
      AddNode(kStateObject);
      goto object;
    case ',':
      take();
      sync();
      方括号(',');
      goto next;
    case ']':
      take();
      sync();
      CloseArray();
      goto next;
    case '}':
      goto out;
    default:
      if (strictMode && expectMember == 0) goto out;
      take();
      AddNode(kStateValueStart);
      goto value;
  }

out:
  sync();
  return p;
}

// Runs of bytes that the active handler would treat one by one without changing state or raising
// anything, where the fast lane stopped. They give exactly what the byte-by-byte path gives,
// counters included.
const uint8_t* JsonDocument::SkipPlainRun(const uint8_t* p, const uint8_t* const end) {
  const uint8_t* run = p;
  switch (stateStack.back()) {
    case kStateObject:
    case kStateArray:
    case kStateColon:
    case kStateValueStart:
      // Whitespace between tokens: skipped by all four handlers.
      for (; run < end && IsWhitespace(*run); ++run) Advance(*run, lineNumber, columnNumber);
      bytePosition += static_cast<int32_t>(run - p);
      return run;
    case kStateString:
      // Ordinary bytes of a string: appended; a run holds no line break.
      while (run < end && IsPlainStringByte(*run)) ++run;
      if (run != p) escapePending = 0;
      break;
    case kStateName:
      while (run < end && IsPlainNameByte(*run, unquotedName == 1)) ++run;
      break;
    case kStateOther:
      while (run < end && IsPlainValueByte(*run)) ++run;
      break;
    default:
      break;
  }
  if (run != p) AppendRun(p, run);
  return run;
}

// --- Helpers -----------------------------------------------------------------------------------

// Appends the bytes [from, to) to the token and advances the input past them (no line break
// among them: each counts one column).
void JsonDocument::AppendRun(const uint8_t*& from, const uint8_t* to) {
  const auto length = static_cast<int32_t>(to - from);
  tokenText.Append(std::string_view(reinterpret_cast<const char*>(from), static_cast<size_t>(length)));
  columnNumber += length;
  bytePosition += length;
  from = to;
}

void JsonDocument::Dispatch(uint8_t state, uint8_t b) {
  switch (state) {
    case kStateObject: 大括号(b); break;
    case kStateArray: 方括号(b); break;
    case kStateName: 对象名_获取(b); break;
    case kStateColon: 对象值_等待冒号(b); break;
    case kStateValueStart: 对象值_准备获取(b); break;
    case kStateString: 对象值_获取文本(b); break;
    case kStateOther: 对象值_获取其他(b); break;
    default: break;
  }
}

void JsonDocument::Pop() {
  if (!stateStack.empty()) stateStack.pop_back();
  if (!集_节点索引组.empty()) 集_节点索引组.pop_back();
}

void JsonDocument::ReplaceTop(uint8_t state) {
  if (!stateStack.empty()) stateStack.back() = state;
}

// One level deeper. A record holds a depth up to JsonNode::kMaxDepth; a text nested deeper is
// refused in either mode rather than stored with its depths cut.
void JsonDocument::Deepen() {
  if (currentDepth >= JsonNode::kMaxDepth) {
    RaiseError(kParseTooDeep);
    return;
  }
  ++currentDepth;
}

// The member or element being read is the last node of the table (none when the table was
// exchanged for an empty one).
JsonNode* JsonDocument::CurrentNode() { return nodes.empty() ? nullptr : &nodes.back(); }

// A new record at the end of the table. Every kRecordsAhead records, the pages of the next
// kRecordsAhead records of room are put in place in one call: the table of a 4 MB save would
// otherwise cost some 900 page faults as it fills. Room beyond what is reserved is left alone.
JsonNode& JsonDocument::NewRecord() {
  constexpr size_t kRecordsAhead = 8192;
  JsonNode& node = nodes.emplace_back();
  if (nodes.size() % kRecordsAhead == 1) {
    const size_t ahead = std::min(kRecordsAhead, nodes.capacity() - nodes.size());
    platform::PopulatePages(nodes.data() + nodes.size(), ahead * sizeof(JsonNode));
  }
  return node;
}

void JsonDocument::AddNode(int32_t state) {
  const uint8_t enclosing = stateStack.empty() ? 0 : stateStack.back();
  stateStack.push_back(static_cast<uint8_t>(state));
  JsonNode& node = NewRecord();
  if (state == kStateValueStart && enclosing == kStateArray && currentDepth >= 0) {
    const int32_t count = ++CounterAt(arrayElementCounters, currentDepth + 1);
    SetElementName(node.name, count - 1);
    node.parentType = kArray;
  }
  if (state == kStateObject) {
    node.type = kObject;
    node.depth = currentDepth;
    Deepen();
    SetCountText(node.value, false, 0);
    if (enclosing == kStateArray && currentDepth >= 1) {
      node.parentType = kArray;
      const int32_t count = ++CounterAt(arrayElementCounters, currentDepth);
      SetElementName(node.name, count - 1);
    }
  }
  if (state == kStateName && enclosing == kStateObject && currentDepth >= 1) {
    ++CounterAt(objectMemberCounters, currentDepth);
    node.parentType = kObject;
  }
  if (node.depth == 0) node.depth = currentDepth;
  tokenText.Clear();
  集_节点索引组.push_back(static_cast<int32_t>(nodes.size()));
}

void JsonDocument::CloseObject() {
  const int32_t i = 取当前节点索引();
  if (i == 0) return;  // nothing to close: the object stays open
  FinishContainer(i, false, objectMemberCounters, currentDepth);
}

void JsonDocument::CloseArray() {
  const int32_t i = 取当前节点索引();
  if (i == 0) return;  // nothing to close: the array stays open
  if (NodeCount() == lastCommaNodeCount) {
    // The array ends with a comma: an empty last element.
    AddNode(kStateValueStart);
    对象值_准备获取(',');
    if (ErrorRaisedNow()) return;
  }
  FinishContainer(i, true, arrayElementCounters, currentDepth + 1);
}

void JsonDocument::FinishContainer(int32_t i, bool array, std::vector<int32_t>& counters,
                                   int32_t level) {
  // The count of the level being closed becomes the container's value, and starts again at 0.
  CompactText& value = nodes[static_cast<size_t>(i) - 1].value;
  if (level >= 1 && counters.size() >= static_cast<size_t>(level)) {
    int32_t& count = counters[static_cast<size_t>(level) - 1];
    SetCountText(value, array, count);
    count = 0;
  } else {
    SetCountText(value, array, 0);
  }
  --currentDepth;
  Pop();
  expectMember = 0;
}

// --- State handlers ----------------------------------------------------------------------------

void JsonDocument::大括号(uint8_t b) {
  switch (b) {
    case '"':
      if (strictMode && expectMember == 0) {
        RaiseError(kParseMemberWithoutComma);
        return;
      }
      unquotedName = 0;
      AddNode(kStateName);
      return;
    case '}':
    case ']':
      if (strictMode && b == ']') {
        RaiseError(kParseObjectClosedByBracket);
        return;
      }
      CloseObject();
      return;
    case ',':
      if (expectMember == 0) {
        expectMember = 1;
        return;
      }
      if (strictMode) {
        RaiseError(kParseCommaWithoutMember);
        return;
      }
      break;  // lax: a second comma starts an unquoted name like any other byte
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    default:
      break;
  }
  if (strictMode) {
    RaiseError(kParseBadMemberStart);
    return;
  }
  AddNode(kStateName);
  unquotedName = 1;
  对象名_获取(b);
}

// A TAB, LF or CR inside a quoted name or string: strict parsing refuses it with `strictError`;
// lax parsing keeps a TAB as the escape "\t" and drops a line break. False for any other byte.
bool JsonDocument::TakeLineControl(uint8_t b, ParseError strictError) {
  if (b != '\t' && b != '\n' && b != '\r') return false;
  if (strictMode)
    RaiseError(strictError);
  else if (b == '\t')
    tokenText.Append("\\t");
  return true;
}

void JsonDocument::对象名_获取(uint8_t b) {
  if (unquotedName == 1 && (b == ',' || b == '}' || b == ']')) {
    if (JsonNode* node = CurrentNode()) node->name.assign(tokenText.Text());
    ReplaceTop(kStateValueStart);
    对象值_准备获取(b == ']' ? '}' : b);
    return;
  }
  if (b == '"' || (unquotedName == 1 && b == ':')) {
    if (JsonNode* node = CurrentNode()) node->name.assign(tokenText.Text());
    ReplaceTop(kStateColon);
    return;
  }
  if (TakeLineControl(b, kParseControlInName)) return;
  tokenText.Append(static_cast<char>(b));
}

void JsonDocument::对象值_等待冒号(uint8_t b) {
  if (b == ':') {
    ReplaceTop(kStateValueStart);
    return;
  }
  if (IsWhitespace(b)) return;
  if (strictMode) {
    RaiseError(kParseColonExpected);
    return;
  }
  ReplaceTop(kStateValueStart);
  对象值_准备获取(b);
}

void JsonDocument::方括号(uint8_t b) {
  switch (b) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    case '{':
      expectMember = 1;
      AddNode(kStateObject);
      return;
    case ',': {
      expectMember = 1;
      const int32_t n = NodeCount();
      if (n == lastCommaNodeCount) {
        // Nothing since the previous comma: an empty element.
        AddNode(kStateValueStart);
        对象值_准备获取(',');
        if (ErrorRaisedNow()) return;
        lastCommaNodeCount = n + 1;
      } else {
        lastCommaNodeCount = n;
      }
      return;
    }
    case ']':
    case '}':
      if (strictMode && b == '}') {
        RaiseError(kParseArrayClosedByBrace);
        return;
      }
      CloseArray();
      return;
    default:
      break;
  }
  if (strictMode && expectMember == 0) {
    RaiseError(kParseElementWithoutComma);
    return;
  }
  AddNode(kStateValueStart);
  对象值_准备获取(b);
}

// A "," "}" or "]" where a value should begin: the member or element becomes a null, its level
// ends, and a "}" goes on to close the enclosing object.
void JsonDocument::EndWithoutValue(JsonNode* node, uint8_t b) {
  if (node) {
    node->type = kNull;
    node->value.clear();
  }
  Pop();
  if (b == '}') 大括号('}');
}

uint8_t JsonDocument::StartValue(uint8_t b, JsonNode* node) {
  tokenText.Clear();
  switch (b) {
    case '{':
    case '[': {
      const bool array = b == '[';
      expectMember = 1;
      if (node) node->type = array ? kArray : kObject;
      const uint8_t state = array ? kStateArray : kStateObject;
      ReplaceTop(state);
      Deepen();
      return state;
    }
    case '"':
      if (node) node->type = kString;
      ReplaceTop(kStateString);
      return kStateString;
    default:
      tokenText.Append(static_cast<char>(b));
      ReplaceTop(kStateOther);
      return kStateOther;
  }
}

void JsonDocument::对象值_准备获取(uint8_t b) {
  JsonNode* node = CurrentNode();
  switch (b) {
    case ',':
    case '}':
    case ']': {
      if (strictMode) {
        const char terminator = static_cast<char>(b);
        RaiseError(kParseValueMissing, std::string_view(&terminator, 1));
        return;
      }
      EndWithoutValue(node, b);
      return;
    }
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    default:
      StartValue(b, node);
      return;
  }
}

void JsonDocument::对象值_获取其他(uint8_t b) {
  switch (b) {
    case ' ':
    case '\t':
      return;  // dropped, also between the bytes of the value
    case '\n':
    case '\r':
    case ',':
    case ']':
    case '}':
      break;
    default:
      tokenText.Append(static_cast<char>(b));
      return;
  }
  expectMember = b == ',' ? 1 : 0;
  const std::string& token = tokenText.Text();
  JsonNode* node = CurrentNode();
  CompactText detached;  // stands in for the node when the table was exchanged for an empty one
  CompactText& value = node ? node->value : detached;
  int32_t type = -1;
  if (IsJsonNumber(token)) {
    type = kNumber;
    value.assign(token);
  } else if (strictMode) {
    type = WordType(token, false);
    if (type < 0) {
      if (node) node->type = kUndetermined;
      RaiseError(kParseUnknownWord, token);
      return;
    }
    value.assign(token);
  } else {
    std::string lowered(token);
    platform::LowerAsciiGbk(lowered);
    value.assign(lowered);
    type = WordType(lowered, true);  // an unrecognised word keeps its type (undetermined)
  }
  if (node && type >= 0) node->type = type;

  if ((b == '}' || b == ']') && stateStack.size() >= 2) {
    const uint8_t enclosing = stateStack[stateStack.size() - 2];
    const uint8_t expected = enclosing == kStateObject ? '}' : enclosing == kStateArray ? ']' : b;
    if (b != expected) {
      if (strictMode) {
        const char terminator = static_cast<char>(b);
        RaiseError(kParseValueWrongCloser, std::string_view(&terminator, 1));
        return;
      }
      b = expected;  // lax: taken as the right closer
    }
  }
  Pop();
  if (b == '}') {
    大括号('}');
  } else if (b == ']') {
    方括号(']');
  } else if (b == ',' && !stateStack.empty() && stateStack.back() == kStateArray) {
    方括号(',');
  }
}

void JsonDocument::对象值_获取文本(uint8_t b) {
  if (b == '"' && escapePending == 0) {
    if (JsonNode* node = CurrentNode()) node->value.assign(tokenText.Text());
    Pop();
    expectMember = 0;
    return;
  }
  if (TakeLineControl(b, kParseControlInString)) return;
  tokenText.Append(static_cast<char>(b));
  escapePending = b == '\\' ? 1 - escapePending : 0;
}

// A reduced value start that reports nothing; the parser itself does not use it. It gives no
// type, and "[" begins an unquoted value.
void JsonDocument::LaxValueStart(uint8_t b) {
  JsonNode* node = CurrentNode();
  switch (b) {
    case ',':
    case '}':
    case ']':
      expectMember = b == ',' ? 1 : 0;
      EndWithoutValue(node, b);
      return;
    case ' ':
    case '\t':
    case '\r':
    case '\n':
      return;
    case '[':  // no array here: the start of an unquoted value
      tokenText.Clear();
      tokenText.Append('[');
      ReplaceTop(kStateOther);
      return;
    default:
      StartValue(b, nullptr);
      return;
  }
}
