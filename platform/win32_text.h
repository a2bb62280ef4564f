#pragma once
// Inside platform/ on Windows: the program's UTF-8 paths and texts as the UTF-16 the system calls
// take, and back, and the system's words for an error code.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/win32_handles.h"

namespace platform::win32 {

// UTF-8 -> UTF-16 for a system call (invalid UTF-8 becomes U+FFFD: no such name exists).
inline std::wstring Wide(std::string_view utf8) {
  const std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

// UTF-16 from the system -> UTF-8.
inline std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

// "the system's message (error N)" for a GetLastError code.
inline std::string ErrorText(DWORD code) {
  ScopedLocalMemory<wchar_t*> buffer;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(buffer.Receive()), 0, nullptr);
  std::wstring message(buffer.valid() ? buffer.get() : L"", length);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  std::string text = message.empty() ? "system error" : Narrow(message);
  return text + " (error " + std::to_string(code) + ")";
}

}  // namespace platform::win32
