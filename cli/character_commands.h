#pragma once
// What the character commands share: the top level's --saves and --data, their own --raw and
// --force, NAME and ITEM, and the session each one runs in.
#include <cstdint>
#include <string>

#include "cli/character_session.h"
#include "cli/command.h"

namespace cli {

class CharacterCommand : public Command {
 public:
  // What a command takes besides --raw.
  struct Takes {
    bool name = false;  // NAME, the character, opened before Run
    bool item = false;  // ITEM, an index in InventoryEquipped
    // --force with what it does; a command that takes it writes the character, so it also holds
    // the save's lock from reading it to writing it.
    const char* force = nullptr;
  };

  explicit CharacterCommand(const GlobalOptions& globals) : globals_(globals) {}
  CharacterCommand(const GlobalOptions& globals, std::string command, std::string description,
                   Takes takes)
      : globals_(globals), command_(std::move(command)), description_(std::move(description)),
        takes_(takes) {}

  CLI::App* Register(CLI::App& app) override;
  // A session, the character NAME opened in it (when the command takes one), then Run.
  int Execute() override;

 protected:
  // The command's own arguments, after NAME and ITEM.
  virtual void AddArguments(CLI::App& /*command*/) {}
  virtual int Run(CharacterSession& /*session*/) { return kExitOk; }

  CLI::App* AddCommand(CLI::App& app, const std::string& name, const std::string& description);
  void AddForce(CLI::App* command, const std::string& description);
  void AddName(CLI::App* command);
  void AddItem(CLI::App* command);
  SessionOptions Options() const;

  const GlobalOptions& globals_;  // filled in by the parse, read when the command runs
  bool raw_ = false;
  bool force_ = false;
  bool writes_ = false;
  std::string name_;
  int32_t item_ = 0;

 private:
  std::string command_;
  std::string description_;
  Takes takes_;
};

// backups, restore, diff.
std::vector<std::unique_ptr<Command>> BackupCommands(const GlobalOptions& globals);
// tree, add, remove, rename, move.
std::vector<std::unique_ptr<Command>> TreeCommands(const GlobalOptions& globals);

}  // namespace cli
