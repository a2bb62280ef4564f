#include "app/damage_text.h"

#include "app/standard_json_check.h"

std::string DescribeDamage(const Damage& damage, Language language) {
  // The parser counts lines and columns from 0; people count from 1.
  const std::string line = std::to_string(damage.line + 1);
  const std::string column = std::to_string(damage.column + 1);
  switch (damage.kind) {
    case Damage::Kind::kParseError:
      // The parser's message names the method that raised it on a second line: the player needs
      // the first.
      return Format(Text::kDamageParse, language,
                    {damage.message.substr(0, damage.message.find_first_of("\r\n")), line, column});
    case Damage::Kind::kUnclosed:
      return Format(Text::kDamageParse, language,
                    {UiText(Text::kDamageUnclosed, language), line, column});
    case Damage::Kind::kNulByte:
      return Format(Text::kDamageNul, language, {std::to_string(damage.offset)});
    case Damage::Kind::kNotStandard:
      return Format(Text::kDamageNotStandard, language,
                    {UiText(FaultText(static_cast<StandardJsonCheck::Fault>(damage.code)), language),
                     line, column});
    case Damage::Kind::kNone:
      break;
  }
  return {};
}
