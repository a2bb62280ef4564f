/*
 * Builds a synthetic character save as pretty JSON text. GenerateCharacterSave drives one xorshift
 * generator (Random) and a Writer that tracks nesting with two parallel stacks. It writes a fixed
 * header and ten equipped items, then fills an inventory array and a journal array in two separate
 * Writers until the estimated size reaches the target. Those two arrays are re-indented one level
 * and spliced in as raw member values, so the main Writer never looks inside them. Every random
 * choice comes from the one Random in a fixed order, so the bytes depend only on the size and the
 * seed.
 */
#include "bench/save_generator.h"

#include <array>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

class Random {
 public:
  // A zero state would make the xorshift steps return zero forever, so a zero seed is replaced by
  // 1.
  explicit Random(uint32_t seed) : state_(seed ? seed : 1) {}
  // Three xorshift steps with shifts 13, 17 and 5. The new state is also the result, and a nonzero
  // state never becomes zero.
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0 .. n - 1
  uint32_t Below(uint32_t n) { return Next() % n; }
  // N is the array's compile-time length, so Below(N) always yields a valid index for any
  // non-empty table.
  template <typename T, size_t N>
  const T& Pick(const std::array<T, N>& items) { return items[Below(N)]; }

 private:
  uint32_t state_;
};

// Pretty JSON the way the game writes it: two spaces per level, LF, ": " after a name.
class Writer {
 public:
  // Reserves an eighth more than requested, because the generated text may run somewhat past the
  // target.
  explicit Writer(size_t reserve) { out_.reserve(reserve + reserve / 8); }

  void BeginObject(std::string_view name = {}) { Open(name, '{'); }
  void BeginArray(std::string_view name = {}) { Open(name, '['); }
  // The stacks are popped before NewLine, so a container that got items closes on its own line at
  // its parent's indentation. An empty one closes right after its opener, as "[]" or "{}".
  void End() {
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    const char close = closers_.back();
    closers_.pop_back();
    if (hadItems) NewLine();
    out_ += close;
  }
  // `raw` is JSON value text: a number, true, null, or a quoted string (see Quote).
  void Member(std::string_view name, std::string_view raw) {
    Item(name);
    out_ += raw;
  }
  void Element(std::string_view raw) {
    Item({});
    out_ += raw;
  }
  size_t Size() const { return out_.size(); }
  size_t Lines() const { return lines_; }
  std::string Take() { return std::move(out_); }

 private:
  // With an empty stack this is the root: no comma, line break or name is written, so the root
  // starts at column 0. Nested containers go through Item like any other value.
  void Open(std::string_view name, char open) {
    if (!hasItems_.empty()) Item(name);
    out_ += open;
    hasItems_.push_back(false);
    closers_.push_back(open == '{' ? '}' : ']');
  }
  // Every item but the first of its container is preceded by a comma, and every item starts on a
  // new line indented to the current depth. Inside an array the name is ignored. Inside an object
  // it is written between quotes as given, without escaping.
  void Item(std::string_view name) {
    if (hasItems_.back()) out_ += ',';
    hasItems_.back() = true;
    NewLine();
    if (closers_.back() == '}') {
      out_ += '"';
      out_ += name;
      out_ += "\": ";
    }
  }
  // lines_ counts the line breaks, which GenerateCharacterSave uses to estimate the indentation
  // added later.
  void NewLine() {
    ++lines_;
    out_ += '\n';
    out_.append(hasItems_.size() * 2, ' ');
  }

  std::string out_;
  std::vector<bool> hasItems_;
  std::vector<char> closers_;
  size_t lines_ = 0;
};

// Adds only the surrounding quotes. The tables already hold escaped text, such as \\\" and \\n.
std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string Number(int64_t n) { return std::to_string(n); }

// Affixes of demo/data.ini: identifier and effect name.
constexpr std::array<std::array<const char*, 2>, 14> kAffixes = {{
    {"Affix_FlatStrength", "FlatStrength"},   {"Affix_FlatConstitution", "FlatConstitution"},
    {"Affix_FlatPower", "FlatPower"},         {"Affix_FlatAgility", "FlatAgility"},
    {"Affix_MaxHealth", "MaxHealth"},         {"Affix_MaxMana", "MaxMana"},
    {"Affix_FireDamage", "FireDamage"},       {"Affix_FrostDamage", "FrostDamage"},
    {"Affix_LightningDamage", "LightningDamage"}, {"Affix_CritChance", "CritChance"},
    {"Affix_AttackSpeed", "AttackSpeed"},     {"Affix_MoveSpeed", "MoveSpeed"},
    {"Affix_GoldFind", "GoldFind"},           {"Affix_LifeSteal", "LifeSteal"},
}};

constexpr std::array<const char*, 10> kSlots = {"Head",  "Chest", "Hands", "Feet",  "MainHand",
                                                "OffHand", "Neck", "Ring1", "Ring2", "Belt"};

constexpr std::array<const char*, 5> kQualities = {"Common", "Magic", "Rare", "Epic", "Legendary"};

constexpr std::array<const char*, 12> kItemNames = {
    "寒霜之刃", "烈焰法杖", "誠信护符",   "影月长弓", "龙鳞胸甲", "风行者之靴",
    "星辰项链", "古树之戒", "雷鸣战锤",   "静谧斗篷", "琥珀腰带", "Ember Dagger",
};

// Escaped JSON text as a save holds it: quotes and line breaks escaped, one \u escape written by
// the game, Hangul and emoji that GBK lacks, 誠 whose GBK trail byte is a backslash.
constexpr std::array<const char*, 8> kDescriptions = {
    "在北境的寒冬中锻造，刃口凝结着永不融化的霜花。",
    "传说中法师塔的遗物，握住它时能听见火焰的低语。",
    "商人之间流传的护符，上面刻着\\\"誠\\\"字，据说能带来公正的交易。",
    "한정판 — 只在月圆之夜出售的限定品 🌙",
    "Forged by the river clans.\\nHandle wrapped in eel leather.",
    "背面刻有一行小字：\\u4E07\\u7269\\u7686\\u6709\\u88C2\\u75D5。",
    "旧日骑士团的制式装备，边缘的铭文已经模糊不清 ✨",
    "A plain piece, nothing special about it at all.",
};

constexpr std::array<const char*, 6> kWeather = {"晴", "多云", "小雨", "暴雪", "雾", "Storm ⛈"};

constexpr std::array<const char*, 6> kJournalLines = {
    "清晨从营地出发，沿着河岸向东走了很久，路上遇到两只迷路的山羊。",
    "在废弃的矿井里找到一个上锁的箱子，钥匙大概在守卫队长身上。",
    "酒馆老板说北方的关口已经封闭，商队只能绕道沼泽。",
    "夜里下起了暴雪，我们在山洞中生火取暖，听老猎人讲他年轻时的故事。",
    "今天终于击败了盘踞在古桥下的巨魔，村民们送来了面包和麦酒 🍺",
    "收到一封没有署名的信：\\\"不要相信白塔的使者。\\\"",
};

// Each affix is an object whose Parameters array holds exactly one object. The draws are the
// affix, a Scaling of 1 to 3 and a value of 1 to 250.
void WriteAffix(Writer& w, Random& random) {
  const auto& affix = random.Pick(kAffixes);
  w.BeginObject();
  w.Member("EffectId", Quote(affix[0]));
  w.Member("EffectName", Quote(affix[1]));
  w.Member("Scaling", Number(1 + random.Below(3)));
  w.BeginArray("Parameters");
  w.BeginObject();
  w.Member("semantic", Quote("Amount"));
  w.Member("value", Number(1 + random.Below(250)));
  w.End();
  w.End();
  w.End();
}

// Equipped items leave out StackSize and Position. Changing the order of the draws here changes
// every later byte of the save for the same seed.
void WriteItem(Writer& w, Random& random, int64_t serial, const char* slot, bool equipped) {
  w.BeginObject();
  w.Member("ItemId", Quote("Item_" + std::to_string(serial)));
  w.Member("Slot", Quote(slot));
  w.Member("DisplayName",
           Quote(std::string(random.Pick(kItemNames)) + " +" + std::to_string(random.Below(10))));
  w.Member("Quality", Quote(random.Pick(kQualities)));
  w.Member("ItemLevel", Number(1 + random.Below(80)));
  // An unquoted decimal with one fractional digit, from 0.0 to 99.9, for example "57.3".
  w.Member("Durability", std::to_string(random.Below(100)) + "." + std::to_string(random.Below(10)));
  w.Member("Identified", random.Below(4) ? "true" : "false");
  w.Member("Socket", "null");
  if (!equipped) {
    w.Member("StackSize", Number(1 + random.Below(20)));
    w.BeginArray("Position");
    w.Element(Number(random.Below(12)));
    w.Element(Number(random.Below(8)));
    w.End();
  }
  w.Member("Description", Quote(random.Pick(kDescriptions)));
  w.BeginObject("MagicEffects");
  w.Member("Seed", Number(random.Next() % 1000000));
  w.Member("Tier", Number(1 + random.Below(4)));
  w.BeginArray("RolledAffixes");
  const uint32_t affixes = 1 + random.Below(6);
  for (uint32_t k = 0; k < affixes; ++k) WriteAffix(w, random);
  w.End();
  w.End();
  w.End();
}

void WriteJournalEntry(Writer& w, Random& random, int64_t day) {
  w.BeginObject();
  w.Member("Day", Number(day));
  w.Member("Weather", Quote(random.Pick(kWeather)));
  // Produces "-0." or "0." followed by 0 to 99. For example, a draw of 7 gives "0.7" or "-0.7".
  w.Member("Mood", (random.Below(2) ? "-0." : "0.") + std::to_string(random.Below(100)));
  // Two draws in three give an integer below 5000. The third gives the exponent form 1.5e+3.
  w.Member("Reward", random.Below(3) ? Number(random.Below(5000)) : std::string("1.5e+3"));
  std::string text;
  const uint32_t lines = 1 + random.Below(3);
  for (uint32_t i = 0; i < lines; ++i) text += random.Pick(kJournalLines);
  w.Member("Text", Quote(text));
  w.End();
}

}  // namespace

std::string GenerateCharacterSave(size_t targetBytes, uint32_t seed) {
  Random random(seed);
  Writer w(targetBytes);
  w.BeginObject();
  w.Member("SaveVersion", Quote("7"));
  w.Member("Name", Quote("雪原旅人 Aurelia 🌙"));
  w.Member("Class", Quote("元素术士"));
  w.Member("Motto", Quote("Never say \\\"retreat\\\"\\\\back"));
  w.BeginObject("Stats");
  w.Member("Level", Quote("57"));
  w.Member("CurrentXP", Quote("1284503"));
  w.Member("PassiveSkillPoints", Quote("3"));
  w.Member("RemainingStatsPoints", Quote("12"));
  w.Member("Gold", Quote("987654"));
  w.Member("Strength", Quote("120"));
  w.Member("Constitution", Quote("88"));
  w.Member("Power", Quote("140"));
  w.Member("Agility", Quote("75"));
  w.End();
  int64_t serial = 1000;
  w.BeginArray("InventoryEquipped");
  for (const char* slot : kSlots) WriteItem(w, random, serial++, slot, true);
  w.End();
  // The bulk: inventory items and journal entries, alternating until the target is reached
  // (about two thirds items, one third journal).
  std::string inventory, journal;
  {
    Writer items(targetBytes);
    Writer entries(targetBytes / 2);
    items.BeginArray();
    entries.BeginArray();
    int64_t day = 1;
    // fixed is the header already written plus 64 bytes for the two remaining member names, the
    // closing brace and the final newline. The loop adds two bytes per line of the arrays because
    // each line gains two spaces later. It stops only once the estimate reaches the target, so the
    // save ends slightly past it.
    const size_t fixed = w.Size() + 64;
    // Each line of the two arrays gets two more spaces of indentation below.
    while (fixed + items.Size() + entries.Size() + 2 * (items.Lines() + entries.Lines()) <
           targetBytes) {
      // About one step in three writes a journal entry, and the others write a backpack item.
      if (random.Below(3) == 0) {
        WriteJournalEntry(entries, random, day++);
      } else {
        WriteItem(items, random, serial++, "Backpack", false);
      }
    }
    items.End();
    entries.End();
    inventory = items.Take();
    journal = entries.Take();
  }
  // The two arrays were written at the top level; indent them one level for their place here.
  auto indented = [](const std::string& text) {
    // Inserts two spaces after each line break, so every line but the first, which follows the
    // member name, moves one level deeper. For example, "[\n  {" becomes "[\n    {".
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
      out += c;
      if (c == '\n') out += "  ";
    }
    return out;
  };
  w.Member("Inventory", indented(inventory));
  w.Member("Journal", indented(journal));
  w.End();
  std::string text = w.Take();
  // The root closes without a line break, so one is appended to end the file with LF.
  text += '\n';
  return text;
}

// atoi gives 0 for text that is not a number, so "a,4,-2,16" yields {4, 16}, and an empty list
// yields no sizes.
std::vector<int> ParseSizes(const std::string& list) {
  std::vector<int> sizes;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (int mb = std::atoi(item.c_str()); mb > 0) sizes.push_back(mb);
  return sizes;
}
