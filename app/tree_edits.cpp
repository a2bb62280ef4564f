/*
 * Checks each tree edit against the document, runs the accepted change inside
 * OpenCharacter::Record as one undoable step, and reports the outcome as a TreeEdit. Most refusals
 * are decided before Record is called. A taken name and a node that is already first or last are
 * learned from the document's own answer inside it. Value and name edits record the node itself,
 * while adds, removals and moves record the parent container. AddTreeSibling reuses AddTreeChild
 * at the next position, and TreeRefusalText turns a refusal into the player's text.
 */
#include "app/tree_edits.h"

#include "app/cell_text.h"
#include "app/open_character.h"
#include "json/json_document.h"
#include "json/json_text.h"

namespace {

// Indexes are 1-based: with NodeCount 5, only 1 to 5 pass, and 0 or a negative index is refused.
bool IsNode(const JsonDocument& document, int32_t node) {
  return node >= 1 && node <= document.NodeCount();
}

// Precondition: node has passed IsNode, because Nodes() is indexed at node - 1 with no bound
// check.
bool IsContainer(const JsonDocument& document, int32_t node) {
  const int32_t type = document.Nodes()[node - 1].type;
  return type == kObject || type == kArray;
}

// A refused edit has changed false, node 0 and removed 0, so callers test ok() rather than the
// node.
TreeEdit Refused(TreeRefusal refusal) { return {refusal, false, 0, 0}; }

// A member's name as typed, checked: FindPath splits a path at "." and "[", so a name holding
// either would give the node a path that leads elsewhere or nowhere.
TreeRefusal NameProblem(const std::string& name) {
  if (name.empty()) return TreeRefusal::kNoName;
  if (name.find_first_of(".[") != std::string::npos) return TreeRefusal::kNameNotAPath;
  return TreeRefusal::kNone;
}

// The value a new node of `type` stores, from the typed text; a refusal when it holds none.
TreeRefusal NewValue(int32_t type, const std::string& typed, std::string& stored) {
  switch (type) {
    case kString:
      stored = StoredTextOf(typed);
      return TreeRefusal::kNone;
    case kNumber:
      // Empty text becomes "0". Other text is normalised the way the setter reads it and is kept
      // only if the result is a writable JSON number.
      stored = typed.empty() ? "0" : NormaliseForDetection(typed);
      return IsWritableJsonNumber(stored) ? TreeRefusal::kNone : TreeRefusal::kNotANumber;
    case kBoolean:
      // Same rule for true/false: empty text gives "false", and anything else must normalise to a
      // boolean word.
      stored = typed.empty() ? "false" : NormaliseForDetection(typed);
      return IsJsonBooleanWord(stored) ? TreeRefusal::kNone : TreeRefusal::kNotABoolean;
    case kNull:
    case kObject:
    case kArray:
      stored.clear();
      // Null and the containers store nothing, so any typed text is refused instead of being
      // dropped.
      return typed.empty() ? TreeRefusal::kNone : TreeRefusal::kTakesNoValue;
    default:
      return TreeRefusal::kUnknownType;
  }
}

}  // namespace

std::string TreeNodePath(const JsonDocument& document, int32_t node) {
  return document.GetNodePath(node);
}

// The subtree is counted from the node to SubtreeEnd: node 4 with SubtreeEnd 7 gives 4 nodes. An
// invalid index gives 0.
int32_t RemovalSize(const JsonDocument& document, int32_t node) {
  if (!IsNode(document, node)) return 0;
  return document.SubtreeEnd(node) - node + 1;
}

TreeEdit SetTreeValue(OpenCharacter& character, int32_t node, const std::string& text) {
  JsonDocument& document = character.document();
  if (!IsNode(document, node)) return Refused(TreeRefusal::kNoNode);
  // An object or array has no value of its own; storing text into it would turn it into text.
  if (IsContainer(document, node)) return Refused(TreeRefusal::kContainerValue);
  TreeEdit result;
  result.node = node;
  // The lambda returns true only when CommitNodeValue actually changed the document. A text equal
  // to what the node shows leaves changed false.
  character.Record(node, [&] {
    return CommitNodeValue(document, node, text, &result.changed) && result.changed;
  });
  return result;
}

ValueHint TreeValueHint(const OpenCharacter& character, int32_t node, const std::string& text) {
  return NodeValueHint(character.document(), node, text);
}

TreeEdit RenameTreeNode(OpenCharacter& character, int32_t node, const std::string& name) {
  JsonDocument& document = character.document();
  if (!IsNode(document, node)) return Refused(TreeRefusal::kNoNode);
  // The ancestor one level up; 0 means the node is the root, which has no name.
  const int32_t parent = document.GetAncestor({}, node, 1);
  if (parent == 0 || document.Nodes()[parent - 1].type != kObject)
    return Refused(TreeRefusal::kNotAMember);
  if (const TreeRefusal problem = NameProblem(name); problem != TreeRefusal::kNone)
    return Refused(problem);
  // Escaped once here and passed with kStoreAsIs, the same way CommitNodeValue stores values.
  const std::string stored = StoredTextOf(name);
  // Kept so the result can be compared after renaming; a rename to the same stored name reports no
  // change.
  const std::string before = document.Nodes()[node - 1].name.str();
  TreeEdit result;
  result.node = node;
  bool taken = false;
  character.Record(node, [&] {
    // A failed RenameMember is read as a name already taken. The flag is set inside the lambda and
    // turned into the refusal after Record returns.
    if (!document.RenameMember(node, stored, kStoreAsIs)) {
      taken = true;
      return false;
    }
    result.changed = document.Nodes()[node - 1].name != before;
    return result.changed;
  });
  if (taken) return Refused(TreeRefusal::kNameTaken);
  return result;
}

TreeEdit AddTreeChild(OpenCharacter& character, int32_t container, std::optional<int32_t> position,
                      int32_t type, const std::string& value, const std::string& name) {
  JsonDocument& document = character.document();
  if (!IsNode(document, container)) return Refused(TreeRefusal::kNoNode);
  if (!IsContainer(document, container)) return Refused(TreeRefusal::kNotAContainer);
  std::string stored;
  if (const TreeRefusal problem = NewValue(type, value, stored); problem != TreeRefusal::kNone)
    return Refused(problem);
  // Only an object's members carry a name. For an array the name argument is ignored and
  // storedName stays empty.
  const bool member = document.Nodes()[container - 1].type == kObject;
  std::string storedName;
  if (member) {
    if (const TreeRefusal problem = NameProblem(name); problem != TreeRefusal::kNone)
      return Refused(problem);
    storedName = StoredTextOf(name);
    std::string readName;
    // MemberNamed is given the name as read back from its stored form, so a duplicate is caught
    // before anything is inserted.
    UnescapeJsonText(storedName, readName);
    if (document.MemberNamed(container, readName) != 0) return Refused(TreeRefusal::kNameTaken);
  }
  const int32_t children = document.ChildCount({}, container);
  // An omitted position appends: with 3 children, at is 3. Positions 0 to 3 pass, and anything
  // else is refused as kNoNode.
  const int32_t at = position.value_or(children);
  if (at < 0 || at > children) return Refused(TreeRefusal::kNoNode);
  TreeEdit result;
  // The container, not the new node, is recorded: it holds the change and keeps its index.
  character.Record(container, [&] {
    // InsertNode gives the new node's index, or 0 when nothing was inserted.
    result.node = document.InsertNode(container, at, type, stored, storedName, kStoreAsIs);
    return result.node != 0;
  });
  result.changed = result.node != 0;
  return result;
}

TreeEdit AddTreeSibling(OpenCharacter& character, int32_t node, int32_t type,
                        const std::string& value, const std::string& name) {
  const JsonDocument& document = character.document();
  if (!IsNode(document, node)) return Refused(TreeRefusal::kNoNode);
  const int32_t parent = document.GetAncestor({}, node, 1);
  if (parent == 0) return Refused(TreeRefusal::kRoot);
  // The node's position plus one places the new node right after it. For an object parent,
  // AddTreeChild's name checks apply.
  return AddTreeChild(character, parent, document.SiblingPosition({}, node) + 1, type, value, name);
}

TreeEdit RemoveTreeNode(OpenCharacter& character, int32_t node) {
  JsonDocument& document = character.document();
  if (!IsNode(document, node)) return Refused(TreeRefusal::kNoNode);
  const int32_t parent = document.GetAncestor({}, node, 1);
  if (parent == 0) return Refused(TreeRefusal::kRoot);
  TreeEdit result;
  // The node itself disappears, so the parent is recorded. RemoveNode gives how many nodes went,
  // and 0 means nothing was removed.
  character.Record(parent, [&] {
    result.removed = document.RemoveNode(node);
    return result.removed != 0;
  });
  result.changed = result.removed != 0;
  // The parent is reported as the edited node, because the removed node no longer has an index.
  result.node = parent;
  return result;
}

TreeEdit MoveTreeNode(OpenCharacter& character, int32_t node, bool up) {
  JsonDocument& document = character.document();
  if (!IsNode(document, node)) return Refused(TreeRefusal::kNoNode);
  const int32_t parent = document.GetAncestor({}, node, 1);
  if (parent == 0) return Refused(TreeRefusal::kRoot);
  if (document.Nodes()[parent - 1].type != kArray) return Refused(TreeRefusal::kNotAnElement);
  TreeEdit result;
  character.Record(parent, [&] {
    // MoveSibling gives the node's new index, or 0 when it did not move.
    result.node = document.MoveSibling(node, up);
    return result.node != 0;
  });
  // A failed move is read as the edge: moving up means the node was first, moving down means it
  // was last.
  if (result.node == 0) return Refused(up ? TreeRefusal::kFirst : TreeRefusal::kLast);
  result.changed = true;
  return result;
}

std::string TreeRefusalText(TreeRefusal refusal, Language language) {
  switch (refusal) {
    case TreeRefusal::kNone: return {};
    case TreeRefusal::kNoNode: return UiText(Text::kTreeNoNode, language);
    case TreeRefusal::kRoot: return UiText(Text::kTreeRoot, language);
    case TreeRefusal::kNotAMember: return UiText(Text::kTreeNotAMember, language);
    case TreeRefusal::kNoName: return UiText(Text::kTreeNoName, language);
    case TreeRefusal::kNameNotAPath: return UiText(Text::kTreeNameNotAPath, language);
    case TreeRefusal::kNameTaken: return UiText(Text::kTreeNameTaken, language);
    case TreeRefusal::kNotAContainer: return UiText(Text::kTreeNotAContainer, language);
    case TreeRefusal::kFirst: return UiText(Text::kTreeFirst, language);
    case TreeRefusal::kLast: return UiText(Text::kTreeLast, language);
    case TreeRefusal::kNotAnElement: return UiText(Text::kTreeNotAnElement, language);
    case TreeRefusal::kNotANumber: return UiText(Text::kTreeNotANumber, language);
    case TreeRefusal::kNotABoolean: return UiText(Text::kTreeNotABoolean, language);
    case TreeRefusal::kTakesNoValue: return UiText(Text::kTreeTakesNoValue, language);
    case TreeRefusal::kContainerValue: return UiText(Text::kTreeContainerValue, language);
    case TreeRefusal::kUnknownType: return UiText(Text::kTreeUnknownType, language);
  }
  // Reached only for a value outside the enumerators; kNone above also gives an empty string.
  return {};
}
