#pragma once
// The user's language as the system states it.
#include <string>

namespace platform {

// The locale name of the user's interface language: "zh_CN.UTF-8" from LC_ALL, LC_MESSAGES or
// LANG on POSIX (the first that is set), "zh-TW" from GetUserDefaultLocaleName on Windows. Empty
// when nothing says.
std::string SystemLocaleName();

}  // namespace platform
