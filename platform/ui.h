#pragma once
// The controls, windows and dialogs the application talks to. The application (app/) is written
// against these interfaces only; each toolkit implements them: platform/qt on Qt 6 Widgets,
// platform/win32 on native Win32 controls, and platform/memory_ui without a window (fendra-cli and
// the tests drive the application through it).
//
// Every text crossing this interface is GBK bytes; a toolkit converts at its own boundary. The one
// exception is said where it stands: names of files, which GBK cannot always spell. Indices are
// 0-based; a selection of -1 means nothing is selected. Grid row 0 is the header row.
//
// Notifications are the std::function members: a toolkit raises them for the user's own actions,
// never for the program's calls (setting a cell, a selection or a text raises nothing).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_layout.h"

namespace ui {

class Control {
 public:
  virtual ~Control() = default;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The text shown while the pointer rests on the control (a disabled one too); empty: none.
  virtual void SetToolTip(const std::string& text) = 0;
};

class ListBox : public Control {
 public:
  // Inserts an item at `index` with its text and integer item data.
  virtual void InsertItem(int index, const std::string& text, int32_t itemData = 0) = 0;
  // Shows item `index` as `utf8Name` instead of its text (the text stays what ItemText gives):
  // for file names that GBK cannot spell, so that two files never look the same.
  virtual void SetItemShownName(int index, const std::string& utf8Name) = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual int32_t ItemData(int index) const = 0;
  virtual int ItemCount() const = 0;
  virtual void Clear() = 0;
  virtual int CurrentSelection() const = 0;
  virtual void SetCurrentSelection(int index) = 0;

  // The user selected an item (not raised when the selection becomes empty).
  std::function<void()> onSelected;
};

class ComboBox : public Control {
 public:
  virtual void InsertItem(int index, const std::string& text) = 0;
  virtual int ItemCount() const = 0;
  virtual std::string ItemText(int index) const = 0;
  virtual void Clear() = 0;
  virtual int CurrentSelection() const = 0;
  virtual void SetCurrentSelection(int index) = 0;

  // The user chose an item.
  std::function<void()> onSelected;
};

// A two-column editable grid (column 0 label, column 1 value) whose row 0 is the header. Only
// column 1 of data rows can be edited by the user; Return commits an edit, Esc cancels it.
class Grid : public Control {
 public:
  virtual void SetCellText(int row, int column, const std::string& text) = 0;
  virtual std::string CellText(int row, int column) const = 0;
  // Appends a row whose column-0 text is `label`.
  virtual void AppendRow(const std::string& label) = 0;
  virtual void DeleteRow(int row) = 0;
  // Rows including the header row.
  virtual int RowCount() const = 0;
  // The cell being committed while onEditFinished runs; otherwise the current cell.
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;

  // The user finished editing a cell and changed its text; the new text is in the cell.
  std::function<void()> onEditFinished;
};

// What a tree control shows, asked for by the control as it needs it (rows on demand, never
// copied whole). Nodes are the source's own non-zero ids; node 0 stands for the invisible top,
// whose children are the first level.
class TreeSource {
 public:
  virtual ~TreeSource() = default;
  virtual int ColumnCount() const = 0;
  virtual std::string Header(int column) const = 0;
  virtual int ChildCount(int32_t node) const = 0;
  // Whether the node has children at all: asked for every row drawn, so it should be cheaper.
  virtual bool HasChildren(int32_t node) const { return ChildCount(node) > 0; }
  // The child at `row` (0-based) of `node`; 0 when there is none.
  virtual int32_t Child(int32_t node, int row) const = 0;
  // The node whose child `node` is (0 for the first level), and its row there.
  virtual int32_t Parent(int32_t node) const = 0;
  virtual int Row(int32_t node) const = 0;
  virtual std::string Text(int32_t node, int column) const = 0;
};

// A tree of rows with columns over a TreeSource. Nodes start closed; the user opens and closes
// them. The source is not owned and must stay while the control shows it.
class TreeView : public Control {
 public:
  // Shows `source` (nullptr: nothing), every node closed: all it showed before is forgotten.
  virtual void SetSource(TreeSource* source) = 0;
  // The texts of the rows changed, the rows did not: they are asked again as they are drawn.
  // (Rows that came or went need SetSource again.)
  virtual void Refresh() = 0;
  virtual void Expand(int32_t node) = 0;
  virtual void Collapse(int32_t node) = 0;
  virtual bool IsExpanded(int32_t node) const = 0;
  // The selected node, 0 when none.
  virtual int32_t CurrentNode() const = 0;
  // Selects `node` (0 clears), opening its ancestors and scrolling it into view.
  virtual void SetCurrentNode(int32_t node) = 0;

  // The user selected a node (CurrentNode() says which).
  std::function<void()> onSelected;
  // The user opened / closed a node.
  std::function<void(int32_t)> onExpanded;
  std::function<void(int32_t)> onCollapsed;
};

class TabControl : public Control {
 public:
  virtual void SetPageCaption(int page, const std::string& caption) = 0;
  virtual int CurrentPage() const = 0;
};

class Button : public Control {
 public:
  virtual void SetCaption(const std::string& caption) = 0;

  std::function<void()> onClicked;
};

// A check box with its caption beside it; a click of the user ticks or clears it.
class CheckBox : public Control {
 public:
  virtual void SetCaption(const std::string& caption) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;

  // The user ticked or cleared it; Checked() says which.
  std::function<void()> onToggled;
};

class Label : public Control {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
};

enum class Key { kUp, kDown, kEnter, kEscape };

class TextField : public Control {
 public:
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  // The grey hint shown while the field is empty.
  virtual void SetPlaceholder(const std::string& text) = 0;

  // The user changed the text.
  std::function<void()> onChanged;
  // The user pressed one of the keys of Key while typing here.
  std::function<void(Key)> onKey;
};

// A window built from a layout. Closing it (by the user, or by Destroy) ends it: Exists() turns
// false and its controls go with it.
class Window {
 public:
  virtual ~Window() = default;
  // Shows the window; a window created with an owner is modal to it. Returns at once.
  virtual void Show() = 0;
  virtual bool Exists() const = 0;
  virtual void Destroy() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The control the layout names `name`, or nullptr.
  virtual Control* FindControl(const std::string& name) = 0;

  template <typename T>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(FindControl(name));
  }

  // The user asks to close the window; false keeps it open.
  std::function<bool()> onCloseRequested;
  // A shortcut of the layout was pressed; the argument is its command name.
  std::function<void(const std::string&)> onCommand;
};

enum class MessageKind { kInformation, kWarning, kError };

// A table to choose a row from, with buttons under it.
struct TableDialog {
  std::string title;
  std::string text;                           // above the table; may be empty
  std::vector<std::string> columns;           // the header
  std::vector<std::vector<std::string>> rows;
  int selectedRow = 0;                        // the row selected when the dialog opens
  std::vector<std::string> buttons;           // left to right
  int defaultButton = 0;                      // pressed by Enter (or a double-click on a row)
  int cancelButton = 0;                       // what closing the dialog without a button gives
};

struct TableChoice {
  int button = 0;  // the index of the button pressed
  int row = -1;    // the selected row then, -1 when none
};

// Modal dialogs: each returns when the user has answered.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void ShowMessage(MessageKind kind, const std::string& title, const std::string& text) = 0;
  // A question with buttons (left to right); returns the index of the button pressed, or
  // `cancelButton` when the dialog is closed without one (Esc, the close box).
  virtual int Ask(MessageKind kind, const std::string& title, const std::string& text,
                  const std::vector<std::string>& buttons, int defaultButton,
                  int cancelButton) = 0;
  // A folder the user picks, starting at `start`; nothing when the user cancels. Paths are native
  // (UTF-8), not GBK.
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& start) = 0;
  virtual TableChoice ChooseFromTable(const TableDialog& dialog) = 0;
  // A file to write, offered as `name` in `folder`, or one to read, starting in `folder`; `filter`
  // is what the chooser lists ("*.item.json"), `filterName` its caption (GBK). Nothing when the
  // user cancels. Paths are native (UTF-8), not GBK; asking before an existing file is written
  // over is the chooser's.
  virtual std::optional<std::string> ChooseFileToSave(const std::string& title,
                                                      const std::string& folder,
                                                      const std::string& name,
                                                      const std::string& filterName,
                                                      const std::string& filter) = 0;
  virtual std::optional<std::string> ChooseFileToOpen(const std::string& title,
                                                      const std::string& folder,
                                                      const std::string& filterName,
                                                      const std::string& filter) = 0;
  // The interface language is now `code` ("zh-CN", "zh-TW", "en"): the toolkit's own texts (a
  // message's OK, the folder chooser) follow it where the toolkit has them to translate.
  virtual void SetLanguage(const std::string& /*code*/) {}
};

// What the program remembers between runs: keys and values are UTF-8.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual std::optional<std::string> Value(const std::string& key) const = 0;
  virtual void SetValue(const std::string& key, const std::string& value) = 0;
};

// One toolkit: builds windows from layouts and gives its dialogs and settings.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // Creates the window of `layout` with every control, hidden; `owner` (may be null) is the window
  // it belongs to and is modal to.
  virtual std::unique_ptr<Window> BuildWindow(const WindowLayout& layout, Window* owner) = 0;
  virtual Dialogs& dialogs() = 0;
  virtual Settings& settings() = 0;
};

}  // namespace ui
