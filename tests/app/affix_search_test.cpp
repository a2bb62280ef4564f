// Finding affixes by identifier, Chinese name and pinyin: one table of queries against a small
// catalogue, through AffixSearch::Find and AffixMatches alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/affix_search.h"
#include "app_test_support.h"
#include "platform/codepage.h"

namespace {

using apptest::Gbk;

TEST(AffixSearch, QueriesAgainstACatalogue) {
  const std::vector<std::string> ids = {
      "Affix_MaxHealth",   // 0 sheng ming shang xian
      "Affix_MaxMana",     // 1 fa li shang xian
      "Affix_GreenWard",   // 2 lv se hu dun
      "Affix_CritChance",  // 3 bao ji | ji lv
      "Affix_HpRegen",     // 4 h p hui fu
      "Affix_Odd",         // 5 shang xian; 丄 is GBK 81 41, its trail byte the code of 'A'
  };
  const std::vector<std::string> names = {Gbk("生命上限"),  Gbk("法力上限"), Gbk("绿色护盾"),
                                          Gbk("暴击·几率"), Gbk("HP回复"),   Gbk("丄限")};
  const std::vector<int32_t> all = {0, 1, 2, 3, 4, 5};
  struct Case {
    std::string query;
    std::vector<int32_t> found;
  };
  const Case cases[] = {
      // Everything for nothing.
      {"", all},
      {"   ", all},
      {Gbk("　"), all},  // the ideographic space
      // The name, on character boundaries.
      {Gbk("上限"), {0, 1}},
      {Gbk("命上"), {0}},
      {Gbk("生命上限啊"), {}},
      {Gbk("丄"), {5}},
      {Gbk("生命上") + "\xCF", {}},  // 生命上 and half of 限: the bytes are there, not the character
      {"\xFA\xC3", {}},              // the trail byte of 生 and the lead byte of 命
      {Gbk("hp回"), {4}},            // ASCII in a name without case
      // The identifier, in any case, spaces ignored.
      {"maxhealth", {0}},
      {"MAXHEALTH", {0}},
      {"Max Health", {0}},
      {"affix_max", {0, 1}},
      {"hpregen", {4}},
      // Pinyin: whole syllables, initials, mixes, from any syllable on.
      {"shengmingshangxian", {0}},
      {"shengming", {0}},
      {"sm", {0}},
      {"smsx", {0}},
      {"SMSX", {0}},
      {"sm sx", {0}},
      {"shengm", {0}},
      {"smshang", {0}},
      {"mingsx", {0}},
      {"shangxian", {0, 1, 5}},
      {"sx", {0, 1, 5}},
      {"flsx", {1}},
      {"hphf", {4}},
      {"huifu", {4}},
      {"lvsh", {2}},
      {"lv", {2, 3}},
      {"lu", {2, 3}},  // u for ü
      {"jl", {3}},
      // Not pinyin: a syllable skipped, a prefix that is not one, past the end, across a break.
      {"smx", {}},
      {"shengmingx", {}},
      {"hengming", {}},
      {"smsxa", {}},
      {"bjjl", {}},
      {"hhf", {}},  // each ASCII letter is a syllable of its own
      {Gbk("生ming"), {}},
  };
  const AffixSearch search(ids, names);
  ASSERT_EQ(search.Size(), 6);
  for (const Case& c : cases) {
    const std::string shown = platform::GbkToUtf8(c.query);
    EXPECT_EQ(search.Find(c.query), c.found) << "query \"" << shown << "\"";
    for (int32_t i = 0; i < search.Size(); ++i) {
      const bool expected = std::find(c.found.begin(), c.found.end(), i) != c.found.end();
      EXPECT_EQ(AffixMatches(c.query, ids[i], names[i]), expected)
          << "query \"" << shown << "\", entry " << ids[i];
    }
  }
}

// An identifier past the end of the names has an empty name, not one read out of range.
TEST(AffixSearch, EntryWithoutName) {
  const AffixSearch search({"Affix_A", "Affix_B"}, {Gbk("生命")});
  EXPECT_EQ(search.Find("sm"), std::vector<int32_t>{0});
  EXPECT_EQ(search.Find("affix_b"), std::vector<int32_t>{1});
}

}  // namespace
