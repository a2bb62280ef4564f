#include "app/save_discovery.h"

#include "platform/files.h"
#include "platform/folders.h"

namespace {

constexpr const char* kPattern = "*.json";

std::string Join(const std::string& folder, const std::string& relative) {
  return platform::WithTrailingSeparator(folder) + relative;
}

}  // namespace

std::string ProgramSaveFolder(const std::string& programFolder) {
  return Join(programFolder, "user/savegames/characters/");
}

std::string ProfileSaveFolder(const std::string& desktopFolder) {
  return platform::ParentFolder(desktopFolder) + "Saved Games/fendra/savegames/characters/";
}

std::vector<std::string> SteamLibrariesUnder(const std::string& home) {
  if (home.empty()) return {};
  return {Join(home, ".steam/steam/steamapps"), Join(home, ".local/share/Steam/steamapps"),
          Join(home, ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps")};
}

std::vector<std::string> ProtonSaveFolders(const std::string& steamLibrary) {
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
  if (!searched) searched = &looked;
  searched->clear();
  std::string folder = ProgramSaveFolder(search.programFolder);
  searched->push_back(folder);
  if (platform::FindFiles(folder, kPattern, true, found) > 0) return folder;
  folder = ProfileSaveFolder(search.desktopFolder);
  searched->push_back(folder);
  if (platform::FindFiles(folder, kPattern, true, found) > 0) return folder;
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
  return folder;
}
