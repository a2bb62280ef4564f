#pragma once
// What the character commands share: the top level's --saves and --data, their own --raw and
// --force, and the session they run the editor in.
#include <cstdint>
#include <string>

#include "cli/character_session.h"
#include "cli/command.h"

namespace cli {

class CharacterCommand : public Command {
 public:
  explicit CharacterCommand(const GlobalOptions& globals) : globals_(globals) {}

 protected:
  CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description);
  // --force; the commands that take it write the character, so they also hold its lock from
  // reading it to writing it.
  void AddForce(CLI::App* command, const std::string& description);
  // NAME: the character, as `list` prints it; ITEM: an index in InventoryEquipped.
  void AddName(CLI::App* command);
  void AddItem(CLI::App* command);
  SessionOptions Options() const;

  const GlobalOptions& globals_;  // filled in by the parse, read when the command runs
  bool raw_ = false;
  bool force_ = false;
  bool writes_ = false;
  std::string name_;
  int32_t item_ = 0;
};

// backups, restore, diff.
std::vector<std::unique_ptr<Command>> BackupCommands(const GlobalOptions& globals);
// tree, add, remove, rename, move.
std::vector<std::unique_ptr<Command>> TreeCommands(const GlobalOptions& globals);

}  // namespace cli
