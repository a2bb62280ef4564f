#pragma once
// Finding affixes of the catalogue by what the player types.
#include <string_view>

// Whether the affix with identifier `idGbk` and display name `nameGbk` matches the typed query.
// An empty query matches everything.
bool AffixMatches(std::string_view queryGbk, std::string_view idGbk, std::string_view nameGbk);
