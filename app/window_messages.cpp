/*
 * Wraps the platform dialogs with the app's texts. Titles and answers are given as Text ids and
 * resolved in the current language, and the status line is joined from stored parts.
 */
#include "app/window_messages.h"

#include "platform/codepage.h"

void WindowMessages::SetLanguage(Language language) {
  language_ = language;
  dialogs_.SetLanguage(std::string(LanguageCode(language_)));
}

std::string WindowMessages::Shown(const std::string& path) { return platform::Utf8ToShownGbk(path); }

void WindowMessages::Show(ui::MessageKind kind, ::Text title, const std::string& text) {
  dialogs_.ShowMessage(kind, Text(title), text);
}

int WindowMessages::Ask(ui::MessageKind kind, ::Text title, const std::string& text,
                        const std::vector<::Text>& answers, int defaultAnswer) {
  std::vector<std::string> buttons;
  for (::Text answer : answers) buttons.push_back(Text(answer));
  // The last answer is passed as the cancel choice: with two buttons, cancel is index 1.
  const int cancel = static_cast<int>(answers.size()) - 1;
  return dialogs_.Ask(kind, Text(title), text, buttons, defaultAnswer, cancel);
}

void WindowMessages::SetStatus(std::vector<StatusPart> parts) {
  status_ = std::move(parts);
  std::string text;
  for (const StatusPart& part : status_)
    text += (text.empty() ? "" : "  ") + Format(part.text, part.arguments);
  if (statusLine_) statusLine_->SetText(text);
}
