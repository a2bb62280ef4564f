// fendra-cli backups | restore | diff: the backups of a character, putting one back, and what
// differs between the character and a backup or another file.
#include <CLI/CLI.hpp>

#include "app/backup_rows.h"
#include "app/document_diff.h"
#include "cli/character_commands.h"
#include "cli/character_session.h"
#include "json/json_document.h"
#include "platform/files.h"

namespace cli {
namespace {

// Prints one tab-separated line per backup, in the order Backups() returns them. The columns are
// id, time, size, level, gold, an original flag and a damaged flag, each flag written as 1 or 0.
class BackupsCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "backups", "the backups of a character, newest first");
    AddName(command);
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    // A nonzero result from Open is already an exit code and is returned as it is.
    if (const int failed = session.Open(name_)) return failed;
    std::string out;
    for (const BackupRow& row : session.character().Backups())
      out += row.entry.id + '\t' + row.entry.time + '\t' + std::to_string(row.entry.size) + '\t' +
             session.ToTerminal(row.level) + '\t' + session.ToTerminal(row.gold) + '\t' +
             (row.entry.original ? "1" : "0") + '\t' + (row.damaged ? "1" : "0") + '\n';
    WriteOut(out);
    return kExitOk;
  }

};

class RestoreCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(
        app, "restore", "put a backup in the place of the character (backing up the current file)");
    AddName(command);
    command->add_option("BACKUP", backup_, "the backup's id as `backups` prints it, or its file name")
        ->required();
    AddForce(command, "restore a damaged backup, or over a file that changed while it was restored");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    // Backups are listed for the path the character was loaded from. A BACKUP that matches none of
    // them is an ordinary failure, not a usage error.
    const std::vector<BackupEntry> backups = ListBackups(session.character().loaded().path);
    const BackupEntry* entry = FindBackup(backups, backup_);
    if (!entry) return Fail(kExitFailed, "no backup '" + backup_ + "' of " + name_);
    // force_ is passed for both permissions at once: restoring a damaged backup and writing over a
    // file that changed meanwhile.
    const RestoreResult result = session.character().Restore(*entry, force_, force_);
    // Incomplete, damaged, locked and changed-on-disk outcomes exit with kExitFailed. Read-only,
    // not-writable and failed outcomes fall through to kExitUsage.
    switch (result.outcome) {
      case RestoreOutcome::kRestored: return kExitOk;
      case RestoreOutcome::kIncomplete:
      case RestoreOutcome::kDamaged:
      case RestoreOutcome::kLocked:
      case RestoreOutcome::kChangedOnDisk: return Fail(kExitFailed, result.detail);
      case RestoreOutcome::kReadOnly:
      case RestoreOutcome::kNotWritable:
      case RestoreOutcome::kFailed: break;
    }
    return Fail(kExitUsage, result.detail);
  }

 private:
  std::string backup_;
};

// Lists the values that differ as tab-separated path, before and after lines. The backup or file
// is the before side and the character is the after side.
class DiffCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(
        app, "diff", "the values that differ between a backup (the newest) or FILE and the character");
    AddName(command);
    command->add_option("BACKUP", other_, "a backup's id or file name, or another file");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    const OpenCharacter& character = session.character();
    const std::string path = character.loaded().path;
    std::string otherPath;
    const std::vector<BackupEntry> backups = ListBackups(path);
    // BACKUP is resolved in order: when it is absent, the first backup listed is used; then a
    // backup matching it; then an existing file of that name; otherwise it is a usage error.
    if (other_.empty()) {
      if (backups.empty()) return Fail(kExitUsage, name_ + " has no backups to compare with");
      otherPath = backups.front().path;
    } else if (const BackupEntry* entry = FindBackup(backups, other_)) {
      otherPath = entry->path;
    } else if (platform::FileExists(other_)) {
      otherPath = other_;
    } else {
      return Fail(kExitUsage, "no backup or file '" + other_ + "'");
    }
    JsonDocument other;
    const LoadedCharacter read = LoadCharacter(otherPath, other);
    if (!read.readable) return Fail(kExitUsage, "cannot read " + otherPath);
    // A file that is no JSON at all would list each of its lines as an added value.
    const bool givenFile = otherPath == other_;
    if (givenFile && (other.NodeCount() == 0 || (read.damage.damaged() &&
                                                 read.damage.kind != Damage::Kind::kNotStandard)))
      return Fail(kExitUsage, otherPath + " is not JSON" +
                                  (read.damage.damaged() ? " (" + DescribeDamage(read.damage) + ")" : ""));
    // What saving the character would write: where its file is not standard JSON, that differs
    // from what was read, and the differences are listed too.
    const LoadedCharacter& loaded = character.loaded();
    // When the character's file is not standard JSON, the comparison is made against AsWritten of
    // its document. The other side is then reloaded with LoadCharacterAsItReads before the
    // comparison.
    const bool rewritten = loaded.damage.kind == Damage::Kind::kNotStandard;
    const JsonDocument written = rewritten ? AsWritten(character.document()) : JsonDocument();
    if (rewritten) LoadCharacterAsItReads(otherPath, other);
    const std::vector<ValueChange> changes =
        DiffDocuments(other, rewritten ? written : character.document());
    std::string out;
    for (const ValueChange& change : changes)
      out += session.ToTerminal(change.path) + '\t' + session.ToTerminal(change.before) + '\t' +
             session.ToTerminal(change.after) + '\n';
    WriteOut(out);
    // The exit code works as diff's does: kExitOk when nothing differs, and kExitFailed when any
    // value differs.
    return changes.empty() ? kExitOk : kExitFailed;
  }

 private:
  std::string other_;
};

}  // namespace

// Creates the three commands in the order backups, restore, diff, all sharing the same global
// options.
std::vector<std::unique_ptr<Command>> BackupCommands(const GlobalOptions& globals) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<BackupsCommand>(globals));
  commands.push_back(std::make_unique<RestoreCommand>(globals));
  commands.push_back(std::make_unique<DiffCommand>(globals));
  return commands;
}

}  // namespace cli
