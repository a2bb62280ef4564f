#pragma once
// SaveTree: every node of a document as the rows of a tree (name, type, value), read from the
// document's node table as the tree control asks; and the find that narrows it to the nodes whose
// path, name or value holds a text, with their ancestors.
//
// A node's id in the tree is its index in the document. The document's root is not a row: its
// members are the first level (a document whose root is a scalar shows the root alone).
//
// The children of a node are listed the first time they are asked for and kept until Reload: the
// document must not change in between (the page reloads on every change).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/texts.h"
#include "json/json_document.h"
#include "platform/ui.h"

class SaveTree : public ui::TreeSource {
 public:
  enum Column { kName = 0, kType = 1, kValue = 2 };

  SaveTree(const JsonDocument& document, Language language);
  void SetLanguage(Language language) { language_ = language; }
  // The document changed: every row is read again. The find stays and is run again.
  void Reload();

  int ColumnCount() const override { return 3; }
  std::string Header(int column) const override;
  int ChildCount(int32_t node) const override;
  bool HasChildren(int32_t node) const override;
  int32_t Child(int32_t node, int row) const override;
  int32_t Parent(int32_t node) const override;
  int Row(int32_t node) const override;
  // GBK; a character GBK cannot hold is shown as itself (Utf8ToShownGbk).
  std::string Text(int32_t node, int column) const override;

  // The path of a node as fendra-cli set takes it ("InventoryEquipped[3].MagicEffects").
  std::string Path(int32_t node) const;

  // Narrows the tree to the nodes whose path, name or value holds `text` (GBK; Latin letters in
  // either case) and their ancestors; "" shows every node again. Returns how many nodes hold it.
  size_t Find(std::string_view text);
  const std::string& FindText() const { return findText_; }
  // The nodes that hold the text, in document order.
  const std::vector<int32_t>& Matches() const { return matches_; }
  // The first match after / the last before `node` (wrapping round); 0 when there is none.
  int32_t NextMatch(int32_t node) const;
  int32_t PreviousMatch(int32_t node) const;

 private:
  const std::vector<int32_t>& Children(int32_t node) const;
  bool Shown(int32_t node) const { return shown_.empty() || shown_[static_cast<size_t>(node)]; }
  void RunFind();

  const JsonDocument& document_;
  Language language_;
  std::string findText_;
  std::vector<int32_t> matches_;
  std::vector<char> shown_;  // while finding: per node, whether it is a match or an ancestor of one
  mutable std::unordered_map<int32_t, std::vector<int32_t>> children_;
  mutable std::vector<int32_t> parent_;  // per node, once its parent's children are listed; -1 not yet
  mutable std::vector<int32_t> row_;
};

// Whether GBK `haystack` holds GBK `needle`, Latin letters matched in either case; characters are
// compared whole (a trail byte never starts or ends a match).
bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);
