#pragma once
// The reason a file call gave, as the player reads it. The system's own text is often English
// (strerror, FormatMessage on an English Windows); the common causes are named in the player's
// language with what to do, and the system's text follows for whoever needs it.
#include <string>

#include "app/character_file.h"
#include "app/texts.h"
#include "platform/file_failure.h"

// `systemText` (GBK) explained: for a failure of a known kind, the cause and what to do in
// `language`, then the system's text; any other reason stays as it is.
std::string ExplainFailure(platform::FileFailure failure, const std::string& systemText,
                           Language language);

// The message of a save that failed with `result` (its arguments: the path, then ExplainFailure).
// A cause the player can act on is named by ExplainFailure, so its save gets the general message.
Text SaveFailureText(const SaveResult& result);
