#pragma once
// Free routines of the JSON engine for the boundary between the program's own text (GBK) and
// JSON string syntax, and for the engine's number syntax.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/compact_text.h"

// Turns a GBK text into the body of a JSON string (no quotes). `nonAsciiAsU`: double-byte
// characters are written as \uXXXX (upper-case hex); `escapeSlash`: "/" is written as \/.
// Control bytes other than \b \f \n \r \t are written as \u00XX. A GBK lead byte (0x81..0xFE)
// pairs only with a trail byte (0x40..0x7E, 0x80..0xFE); a lead byte without one is no character
// and becomes "?" on its own, so it never takes a quote or the byte after it with it.
// `in` may alias `out`.
void EscapeJsonText(std::string_view in, std::string& out, bool nonAsciiAsU = false,
                    bool escapeSlash = false);
// The same into a node record's text.
void EscapeJsonText(std::string_view in, CompactText& out, bool nonAsciiAsU = false,
                    bool escapeSlash = false);

// Turns the body of a JSON string back into GBK text. Unknown escapes, invalid \u sequences and an
// escape cut off by the end of the text pass through unchanged. `in` may alias `out`.
void UnescapeJsonText(std::string_view in, std::string& out);
// The same into a node record's text.
void UnescapeJsonText(std::string_view in, CompactText& out);

// The text a value's type is detected from when it is set without a type: ASCII spaces and GBK
// full-width spaces (A1 A1) removed, ASCII letters lowered. Double-byte characters are taken as
// pairs, so a trail byte is never touched. A number or boolean is stored as this text.
std::string NormaliseForDetection(std::string_view text);

// The engine's number syntax: a leading "-" or digit, digits, at most one "." that is not last, and
// an exponent only with an explicit sign ("1e+5" yes, "1e5" no).
bool IsJsonNumber(std::string_view text);

// A number that the engine's strict parser and standard JSON parsers both read as a number: the
// standard syntax with the engine's rule that an exponent has a sign ("-0.5", "12", "1e+5"; not
// "007", "-", "1.", ".5", "1e5"). Only such a number is written as a bare number token.
// Inline: the writer asks it of every number it writes.
inline bool IsWritableJsonNumber(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const auto digits = [&p, end] {
    const char* const from = p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    return p != from;
  };
  if (p < end && *p == '-') ++p;
  if (p < end && *p == '0') {
    ++p;
  } else if (!digits()) {
    return false;
  }
  if (p < end && *p == '.') {
    ++p;
    if (!digits()) return false;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p == end || (*p != '+' && *p != '-')) return false;
    ++p;
    if (!digits()) return false;
  }
  return p == end;
}

// "true" or "false" in any ASCII letter case: a boolean's text the writer can write (lowered).
bool IsJsonBooleanWord(std::string_view text);

// "3", "[3]" or "(3)" -> 3: a canonical decimal integer, bare or between one leading and one
// trailing byte. Anything else ("03", "-1", "[ 3 ]", "") -> -1.
int32_t ParseIndexText(std::string_view text);
