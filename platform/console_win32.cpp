#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "platform/console.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  const win32::ScopedLocalMemory<wchar_t**> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide.valid()) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Narrow(wide.get()[i]));
  return arguments;
}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

// The console behind a stream, or nullptr when it goes to a pipe or a file.
HANDLE ConsoleOf(std::FILE* stream) {
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  if (handle == -1) return nullptr;
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode) ? reinterpret_cast<HANDLE>(handle) : nullptr;
}

// The whole of `bytes` as UTF-16, or nothing when they are not UTF-8.
bool Utf8ToWide(std::string_view bytes, std::wstring* wide) {
  if (bytes.empty()) return true;
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return false;
  wide->resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                      wide->data(), n);
  return true;
}

// Hands what is written to std::cout or std::cerr to WriteStandard, a line (or a flush) at a time.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(std::FILE* stream) : stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending_.push_back(static_cast<char>(c));
    if (c == '\n') sync();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<size_t>(n));
    if (pending_.find('\n') != std::string::npos) sync();
    return n;
  }
  int sync() override {
    WriteStandard(stream_, pending_);
    pending_.clear();
    std::fflush(stream_);
    return 0;
  }

 private:
  std::FILE* stream_;
  std::string pending_;
};

}  // namespace

void WriteStandard(std::FILE* stream, std::string_view utf8) {
  HANDLE console = ConsoleOf(stream);
  std::wstring wide;
  if (!console || !Utf8ToWide(utf8, &wide)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    return;
  }
  // What the stream holds still goes first.
  std::fflush(stream);
  size_t done = 0;
  while (done < wide.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 16384));
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) {
      // A console that refuses the call (a redirected one of an old system) gets the bytes.
      const std::string rest = win32::Narrow(wide.substr(done));
      std::fwrite(rest.data(), 1, rest.size(), stream);
      return;
    }
    done += written;
  }
}

void RouteStandardStreamsToConsole() {
  static ConsoleBuffer out(stdout);
  static ConsoleBuffer error(stderr);
  if (ConsoleOf(stdout)) std::cout.rdbuf(&out);
  if (ConsoleOf(stderr)) std::cerr.rdbuf(&error);
}

}  // namespace platform
