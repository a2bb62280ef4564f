#pragma once
// Putting back a node the file holds and the document no longer does, for the review's revert.
#include <cstdint>
#include <functional>
#include <string>

class JsonDocument;

// Copies the node at `path` in `saved` (what the file holds), with all below it, into `now` at
// the place it had: into the container that held it, at its old position (the end when the
// container is shorter now), under its old name. `record` runs the change as one undoable edit of
// the container's subtree (OpenCharacter::Record). False, with nothing changed, when `saved` has
// no node at `path` (or only the whole save), when the container is gone or is no longer an
// object or array of the same kind, or when it has a member of that name already.
bool RestoreRemovedNode(JsonDocument& now, const JsonDocument& saved, const std::string& path,
                        const std::function<bool(int32_t root, const std::function<bool()>& edit)>& record);
