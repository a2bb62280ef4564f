#pragma once
// The json commands that address one node of FILE: FILE [PATH] [--index N] [--raw].
#include <cstdint>
#include <optional>
#include <string>

#include "cli/command.h"

class JsonDocument;
struct LoadedCharacter;

namespace cli {

class JsonTargetCommand : public Command {
 protected:
  // Adds the command with FILE, PATH (required or not), --index and --raw.
  CLI::App* AddTarget(CLI::App& json, const std::string& name, const std::string& description,
                      bool pathRequired);
  // FILE read as the editor reads a character; 0, or the exit status of a failure (printed).
  int Load(JsonDocument& document, LoadedCharacter* loaded = nullptr) const;
  // --index when given.
  std::optional<int32_t> Index() const;
  std::string EnginePath() const;

  std::string file_;
  std::string path_;
  int32_t index_ = 0;
  CLI::Option* indexOption_ = nullptr;
  bool raw_ = false;
};

// set, rename, insert, delete, replace.
std::vector<std::unique_ptr<Command>> JsonEditCommands();

}  // namespace cli
