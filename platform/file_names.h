#pragma once
// The names of the temporary files the file calls make, shared by both systems' files_*.cpp.
#include <string_view>

namespace platform {

// True when `name` is "<prefix><6 to 10 ASCII letters or digits>.tmp": a temporary file made with
// that prefix (mkstemps on POSIX makes 6, the Windows build 10).
bool IsTemporaryName(std::string_view name, std::string_view prefix);

}  // namespace platform
