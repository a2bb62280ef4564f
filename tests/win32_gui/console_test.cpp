// fendra-cli.exe writing to a Windows console: the characters reach the screen whatever the
// console's code page (a Chinese console, 936, and the English default, 437); to a pipe the same
// text stays UTF-8 bytes. Here rather than with the other command-line tests: Wine's console
// needs the session's display.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/codepage.h"
#include "platform/win32_handles.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// What fendra-cli.exe run with `arguments` leaves on a console of its own (the program inherits
// it) set to code page `codePage`: the screen's characters, as one text.
std::wstring ScreenAfter(UINT codePage, const std::wstring& arguments) {
  // The console takes the standard handles; ours (ctest's pipes) come back after.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  FreeConsole();
  if (!AllocConsole()) return L"<no console>";
  SetConsoleOutputCP(codePage);
  platform::win32::ScopedFile screen(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                                 nullptr));

  std::wstring program = testsupport::WideText(FENDRA_CLI);
  std::wstring commandLine = testsupport::QuoteArgument(program) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  std::wstring shown;
  if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process)) {
    {
      const platform::win32::ScopedHandle child(process.hProcess), thread(process.hThread);
      WaitForSingleObject(child.get(), 20000);
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen.get(), &info);
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y + 1);
    shown.assign(cells, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen.get(), shown.data(), cells, COORD{0, 0}, &read);
    shown.resize(read);
  }
  screen.Close();  // before the console it writes to goes
  FreeConsole();
  SetStdHandle(STD_OUTPUT_HANDLE, out);
  SetStdHandle(STD_ERROR_HANDLE, error);
  return shown;
}

TEST(CliConsole, ChineseReachesTheConsoleAsCharactersAndAPipeAsUtf8) {
  const fs::path folder = testsupport::U8(testsupport::MakeTempFolder("fendra-console"));
  const fs::path file = folder / "in.json";
  {
    std::ofstream out(file, std::ios::binary);
    out << "{\"Name\": \"\xE6\x98\x9F\xE6\x9C\x88\"}";  // 星月
  }
  const std::wstring arguments = L"json get " + testsupport::QuoteArgument(file.wstring()) + L" Name";
  for (UINT codePage : {936u, 437u}) {
    const std::wstring screen = ScreenAfter(codePage, arguments);
    const std::string seen = platform::Utf16ToUtf8(std::u16string(screen.begin(), screen.end()));
    EXPECT_NE(screen.find(L'\u661F'), std::wstring::npos) << "code page " << codePage << ": " << seen;  // 星
    EXPECT_NE(screen.find(L'\u6708'), std::wstring::npos) << "code page " << codePage;  // 月
    EXPECT_EQ(screen.find(L'?'), std::wstring::npos) << "code page " << codePage;
  }
  const CliResult piped = RunCli({"json", "get", testsupport::Utf8(file), "Name"});
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_NE(piped.out.find("\xE6\x98\x9F\xE6\x9C\x88"), std::string::npos) << piped.out;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
