#include "app/cell_text.h"

#include "json/json_text.h"
#include "platform/codepage.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The unit of a "\uXXXX" at text[i], or -1 when there is none there.
int32_t EscapedUnitAt(std::string_view text, size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int32_t unit = 0;
  for (size_t j = i + 2; j < i + 6; ++j) {
    const int v = HexDigit(text[j]);
    if (v < 0) return -1;
    unit = unit << 4 | v;
  }
  return unit;
}

// A character the texts of the program hold as its escape: one GBK cannot hold (or half of a
// surrogate pair).
bool Kept(int32_t unit) {
  return (unit >= 0xD800 && unit <= 0xDFFF) || platform::GbkCodeOf(static_cast<char16_t>(unit)) == 0;
}

bool IsGbkLead(char c) { return platform::IsGbkLeadByte(static_cast<unsigned char>(c)); }

}  // namespace

std::string CellTextOf(std::string_view stored) {
  std::string out;
  size_t from = 0;  // start of the run not yet unescaped
  size_t i = 0;
  while (i < stored.size()) {
    if (IsGbkLead(stored[i])) {
      i += 2;  // a double-byte character; its trail byte may be a backslash
      continue;
    }
    if (stored[i] != '\\') {
      ++i;
      continue;
    }
    const int32_t unit = EscapedUnitAt(stored, i);
    const bool kept = unit >= 0 && Kept(unit);
    if (!kept) {
      // The escaped byte goes with its backslash ("\\u..." is a backslash, then text).
      i += i + 1 < stored.size() && !IsGbkLead(stored[i + 1]) ? 2 : 1;
      continue;
    }
    std::string run;
    UnescapeJsonText(stored.substr(from, i - from), run);
    out += run;
    out.append(stored.substr(i, 6));
    i += 6;
    from = i;
  }
  std::string run;
  UnescapeJsonText(stored.substr(from), run);
  out += run;
  return out;
}

std::string StoredTextOf(std::string_view cellText, bool nonAsciiAsU, bool escapeSlash) {
  std::string out;
  size_t from = 0;
  size_t i = 0;
  while (i < cellText.size()) {
    if (IsGbkLead(cellText[i])) {
      i += 2;
      continue;
    }
    const int32_t unit = EscapedUnitAt(cellText, i);
    if (unit < 0 || !Kept(unit)) {
      ++i;
      continue;
    }
    std::string run;
    EscapeJsonText(cellText.substr(from, i - from), run, nonAsciiAsU, escapeSlash);
    out += run;
    out.append(cellText.substr(i, 6));
    i += 6;
    from = i;
  }
  std::string run;
  EscapeJsonText(cellText.substr(from), run, nonAsciiAsU, escapeSlash);
  out += run;
  return out;
}
