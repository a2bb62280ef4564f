// GetInteger: the leading decimal number of a value, full-width digits included.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "ini/ini_document.h"
#include "platform/codepage.h"

namespace {

// GBK full-width forms A3 A1..A3 FE become ASCII 0x21..0x7E and the full-width space A1 A1 an
// ASCII space, character by character; every other character is kept as it is.
std::string FullWidthToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = platform::GbkCharLength(text, pos);
    if (length == 2) {
      auto lead = static_cast<unsigned char>(text[pos]);
      auto trail = static_cast<unsigned char>(text[pos + 1]);
      if (lead == 0xA3 && trail >= 0xA1) {
        out += static_cast<char>(trail - 0x80);
      } else if (lead == 0xA1 && trail == 0xA1) {
        out += ' ';
      } else {
        out.append(text, pos, 2);
      }
    } else {
      out += text[pos];
    }
    pos += length;
  }
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What strtod skips in the "C" locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The leading decimal number as strtod reads it: white space, a sign, digits with an optional
// fraction, an optional exponent. Hexadecimal, "inf" and "nan" are not decimal numbers and give 0.
// Locale-independent, unlike strtod, so a GUI that sets a locale with a decimal comma changes
// nothing. Out of double range: the largest double (with its sign), or 0 when too small.
double LeadingDecimal(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const size_t start = pos;
  // Decimal position of the leading significant digit, to tell overflow from underflow.
  long long magnitude = 0;
  bool seenSignificant = false;
  size_t digits = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
    if (text[pos] != '0') seenSignificant = true;
    if (seenSignificant) ++magnitude;
  }
  if (pos < text.size() && text[pos] == '.') {
    for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
      if (seenSignificant) continue;
      if (text[pos] != '0') seenSignificant = true;
      else --magnitude;
    }
  }
  if (digits == 0) return 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    size_t exponentPos = pos + 1;
    bool exponentNegative = false;
    if (exponentPos < text.size() && (text[exponentPos] == '+' || text[exponentPos] == '-')) {
      exponentNegative = text[exponentPos] == '-';
      ++exponentPos;
    }
    if (exponentPos < text.size() && IsDigit(text[exponentPos])) {
      long long exponent = 0;
      for (pos = exponentPos; pos < text.size() && IsDigit(text[pos]); ++pos) {
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[pos] - '0');
      }
      magnitude += exponentNegative ? -exponent : exponent;
    }
  }
  double value = 0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + pos, value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    value = (seenSignificant && magnitude > 0) ? std::numeric_limits<double>::max() : 0.0;
  }
  return negative ? -value : value;
}

// Toward zero; values beyond int32 stick to its limits instead of wrapping.
int32_t TruncateToInt32(double value) {
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(std::trunc(value));
}

}  // namespace

int32_t IniDocument::GetInteger(std::string_view section, std::string_view key,
                                std::optional<int32_t> defaultValue) const {
  const IniEntry* entry = (section.empty() || key.empty()) ? nullptr : FindEntry(section, key);
  if (!entry) return defaultValue.value_or(0);
  return TruncateToInt32(LeadingDecimal(FullWidthToAscii(DecodeLineBreaks(entry->value))));
}
