#pragma once
// The ui toolkit on Qt 6 Widgets: windows from layouts (qt_window.h), modal dialogs, and settings
// kept with QSettings (~/.config/fendra/fendra-editor.conf on Linux).
#include <QPointer>
#include <QTranslator>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/ui.h"

namespace platform::qt {

class QtDialogs : public ui::Dialogs {
 public:
  // Dialogs over `parent` (may be null).
  void SetParent(QWidget* parent) { parent_ = parent; }
  void ShowMessage(ui::MessageKind kind, const std::string& title, const std::string& text) override;
  int Ask(ui::MessageKind kind, const std::string& title, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int cancelButton) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& start) override;
  ui::TableChoice ChooseFromTable(const ui::TableDialog& dialog) override;
  std::optional<std::string> ChooseFileToSave(const std::string& title, const std::string& folder,
                                              const std::string& name, const std::string& filterName,
                                              const std::string& filter) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& title, const std::string& folder,
                                              const std::string& filterName,
                                              const std::string& filter) override;
  // Loads Qt's own translations of that language (qtbase_zh_CN.qm, ...) where they are installed.
  void SetLanguage(const std::string& code) override;

 private:
  QPointer<QWidget> parent_;
  std::unique_ptr<QTranslator> translator_;  // installed while a translation is loaded
};

class QtSettings : public ui::Settings {
 public:
  // Settings of the organisation "fendra", application `application`; a given `file` (an INI
  // file) is used instead of the user's settings (tests keep theirs apart).
  explicit QtSettings(const QString& file = {});
  std::optional<std::string> Value(const std::string& key) const override;
  void SetValue(const std::string& key, const std::string& value) override;

 private:
  QString file_;
};

class QtToolkit : public ui::Toolkit {
 public:
  explicit QtToolkit(const QString& settingsFile = {}) : settings_(settingsFile) {}
  // A window without an owner becomes the parent of the dialogs (while it lives).
  std::unique_ptr<ui::Window> BuildWindow(const ui::WindowLayout& layout, ui::Window* owner) override;
  ui::Dialogs& dialogs() override { return dialogs_; }
  ui::Settings& settings() override { return settings_; }

 private:
  QtDialogs dialogs_;
  QtSettings settings_;
};

}  // namespace platform::qt
