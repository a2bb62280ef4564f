/*
 * Builds the candidate save folders from a SaveSearch and lists "*.json" in them one after
 * another, stopping at the first folder whose listing finds a file. DiscoverSaves records every
 * folder it looks in, in order, and returns the folder it settled on. The first two locations list
 * straight into `found`; the later ones list into local vectors that replace `found` only when
 * they hold a file.
 */
#include "app/save_discovery.h"

#include "platform/files.h"
#include "platform/folders.h"

namespace {

constexpr const char* kPattern = "*.json";

// `relative` is written with "/" here; the path gets the system's separators.
std::string Join(const std::string& folder, const std::string& relative) {
  return platform::JoinPath(folder, relative);
}

}  // namespace

std::string ProgramSaveFolder(const std::string& programFolder) {
  return Join(programFolder, "user/savegames/characters/");
}

std::string ProfileSaveFolder(const std::string& desktopFolder) {
  return platform::ParentFolder(desktopFolder) +
         platform::NativeSeparators("Saved Games/fendra/savegames/characters/");
}

std::string SavedGamesSaveFolder(const std::string& savedGamesFolder) {
  return Join(savedGamesFolder, "fendra/savegames/characters/");
}

std::vector<std::string> ProtonSaveFolders(const std::string& steamLibrary) {
  // One candidate per subfolder of compatdata, in the order SubfolderNames gives; nothing here
  // checks that a candidate exists.
  const std::vector<std::string> prefixes =
      platform::SubfolderNames(Join(steamLibrary, "compatdata"));
  std::vector<std::string> folders;
  for (const std::string& prefix : prefixes) {
    folders.push_back(Join(steamLibrary, "compatdata/" + prefix +
                                             "/pfx/drive_c/users/steamuser/Saved Games/fendra/"
                                             "savegames/characters/"));
  }
  return folders;
}

std::string DiscoverSaves(const SaveSearch& search, std::vector<std::string>& found,
                          std::vector<std::string>* searched) {
  std::vector<std::string> looked;
  // With no caller vector the folders go into a local one, so the steps below never test for null.
  if (!searched) searched = &looked;
  searched->clear();
  std::string folder = ProgramSaveFolder(search.programFolder);
  searched->push_back(folder);
  if (platform::FindFiles(folder, kPattern, true, found) > 0) return folder;
  folder = ProfileSaveFolder(search.desktopFolder);
  searched->push_back(folder);
  if (platform::FindFiles(folder, kPattern, true, found) > 0) return folder;
  if (!search.savedGamesFolder.empty()) {
    const std::string savedGames = SavedGamesSaveFolder(search.savedGamesFolder);
    std::vector<std::string> listed;
    // `folder` still holds location 2 here; when both name the same folder it is neither recorded
    // nor listed a second time.
    if (!platform::SameFolder(savedGames, folder)) searched->push_back(savedGames);
    if (!platform::SameFolder(savedGames, folder) &&
        platform::FindFiles(savedGames, kPattern, true, listed) > 0) {
      found = std::move(listed);
      return savedGames;
    }
  }
  // Under Proton the game writes inside its Wine prefix; the list stays at location 2 when no
  // prefix holds a save.
  std::vector<std::string> proton;
  for (const std::string& library : search.steamLibraries) {
    for (const std::string& candidate : ProtonSaveFolders(library)) {
      searched->push_back(candidate);
      if (platform::FindFiles(candidate, kPattern, true, proton) > 0) {
        found = std::move(proton);
        return candidate;
      }
    }
  }
  // Nothing listed anywhere: location 2 is returned, and `found` keeps whatever the first two
  // listings left in it.
  return folder;
}
