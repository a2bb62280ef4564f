#pragma once
// The guard over every write of a save: nothing is written that would not load again.
#include <string>
#include <string_view>

// True when `utf8Bytes`, converted as loading converts a save (Utf8ToAnsi), parse strictly and
// completely without an error, and the engine writes them back (pretty, UTF-8) to the very same
// bytes: save, load, save is a fixed point; and no member name ends in a backslash that escapes
// nothing, which the parser reads but other JSON readers take for an escaped quote. Otherwise
// false with a readable English reason.
bool CheckSaveText(std::string_view utf8Bytes, std::string* error = nullptr);
