/*
 * Returns the first non-empty value of LC_ALL, LC_MESSAGES and LANG, in that order; a variable set
 * to an empty string counts as unset.
 */
#include "platform/locale.h"

#include <cstdlib>

namespace platform {

std::string SystemLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace platform
