/*
 * Sits between a typed cell value and OpenCharacter and asks the player through WindowMessages
 * before storing. Commit asks only when HintFor reports a hint, and AddMissing adds a member only
 * to an object that exists, after confirmation.
 */
#include "app/typed_values.h"

bool TypedValues::Commit(const std::string& path, const std::string& text, const std::string& label) {
  const ValueHint hint = character_.HintFor(path, text);
  if (hint != ValueHint::kNone) {
    const bool notNumber = hint == ValueHint::kNotANumber;
    // Any answer other than the first button cancels, and default answer 1 preselects Cancel.
    if (messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleValueHint,
                      messages_.Format(notNumber ? ::Text::kHintNotNumber : ::Text::kHintOutOfRange,
                                       {label, text}),
                      {notNumber ? ::Text::kSaveAsText : ::Text::kKeepValue, ::Text::kCancel}, 1) != 0)
      return false;
  }
  // Only kApplied counts as a change.
  return character_.SetValue(path, text) == OpenCharacter::SetOutcome::kApplied;
}

bool TypedValues::AddMissing(const std::string& path, const std::string& text, const std::string& label) {
  if (!character_.IsOpen()) return false;
  // The last dot splits the path: "a.b.c" gives object "a.b" and member "c". A path without a dot
  // has no object and is refused below.
  const size_t dot = path.rfind('.');
  const std::string object = dot == std::string::npos ? std::string() : path.substr(0, dot);
  const JsonDocument& document = character_.document();
  int32_t type = 0;
  if (!object.empty() && document.ResolveNode(object) != 0) document.GetValue(object, {}, &type);
  if (type != kObject) {
    // Without its object there is no telling where the game looks for it: nothing is guessed.
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleMissingValue,
                   messages_.Format(::Text::kMissingValueNoPlace, {label, path}));
    return false;
  }
  if (messages_.Ask(ui::MessageKind::kInformation, ::Text::kTitleMissingValue,
                    messages_.Format(::Text::kMissingValueQuestion, {label, path, text}),
                    {::Text::kAddValue, ::Text::kCancel}) != 0)
    return false;
  return character_.AddMember(object, path.substr(dot + 1), text);
}
