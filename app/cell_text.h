#pragma once
// A JSON string value as a grid cell shows it, and back. The document keeps strings escaped
// (a\"b\\c); a cell shows them as the player reads them (a"b\c), and an edited cell is escaped
// exactly once when it goes back.
//
// A character that GBK cannot hold (an emoji, Hangul) is kept as its JSON escape \uXXXX in both
// directions, as the loader keeps it: the cell shows "\uD83D\uDE00", and a typed "\uXXXX" (four
// hex digits) of such a character stands for it rather than for a backslash and five letters. A
// typed "\u0041" is a backslash and five letters: "A" is a GBK character, shown as itself.
#include <string>
#include <string_view>

// The stored (escaped) text of a string as a cell shows it.
std::string CellTextOf(std::string_view stored);

// A typed cell text as it is stored in a string: JSON-escaped, \uXXXX escapes kept as they are.
// The options are EscapeJsonText's: double-byte characters as \uXXXX, "/" as \/.
std::string StoredTextOf(std::string_view cellText, bool nonAsciiAsU = false,
                         bool escapeSlash = false);

// A cell's text as UTF-8 with the kept escapes as the characters they stand for (a surrogate pair
// as one character): what a terminal shows of a cell.
std::string CellTextToUtf8(std::string_view cellText);

// The stored text of a string decoded, as UTF-8, the kept escapes as their characters.
std::string StoredTextToUtf8(std::string_view stored);

// UTF-8 typed at a terminal as a cell text (the inverse of CellTextToUtf8): each character GBK
// holds as its GBK bytes, one whose trail byte is a backslash (乗 is 81 5C) included, and any
// other as its kept escape \uXXXX (a surrogate pair beyond U+FFFF). Not the file boundary's
// Utf8ToGbkWithJsonEscapes: that one writes 乗 as \u4E57 for the parser, which a cell would take for a
// backslash and five letters.
std::string Utf8ToCellText(std::string_view utf8);
