#pragma once
// What differs between two versions of a character, value by value.
#include <cstdint>
#include <string>
#include <vector>

#include "json/json_document.h"

struct ValueChange {
  enum class Kind { kChanged, kAdded, kRemoved };
  Kind kind = Kind::kChanged;
  std::string path;    // as GetNodePath writes it: "Stats.Gold", "InventoryEquipped[0].Slot"
  std::string before;  // the value as stored (GBK); empty when added
  std::string after;   // empty when removed
  int32_t beforeType = 0;
  int32_t afterType = 0;
};

// The leaf values (scalars, and containers without children) that differ between `before` and
// `after`, matched by path (a path that occurs twice is matched occurrence by occurrence): the
// changed and added ones in the order of `after`, then the removed ones in the order of
// `before`. A value differs when its text or its type does. Linear in the two tables.
std::vector<ValueChange> DiffDocuments(const JsonDocument& before, const JsonDocument& after);

// The path of every node of `document`, in table order (the root's is empty).
std::vector<std::string> NodePaths(const JsonDocument& document);

// The document as a save of it reads back: its pretty text, as written, parsed again. Where the
// file was not standard JSON this differs from the document read (an escape \q is written as a
// backslash and a q), and comparing with it shows what saving would change.
JsonDocument AsWritten(const JsonDocument& document);
