#pragma once
// Synthetic character saves for the benchmarks, made up here: the statistics as strings, ten
// equipped items with rolled affixes (identifiers of demo/data.ini), a large inventory and a
// journal, with Chinese text, escapes, characters GBK cannot represent (Hangul, emoji beyond
// U+FFFF) and GBK characters whose trail byte is a backslash. Written the way the game lays out
// a save: two-space indentation, LF line ends, UTF-8 without a byte-order mark.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A save of about `targetBytes` bytes (it stops at the first item or entry past the target).
// The same size and seed give the same bytes.
std::string GenerateCharacterSave(size_t targetBytes, uint32_t seed = 20261212);

// The sizes in MB of a "--sizes=1,4,16" list; items that are not a positive number are skipped.
std::vector<int> ParseSizes(const std::string& list);
