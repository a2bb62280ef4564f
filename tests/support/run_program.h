#pragma once
// Runs a program with arguments and standard input and captures its standard output, standard
// error and exit status, without a shell: POSIX fork and exec, Windows CreateProcessW with the
// arguments quoted as CommandLineToArgvW reads them back. Arguments are UTF-8.
#include <fcntl.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32_handles.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/codepage.h"
#include "tests/support/test_paths.h"

namespace testsupport {

struct ProgramRun {
  int exitCode = -1;  // -1: did not exit normally (a signal), -2: could not be started
  std::string out;
  std::string err;
};

inline std::string ReadAllBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef _WIN32
inline std::wstring WideText(std::string_view utf8) {
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

// One argument as the C runtime's parser (CommandLineToArgvW) reads it back.
inline std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  return quoted + L"\"";
}

inline HANDLE InheritableFile(const fs::path& file, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdinText = {}) {
  ProgramRun result;
  const std::string folder = MakeTempFolder("fendra-run");
  if (folder.empty()) return result;
  const fs::path in = U8(folder) / "stdin", out = U8(folder) / "stdout", err = U8(folder) / "stderr";
  {
    std::ofstream input(in, std::ios::binary);
    input.write(stdinText.data(), static_cast<std::streamsize>(stdinText.size()));
  }
#ifdef _WIN32
  std::wstring commandLine = QuoteArgument(WideText(program));
  for (const std::string& arg : args) commandLine += L" " + QuoteArgument(WideText(arg));
  {
    const platform::win32::ScopedFile input(InheritableFile(in, false)), output(InheritableFile(out, true)),
        error(InheritableFile(err, true));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = error.get();
    PROCESS_INFORMATION process{};
    const std::wstring application = WideText(program);
    // Under Wine a start now and then fails while the machine is busy: tried three times.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      if (attempt > 0) Sleep(500);
      std::wstring line = commandLine;  // CreateProcessW may write into it
      started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                               nullptr, nullptr, &startup, &process) != FALSE;
    }
    if (started) {
      const platform::win32::ScopedHandle child(process.hProcess), thread(process.hThread);
      WaitForSingleObject(child.get(), INFINITE);
      DWORD code = 0;
      GetExitCodeProcess(child.get(), &code);
      result.exitCode = static_cast<int>(code);
    } else {
      result.exitCode = -2;
    }
  }  // the files are closed before they are read
#else
  const pid_t child = ::fork();
  if (child == 0) {
    const int input = ::open(in.c_str(), O_RDONLY);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (input < 0 || output < 0 || error < 0) ::_exit(126);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(error, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child)
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  else
    result.exitCode = -2;
#endif
  result.out = ReadAllBytes(out);
  result.err = ReadAllBytes(err);
  std::error_code ignored;
  fs::remove_all(U8(folder), ignored);
  return result;
}

}  // namespace testsupport
