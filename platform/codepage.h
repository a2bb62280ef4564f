#pragma once
// Code-page conversion between GBK (Windows code page 936), UTF-16 and UTF-8.
//
// Every text inside the program is GBK bytes; these routines are the only place where text
// changes encoding. The GBK tables are built once from the system's code page 936: on Windows
// from MultiByteToWideChar, on POSIX from a table compiled in, made from glibc's iconv with the
// cells Windows maps and glibc leaves out (codepage_936.h). Both give Windows' table, so every conversion below gives the same
// result on both systems: 0x80 is the euro sign, 0xFF is U+F8F5, the user-defined areas and the
// other unassigned cells map to the private use area, every two-byte code names a character.
//
// No routine throws or fails: invalid input becomes replacement characters ("?" for GBK output,
// U+FFFD for UTF-16 output), as the Windows calls do without MB_ERR_INVALID_CHARS.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The default character a GBK conversion writes for a character it cannot represent.
inline constexpr char kGbkDefaultChar = '?';

// GBK bytes -> UTF-16, as MultiByteToWideChar(936) without flags. A lead byte (0x81..0xFE) takes
// the byte after it as its trail byte unless that is 0; a pair that names no character (a trail
// byte below 0x40, 0x7F or 0xFF: "\x81\x22" is one "?"), or a lead byte before a 0 or at the end,
// becomes U+003F ("?").
std::u16string GbkToUtf16(std::string_view gbk);

// UTF-16 -> GBK. A unit GBK cannot represent (and every lone surrogate) becomes "?";
// *usedDefault (when given) reports whether that happened.
std::string Utf16ToGbkWithQuestionMarks(std::u16string_view utf16, bool* usedDefault = nullptr);

// UTF-8 -> UTF-16. Each invalid or truncated sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Decodes the UTF-8 sequence at text[i] and moves i past it. An invalid or cut-off sequence gives
// U+FFFD for its longest valid prefix (at least one byte), as the Unicode recommendation says.
char32_t DecodeUtf8(std::string_view text, size_t& i);

// UTF-16 -> UTF-8. A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// GBK -> UTF-8 (the same characters as through UTF-16, without that copy).
std::string GbkToUtf8(std::string_view gbk);

// GBK -> UTF-8 for a text that comes in pieces, appended to `out`: the pieces give the same bytes
// as GbkToUtf8 of the whole text (a lead byte that ends a piece pairs with the next piece's first
// byte). Finish ends the text.
class GbkToUtf8Writer {
 public:
  explicit GbkToUtf8Writer(std::string& out) : out_(out) {}
  void Write(std::string_view gbk);
  void Finish();

 private:
  std::string& out_;
  int pendingLead_ = -1;
};

// UTF-8 -> GBK through UTF-16; a character GBK cannot represent becomes "?", as in
// Utf16ToGbkWithQuestionMarks. (A save's text keeps such a character as a JSON escape instead:
// Utf8ToGbkWithJsonEscapes in app/text_encoding.h.)
std::string Utf8ToGbkWithQuestionMarks(std::string_view utf8, bool* usedDefault = nullptr);

// Texts shown to the player can name files GBK cannot spell. In a shown text each such character
// is the byte 0xFF followed by the character's UTF-8 bytes: GBK never uses 0xFF as a lead or a
// trail byte, so nothing else is read as one. Only the places that display a text decode it (the
// toolkits, and whoever prints a shown text); the other conversions above leave 0xFF as it is.
inline constexpr unsigned char kShownEscape = 0xFF;
// UTF-8 -> GBK, each character GBK cannot spell escaped as above.
std::string Utf8ToShownGbk(std::string_view utf8);
// A shown GBK text -> UTF-16 / UTF-8, its escaped characters as themselves.
std::u16string ShownGbkToUtf16(std::string_view gbk);
std::string ShownGbkToUtf8(std::string_view gbk);

// One GBK character (a single byte, or a lead byte with its trail byte) -> its UTF-16 unit.
// Returns 0x003F for a sequence that names no character.
char16_t GbkCharToUnit(std::string_view oneChar);

// One UTF-16 unit -> its GBK bytes (one or two); empty when GBK has no such character.
std::string UnitToGbk(char16_t unit);

// The GBK code of one UTF-16 unit for fast loops: a single byte (< 0x100), or lead << 8 | trail;
// 0 when GBK has no such character (and for unit 0).
uint16_t GbkCodeOf(char16_t unit);
// The table behind GbkCodeOf, 0x10000 entries indexed by the unit, for conversion loops.
const uint16_t* GbkCodeTable();

// True for a byte that starts a two-byte GBK character.
inline bool IsGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// True for a byte that can follow a lead byte as its trail byte (0x40..0x7E, 0x80..0xFE).
inline bool IsGbkTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// The length of the GBK character at `pos` (< text.size()): 2 for a lead byte followed by a trail
// byte, else 1. A lead byte before a byte that cannot trail it (an ASCII space, a quote, "=", CR)
// or at the end stands alone, so a broken character never swallows the syntax after it.
inline size_t GbkCharLength(std::string_view text, size_t pos) {
  return IsGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                 IsGbkTrailByte(static_cast<unsigned char>(text[pos + 1]))
             ? 2
             : 1;
}

// ASCII A-Z lowered; every other byte as it is.
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII letters of a GBK text lowered in place; a lead byte keeps its trail byte as it is (a trail
// byte may have a letter's code).
inline void LowerAsciiGbk(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsGbkLeadByte(static_cast<unsigned char>(text[i]))) ++i;
    else text[i] = LowerAscii(text[i]);
  }
}

inline std::string LoweredAsciiGbk(std::string_view text) {
  std::string out(text);
  LowerAsciiGbk(out);
  return out;
}

// Writes the six bytes \uXXXX (upper-case hex) of one UTF-16 unit at p; returns the position
// after them. The one form in which JSON texts and saved files keep a unit.
inline char* WriteUnitEscape(char* p, char16_t unit) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  *p++ = '\\';
  *p++ = 'u';
  *p++ = kHexDigits[unit >> 12 & 0xF];
  *p++ = kHexDigits[unit >> 8 & 0xF];
  *p++ = kHexDigits[unit >> 4 & 0xF];
  *p++ = kHexDigits[unit & 0xF];
  return p;
}

}  // namespace platform
