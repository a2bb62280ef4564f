#pragma once
// Undo and redo of the edits of the open character.
//
// An edit changes the records of one subtree in place (a value set, an affix inserted into its
// array): the history keeps that subtree's records from before and after, so undoing restores
// the very records the document had, and a document undone to the loaded state writes the loaded
// state's bytes. Undo and redo each move the tail of the node table once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "json/json_document.h"

class EditHistory {
 public:
  // Runs `edit`, which changes nothing outside the subtree of node `root` and leaves `root` itself
  // at its index and depth, and records the change. Returns what `edit` returns; a failed edit, or
  // one that changed nothing, is not recorded. A recorded edit drops whatever could be redone.
  bool Record(JsonDocument& document, int32_t root, const std::function<bool()>& edit);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < changes_.size(); }
  // False when there is nothing to undo (or redo).
  bool Undo(JsonDocument& document);
  bool Redo(JsonDocument& document);
  // Brings `copy`, a copy of the document now, to what it was (or will be) at history position
  // `position`, undoing or redoing on the copy; the history itself stays where it is. False when
  // there is no such position.
  bool Replay(JsonDocument& copy, size_t position) const;
  // Forgets every edit (another character loaded, a backup restored).
  void Clear();
  // How many edits are done: the same number means the same document.
  size_t Position() const { return done_; }
  // A sum over the records of the document now, relative to the document at Clear: two documents
  // with different fingerprints differ. Equal fingerprints say nothing for certain (edits that
  // cancel out, or records moved), so a caller compares the documents then.
  uint64_t Fingerprint() const { return fingerprint_; }

 private:
  struct Change {
    int32_t first = 0;               // 1-based index of the subtree's root
    std::vector<JsonNode> before;    // the subtree's records before the edit
    std::vector<JsonNode> after;     // and after it
    uint64_t delta = 0;              // Fingerprint after the edit minus before it
  };
  std::vector<Change> changes_;
  size_t done_ = 0;
  uint64_t fingerprint_ = 0;
};

// The records of node k's subtree (k included), copied.
std::vector<JsonNode> SubtreeRecords(const JsonDocument& document, int32_t k);

// Replaces `count` records from node `first` on by `records`, in one move of the table's tail.
void ReplaceRecords(JsonDocument& document, int32_t first, size_t count,
                    const std::vector<JsonNode>& records);
