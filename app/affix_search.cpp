#include "app/affix_search.h"

bool AffixMatches(std::string_view queryGbk, std::string_view idGbk, std::string_view nameGbk) {
  return queryGbk.empty() || idGbk.find(queryGbk) != std::string_view::npos ||
         nameGbk.find(queryGbk) != std::string_view::npos;
}
