#pragma once
// The page of every value (全部数据): a find field over a tree of the open document. The page owns
// the tree's rows (SaveTree) and keeps what the player opened and selected across changes of the
// document, by path, so that an edit does not fold the tree away under the player.
//
// The page reads the document it is given and never changes it; whoever changes the document calls
// Reload afterwards (an edit, undo, redo, opening another character).
#include <cstdint>
#include <string>
#include <vector>

#include "app/save_tree.h"
#include "app/texts.h"
#include "json/json_document.h"
#include "platform/ui.h"

class AllDataPage {
 public:
  AllDataPage(const JsonDocument& document, ui::TreeView& tree, ui::TextField& find,
              Language language);
  // The tree forgets the rows, which go with the page; the controls must outlive the page.
  ~AllDataPage();
  AllDataPage(const AllDataPage&) = delete;
  AllDataPage& operator=(const AllDataPage&) = delete;

  void SetLanguage(Language language);
  // The document changed. `sameCharacter` false (another one was opened): the page starts again
  // with the first level shown; true: what was open and selected stays where it still is.
  void Reload(bool sameCharacter = true);
  // F3 / Shift+F3: selects the next / previous node that holds the find text; false when none.
  bool FindNext();
  bool FindPrevious();
  // Runs command::kFindNext / kFindPrevious (F3, Shift+F3); false for any other command.
  bool RunCommand(const std::string& command);

  // The selected node (0: none) and its path, for the edits made on the page.
  int32_t SelectedNode() const { return tree_.CurrentNode(); }
  const std::string& SelectedPath() const { return selectedPath_; }
  const SaveTree& rows() const { return rows_; }

 private:
  void FindChanged();
  void ShowRows();
  void Remember(int32_t node, bool open);
  void Select(int32_t node);

  const JsonDocument& document_;
  ui::TreeView& tree_;
  ui::TextField& find_;
  SaveTree rows_;
  // Kept as paths when they happen: once the document changed, its indices name other nodes.
  std::vector<std::string> openPaths_;  // the nodes the player opened, in the order opened
  std::string selectedPath_;
};
