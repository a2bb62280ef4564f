#pragma once
// The rows `fendra-cli tree` prints: path<TAB>type<TAB>value for the nodes of a subtree.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class JsonDocument;

namespace cli {

struct TreeRowsOptions {
  std::optional<int32_t> depth;     // levels below the first node; none: all
  std::optional<std::string> find;  // UTF-8: only the matching nodes and their ancestors
  bool raw = false;                 // no GBK -> UTF-8 conversion
};

// The rows of node `node` and the nodes below it, in document order. A row's value is a text as
// the player reads it, a container's number of children, any other value as stored; a backslash
// is written \\, a line break, a TAB and the other control characters as \n, \r, \t, \xNN, so a
// row stays one line. A node matches the text to find when its path (its name included) or its
// value as printed holds it, Latin letters in any case.
// Handed to `sink` a block of whole rows at a time; two passes over the subtree, holding one
// number and one flag per node, never all the rows.
void WriteTreeRows(const JsonDocument& document, int32_t node, const TreeRowsOptions& options,
                   const std::function<void(std::string_view rows)>& sink);
// The same, gathered.
std::string TreeRows(const JsonDocument& document, int32_t node, const TreeRowsOptions& options);

}  // namespace cli
