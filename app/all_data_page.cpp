/*
 * Wires a tree view and a find field to SaveTree rows over the document, and carries the player's
 * open nodes and selection across reloads. Expand, collapse and select events are recorded as
 * paths in openPaths_ and selectedPath_. Reload turns those paths back into node indices through
 * JsonDocument::FindPath and reopens only the ones that still have a row. Typing in the find field
 * reruns the search, forgets the open nodes and opens the ancestors of the first matches. F3,
 * Enter and the arrow keys step from match to match.
 */
#include "app/all_data_page.h"

#include <algorithm>

#include "app/window_layouts.h"

namespace {
// Opening the ancestors of every match could open half a large save: the first ones are opened,
// F3 reaches the others.
constexpr size_t kMatchesOpened = 50;
}  // namespace

AllDataPage::AllDataPage(const JsonDocument& document, ui::TreeView& tree, ui::TextField& find,
                         Language language)
    : document_(document), tree_(tree), find_(find), rows_(document, language) {
  find_.SetPlaceholder(UiText(::Text::kFindPlaceholder, language));
  find_.onChanged = [this] { FindChanged(); };
  find_.onKey = [this](ui::Key key) {
    if (key == ui::Key::kEnter || key == ui::Key::kDown) FindNext();
    if (key == ui::Key::kUp) FindPrevious();
  };
  // Remember must run on every expand and collapse: openPaths_ is the only record Reload reopens
  // from.
  tree_.onExpanded = [this](int32_t node) { Remember(node, true); };
  tree_.onCollapsed = [this](int32_t node) { Remember(node, false); };
  tree_.onSelected = [this] {
    const int32_t node = tree_.CurrentNode();
    // Node 0 stands for no selection and gets an empty path.
    selectedPath_ = node == 0 ? std::string() : rows_.Path(node);
  };
  tree_.SetSource(&rows_);
}

AllDataPage::~AllDataPage() {
  // The tree and the field outlive the page; cleared here, they no longer call lambdas that
  // capture this page once it is gone.
  tree_.SetSource(nullptr);
  tree_.onExpanded = nullptr;
  tree_.onCollapsed = nullptr;
  tree_.onSelected = nullptr;
  find_.onChanged = nullptr;
  find_.onKey = nullptr;
}

void AllDataPage::SetLanguage(Language language) {
  rows_.SetLanguage(language);
  find_.SetPlaceholder(UiText(::Text::kFindPlaceholder, language));
  // The type column and the headers change; the rows stay.
  tree_.Refresh();
}

void AllDataPage::Select(int32_t node) {
  tree_.SetCurrentNode(node);
  selectedPath_ = node == 0 ? std::string() : rows_.Path(node);
}

void AllDataPage::Remember(int32_t node, bool open) {
  const std::string path = rows_.Path(node);
  // Erased before any push, so a node opened twice keeps one entry, moved to the end.
  openPaths_.erase(std::remove(openPaths_.begin(), openPaths_.end(), path), openPaths_.end());
  if (open) openPaths_.push_back(path);
}

void AllDataPage::Reload(bool sameCharacter) {
  // Taken before selectedPath_ is cleared below; Select sets it again only if the node is still
  // shown.
  const std::string selected = sameCharacter ? selectedPath_ : std::string();
  if (!sameCharacter) openPaths_.clear();
  selectedPath_.clear();
  rows_.Reload();
  ShowRows();
  if (!sameCharacter) return;
  // Node indices move with every added or removed node; the paths find them again.
  auto nodeAt = [this](const std::string& path) {
    return path.empty() ? 0 : document_.FindPath(path);
  };
  std::vector<std::string> kept;
  for (const std::string& path : openPaths_) {
    const int32_t node = nodeAt(path);
    // A path FindPath no longer finds (0), or whose node has no row, is dropped from openPaths_ as
    // well.
    if (node == 0 || rows_.Row(node) < 0) continue;
    tree_.Expand(node);
    kept.push_back(path);
  }
  openPaths_ = std::move(kept);
  if (const int32_t node = nodeAt(selected); node != 0 && rows_.Row(node) >= 0) Select(node);
}

void AllDataPage::ShowRows() {
  tree_.SetSource(&rows_);
  size_t opened = 0;
  for (int32_t match : rows_.Matches()) {
    // opened is counted before the check, so matches 0 to 49 get their ancestors expanded and the
    // 51st match breaks the loop.
    if (opened++ == kMatchesOpened) break;
    for (int32_t up = rows_.Parent(match); up != 0; up = rows_.Parent(up)) tree_.Expand(up);
  }
}

void AllDataPage::FindChanged() {
  rows_.Find(find_.Text());
  openPaths_.clear();
  ShowRows();
  Select(rows_.Matches().empty() ? 0 : rows_.Matches().front());
}

bool AllDataPage::FindNext() {
  const int32_t node = rows_.NextMatch(tree_.CurrentNode());
  if (node == 0) return false;
  Select(node);
  return true;
}

bool AllDataPage::FindPrevious() {
  const int32_t current = tree_.CurrentNode();
  // With no current node, NodeCount() + 1 lies past every node index, so the search starts from
  // the last match.
  const int32_t node = rows_.PreviousMatch(current == 0 ? document_.NodeCount() + 1 : current);
  if (node == 0) return false;
  Select(node);
  return true;
}

bool AllDataPage::RunCommand(const std::string& command) {
  // The comma operator runs the step and returns true whether or not a match was found: the
  // command was handled.
  if (command == command::kFindNext) return FindNext(), true;
  if (command == command::kFindPrevious) return FindPrevious(), true;
  return false;
}
