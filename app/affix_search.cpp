#include "app/affix_search.h"

#include <algorithm>

#include "app/pinyin.h"
#include "platform/codepage.h"

namespace {

// The query as it is compared.
struct Query {
  std::string text;       // ASCII letters in lower case, spaces dropped
  bool wholeChars = true;  // no lead byte without its trail at the end: substrings can match
  bool pinyin = true;      // only ASCII letters and digits: the syllables can match
};

bool IsLead(char c) { return platform::IsGbkLeadByte(static_cast<unsigned char>(c)); }

Query Prepare(std::string_view gbk) {
  Query q;
  q.text.reserve(gbk.size());
  for (size_t i = 0; i < gbk.size(); ++i) {
    const char c = gbk[i];
    if (IsLead(c)) {
      if (platform::GbkCharLength(gbk, i) == 1) {
        q.wholeChars = false;  // half a character
        q.text += c;
      } else if (!(c == '\xA1' && gbk[i + 1] == '\xA1')) {  // the ideographic space is dropped
        q.text += c;
        q.text += gbk[++i];
      } else {
        ++i;
      }
      q.pinyin = false;
    } else if (c != ' ') {
      q.text += platform::LowerAscii(c);
      if (!((c >= '0' && c <= '9') || (q.text.back() >= 'a' && q.text.back() <= 'z'))) q.pinyin = false;
    }
  }
  return q;
}

// `needle` at a character boundary of `hay`. A needle that is whole characters and starts at a
// boundary also ends at one: both are read the same way from there.
bool ContainsOnBoundary(std::string_view hay, std::string_view needle) {
  size_t boundary = 0;
  for (size_t at = hay.find(needle); at != std::string_view::npos; at = hay.find(needle, at + 1)) {
    while (boundary < at) boundary += platform::GbkCharLength(hay, boundary);
    if (boundary == at) return true;
  }
  return false;
}

// A query letter against a syllable letter: "u" also stands for ü, written "v".
bool SameLetter(char query, char syllable) {
  return query == syllable || (query == 'u' && syllable == 'v');
}

// Whether the query is taken up by prefixes of consecutive syllables, starting at any one.
// reach[p] says that the syllables before the current one can take up query[0, p), starting
// anywhere; position 0 is always open since any syllable may start. Each syllable moves those
// positions on by 1 .. (its common prefix with the query there). Walked from the end, so what the
// syllable reaches is not read again for the same syllable: one array, O(syllables * query).
bool PinyinMatches(std::string_view query, const std::string_view* syllables, size_t count,
                   std::vector<uint8_t>& reach) {
  const size_t m = query.size();
  reach.assign(m + 1, 0);
  for (size_t j = 0; j < count; ++j) {
    const std::string_view s = syllables[j];
    if (s.empty()) {  // a break: nothing carries over it
      std::fill(reach.begin(), reach.end(), 0);
      continue;
    }
    for (size_t p = m; p-- > 0;) {
      if (p != 0 && !reach[p]) continue;
      reach[p] = 0;
      size_t k = 0;
      while (k < s.size() && p + k < m && SameLetter(query[p + k], s[k])) ++k;
      if (k > 0 && p + k == m) return true;
      for (size_t l = 1; l <= k; ++l) reach[p + l] = 1;
    }
  }
  return false;
}

bool EntryMatches(const Query& q, std::string_view id, std::string_view name,
                  const std::string_view* syllables, size_t count, std::vector<uint8_t>& reach) {
  if (q.text.empty()) return true;
  if (q.wholeChars && (ContainsOnBoundary(id, q.text) || ContainsOnBoundary(name, q.text)))
    return true;
  return q.pinyin && PinyinMatches(q.text, syllables, count, reach);
}

}  // namespace

AffixSearch::AffixSearch(const std::vector<std::string>& ids, const std::vector<std::string>& names) {
  entries_.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    Entry entry;
    entry.id = platform::LoweredAsciiGbk(ids[i]);
    if (i < names.size()) entry.name = platform::LoweredAsciiGbk(names[i]);
    entry.firstSyllable = static_cast<uint32_t>(syllables_.size());
    AppendPinyinSyllables(entry.name, syllables_);
    entry.syllableCount = static_cast<uint32_t>(syllables_.size()) - entry.firstSyllable;
    entries_.push_back(std::move(entry));
  }
}

std::vector<int32_t> AffixSearch::Find(std::string_view queryGbk) const {
  const Query q = Prepare(queryGbk);
  std::vector<int32_t> found;
  std::vector<uint8_t> reach;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (EntryMatches(q, e.id, e.name, syllables_.data() + e.firstSyllable, e.syllableCount, reach))
      found.push_back(static_cast<int32_t>(i));
  }
  return found;
}

bool AffixMatches(std::string_view queryGbk, std::string_view idGbk, std::string_view nameGbk) {
  std::vector<std::string_view> syllables;
  AppendPinyinSyllables(nameGbk, syllables);
  std::vector<uint8_t> reach;
  return EntryMatches(Prepare(queryGbk), platform::LoweredAsciiGbk(idGbk), platform::LoweredAsciiGbk(nameGbk), syllables.data(),
                      syllables.size(), reach);
}
