/*
 * Asks Windows for the user's default locale name in a fixed-size buffer and narrows it with
 * win32::Narrow; a call returning 0 gives an empty string.
 */
#include "platform/locale.h"

#include <windows.h>

#include "platform/win32_text.h"

namespace platform {

std::string SystemLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) <= 0) return {};
  return win32::Narrow(name);
}

}  // namespace platform
