#pragma once
// The editor's two windows on Qt 6 Widgets, built from their layout data, with every control
// event wired to the operation of EditorApplication it runs.
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/editor_application.h"
#include "platform/qt/qt_controls.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace platform::qt {

class AffixPickerWindow;

// The main window, "简单修改工具". Constructing it is its created notification: the
// main-window initialisation runs before the constructor returns. Closing it saves nothing.
class SaveEditorWindow : public QWidget {
 public:
  explicit SaveEditorWindow(EditorApplication& app, QWidget* parent = nullptr);
  ~SaveEditorWindow() override;

  QListWidget* characterList() const;   // 列表框1
  QTabWidget* tabs() const;             // 选择夹1
  QTableWidget* statsGrid() const;      // 人物属性
  QListWidget* slotList() const;        // 装备列表
  QTableWidget* affixGrid() const;      // 装备属性
  QPushButton* insertAffixButton() const;  // 按钮2 "插入属性"
  QPushButton* saveButton() const;      // 按钮1 "保存数据"
  // The affix picker while it is open, else nullptr.
  AffixPickerWindow* affixPicker() const;

 private:
  void OpenAffixPicker();
  void Save();

  EditorApplication& app_;
  std::unique_ptr<QtListBox> characterList_;
  std::unique_ptr<QtGrid> statsGrid_;
  std::unique_ptr<QtListBox> slotList_;
  std::unique_ptr<QtGrid> affixGrid_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* insertAffixButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPointer<AffixPickerWindow> picker_;
};

// The affix picker: an application-modal dialog that deletes itself when it closes. Constructing
// it is its created notification (the combo box is filled before the constructor returns).
class AffixPickerWindow : public QDialog {
 public:
  AffixPickerWindow(EditorApplication& app, QWidget* parent);
  ~AffixPickerWindow() override;

  // False from the moment it is closed, by an insertion or by the user.
  bool Exists() const { return window_.Exists(); }
  QComboBox* affixList() const;      // 组合框1
  QPushButton* insertButton() const;  // 按钮1 "插入"

 private:
  EditorApplication& app_;
  std::unique_ptr<QtComboBox> affixList_;
  QtWindow window_;
  QPushButton* insertButton_ = nullptr;
};

}  // namespace platform::qt
