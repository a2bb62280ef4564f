/*
 * Keeps an undo history as before-and-after copies of one subtree's records, addressed by the
 * 1-based index of its root. Record copies the subtree on both sides of an edit, and Undo, Redo
 * and Replay put one copy in place of the other with ReplaceRecords. Each change assumes the table
 * is as it was when recorded. fingerprint_ sums the hash deltas of the changes done, so the same
 * records give the same value.
 */
#include "app/edit_history.h"

#include <algorithm>
#include <string_view>

namespace {

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

uint64_t HashText(uint64_t h, std::string_view text) {
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
  // Folding in the length keeps name and value apart: name "ab" with value "" hashes differently
  // from name "a" with value "b".
  return Mix(h ^ text.size());
}

// The records' sum of hashes: it changes by a subtree's own records only, whatever their place.
uint64_t SumOfRecords(const std::vector<JsonNode>& records) {
  uint64_t sum = 0;
  for (const JsonNode& node : records) {
    uint64_t h = HashText(0xcbf29ce484222325ULL, node.name.view());
    h = HashText(h, node.value.view());
    // Depth, type and parent type land in separate bits before the final mix. Only the low four
    // bits of each type count.
    h = Mix(h ^ (static_cast<uint64_t>(static_cast<uint32_t>(node.depth)) << 8) ^
            (static_cast<uint64_t>(node.type & 0xf) << 4) ^ static_cast<uint64_t>(node.parentType & 0xf));
    // The sum wraps modulo 2^64 and ignores order. Adding a subtree's new sum and subtracting its
    // old one therefore updates the whole document's sum.
    sum += h;
  }
  return sum;
}

}  // namespace

std::vector<JsonNode> SubtreeRecords(const JsonDocument& document, int32_t k) {
  // k is 1-based: k = 3 with last = 5 copies nodes[2] to nodes[4], three records. A SubtreeEnd of
  // 0 gives none.
  const int32_t last = document.SubtreeEnd(k);
  if (last == 0) return {};
  const std::vector<JsonNode>& nodes = document.Nodes();
  return {nodes.begin() + (k - 1), nodes.begin() + last};
}

void ReplaceRecords(JsonDocument& document, int32_t first, size_t count,
                    const std::vector<JsonNode>& records) {
  // The table is lent out and given back: no copy of the records that stay.
  std::vector<JsonNode> table;
  document.取全部节点_交换变量(table);
  const auto at = table.begin() + (first - 1);
  // The overlap is overwritten, then the surplus old records are erased or the surplus new ones
  // inserted. E.g. with count 4 and 2 records, two are copied over, two erased, and later records
  // move up two places.
  const size_t common = std::min(count, records.size());
  std::copy(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(common), at);
  if (count > common) {
    table.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(count));
  } else if (records.size() > common) {
    table.insert(at + static_cast<std::ptrdiff_t>(common),
                 records.begin() + static_cast<std::ptrdiff_t>(common), records.end());
  }
  document.取全部节点_交换变量(table);
}

bool EditHistory::Record(JsonDocument& document, int32_t root, const std::function<bool()>& edit) {
  Change change;
  change.first = root;
  change.before = SubtreeRecords(document, root);
  // A failed edit records nothing and returns false.
  if (!edit()) return false;
  change.after = SubtreeRecords(document, root);
  // An edit that left the subtree unchanged adds no step and keeps the redo tail.
  if (change.after == change.before) return true;
  change.delta = SumOfRecords(change.after) - SumOfRecords(change.before);
  fingerprint_ += change.delta;
  // Recording after undos drops the changes that could have been redone.
  changes_.resize(done_);
  changes_.push_back(std::move(change));
  ++done_;
  return true;
}

bool EditHistory::Undo(JsonDocument& document) {
  if (!CanUndo()) return false;
  const Change& change = changes_[--done_];
  // The subtree now spans the after records, so exactly that many are replaced by the before
  // records.
  ReplaceRecords(document, change.first, change.after.size(), change.before);
  fingerprint_ -= change.delta;
  return true;
}

bool EditHistory::Redo(JsonDocument& document) {
  if (!CanRedo()) return false;
  const Change& change = changes_[done_++];
  ReplaceRecords(document, change.first, change.before.size(), change.after);
  fingerprint_ += change.delta;
  return true;
}

bool EditHistory::Replay(JsonDocument& copy, size_t position) const {
  // The copy must be in the done_ state. The loops undo down to position or redo up to it, and the
  // history itself is left untouched.
  if (position > changes_.size()) return false;
  for (size_t at = done_; at > position; --at) {
    const Change& change = changes_[at - 1];
    ReplaceRecords(copy, change.first, change.after.size(), change.before);
  }
  for (size_t at = done_; at < position; ++at) {
    const Change& change = changes_[at];
    ReplaceRecords(copy, change.first, change.before.size(), change.after);
  }
  return true;
}

void EditHistory::Clear() {
  changes_.clear();
  done_ = 0;
  // The fingerprint restarts at 0, counted from the document as it is now.
  fingerprint_ = 0;
}
