#pragma once
// Finding affixes of the catalogue by what a player types into the picker's search field.
//
// A query finds an entry (ASCII letters compared without case; spaces in the query, ' ' and the
// ideographic space, ignored; an empty query finds every entry) when it is
// - a substring of the identifier or of the Chinese name, on GBK character boundaries: a query
//   never matches half of a double-byte character;
// - or the name's pinyin: starting at any syllable, each syllable in turn takes a non-empty prefix
//   of itself from the query, until the query is used up. So 生命上限 (sheng ming shang xian) is
//   found by "shengmingshangxian", "smsx", "shengm", "smshang", "mingsx", "shangxian" and "sx", not
//   by "hengming" or "smx". A "u" of the query also stands for the "v" (ü) of a syllable: "lu" and
//   "lv" both find 绿. See app/pinyin.h for the syllables of a name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A catalogue prepared once for the queries typed into the search field, one character at a time.
class AffixSearch {
 public:
  AffixSearch() = default;
  // Prepares ids[i] with names[i] (GBK texts, as SaveEditor::ListAffixes gives them); an entry
  // without a name (names shorter than ids) has an empty one.
  AffixSearch(const std::vector<std::string>& ids, const std::vector<std::string>& names);

  int32_t Size() const { return static_cast<int32_t>(entries_.size()); }

  // The indices, ascending, of the entries `queryGbk` finds; every index for an empty query. Cost:
  // linear in the catalogue's text, times the query's length; nothing is allocated per entry.
  std::vector<int32_t> Find(std::string_view queryGbk) const;

 private:
  struct Entry {
    std::string id;    // ASCII letters in lower case
    std::string name;  // the same
    uint32_t firstSyllable = 0;
    uint32_t syllableCount = 0;
  };
  std::vector<Entry> entries_;
  std::vector<std::string_view> syllables_;  // every entry's, one after another (app/pinyin.h)
};

// Whether `queryGbk` finds the affix `idGbk` named `nameGbk`, as AffixSearch::Find would; for one
// entry (it prepares the entry on every call).
bool AffixMatches(std::string_view queryGbk, std::string_view idGbk, std::string_view nameGbk);
