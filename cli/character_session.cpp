/*
 * Does the file work of one character command. The constructor lists the characters from --saves
 * or save discovery. Open matches NAME against those listed files, takes the save's lock when the
 * command writes, and loads the file. Save writes it back, with --force answering yes to both
 * overwrite questions, and turns the outcome into an exit status. The catalogue is read from the
 * data folder the first time catalogue() is called, into the same SaveEditor that holds the
 * listing.
 */
#include "cli/character_session.h"

#include "app/damage_text.h"
#include "platform/codepage.h"
#include "platform/folders.h"

namespace cli {

CharacterSession::CharacterSession(const SessionOptions& options)
    : options_(options), raw_(options.raw) {
  AppPaths paths;
  paths.programFolder = platform::ProgramFolder();
  saves_.ListCharacters(paths, options.globals.saves);
}

std::string CharacterSession::DataFolder() const {
  return options_.globals.data ? *options_.globals.data : platform::ProgramFolder();
}

// Reads data.ini at most once per session; each later call returns the same SaveEditor.
const SaveEditor& CharacterSession::catalogue() {
  if (!catalogueRead_) saves_.LoadCatalogue(DataFolder());
  catalogueRead_ = true;
  return saves_;
}

std::string DescribeDamage(const Damage& damage) {
  return platform::GbkToUtf8(::DescribeDamage(damage, Language::kEnglish));
}

int CharacterSession::Open(const std::string& name) {
  // The separator set is built with an explicit length so that it includes the NUL byte, which a
  // plain string literal would end at.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    return Fail(kExitUsage, "'" + name + "' is not a character name");
  // The names `list` prints: the listed files' base names.
  for (const std::string& file : saves_.ListedFiles()) {
    // Only a listed file whose base name equals NAME opens, so NAME cannot point to a path outside
    // the character folder.
    if (file.empty() || platform::FileBaseName(file) != name) continue;
    // The window would load a file too large to read as an empty character; here it is refused,
    // with the reason.
    std::string error;
    if (!CharacterFileFits(file, &error)) return Fail(kExitUsage, error);
    if (options_.writes) {
      // The lock is taken before Open reads the file and held until the session ends, so the
      // values read are the ones the save replaces.
      switch (character_.HoldLock(file, &error)) {
        case SaveLock::State::kHeld: break;
        case SaveLock::State::kBusy:
          return Fail(kExitFailed, file + ": another editor is saving this character; nothing "
                                          "was written (try again when it is done)");
        case SaveLock::State::kFailed: return Fail(kExitUsage, error);
      }
    }
    const LoadedCharacter& loaded = character_.Open(file);
    // A file this user may not read is no empty character.
    if (!loaded.readable && !loaded.tooLarge) {
      std::string why = loaded.readError.empty() ? "it is unreadable" : loaded.readError;
      // The first letter is lowercased so the reason reads as part of the sentence inside the
      // parentheses.
      if (why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
      return Fail(kExitUsage, loaded.path + ": cannot read (" + why + ")");
    }
    if (loaded.damage.damaged())
      Warn(loaded.path + " is damaged (" + DescribeDamage(loaded.damage) +
           "); shown is what could be read");
    else if (character_.document().NodeCount() == 0)
      Warn(loaded.path + ": the save is empty and holds no character data; `fendra-cli backups " +
           name + "` lists earlier versions");
    return kExitOk;
  }
  return Fail(kExitUsage, "no character '" + name + "' in " + saves_.saveFolder);
}

int CharacterSession::Save() {
  // force_ is passed for both questions: saving over a damaged save and over one changed on disk.
  const SaveResult result = character_.Save({options_.force, options_.force});
  if (result.saved() || result.outcome == SaveOutcome::kNothingToSave) return kExitOk;
  const bool refused = result.outcome == SaveOutcome::kDamaged ||
                       result.outcome == SaveOutcome::kChangedOnDisk ||
                       result.outcome == SaveOutcome::kWouldNotLoad ||
                       result.outcome == SaveOutcome::kLocked;
  std::string reason = result.Describe();
  if (result.outcome == SaveOutcome::kDamaged)
    reason += ": " + DescribeDamage(character_.loaded().damage);
  return Fail(refused ? kExitFailed : kExitUsage, reason);
}

std::string CharacterSession::Row(const std::string& label, const std::string& value) const {
  return ShownToTerminal(label, raw_) + '\t' + ShownToTerminal(value, raw_) + '\n';
}

}  // namespace cli
