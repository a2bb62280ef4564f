// GBK <-> UTF-16 <-> UTF-8. The GBK tables are built once, the first time they are needed, from
// the system's code page 936 (codepage_tables_*.cpp); after that every conversion is a table
// lookup, the same code on every system.
#include "platform/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/codepage_tables.h"

namespace platform {
namespace {

using detail::kTrailCount;

struct GbkTables {
  // pairToUnit[(lead - 0x81) * kTrailCount + (trail - 0x40)], 0 = no character.
  std::vector<char16_t> pairToUnit;
  // unitToGbk[unit] = single byte (< 0x100) or lead << 8 | trail; 0 = not representable.
  std::vector<uint16_t> unitToGbk;
};

std::unique_ptr<GbkTables> BuildTables() {
  auto tables = std::make_unique<GbkTables>();
  tables->pairToUnit = detail::SystemPairUnits();
  tables->pairToUnit.resize(detail::kLeadCount * kTrailCount, 0);
  tables->unitToGbk.assign(0x10000, 0);
  for (int b = 0; b < 0x80; ++b) tables->unitToGbk[b] = static_cast<uint16_t>(b);
  tables->unitToGbk[0x20AC] = 0x80;
  tables->unitToGbk[0xF8F5] = 0xFF;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      char16_t& unit = tables->pairToUnit[(lead - 0x81) * kTrailCount + (trail - 0x40)];
      // A pair is never a surrogate, ASCII or the single-byte characters: such an answer from
      // the system would break the way back.
      if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF) || unit == 0x20AC || unit == 0xF8F5) {
        unit = 0;
        continue;
      }
      if (tables->unitToGbk[unit] == 0) tables->unitToGbk[unit] = static_cast<uint16_t>(lead << 8 | trail);
    }
  }
  return tables;
}

const GbkTables& Tables() {
  static const std::unique_ptr<GbkTables> tables = BuildTables();
  return *tables;
}

char16_t PairToUnit(const GbkTables& t, unsigned char lead, unsigned char trail) {
  if (trail < 0x40 || trail == 0xFF) return 0;
  return t.pairToUnit[(lead - 0x81) * kTrailCount + (trail - 0x40)];
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) { ++i; return b0; }
  int length;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; cp = b0 & 0x1F; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3; cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4; cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else { ++i; return 0xFFFD; }
  size_t k = i + 1;
  for (int n = 1; n < length; ++n, ++k) {
    if (k >= s.size()) { i = k; return 0xFFFD; }
    unsigned char b = byte(k);
    if (b < low || b > high) { i = k; return 0xFFFD; }
    low = 0x80; high = 0xBF;
    cp = cp << 6 | (b & 0x3F);
  }
  i = k;
  return cp;
}

std::u16string GbkToUtf16(std::string_view gbk) {
  const GbkTables& t = Tables();
  std::u16string out;
  out.reserve(gbk.size());
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) { out.push_back(b); continue; }
    if (b == 0x80) { out.push_back(u'\u20AC'); continue; }
    if (b == 0xFF) { out.push_back(u'\uF8F5'); continue; }
    // A lead byte takes any byte but 0 after it as its trail byte, as Windows does: "\x81\x22"
    // is one "?"; before a zero byte or at the end it stands alone.
    if (i + 1 >= gbk.size() || gbk[i + 1] == '\0') { out.push_back(u'?'); continue; }
    char16_t unit = PairToUnit(t, b, static_cast<unsigned char>(gbk[i + 1]));
    out.push_back(unit ? unit : u'?');
    ++i;
  }
  return out;
}

std::string Utf16ToGbkWithQuestionMarks(std::u16string_view utf16, bool* usedDefault) {
  const GbkTables& t = Tables();
  std::string out;
  out.reserve(utf16.size() * 2);
  bool defaulted = false;
  for (char16_t unit : utf16) {
    uint16_t code = t.unitToGbk[unit];
    if (code == 0 && unit != 0) {
      out.push_back(kGbkDefaultChar);
      defaulted = true;
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
  if (usedDefault) *usedDefault = defaulted;
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) AppendUtf16(out, DecodeUtf8(utf8, i));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

void GbkToUtf8Writer::Write(std::string_view gbk) {
  // Straight from GBK to UTF-8, the same characters as through UTF-16 (a GBK character is never a
  // surrogate). The text grows a piece at a time by what a piece needs at most but for the rare
  // one-byte 0x80 and 0xFF (three bytes each), grows again when those use the room up, and is cut
  // back to what was written: no staging copy, and little unused room.
  constexpr size_t kPiece = 16384;
  const GbkTables& t = Tables();
  const char* const in = gbk.data();
  const size_t n = gbk.size();
  size_t i = 0;
  if (pendingLead_ >= 0 && n > 0) {
    const char16_t unit = in[0] == '\0' ? 0
                                        : PairToUnit(t, static_cast<unsigned char>(pendingLead_),
                                                     static_cast<unsigned char>(in[0]));
    pendingLead_ = -1;
    AppendUtf8(out_, unit ? unit : u'?');
    i = in[0] == '\0' ? 0 : 1;
  }
  while (i < n) {
    const size_t pieceEnd = std::min(n, i + kPiece);
    const size_t start = out_.size();
    out_.resize(start + (pieceEnd - i) * 3 / 2 + 16);
    char* p = out_.data() + start;
    char* limit = out_.data() + out_.size();
    while (i < pieceEnd) {
      if (limit - p < 8) {
        const size_t at = static_cast<size_t>(p - out_.data());
        out_.resize(out_.size() + (pieceEnd - i) * 3 + 16);
        p = out_.data() + at;
        limit = out_.data() + out_.size();
      }
      uint64_t word;
      if (i + 8 <= n && (std::memcpy(&word, in + i, 8), (word & 0x8080808080808080ull) == 0)) {
        std::memcpy(p, &word, 8);
        p += 8;
        i += 8;
        continue;
      }
      const unsigned char b = static_cast<unsigned char>(in[i]);
      char16_t unit;
      if (b < 0x80) {
        *p++ = static_cast<char>(b);
        ++i;
        continue;
      } else if (b == 0x80) {
        unit = u'\u20AC';
        ++i;
      } else if (b == 0xFF) {
        unit = u'\uF8F5';
        ++i;
      } else if (i + 1 >= n) {
        pendingLead_ = b;  // its trail byte comes with the next piece of text
        ++i;
        continue;
      } else if (in[i + 1] == '\0') {
        unit = u'?';  // a lead byte before a zero byte stands alone
        ++i;
      } else {
        unit = PairToUnit(t, b, static_cast<unsigned char>(in[i + 1]));
        if (unit == 0) unit = u'?';
        i += 2;
      }
      if (unit < 0x80) {
        *p++ = static_cast<char>(unit);
      } else if (unit < 0x800) {
        *p++ = static_cast<char>(0xC0 | unit >> 6);
        *p++ = static_cast<char>(0x80 | (unit & 0x3F));
      } else {
        *p++ = static_cast<char>(0xE0 | unit >> 12);
        *p++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
        *p++ = static_cast<char>(0x80 | (unit & 0x3F));
      }
    }
    out_.resize(static_cast<size_t>(p - out_.data()));
  }
}

void GbkToUtf8Writer::Finish() {
  if (pendingLead_ >= 0) out_.push_back('?');  // a lead byte at the end names no character
  pendingLead_ = -1;
}

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size() + gbk.size() / 4);
  GbkToUtf8Writer writer(out);
  writer.Write(gbk);
  writer.Finish();
  return out;
}

std::string Utf8ToGbkWithQuestionMarks(std::string_view utf8, bool* usedDefault) {
  return Utf16ToGbkWithQuestionMarks(Utf8ToUtf16(utf8), usedDefault);
}

char16_t GbkCharToUnit(std::string_view oneChar) {
  if (oneChar.empty()) return u'?';
  std::u16string units = GbkToUtf16(oneChar);
  return units.size() == 1 ? units[0] : u'?';
}

uint16_t GbkCodeOf(char16_t unit) { return Tables().unitToGbk[unit]; }

const uint16_t* GbkCodeTable() { return Tables().unitToGbk.data(); }

std::string UnitToGbk(char16_t unit) {
  uint16_t code = Tables().unitToGbk[unit];
  if (code == 0 && unit != 0) return {};
  if (code < 0x100) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string Utf8ToShownGbk(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, i);
    // U+F8F5 is GBK's lone 0xFF: escaped too, so that 0xFF always starts an escape.
    if (cp < 0x10000 && cp != 0xF8F5 && cp != 0xFFFD) {
      const std::string gbk = UnitToGbk(static_cast<char16_t>(cp));
      if (!gbk.empty() || cp == 0) {
        out += cp == 0 ? std::string(1, '\0') : gbk;
        continue;
      }
    }
    out.push_back(static_cast<char>(kShownEscape));
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string ShownGbkToUtf16(std::string_view gbk) {
  std::u16string out;
  size_t start = 0;
  for (size_t i = 0; i < gbk.size();) {
    if (static_cast<unsigned char>(gbk[i]) != kShownEscape) {
      // A lead byte takes its trail byte along (0xFF is never one).
      i += IsGbkLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size() ? 2 : 1;
      continue;
    }
    // Only what Utf8ToShownGbk writes is an escape: a whole UTF-8 sequence of a character GBK
    // cannot spell. Any other 0xFF is GBK's own (U+F8F5) and stays as GbkToUtf16 reads it.
    size_t next = i + 1;
    const char32_t cp = next < gbk.size() ? DecodeUtf8(gbk, next) : 0;
    std::string again;
    AppendUtf8(again, cp);
    const bool escape = cp >= 0x80 && gbk.substr(i + 1, next - i - 1) == again &&
                        (cp > 0xFFFF || cp == 0xF8F5 || UnitToGbk(static_cast<char16_t>(cp)).empty());
    if (!escape) {
      ++i;
      continue;
    }
    out += GbkToUtf16(gbk.substr(start, i - start));
    AppendUtf16(out, cp);
    i = next;
    start = i;
  }
  out += GbkToUtf16(gbk.substr(start));
  return out;
}

std::string ShownGbkToUtf8(std::string_view gbk) { return Utf16ToUtf8(ShownGbkToUtf16(gbk)); }

}  // namespace platform
