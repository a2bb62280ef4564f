#pragma once
// JsonDocument: one JSON text held as a flat table of node records in document (pre-)order.
//
// There is no pointer tree: a node's parent, children and siblings follow from the `depth` of the
// records and their positions. Node indices are 1-based; 0 means "no node". Texts are GBK bytes;
// names and string values are kept in escaped JSON form (only GetValue with decode unescapes, only
// SetValue and SetName escape).
//
// Addressing: most operations take (path, index). An index within 1..NodeCount() is used as it is;
// any other index, or none, means the path is looked up (ResolveNode). Paths: member names joined
// by "." and array elements as "[i]": "InventoryEquipped[0].MagicEffects".
//
// Cost: every lookup is one linear scan of the table (no index, no hash). Structural edits move
// the tail of the table once. Nothing recurses over depth: a document nested 200,000 deep parses,
// copies, serialises and is destroyed with a flat stack.
//
// Nothing throws, prints or shows anything: failures are results (0, false, -1, empty text) and,
// for parsing, the error members read with GetLastError.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/compact_text.h"
#include "json/fast_text.h"
#include "json/parse_errors.h"

// Node type codes, stored and compared as plain integers.
enum NodeType : int32_t {
  kUndetermined = 0,  // not classified by the parser; serialised like a string
  kNumber = 1,
  kString = 2,
  kBoolean = 3,
  kObject = 4,
  kArray = 5,
  kNull = 6,
};

// The integer options of the interface below, by name (the parameters stay plain integers).
// strict, for ParseText, ParseBytes, AddJsonText and 加入json字节集 (omitted: lax):
inline constexpr int32_t kLax = 0;     // repairs silently
inline constexpr int32_t kStrict = 1;  // stops at the first error and reports it
// naming, for the same (omitted: a plain value):
inline constexpr int32_t kPlainTopLevel = 0;  // the text is one value
inline constexpr int32_t kNamedTopLevel = 1;  // it may start with a member, "name": value
// type, for SetValue: kAutoType (omitted), or a forced kNumber, kString or kBoolean.
inline constexpr int32_t kAutoType = 0;
// escapeFlags, for SetValue and SetName (omitted: kEscapeJson); kEscapeNonAscii and kEscapeSlash
// are added to kEscapeJson.
inline constexpr int32_t kStoreAsIs = 0;       // the text is stored unchanged
inline constexpr int32_t kEscapeJson = 1;      // quotes, backslashes and control bytes escaped
inline constexpr int32_t kEscapeNonAscii = 2;  // and every non-ASCII character as \uXXXX
inline constexpr int32_t kEscapeSlash = 4;     // and "/" as \/

struct JsonNode {
  CompactText name;        // member name as written (escaped), "[i]" for an array element
  CompactText value;       // scalar text, or "{ N }" / "[ N ]" for a container
  // The three numbers share one 4-byte word, so that a record is 28 bytes. The parser refuses a
  // text nested deeper than kMaxDepth, a million levels: far beyond any save, and well inside
  // what the 24 bits hold, so no depth is ever cut, edits that go a few levels deeper included.
  int32_t depth : 24 = 0;       // root 1
  int32_t type : 4 = 0;         // NodeType
  int32_t parentType : 4 = 0;   // kObject for a member, kArray for an element, 0 for the root

  static constexpr int32_t kMaxDepth = 1'000'000;

  bool operator==(const JsonNode&) const = default;
};
static_assert(sizeof(JsonNode) == 28, "a save holds hundreds of thousands of records");

class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(const JsonDocument& other);
  JsonDocument& operator=(const JsonDocument& other);
  JsonDocument(JsonDocument&& other) noexcept;
  JsonDocument& operator=(JsonDocument&& other) noexcept;

  // --- The table (json_document.cpp) -------------------------------------------------------
  int32_t NodeCount() const;
  // Replaces `out` by a deep copy of the whole table; returns the number of records.
  int32_t GetAllNodes(std::vector<JsonNode>& out) const;
  // Exchanges the table with `nodes` without copying; returns how many records `nodes` now holds.
  // A second call with the same sequence restores the document.
  int32_t 取全部节点_交换变量(std::vector<JsonNode>& nodes);
  // The last parse error: returns errorCode; writes message, position, line and column.
  int32_t GetLastError(std::string* message = nullptr, int32_t* position = nullptr,
                       int32_t* line = nullptr, int32_t* column = nullptr) const;
  // Read-only view of the table (index 0 of the vector is node 1).
  const std::vector<JsonNode>& Nodes() const { return nodes; }

  // --- Lookup and reading (json_lookup.cpp) -------------------------------------------------
  // "Lookup" below is ResolveNode: O(1) with an index in 1..NodeCount(), else one O(n) scan of
  // the path. Each *nodeIndex receives the resolved node, 0 when there is none.
  // The index itself when it is in 1..NodeCount(), else FindPath(path); 0 when nothing matches.
  int32_t ResolveNode(std::string_view path = {}, std::optional<int32_t> index = {}) const;
  // 0 on an empty table or when no node matches; "" gives the root (1). O(n).
  int32_t FindPath(std::string_view path) const;
  // A copy of the node's record; not found: an empty record (JsonNode{}). Lookup, then the copy.
  JsonNode GetNode(std::string_view path = {}, std::optional<int32_t> index = {},
                   int32_t* nodeIndex = nullptr) const;
  // Direct children (0 for a scalar); not found: the number of depth-1 nodes (1, the root, on a
  // parsed table; 0 on an empty one). Lookup, then O(subtree) (O(n) when not found).
  int32_t ChildCount(std::string_view path = {}, std::optional<int32_t> index = {},
                     int32_t* nodeIndex = nullptr) const;
  // All nodes below (0 for a scalar); not found: NodeCount() - 1 when an index was given and the
  // table is not empty, else 0. Lookup, then O(subtree).
  int32_t DescendantCount(std::string_view path = {}, std::optional<int32_t> index = {},
                          int32_t* nodeIndex = nullptr) const;
  // Copies the subtree (with or without the node) into `out`; returns the records copied. Not
  // found: `out` emptied, 0. Lookup, then O(subtree).
  int32_t GetSubtreeNodes(std::string_view path, std::optional<int32_t> index,
                          std::vector<JsonNode>& out, bool includeSelf = true) const;
  // Exchanges the subtree's f records with the first f of `nodes` (grown to f if shorter; they
  // take the depths of the records they replace); returns f. Not found: `nodes` emptied, 0.
  // Lookup, then O(subtree).
  int32_t SwapSubtreeNodes(std::string_view path, std::optional<int32_t> index,
                           std::vector<JsonNode>& nodes, bool includeSelf = true);
  // The stored value (decoded by type with `decode`); not found: "" and *type untouched.
  // Lookup, then O(length of the value).
  std::string GetValue(std::string_view path = {}, std::optional<int32_t> index = {},
                       int32_t* type = nullptr, bool decode = false,
                       int32_t* nodeIndex = nullptr) const;
  // The ancestor `levels` up; levels 0: the node itself (0 when not found). 0 when the node is
  // not found or is the root, when it has fewer ancestors, or when levels < 0. Lookup, then a
  // backward scan, O(k).
  int32_t GetAncestor(std::string_view path = {}, std::optional<int32_t> index = {},
                      int32_t levels = 1, int32_t* nodeIndex = nullptr) const;
  // The child at 0-based `position`; 0 when not found, position < 0 or position >= the number
  // of children. Lookup, then O(subtree).
  int32_t GetChild(std::string_view path, std::optional<int32_t> index, int32_t position,
                   int32_t* nodeIndex = nullptr) const;
  // How many siblings come before the node (0 for the root); not found: -1 when `path` is empty,
  // 0 when a path was given. Lookup, then a backward scan to the parent, O(k).
  int32_t SiblingPosition(std::string_view path = {}, std::optional<int32_t> index = {},
                          int32_t* nodeIndex = nullptr) const;
  // Replaces `target` by a copy of the subtree, its root at depth 1; returns the records copied.
  // Not found: 0 and `target` untouched. Lookup, then O(subtree).
  int32_t CopySubtreeTo(std::string_view path, std::optional<int32_t> index,
                        JsonDocument& target) const;
  // The node's path, names joined as FindPath reads them ("a.b[2]"); "" for the root and for an
  // index outside 2..NodeCount(). O(k): one backward scan over the ancestors.
  std::string GetNodePath(int32_t nodeIndex) const;

  // --- Walking the tree by index (json_lookup.cpp) ---------------------------------------------
  // The children of k in order:
  //   for (int32_t c = doc.FirstChild(k); c != 0; c = doc.NextSibling(c)) ...
  // costs O(subtree of k) in all. An index outside 1..NodeCount() has no children, no sibling and
  // no subtree (0).
  // The first child of k; 0 for a scalar or an empty container.
  int32_t FirstChild(int32_t k) const;
  // The next child of k's parent after k (past k's subtree); 0 when k is the last one. O(subtree).
  int32_t NextSibling(int32_t k) const;
  // The first child of k whose stored (escaped) name is `name`; 0 when there is none. O(subtree).
  int32_t ChildNamed(int32_t k, std::string_view name) const;
  // The last index of k's subtree: k itself when no later node is deeper. O(subtree).
  int32_t SubtreeEnd(int32_t k) const;

  // --- Value and name setting (json_setters.cpp) ---------------------------------------------
  // type: omitted/0 automatic, 1..3 forced, above 3 or negative automatic. Automatic typing
  // takes a number only in the form IsWritableJsonNumber accepts. Forced 1 with a text that is
  // not such a number, or forced 3 with a text that is not true/false (any letter case): false,
  // and the document is unchanged.
  // escapeFlags: omitted = 1; 0 stores unchanged; bit 2 non-ASCII as \uXXXX; bit 4 escape "/".
  bool SetValue(std::string_view path, std::optional<int32_t> index, std::string_view value,
                std::optional<int32_t> type = {}, std::optional<int32_t> escapeFlags = {},
                int32_t* nodeIndex = nullptr);
  // For an array element the name is its index: "[n]" or "n" moves the element to index n.
  bool SetName(std::string_view path, std::optional<int32_t> index, std::string_view name,
               std::optional<int32_t> escapeFlags = {}, int32_t* nodeIndex = nullptr);

  // --- Serialisation (json_writer.cpp) ---------------------------------------------------------
  // Writes the subtree of the resolved node; returns the number of nodes written, 0 (and `out`
  // untouched) when no node is found. Pretty: TAB indentation, CR LF line breaks.
  // Whatever the table holds, every name and string is written as a valid JSON string body that
  // reads back as the same text: valid text goes out byte for byte; a raw quote becomes \", a
  // backslash that starts no valid escape becomes \\, a control byte \u00XX (or \b \f \n \r \t),
  // a GBK character whose trail byte is "\\" its \uXXXX, and a lead byte without a trail byte
  // "?". In a name, where the parser ends the name at the first quote, a quote is written
  // \u0022. A number whose text IsWritableJsonNumber refuses, and a boolean that is not
  // true/false, are written as strings.
  int32_t ToJsonText(std::string_view path, std::optional<int32_t> index, std::string& out,
                     bool pretty = false, int32_t* nodeIndex = nullptr) const;
  // ToJsonText followed by GBK -> UTF-8 (platform::GbkToUtf8), the same bytes, in one pass and
  // without holding the GBK text: what a save writes to its file.
  int32_t ToJsonUtf8(std::string_view path, std::optional<int32_t> index, std::string& out,
                     bool pretty = false, int32_t* nodeIndex = nullptr) const;
  // The exact size in bytes of what ToJsonText (utf8 false) or ToJsonUtf8 (utf8 true) would
  // write for the resolved node, found in one pass over the subtree without building the text;
  // 0 when no node is found. Indentation is counted, not written, so it costs nothing per TAB:
  // the pretty text of a document nested 100,000 deep is over ten gigabytes, its size is not.
  uint64_t ToJsonTextSize(std::string_view path, std::optional<int32_t> index,
                          bool pretty = false, bool utf8 = false) const;
  // Whether what ToJsonText (utf8 false) or ToJsonUtf8 (utf8 true) would write for the resolved
  // node is at most `limit` bytes; false when no node is found. A bound from the records' lengths
  // (each byte of a name or value written as at most six, the indentation counted per level)
  // answers for nearly every document in one pass without writing anything; only a document
  // near or past the limit, or nested deep, pays ToJsonTextSize.
  bool JsonTextFits(std::string_view path, std::optional<int32_t> index, bool pretty, bool utf8,
                    uint64_t limit) const;
  // Receives the text a block at a time, in order (up to a few tens of kilobytes each).
  using TextSink = std::function<void(std::string_view block)>;
  // ToJsonText (utf8 false) or ToJsonUtf8 (utf8 true) handed to `sink` in blocks as it is made,
  // never held whole: the same bytes, split anywhere. Returns the number of nodes written; 0 when
  // no node is found, and then `sink` is not called.
  int32_t WriteJsonText(std::string_view path, std::optional<int32_t> index, const TextSink& sink,
                        bool pretty = false, bool utf8 = false, int32_t* nodeIndex = nullptr) const;

  // --- Structural editing (json_editing.cpp) ---------------------------------------------------
  // Inserts a null member or element into the resolved container; returns its index, 0 if none.
  // A member's name is stored escaped (EscapeJsonText, default options), as SetName stores it.
  int32_t InsertChild(std::string_view path, std::optional<int32_t> index,
                      std::optional<int32_t> position = {},
                      std::optional<std::string_view> name = {});
  bool DeleteNode(std::string_view path, std::optional<int32_t> index);
  bool InsertDocument(std::string_view path, std::optional<int32_t> index,
                      const JsonDocument& other, bool keepName = false,
                      int32_t* nodeIndex = nullptr);
  bool InsertJsonText(std::string_view path, std::optional<int32_t> index, std::string_view text,
                      bool keepName = false, int32_t* nodeIndex = nullptr);

  // --- Tree edits by node index (json_tree_editing.cpp) ---------------------------------------
  // The edits a player makes on the tree of a document. Each keeps the table valid, keeps the
  // count text of the container it changes right, and changes nothing when it fails. Member
  // names are compared as they read (unescaped): "a" and "\u0061" are the same name.
  // The member of object k whose name reads `name`; 0 when there is none. O(subtree).
  int32_t MemberNamed(int32_t k, std::string_view name) const;
  // Renames member k; `escapeFlags` as for SetName (omitted: escaped as SetName escapes). False
  // when k is no member of an object, or another member of that object has the name already;
  // true, with nothing changed, for its own name. O(subtree of the parent).
  bool RenameMember(int32_t k, std::string_view name, std::optional<int32_t> escapeFlags = {});
  // Swaps node k, with its subtree, with the sibling before it (up) or after it; an element takes
  // the name of its new position. Returns k's new index; 0 when there is no such sibling.
  // O(the two subtrees), one rotation of them.
  int32_t MoveSibling(int32_t k, bool up);
  // Adds a node to container `parent` as its child at `position` (0 first, the child count last).
  // type kString: `value` is the text; kNumber: a number IsWritableJsonNumber takes; kBoolean:
  // true or false in any case (stored lowered); kNull, kObject, kArray: `value` is not read, a
  // container is empty. A member of an object needs a name no member has; an element's name is
  // its position. A text and a member's name are stored as `escapeFlags` says (as for SetName).
  // Returns the new node's index; 0 when refused. O(n).
  int32_t InsertNode(int32_t parent, int32_t position, int32_t type, std::string_view value,
                     std::string_view name = {}, std::optional<int32_t> escapeFlags = {});
  // Removes node k with its subtree; returns how many nodes went, 0 when k is no node. Later
  // elements are renamed and the parent's count follows. O(n).
  int32_t RemoveNode(int32_t k);

  // --- Parsing (json_parser.cpp, json_errors.cpp) ---------------------------------------------
  // strict: 1 reports errors, 0 repairs silently. naming: top-level naming mode.
  // Every parse method returns errorCode (0 = no error so far).
  int32_t ParseText(std::string_view text, std::optional<int32_t> strict = {},
                    std::optional<int32_t> naming = {});
  int32_t ParseBytes(std::string_view bytes, std::optional<int32_t> strict = {},
                     std::optional<int32_t> naming = {});
  int32_t 加入json字节集(std::string_view bytes, std::optional<int32_t> strict = {},
                          std::optional<int32_t> naming = {});
  int32_t AddJsonText(std::string_view text, std::optional<int32_t> strict = {},
                      std::optional<int32_t> naming = {});
  // A text fed in pieces: room for about `count` records before the first piece, as ParseBytes
  // makes for a whole text (an estimate from CountNodeMarks). A reservation that fails is only a
  // lost hint.
  void ReserveNodes(size_t count);
  // The commas and opening brackets of a piece of text: a text has at most one node more than
  // these, its root.
  static size_t CountNodeMarks(std::string_view piece);
  bool IsParseComplete() const;
  bool FinishParse();
  std::string Clear();
  // Off: every byte goes through its state handler (the fast lane and its run skipping are
  // shortcuts that must give the same table, errors and counters). For tests and fuzzing; Clear
  // keeps the setting.
  void SetFastLaneForTesting(bool on) { fastLaneOn = on; }

  // Parser state handlers, one byte each (called by the byte loop, by each other, FinishParse).
  void 大括号(uint8_t b);
  void 对象名_获取(uint8_t b);
  void 对象值_等待冒号(uint8_t b);
  void 方括号(uint8_t b);
  void 对象值_准备获取(uint8_t b);
  void 对象值_获取其他(uint8_t b);
  void 对象值_获取文本(uint8_t b);
  void LaxValueStart(uint8_t b);
  int32_t 取当前节点索引();
  void AddNode(int32_t state);

 private:
  // Sets the error members (code, position, formatted GBK message).
  void RaiseError(ParseError code, std::string_view byteArgument = {});
  bool TakeLineControl(uint8_t b, ParseError strictError);

  // parser helpers
  void EndWithoutValue(JsonNode* node, uint8_t b);
  void SwapWith(JsonDocument& other) noexcept;
  void Dispatch(uint8_t state, uint8_t b);
  bool StartDocument(uint8_t b);  // false: an error ends the byte loop at once
  void CloseObject();
  void CloseArray();
  // Closes container node `i`: its count from `counters` at `level`, and the depth back one.
  void FinishContainer(int32_t i, bool array, std::vector<int32_t>& counters, int32_t level);
  void Pop();
  void ReplaceTop(uint8_t state);
  void Deepen();
  JsonNode& NewRecord();
  JsonNode* CurrentNode();
  void AppendRun(const uint8_t*& from, const uint8_t* to);
  // The first byte b of a value, where a value may start: a container opens a level, a quote
  // starts a string, any other byte an unquoted value. `node` (when given) takes the type.
  // Returns the state now on top.
  uint8_t StartValue(uint8_t b, JsonNode* node);
  // Consumes the common byte patterns of a text from p on, state by state without the per-byte
  // dispatch; returns where it stopped: the end, or a byte for the handlers one at a time.
  const uint8_t* FastLane(const uint8_t* p, const uint8_t* end);
  // The fast lane's last resort, from p on: a run of bytes the state on top would take one by
  // one without a change of state; returns its end (p when there is none).
  const uint8_t* SkipPlainRun(const uint8_t* p, const uint8_t* end);
  bool ErrorRaisedNow() const { return strictMode != 0 && errorCode != 0; }

  // lookup and editing helpers
  // The first node from `from` on at `depth`, skipping deeper ones; 0 at a shallower one or at
  // the end of the table.
  int32_t NextAtDepth(int32_t from, int32_t depth) const;
  // Nearest earlier node shallower than k (its parent), 0 when there is none.
  int32_t ParentOf(int32_t k) const;
  // Names the direct children of the array whose children have `childDepth`, from node `from` up
  // to node `last`, "[first]", "[first + 1]", ...; deeper nodes are skipped, a shallower one stops.
  void RenumberElements(int32_t from, int32_t last, int32_t childDepth, int32_t first);

  std::vector<JsonNode> nodes;
  std::vector<int32_t> 集_节点索引组;
  std::vector<uint8_t> stateStack;
  int32_t lastCommaNodeCount = 0;
  std::vector<int32_t> arrayElementCounters;   // 1-based in the algorithms: entry d is [d - 1]
  std::vector<int32_t> objectMemberCounters;   // likewise
  int32_t currentDepth = 0;
  int32_t escapePending = 0;
  FastText tokenText;
  int32_t unquotedName = 0;
  int32_t strictMode = 0;
  int32_t bytePosition = 0;
  int32_t errorPosition = 0;
  int32_t errorCode = 0;
  std::string errorMessage;
  int32_t expectMember = 0;
  int32_t topLevelNamingMode = 0;
  int32_t lineNumber = 0;
  int32_t columnNumber = 0;
  bool fastLaneOn = true;
};
