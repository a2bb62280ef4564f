#pragma once
// Where the program looks for its files and the characters, as given at start.
#include <optional>
#include <string>
#include <vector>

#include "app/texts.h"

// Where the program looks; tests and the CLI point these at temporary folders.
struct AppPaths {
  // data.ini and data_.ini lie here, and location 1 of save discovery below it. Empty: the
  // folder of the running executable.
  std::string programFolder;
  std::optional<std::string> characterFolder;  // given: used instead of save discovery
  // A character folder asked for (on the command line) that is not there: said at start, and
  // save discovery runs instead. The places it was looked for follow, one a line.
  std::optional<std::string> absentCharacterFolder;
  std::vector<std::string> absentFolderLookedIn;
  std::optional<std::string> dataFolder;       // given: data.ini and data_.ini are read from here
  // Save discovery's roots. Omitted: the user's home folder and its desktop folder. A given home
  // without a desktop folder reads that home's .config/user-dirs.dirs.
  std::optional<std::string> homeFolder;
  std::optional<std::string> desktopFolder;
  // The interface language. Omitted: the one remembered in the settings, else the system's.
  std::optional<Language> language;
  // Whether saving first lists the changes it writes. Omitted: as remembered (yes at first).
  std::optional<bool> reviewBeforeSaving;
  // The "Saved Games" folder (Windows' FOLDERID_SavedGames). Omitted: the system's, unless a
  // home folder is given.
  std::optional<std::string> savedGamesFolder;
};

