#pragma once
// The edits of the tree of all data on the open character, by node index (1-based): set a value,
// rename a member, add a node, remove one, move one among its siblings. Each is one undoable
// edit (OpenCharacter::Record) whose subtree is the smallest that holds the change and stays at
// its index and depth: the node itself for a value or a name, the parent container for an edit
// that adds, removes or moves a child. A refused edit changes nothing and says why.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/node_types.h"
#include "app/texts.h"
#include "app/value_commit.h"

class JsonDocument;
class OpenCharacter;

enum class TreeRefusal {
  kNone,
  kNoNode,            // no node there
  kRoot,              // the whole save cannot be removed, moved or given a sibling
  kNotAMember,        // only a member of an object has a name to change
  kNoName,            // a member needs a name
  kNameNotAPath,      // a name with "." or "[" could not be reached by its path
  kNameTaken,         // the object has a member of that name already
  kNotAContainer,     // only an object or an array holds nodes
  kFirst,             // the first of its siblings cannot move up
  kLast,              // the last cannot move down
  kNotAnElement,      // only an element of an array moves
  kNotANumber,        // a number's value is not a number
  kNotABoolean,       // a true/false value is neither
  kTakesNoValue,      // null, an object or an array is added without a value
  kContainerValue,    // an object or an array is changed by what it holds, not by a value
  kUnknownType,       // not one of the six types
};

struct TreeEdit {
  TreeRefusal refusal = TreeRefusal::kNone;
  bool changed = false;  // the document changed (false too for a value set to what it was)
  int32_t node = 0;      // the node edited, added or moved, at its index now
  int32_t removed = 0;   // for a removal: how many nodes went
  bool ok() const { return refusal == TreeRefusal::kNone; }
};

// The node's path, as FindPath finds it ("" for the root).
std::string TreeNodePath(const JsonDocument& document, int32_t node);
// How many nodes removing `node` takes away: the node and all below it.
int32_t RemovalSize(const JsonDocument& document, int32_t node);

// The typed `text` (a cell's text) stored in the node as a cell stores it (CommitNodeValue): the
// type detected, a text stays a text. A value equal to the node's is no change.
TreeEdit SetTreeValue(OpenCharacter& character, int32_t node, const std::string& text);
// What the typed text deserves before it is stored, as in the tables.
ValueHint TreeValueHint(const OpenCharacter& character, int32_t node, const std::string& text);
// Renames member `node`; `name` as typed (a cell's text).
TreeEdit RenameTreeNode(OpenCharacter& character, int32_t node, const std::string& name);
// Adds a node of `type` (a NodeType code) into container `container` at child `position`
// (omitted: last). `value` as typed: for a text its text (empty: ""), for a number a number
// (empty: 0), for true/false either word (empty: false); null, an object and an array take none
// (an object or an array starts empty). `name`: a member's name; an element takes none.
TreeEdit AddTreeChild(OpenCharacter& character, int32_t container, std::optional<int32_t> position,
                      int32_t type, const std::string& value, const std::string& name);
// The same, right after `node` among its siblings.
TreeEdit AddTreeSibling(OpenCharacter& character, int32_t node, int32_t type,
                        const std::string& value, const std::string& name);
// Removes `node` with all below it; the result's `removed` says how many nodes went.
TreeEdit RemoveTreeNode(OpenCharacter& character, int32_t node);
// Swaps element `node` with the element before it (up) or after it; a member of an object does
// not move (its place is no position the review could show).
TreeEdit MoveTreeNode(OpenCharacter& character, int32_t node, bool up);

// Why an edit was refused, for the player (GBK).
std::string TreeRefusalText(TreeRefusal refusal, Language language);
