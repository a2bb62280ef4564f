#pragma once
// One fendra-cli command. Each command is a class of its own: it adds its arguments to the
// command line, and Execute runs it and returns the exit status; a failure is printed on standard
// error where it happens (Fail) and its status returned.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the operation reported failure
inline constexpr int kExitUsage = 2;   // usage error, or a file that cannot be read or written

class Command {
 public:
  virtual ~Command() = default;
  // Adds the command, with its arguments and options, under `parent`; returns it.
  virtual CLI::App* Register(CLI::App& parent) = 0;
  // Runs the command once its arguments are parsed; returns the exit status.
  virtual int Execute() = 0;
};

// Options of the top level that the character commands read (they may stand before or after
// the command's name).
struct GlobalOptions {
  std::optional<std::string> saves;  // --saves: the character folder instead of discovery
  std::optional<std::string> data;   // --data: the folder of data.ini and data_.ini
};

// Prints "fendra-cli: <message>" on standard error (nothing for an empty message) and returns
// `code`.
int Fail(int code, const std::string& message);
// Prints "fendra-cli: warning: <message>" on standard error.
void Warn(const std::string& message);

// The bytes of FILE ("-" reads standard input); nothing when it cannot be read.
std::optional<std::string> ReadInputFile(const std::string& file);

// A terminal argument (UTF-8) as engine text (GBK), the way loading converts a save: a character
// GBK cannot hold becomes its JSON escape \uXXXX. Unchanged with raw.
std::string ToEngine(std::string_view utf8, bool raw);
// A terminal argument (UTF-8) as a typed cell text (Utf8ToCellText): what the window hands over
// when the player types it. Unchanged with raw.
std::string ToCell(std::string_view utf8, bool raw);
// A terminal argument (UTF-8) as INI text (GBK bytes as the INI files hold them); a character
// GBK cannot hold becomes "?". Unchanged with raw.
std::string ToGbk(std::string_view utf8, bool raw);
// Engine text (GBK) for the terminal (UTF-8); unchanged with raw.
std::string ToTerminal(std::string_view gbk, bool raw);
// A text as the player reads it (a grid cell, a decoded string: app/cell_text.h) for the terminal:
// as ToTerminal, and each \uXXXX that stands for a character GBK cannot hold becomes that
// character, which the terminal can show. Unchanged with raw.
std::string ShownToTerminal(std::string_view gbk, bool raw);
// A stored (escaped) JSON string unescaped for the terminal: as GetValue decodes it, except that a
// \uXXXX of a character GBK cannot hold becomes that character instead of "?". With raw, exactly
// GetValue's decoding.
std::string DecodedToTerminal(std::string_view stored, bool raw);

// Writes bytes to standard output exactly as they are.
void WriteOut(std::string_view bytes);

// The commands of each group, in the order `--help` lists them.
std::vector<std::unique_ptr<Command>> JsonCommands();
std::vector<std::unique_ptr<Command>> IniCommands();
std::vector<std::unique_ptr<Command>> CharacterCommands(const GlobalOptions& globals);
// export-item, import-item, copy-item.
std::vector<std::unique_ptr<Command>> ItemCommands(const GlobalOptions& globals);

}  // namespace cli
