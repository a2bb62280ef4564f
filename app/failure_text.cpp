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
