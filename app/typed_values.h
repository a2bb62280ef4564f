#pragma once
// A value the player typed into a table cell, on its way into the open character: the hint
// question when the game may not read it as meant, and the offer to add a statistic the save lacks.
#include <string>

#include "app/open_character.h"
#include "app/window_messages.h"

class TypedValues {
 public:
  TypedValues(OpenCharacter& character, WindowMessages& messages)
      : character_(character), messages_(messages) {}

  // Stores `text` at `path` after asking about it where the game may not read it as meant.
  // `label` names the value to the player. True when the document changed.
  bool Commit(const std::string& path, const std::string& text, const std::string& label);
  // `text` typed for the value at `path`, which the save lacks: offers to add it to its object
  // (nothing is guessed when that object is missing too). True when it was added, as one edit.
  bool AddMissing(const std::string& path, const std::string& text, const std::string& label);

 private:
  OpenCharacter& character_;
  WindowMessages& messages_;
};
