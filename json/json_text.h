#pragma once
// Free routines of the JSON engine for the boundary between the program's own text (GBK) and
// JSON string syntax, and for the engine's number syntax.
#include <cstdint>
#include <string>
#include <string_view>

// Turns a GBK text into the body of a JSON string (no quotes). `nonAsciiAsU`: double-byte
// characters are written as \uXXXX (upper-case hex); `escapeSlash`: "/" is written as \/.
// A GBK lead byte (0x81..0xFE) pairs with the byte after it, whatever that byte is; a lead byte
// left alone at the end is copied unchanged. `in` may alias `out`.
void EscapeJsonText(std::string_view in, std::string& out, bool nonAsciiAsU = false,
                    bool escapeSlash = false);

// Turns the body of a JSON string back into GBK text. Unknown escapes, invalid \u sequences and an
// escape cut off by the end of the text pass through unchanged. `in` may alias `out`.
void UnescapeJsonText(std::string_view in, std::string& out);

// The engine's number syntax: a leading "-" or digit, digits, at most one "." that is not last, and
// an exponent only with an explicit sign ("1e+5" yes, "1e5" no).
bool IsJsonNumber(std::string_view text);

// "3", "[3]" or "(3)" -> 3: a canonical decimal integer, bare or between one leading and one
// trailing byte. Anything else ("03", "-1", "[ 3 ]", "") -> -1.
int32_t ParseIndexText(std::string_view text);
