#pragma once
// The unsaved changes of the open character as the review lists them: each changed value with the
// label the window gives it (等级, 金币, an affix's name and slot), before and after.
#include <functional>
#include <string>
#include <vector>

#include "app/document_diff.h"
#include "app/texts.h"

class JsonDocument;
class SaveEditor;
class StatsTable;

struct ReviewLine {
  std::string label;   // GBK
  std::string before;  // as a cell shows it; empty when the value is new
  std::string after;
  ValueChange change;
  // The affix element a line of an inserted affix stands for ("...RolledAffixes[k]"), else "".
  std::string insertedElement;
};

// The lines of the changes from `base` (what the file holds) to `now`. An inserted affix is one
// line (its value, labelled with its name and slot); the other values of the new element are not
// listed on their own. `slotName` gives the name of an equipped item's slot (GBK).
std::vector<ReviewLine> ReviewLines(const JsonDocument& base, const JsonDocument& now,
                                    const StatsTable& stats, const SaveEditor& catalogue,
                                    const std::function<std::string(int32_t item)>& slotName,
                                    Language language);

// The equipped item and affix of an affix value path "InventoryEquipped[N].MagicEffects.
// RolledAffixes[k].Parameters[0].value"; false for any other path.
bool ParseAffixValuePath(const std::string& path, int32_t* item, int32_t* affix);
