#include "app/failure_text.h"

#include "platform/codepage.h"

std::string ExplainFailure(platform::FileFailure failure, const std::string& systemText,
                           Language language) {
  Text cause;
  switch (failure) {
    case platform::FileFailure::kInUse: cause = Text::kFailureInUse; break;
    case platform::FileFailure::kAccessDenied: cause = Text::kFailureAccessDenied; break;
    case platform::FileFailure::kDiskFull: cause = Text::kFailureDiskFull; break;
    case platform::FileFailure::kNameTooLong: cause = Text::kFailureNameTooLong; break;
    case platform::FileFailure::kNone:
    case platform::FileFailure::kOther:
    default: return systemText;
  }
  std::string text = UiText(cause, language);
  if (systemText.empty()) return text;
  // The two Chinese texts end without a stop: the full-width one joins them.
  text += language == Language::kEnglish ? std::string("; ") : platform::Utf8ToGbkWithQuestionMarks("。");
  return text + Format(Text::kSystemSaid, language, {systemText});
}

Text SaveFailureText(const SaveResult& result) {
  if (result.outcome == SaveOutcome::kBackupFailed) return Text::kBackupFailed;
  // "no permission" alone would mislead for a file the game holds, and the system's text may be
  // English: the known cause is said by ExplainFailure instead.
  if (result.failure != platform::FileFailure::kNone && result.failure != platform::FileFailure::kOther)
    return Text::kWriteFailed;
  switch (result.outcome) {
    case SaveOutcome::kNoCharacter: return Text::kNoCharacterSelected;
    case SaveOutcome::kEmptyDocument: return Text::kEmptyDocument;
    case SaveOutcome::kReadOnly: return Text::kReadOnly;
    case SaveOutcome::kLocked: return Text::kLocked;
    case SaveOutcome::kNotWritable: return Text::kNotWritable;
    case SaveOutcome::kTooLarge: return Text::kTooLarge;
    case SaveOutcome::kWouldNotLoad: return Text::kWouldNotLoad;
    case SaveOutcome::kDiskFull: return Text::kDiskFull;
    default: return Text::kWriteFailed;
  }
}
