#pragma once
// The parse error codes. The numbers are part of the format (callers and logs compare them), so
// they never change; each comes with a short input that raises it in strict mode.
#include <cstdint>

enum ParseError : int32_t {
  kParseOk = 0,
  kParseTextAfterEnd = 1,             // `{} x`: a byte after the complete document (lax too)
  kParseBadStart = 2,                 // `x{}`: the text starts with neither { nor [
  kParseMemberWithoutComma = 11,      // `{"a":"x" "b":2}`: no comma before the second member
  kParseObjectClosedByBracket = 12,   // `{]`
  kParseCommaWithoutMember = 13,      // `{,}` or `{"a":1,,}`
  kParseBadMemberStart = 14,          // `{x}`: a member name must be quoted
  kParseControlInName = 21,           // `{"a<TAB>`: TAB, LF or CR inside a name
  kParseColonExpected = 31,           // `{"a"x}`
  kParseArrayClosedByBrace = 41,      // `[}`
  kParseElementWithoutComma = 42,     // `["a" "b"]`
  kParseValueMissing = 51,            // `{"a":}`, `[1,]`, `[1,,2]`
  kParseUnknownWord = 61,             // `{"a":tRue}`, `[1e5]`: neither number nor true/false/null
  kParseValueWrongCloser = 62,        // `[1}` or `{"a":1]`: a bare value ended by the wrong closer
  kParseControlInString = 71,         // `["x<LF>y"]`: TAB, LF or CR inside a string
  kParseNothingToClose = 81,          // `"a":1}` in the top-level naming mode
  kParseIndexBeyondTable = 82,        // the table exchanged away while a text is fed in pieces
  kParseTooDeep = 91,                 // more than JsonNode::kMaxDepth nested levels (lax too)
};
