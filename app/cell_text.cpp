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

// A character the texts of the program hold as its escape: one GBK cannot hold, or half of a
// surrogate pair (NUL is no character of a text).
bool Kept(int32_t unit) {
  return unit > 0 && ((unit >= 0xD800 && unit <= 0xDFFF) ||
                       platform::GbkCodeOf(static_cast<char16_t>(unit)) == 0);
}

bool IsGbkLead(char c) { return platform::IsGbkLeadByte(static_cast<unsigned char>(c)); }

// Walks `text`, calling run(piece) for each stretch between kept escapes and kept(unit, six) for
// each kept escape (its unit and its six characters). With `stored`, the text is a JSON string
// body: a backslash takes the byte after it along ("\\u0041" is a backslash, then text).
template <typename Run, typename Kept_>
void SplitAtKeptEscapes(std::string_view text, bool stored, Run run, Kept_ kept) {
  size_t from = 0;  // start of the stretch not yet given to `run`
  size_t i = 0;
  while (i < text.size()) {
    if (platform::GbkCharLength(text, i) == 2) {
      i += 2;  // a double-byte character; its trail byte may be a backslash
      continue;
    }
    if (text[i] != '\\') {
      ++i;
      continue;
    }
    const int32_t unit = EscapedUnitAt(text, i);
    if (unit < 0 || !Kept(unit)) {
      i += stored && i + 1 < text.size() && !IsGbkLead(text[i + 1]) ? 2 : 1;
      continue;
    }
    run(text.substr(from, i - from));
    kept(static_cast<char16_t>(unit), text.substr(i, 6));
    i += 6;
    from = i;
  }
  run(text.substr(from));
}

// A text with its kept escapes as UTF-8 characters; `convert` turns each stretch between them
// into UTF-8. A surrogate pair becomes its character; a lone half, U+FFFD.
template <typename Convert>
std::string WithCharacters(std::string_view text, bool stored, Convert convert) {
  std::string out;
  std::u16string units;  // kept units not yet written, so that a pair stays together
  auto flush = [&] {
    out += platform::Utf16ToUtf8(units);
    units.clear();
  };
  SplitAtKeptEscapes(
      text, stored,
      [&](std::string_view piece) {
        if (piece.empty()) return;
        flush();
        out += convert(piece);
      },
      [&](char16_t unit, std::string_view) { units.push_back(unit); });
  flush();
  return out;
}

}  // namespace

std::string CellTextOf(std::string_view stored) {
  std::string out;
  SplitAtKeptEscapes(
      stored, true,
      [&](std::string_view piece) {
        std::string run;
        UnescapeJsonText(piece, run);
        out += run;
      },
      [&](char16_t, std::string_view six) { out.append(six); });
  return out;
}

std::string StoredTextOf(std::string_view cellText, bool nonAsciiAsU, bool escapeSlash) {
  std::string out;
  SplitAtKeptEscapes(
      cellText, false,
      [&](std::string_view piece) {
        std::string run;
        EscapeJsonText(piece, run, nonAsciiAsU, escapeSlash);
        out += run;
      },
      [&](char16_t, std::string_view six) { out.append(six); });
  return out;
}

std::string CellTextToUtf8(std::string_view cellText) {
  return WithCharacters(cellText, false, [](std::string_view piece) { return platform::GbkToUtf8(piece); });
}

std::string StoredTextToUtf8(std::string_view stored) {
  return WithCharacters(stored, true, [](std::string_view piece) {
    std::string text;
    UnescapeJsonText(piece, text);
    return platform::GbkToUtf8(text);
  });
}

std::string Utf8ToCellText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  char escape[12];
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = platform::DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      char* p = platform::WriteUnitEscape(escape, static_cast<char16_t>(0xD800 + (cp >> 10)));
      p = platform::WriteUnitEscape(p, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      out.append(escape, static_cast<size_t>(p - escape));
      continue;
    }
    const uint16_t code = cp == 0 ? 0 : platform::GbkCodeOf(static_cast<char16_t>(cp));
    if (code == 0) {
      out.append(escape, static_cast<size_t>(platform::WriteUnitEscape(escape, static_cast<char16_t>(cp)) - escape));
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return out;
}
