/*
 * Restores a removed node by finding its former container in the saved document, then the
 * container at the same path in the current one. A copy of the saved subtree is inserted there
 * through the caller's undoable record callback.
 */
#include "app/node_restore.h"

#include <algorithm>

#include "json/json_document.h"
#include "json/json_text.h"

bool RestoreRemovedNode(JsonDocument& now, const JsonDocument& saved, const std::string& path,
                        const std::function<bool(int32_t root, const std::function<bool()>& edit)>& record) {
  const int32_t was = saved.FindPath(path);
  // 0 means no node at that path, and 1 is the whole save.
  if (was <= 1) return false;
  const int32_t savedParent = saved.GetAncestor({}, was, 1);
  if (savedParent == 0) return false;
  const int32_t parent = now.FindPath(saved.GetNodePath(savedParent));
  if (parent == 0 || now.Nodes()[parent - 1].type != saved.Nodes()[savedParent - 1].type) return false;
  const bool member = saved.Nodes()[savedParent - 1].type == kObject;
  const std::string name = member ? saved.Nodes()[was - 1].name.str() : std::string();
  // Clamped to the end: a saved position of 5 under a container that now has 3 children gives 3.
  const int32_t position = std::min(saved.SiblingPosition({}, was), now.ChildCount({}, parent));
  JsonDocument subtree;
  if (saved.CopySubtreeTo({}, was, subtree) == 0) return false;
  return record(parent, [&] {
    // A null placeholder is inserted under the old name, then replaced by the copied subtree.
    const int32_t k = now.InsertNode(parent, position, kNull, {}, name, kStoreAsIs);
    return k != 0 && now.InsertDocument({}, k, subtree);
  });
}
