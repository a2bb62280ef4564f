#pragma once
// Shared plumbing of fendra-cli: exit codes, reading FILE arguments, and the UTF-8 <-> GBK
// conversions at the terminal (turned off by --raw).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the operation reported failure
inline constexpr int kExitUsage = 2;   // usage error, or a file that cannot be read or written

// Thrown by a command to end the program with `code`; main prints `what()` (when not empty) to
// standard error.
class Exit : public std::runtime_error {
 public:
  Exit(int code, const std::string& message = {}) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// The bytes of FILE ("-" reads standard input); throws Exit(kExitUsage) when it cannot be read.
std::string ReadInputFile(const std::string& file);

// A terminal argument (UTF-8) as engine text (GBK); unchanged with raw.
std::string ToEngine(std::string_view utf8, bool raw);
// Engine text (GBK) for the terminal (UTF-8); unchanged with raw.
std::string ToTerminal(std::string_view gbk, bool raw);

// Writes bytes to standard output exactly as they are.
void WriteOut(std::string_view bytes);

// Each group adds its subcommands to the application; a command's result becomes the exit code
// through `exitCode` or by throwing Exit.
void RegisterJsonCommands(CLI::App& app, int& exitCode);
// The json commands beyond `nodes` (get, info, print and the edit commands), added to the
// `json` group that RegisterJsonCommands creates.
void RegisterJsonEditCommands(CLI::App& json, int& exitCode);
void RegisterIniCommands(CLI::App& app, int& exitCode);
void RegisterCharacterCommands(CLI::App& app, int& exitCode);

}  // namespace cli
