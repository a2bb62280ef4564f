#pragma once
// Where the game keeps its character files, and the search through those places in order.
#include <string>
#include <vector>

// The places save discovery looks, each a folder path (UTF-8, native separators).
struct SaveSearch {
  std::string programFolder;  // location 1 lies under it
  std::string desktopFolder;  // location 2 lies beside it; may be empty (then relative)
  // The user's "Saved Games" folder as the system names it (Windows: FOLDERID_SavedGames), tried
  // after location 2 when it is another folder; empty: none.
  std::string savedGamesFolder;
  std::vector<std::string> steamLibraries;  // "steamapps" folders whose Proton prefixes are tried
};

// Location 1: <program folder>/user/savegames/characters/
std::string ProgramSaveFolder(const std::string& programFolder);
// Location 2: the parent of the desktop folder + "Saved Games/fendra/savegames/characters/".
std::string ProfileSaveFolder(const std::string& desktopFolder);
// The save folder under a "Saved Games" folder: <saved games>/fendra/savegames/characters/.
std::string SavedGamesSaveFolder(const std::string& savedGamesFolder);
// The save folders inside the Proton prefixes of one steamapps folder, prefixes in name order:
// compatdata/<id>/pfx/drive_c/users/steamuser/Saved Games/fendra/savegames/characters/
std::vector<std::string> ProtonSaveFolders(const std::string& steamLibrary);

// Searches for "*.json": location 1; when it lists nothing, location 2; then the save folder under
// the system's "Saved Games" folder when that is not location 2 (a moved or synchronised profile
// on Windows); then the Proton save folders, the first that lists a file. Fills `found` with the
// full paths and returns the folder taken (with a trailing separator): location 2 when nothing is
// found. *searched (when given) gets every folder looked in, in order.
std::string DiscoverSaves(const SaveSearch& search, std::vector<std::string>& found,
                          std::vector<std::string>* searched = nullptr);
