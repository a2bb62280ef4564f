#pragma once
// WindowMessages: how the window speaks to the player, in the player's language: texts, messages,
// questions, table dialogs, and the status line (kept as texts and arguments, so that a change of
// language says it again in the new one).
#include <string>
#include <vector>

#include "app/texts.h"
#include "platform/ui.h"

class WindowMessages {
 public:
  explicit WindowMessages(ui::Dialogs& dialogs) : dialogs_(dialogs) {}

  Language language() const { return language_; }
  // The texts from now on, the dialogs' own buttons included, in `language`.
  void SetLanguage(Language language);

  // A native path (UTF-8) as a shown text.
  static std::string Shown(const std::string& path);
  std::string Text(::Text text) const { return UiText(text, language_); }
  std::string Format(::Text text, const std::vector<std::string>& arguments) const {
    return ::Format(text, language_, arguments);
  }
  void Show(ui::MessageKind kind, ::Text title, const std::string& text);
  // Asks with the given answers; returns the index of the answer (the last one on cancel).
  // Return presses `defaultAnswer`; a question whose first answer overwrites or keeps something
  // risky passes the last (the safe one).
  int Ask(ui::MessageKind kind, ::Text title, const std::string& text,
          const std::vector<::Text>& answers, int defaultAnswer = 0);
  ui::TableChoice ChooseFromTable(const ui::TableDialog& table) { return dialogs_.ChooseFromTable(table); }
  ui::Dialogs& dialogs() { return dialogs_; }

  // One message of the status line.
  struct StatusPart {
    ::Text text;
    std::vector<std::string> arguments;
  };
  void SetStatusLine(ui::Label& line) { statusLine_ = &line; }
  // Shows the parts, one after the other; no parts clear the line.
  void SetStatus(std::vector<StatusPart> parts);
  // Says the status line again (in a new language).
  void RestateStatus() { SetStatus(status_); }

 private:
  ui::Dialogs& dialogs_;
  Language language_ = Language::kSimplifiedChinese;
  ui::Label* statusLine_ = nullptr;
  std::vector<StatusPart> status_;
};
