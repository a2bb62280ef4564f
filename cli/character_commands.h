#pragma once
// What the character commands share: the top level's --saves and --data, their own --raw and
// --force, and the session they run the editor in.
#include <string>

#include "cli/character_session.h"
#include "cli/command.h"

namespace cli {

class CharacterCommand : public Command {
 public:
  explicit CharacterCommand(const GlobalOptions& globals) : globals_(globals) {}

 protected:
  CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description);
  void AddForce(CLI::App* command, const std::string& description);
  SessionOptions Options() const;

  const GlobalOptions& globals_;  // filled in by the parse, read when the command runs
  bool raw_ = false;
  bool force_ = false;
};

// backups, restore, diff.
std::vector<std::unique_ptr<Command>> BackupCommands(const GlobalOptions& globals);

}  // namespace cli
