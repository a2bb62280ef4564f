#pragma once
// The ui interfaces without a window: fendra-cli and the tests drive the application through
// these, so the code a click runs in the window is the code they run.
//
// The helpers named like user actions (Select, Edit, Click, Type, Press) change a control the way
// a user would and then raise its notification; the interface calls, like a toolkit's, raise
// nothing.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace ui {

class MemoryControl {
 public:
  bool visible = true;
  bool enabled = true;
  std::string toolTip;
};

class MemoryListBox : public ListBox, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void InsertItem(int index, const std::string& text, int32_t itemData = 0) override;
  void SetItemShownName(int index, const std::string& utf8Name) override;
  std::string ItemText(int index) const override;
  int32_t ItemData(int index) const override;
  int ItemCount() const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  // What the user sees for item `index`: its shown name (UTF-8) when it has one, else "".
  std::string ShownName(int index) const;
  // The user clicks item `index` (-1 clears the selection); raises onSelected when an item was
  // selected. False when there is no such item.
  bool Select(int index);
  // The index of the first item with this text, or -1.
  int FindText(const std::string& text) const;

 private:
  struct Item {
    std::string text;
    int32_t data = 0;
    std::string shownName;
  };
  std::vector<Item> items_;
  int selection_ = -1;
};

class MemoryComboBox : public ComboBox, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void InsertItem(int index, const std::string& text) override;
  int ItemCount() const override;
  std::string ItemText(int index) const override;
  void Clear() override;
  int CurrentSelection() const override;
  void SetCurrentSelection(int index) override;

  // The user chooses item `index` and onSelected is raised. False when there is no such item.
  bool Choose(int index);

 private:
  std::vector<std::string> items_;
  int selection_ = -1;
};

class MemoryGrid : public Grid, public MemoryControl {
 public:
  // Starts, like the window's grids, with the header row alone.
  MemoryGrid();
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetCellText(int row, int column, const std::string& text) override;
  std::string CellText(int row, int column) const override;
  void AppendRow(const std::string& label) override;
  void DeleteRow(int row) override;
  int RowCount() const override;
  int CursorRow() const override;
  int CursorColumn() const override;

  // Moves the cursor to a cell (any position; the application has to cope with the header).
  void SetCursor(int row, int column);
  // The user types `text` into cell (row, column) and leaves it: the cursor moves there, the
  // text replaces the cell's, and onEditFinished is raised. False (and nothing raised) when the
  // cell does not exist.
  bool Edit(int row, int column, const std::string& text);

 private:
  static constexpr int kColumns = 2;
  std::vector<std::vector<std::string>> rows_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

class MemoryTabControl : public TabControl, public MemoryControl {
 public:
  explicit MemoryTabControl(std::vector<std::string> pages) : pages_(std::move(pages)) {}
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetPageCaption(int page, const std::string& caption) override;
  int CurrentPage() const override { return current_; }
  std::string PageCaption(int page) const;

 private:
  std::vector<std::string> pages_;
  int current_ = 0;
};

class MemoryButton : public Button, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  const std::string& Caption() const { return caption_; }
  // The user clicks the button (nothing happens while it is hidden or disabled).
  void Click();

 private:
  std::string caption_;
};

class MemoryCheckBox : public CheckBox, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  const std::string& Caption() const { return caption_; }
  // The user clicks it (nothing happens while it is hidden or disabled): ticked or cleared, and
  // onToggled is raised.
  void Click();

 private:
  std::string caption_;
  bool checked_ = false;
};

class MemoryLabel : public Label, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

class MemoryTextField : public TextField, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetText(const std::string& text) override { text_ = text; }
  std::string Text() const override { return text_; }
  void SetPlaceholder(const std::string&) override {}
  // The user replaces the text by `text`: onChanged is raised.
  void Type(const std::string& text);
  // The user presses a key here: onKey is raised.
  void Press(Key key);

 private:
  std::string text_;
};

// A tree over its source: it remembers which nodes are open and which is selected, and asks the
// source for rows only when a test reads them.
class MemoryTreeView : public TreeView, public MemoryControl {
 public:
  void SetVisible(bool v) override { visible = v; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetToolTip(const std::string& text) override { toolTip = text; }
  void SetSource(TreeSource* source) override;
  void Refresh() override;
  void Expand(int32_t node) override;
  void Collapse(int32_t node) override;
  bool IsExpanded(int32_t node) const override;
  int32_t CurrentNode() const override { return current_; }
  void SetCurrentNode(int32_t node) override;

  TreeSource* source() const { return source_; }
  // The rows a user would see, top to bottom: each node whose ancestors are all open, with its
  // depth (1 for the first level).
  struct Row {
    int32_t node = 0;
    int depth = 0;
  };
  std::vector<Row> VisibleRows() const;
  // The user opens a node (onExpanded raised), closes one (onCollapsed) or selects one
  // (onSelected).
  void Open(int32_t node);
  void Close(int32_t node);
  void Select(int32_t node);

 private:
  TreeSource* source_ = nullptr;
  std::vector<int32_t> expanded_;
  int32_t current_ = 0;
};

// A window of memory controls, one per control of its layout, each found by its name.
class MemoryWindow : public Window {
 public:
  explicit MemoryWindow(const WindowLayout& layout);
  ~MemoryWindow() override;
  void Show() override { shown_ = true; }
  bool Exists() const override { return exists_; }
  void Destroy() override { exists_ = false; }
  void SetTitle(const std::string& title) override { title_ = title; }
  Control* FindControl(const std::string& name) override;

  bool Shown() const { return shown_; }
  const std::string& Title() const { return title_; }
  // The user closes the window: onCloseRequested decides; true when it closed.
  bool RequestClose();
  // The user presses the shortcut of `command`.
  void RunCommand(const std::string& command);

 private:
  friend class MemoryToolkit;
  std::map<std::string, std::unique_ptr<Control>> controls_;
  std::vector<MemoryWindow*>* registry_ = nullptr;  // the toolkit's list of live windows
  std::string layoutName_;
  std::string title_;
  bool shown_ = false;
  bool exists_ = true;
};

// Dialogs answered by the program: every one is recorded, and each question is answered by
// `answer` (by default: the cancel button). Folder and table choices come from their own hooks.
class MemoryDialogs : public Dialogs {
 public:
  struct Shown {
    MessageKind kind = MessageKind::kInformation;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // empty for a message
    int defaultButton = -1;            // of a question: the one Return presses
  };

  void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) override;
  int Ask(MessageKind kind, const std::string& title, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int cancelButton) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& start) override;
  TableChoice ChooseFromTable(const TableDialog& dialog) override;
  std::optional<std::string> ChooseFileToSave(const std::string& title, const std::string& folder,
                                              const std::string& name, const std::string& filterName,
                                              const std::string& filter) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& title, const std::string& folder,
                                              const std::string& filterName,
                                              const std::string& filter) override;

  // Answers a question: given what is shown, the index of the button pressed.
  std::function<int(const Shown&)> answer;
  std::function<std::optional<std::string>(const std::string& start)> chooseFolder;
  std::function<TableChoice(const TableDialog&)> chooseFromTable;
  // The file choosers: given the folder and the offered name ("" when opening), the path chosen.
  std::function<std::optional<std::string>(const std::string& folder, const std::string& name)>
      chooseFileToSave;
  std::function<std::optional<std::string>(const std::string& folder)> chooseFileToOpen;
  // Everything shown so far, oldest first.
  std::vector<Shown> shown;
};

class MemorySettings : public Settings {
 public:
  std::optional<std::string> Value(const std::string& key) const override;
  void SetValue(const std::string& key, const std::string& value) override;

 private:
  std::map<std::string, std::string> values_;
};

class MemoryToolkit : public Toolkit {
 public:
  std::unique_ptr<Window> BuildWindow(const WindowLayout& layout, Window* owner) override;
  Dialogs& dialogs() override { return dialogs_; }
  Settings& settings() override { return settings_; }

  MemoryDialogs& memoryDialogs() { return dialogs_; }
  // The newest window of that layout that still exists (not destroyed), or nullptr.
  MemoryWindow* WindowNamed(const std::string& layoutName);

 private:
  MemoryDialogs dialogs_;
  MemorySettings settings_;
  std::vector<MemoryWindow*> windows_;  // not owned: each window leaves the list as it goes
};

}  // namespace ui
