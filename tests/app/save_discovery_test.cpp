// Save discovery through the character list: the order of the locations, what is listed, and the
// path pieces and wildcard search it is built on.
#include <algorithm>
#include <random>

#include "app/save_discovery.h"
#include "app_test_support.h"
#include "platform/folders.h"
#include "platform/pump.h"

namespace apptest {
namespace {

// A minimal save whose Level is 1, so a tab that reads "1" in stats cell (1,1) after selecting a
// character shows that the listed file is the one that was read.
constexpr std::string_view kTiny = R"({"Stats":{"Level":1}})";

// Each item is turned from GBK to UTF-8 so that tests can compare against UTF-8 literals such as
// "勇者".
std::vector<std::string> ListTexts(const ui::ListBox& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.ItemCount(); ++i) texts.push_back(platform::GbkToUtf8(list.ItemText(i)));
  std::sort(texts.begin(), texts.end());  // the file system's order is not fixed
  return texts;
}

// The profile location: the save folder the search falls back to when no other location holds a
// character.
std::string ProfileSaves(const Installation& setup) {
  return platform::JoinPath(setup.home, "Saved Games/fendra/savegames/characters");
}

// The saves inside one Proton prefix of a Steam library, where prefix is the compatdata folder
// name, such as "100".
std::string ProtonSaves(const std::string& library, const std::string& prefix) {
  return library + "/compatdata/" + prefix +
         "/pfx/drive_c/users/steamuser/Saved Games/fendra/savegames/characters";
}

// A folder as saveFolder holds it: native separators, one at the end.
std::string AsSaveFolder(const std::string& folder) {
  return platform::WithTrailingSeparator(Native(folder));
}

TEST(SaveDiscovery, FilesBesideTheProgramHideTheProfileFolder) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  // Ten saves in the profile folder still lose to one beside the program. Only whether an earlier
  // location has a file counts, not how many files it has.
  for (int i = 0; i < 10; ++i) WriteFile(ProfileSaves(setup) + "/p" + std::to_string(i) + ".json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Hero"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(setup.saves));
}

TEST(SaveDiscovery, TheProfileFolderIsTakenWhenTheProgramFolderHasNone) {
  Installation setup;
  // A file that is not .json makes no character, so the program folder still counts as empty.
  WriteFile(setup.saves + "/notes.txt", "not a character");
  WriteFile(ProfileSaves(setup) + "/Mage.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Mage"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(ProfileSaves(setup)));
  window.SelectCharacter("Mage");
  // Level "1" here proves the Mage file was loaded from the profile folder and not merely listed.
  EXPECT_EQ(window.stats.CellText(1, 1), "1");
}

TEST(SaveDiscovery, NothingAnywhereLeavesTheListEmptyAndTheProfileFolder) {
  Installation setup;
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(window.characters.ItemCount(), 0);
  // With nothing found, saveFolder still names the profile folder rather than staying empty.
  EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(ProfileSaves(setup)));
  // The program keeps running: selecting nothing and saving do nothing.
  window.app.OnCharacterSelected();
  EXPECT_FALSE(window.app.OnSaveClicked());
}

TEST(SaveDiscovery, TheDesktopFolderComesFromUserDirs) {
#ifdef _WIN32
  GTEST_SKIP() << "user-dirs.dirs is the XDG desktop's; Windows asks the shell (KnownFolders)";
#endif
  Installation setup;
  WriteFile(setup.home + "/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/work/Schreibtisch\"\n");
  // The saves are expected in the desktop's parent folder, here home/work, and not in home itself.
  // That is how user-dirs.dirs changes the search.
  std::string saves = setup.home + "/work/Saved Games/fendra/savegames/characters";
  WriteFile(saves + "/Desk.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Desk"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(saves));
}

TEST(SaveDiscovery, ProtonPrefixesAreTriedLastAndTheFirstWithAFileWins) {
#ifdef _WIN32
  GTEST_SKIP() << "Proton runs the game on Linux; a Windows build looks in no Proton prefix";
#endif
  Installation setup;
  std::string flatpak = setup.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps";
  std::string native = setup.home + "/.local/share/Steam/steamapps";
  fs::create_directories(ProtonSaves(native, "100"));  // an empty prefix is passed over
  WriteFile(ProtonSaves(native, "200") + "/Ranger.json", kTiny);
  // The flatpak prefix holds a save but is never chosen. Native prefix 100 is empty and skipped,
  // native prefix 200 holds Ranger and wins, so the search stops before the flatpak library.
  WriteFile(ProtonSaves(flatpak, "100") + "/Other.json", kTiny);
  {
    // The scope ends this window before the second is built on the same installation.
    MainWindow window(setup.Paths());
    window.Create();
    EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Ranger"});
    EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(ProtonSaves(native, "200")));
  }
  // A save in the profile folder comes before any prefix.
  WriteFile(ProfileSaves(setup) + "/Mage.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Mage"});
}

// The system's "Saved Games" folder (Windows: FOLDERID_SavedGames) comes after location 2: a
// profile moved or synchronised elsewhere.
TEST(SaveDiscovery, TheSavedGamesFolderComesAfterTheProfileFolder) {
  Installation setup;
  // This folder lies outside home, so only savedGamesFolder can lead the search to it.
  const std::string elsewhere = setup.root / "OneDrive/Saved Games";
  const std::string movedSaves = platform::JoinPath(elsewhere, "fendra/savegames/characters");
  WriteFile(platform::JoinPath(movedSaves, "Moved.json"), kTiny);
  AppPaths paths = setup.Paths();
  paths.savedGamesFolder = elsewhere;
  {
    MainWindow window(paths);
    window.Create();
    EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Moved"});
    EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(movedSaves));
  }
  // Once the profile folder holds a save, it wins over the given Saved Games folder, as the second
  // window shows.
  WriteFile(platform::JoinPath(ProfileSaves(setup), "Mage.json"), kTiny);
  MainWindow window(paths);
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Mage"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, AsSaveFolder(ProfileSaves(setup)));
}

// Without given folders the user's own are asked: on Windows the desktop and "Saved Games" known
// folders of the (Wine) profile.
TEST(SaveDiscovery, TheUsersKnownFolders) {
#ifndef _WIN32
  GTEST_SKIP() << "known folders are Windows'; POSIX has no Saved Games folder to ask for";
#endif
  // Called without arguments, these ask the running system and not a test installation.
  const std::string desktop = platform::DesktopFolder();
  const std::string savedGames = platform::SavedGamesFolder();
  ASSERT_FALSE(desktop.empty());
  ASSERT_FALSE(savedGames.empty());
  EXPECT_TRUE(fs::is_directory(U8(desktop))) << desktop;
  EXPECT_EQ(platform::ParentFolder(desktop), platform::ParentFolder(savedGames));
  EXPECT_EQ(platform::ParentFolder(desktop), platform::WithTrailingSeparator(platform::HomeFolder()));

  Installation setup;  // a program folder without saves
  const std::string saves = platform::JoinPath(savedGames, "fendra/savegames/characters/");
  // The random name keeps this file apart from any save already in the user's real folder, so
  // FindText can only match the file written here.
  const std::string name = "Known-" + std::to_string(std::random_device{}());
  WriteFile(saves + name + ".json", kTiny);
  AppPaths paths;
  paths.programFolder = setup.program;
  MainWindow window(paths);
  window.Create();
  // The file is removed right after Create has filled the list, so the user's folder is left as it
  // was even when an expectation below fails.
  platform::RemoveFile(saves + name + ".json");
  EXPECT_NE(window.characters.FindText(name), -1);
  EXPECT_EQ(window.app.saveEditor().saveFolder, ProfileSaveFolder(desktop));
}

TEST(SaveDiscovery, AGivenCharacterFolderReplacesTheSearch) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  WriteFile(setup.root / "elsewhere/Rogue.json", kTiny);
  AppPaths paths = setup.Paths();
  // A given characterFolder is the only place listed: Hero beside the program no longer appears.
  paths.characterFolder = setup.root / "elsewhere";
  MainWindow window(paths);
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Rogue"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, setup.root / "elsewhere/");
}

TEST(SaveDiscovery, ListsBaseNamesOfJsonFilesOnly) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  // Only the final ".json" is cut, so "a.b" keeps its inner dot.
  setup.AddCharacter("a.b", kTiny);
  setup.AddCharacter("勇者", kTiny);
  WriteFile(setup.saves + "/Upper.JSON", kTiny);  // the search ignores letter case
  WriteFile(setup.saves + "/old.json.bak", kTiny);
  WriteFile(setup.saves + "/x.jsonx", kTiny);
  // A folder whose name ends in .json is not a character.
  fs::create_directories(setup.saves + "/folder.json");
  MainWindow window(setup.Paths());
  window.Create();
  // The sort is by bytes: "Hero" and "Upper" come before "a.b" because capitals sort before small
  // letters, and the UTF-8 bytes of "勇者" come after all ASCII.
  EXPECT_EQ(ListTexts(window.characters),
            (std::vector<std::string>{"Hero", "Upper", "a.b", "勇者"}));
  // The listed file is the one that is read, whatever its letter case.
  window.SelectCharacter("Upper");
  EXPECT_EQ(window.stats.CellText(1, 1), "1");
  window.SelectCharacter("勇者");
  EXPECT_EQ(window.stats.CellText(1, 1), "1");
}

TEST(FindFiles, WindowsWildcardsOverOneFolder) {
  TempFolder folder;
  // Names that differ in letter case alone would be one file on Windows.
  for (const char* name : {"Hero.json", "SAGE.Json", "a.b.json", ".json", "Hero.jso", "hero.json.bak",
                           "ab.txt", "abc.txt", "星.txt", "星月.txt"})
    WriteFile(folder / name, "x");
  // Neither a folder whose name matches nor a file inside it is found: the search covers one
  // folder and only files.
  fs::create_directories(folder / "sub.json");
  WriteFile(folder / "sub.json/inner.json", "x");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.json", {".json", "Hero.json", "SAGE.Json", "a.b.json"}},
      {"hero.*", {"Hero.jso", "Hero.json", "hero.json.bak"}},
      {"??.txt", {"ab.txt", "星月.txt"}},
      {"?.txt", {"星.txt"}},
      {"a*c.txt", {"abc.txt"}},
      {"*", {".json", "Hero.jso", "Hero.json", "SAGE.Json", "a.b.json", "ab.txt", "abc.txt",
             "hero.json.bak", "星.txt", "星月.txt"}},
      {"none*", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    // With false, only the names come back, with no folder in front of them.
    int32_t count = platform::FindFiles(folder.path(), c.pattern, false, found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.names) << c.pattern;
    EXPECT_EQ(count, static_cast<int32_t>(c.names.size())) << c.pattern;
  }
}

TEST(FindFiles, PrefixesTheFolderAndPumpsAfterEachName) {
  TempFolder folder;
  WriteFile(folder / "a.json", "x");
  WriteFile(folder / "b.json", "x");
  int pumped = 0;
  // SetMessagePump returns the pump it replaces; restoring it afterwards keeps other tests' pumps
  // unchanged.
  platform::MessagePump previous = platform::SetMessagePump([&pumped] { ++pumped; });
  // "stale" must not survive: FindFiles replaces the vector's contents and does not append to
  // them.
  std::vector<std::string> found{"stale"};
  platform::FindFiles(folder.path(), "*.json", true, found);
  platform::SetMessagePump(previous);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{folder / "a.json", folder / "b.json"}));
  // The pump runs once per name found, so two files give 2.
  EXPECT_EQ(pumped, 2);
  // A missing folder gives 0 and still empties found, which held two paths just before.
  EXPECT_EQ(platform::FindFiles(folder / "missing", "*", true, found), 0);
  EXPECT_TRUE(found.empty());
}

TEST(PathPieces, ParentFolderAndFileBaseName) {
  struct Case {
    const char* path;
    const char* parent;
    const char* base;
    const char* withExtension;
  };
  // The parent keeps its trailing separator. A path ending in a separator has an empty base. "v1.5
  // final" keeps its dot part whole in the base name.
  const Case cases[] = {
      {"/home/u/Desktop/", "/home/u/", "", ""},
      {"/home/u/Desktop", "/home/u/", "Desktop", "Desktop"},
      {"/saves/Hero.json", "/saves/", "Hero", "Hero.json"},
      {"/saves/a.b.json", "/saves/", "a.b", "a.b.json"},
      {"/saves/.json", "/saves/", "", ".json"},
      {"/saves/My file.json", "/saves/", "My file", "My file.json"},
      {"/saves/v1.5 final", "/saves/", "v1.5 final", "v1.5 final"},
      {"Hero.json", "", "Hero", "Hero.json"},
      {"", "", "", ""},
#ifdef _WIN32
      // Either separator, as Windows takes them.
      {"C:\\Users\\u\\Desktop\\", "C:\\Users\\u\\", "", ""},
      {"C:\\saves/Hero.json", "C:\\saves/", "Hero", "Hero.json"},
      {"C:\\saves\\a.b.json", "C:\\saves\\", "a.b", "a.b.json"},
#else
      {"/saves/a\\b.json", "/saves/", "a\\b", "a\\b.json"},  // a backslash is a character
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParentFolder(c.path), c.parent) << c.path;
    EXPECT_EQ(platform::FileBaseName(c.path), c.base) << c.path;
    EXPECT_EQ(platform::FileBaseName(c.path, true), c.withExtension) << c.path;
  }
}

TEST(PathPieces, DesktopFolderWithoutUserDirsIsHomeDesktop) {
  TempFolder home;
  // Without user-dirs.dirs, the desktop is home/Desktop/, ending in a separator.
  EXPECT_EQ(platform::DesktopFolder(home.path()), home / "Desktop/");
  // An empty desktop gives a relative path, since its parent is empty too.
  EXPECT_EQ(ProfileSaveFolder(""), Native("Saved Games/fendra/savegames/characters/"));
  // Unlike the profile form, this appends the game's folders directly, with no "Saved Games"
  // level.
  EXPECT_EQ(SavedGamesSaveFolder(home.path()), home / "fendra/savegames/characters/");
#ifndef _WIN32
  WriteFile(home / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  // An absolute XDG_DESKTOP_DIR is taken as it stands, with a separator added at the end.
  EXPECT_EQ(platform::DesktopFolder(home.path()), "/srv/desk/");
  // POSIX has no Saved Games folder, so the answer is empty.
  EXPECT_EQ(platform::SavedGamesFolder(), "");
#endif
}

TEST(PathPieces, ProgramFolderHoldsTheRunningExecutable) {
  std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // Unlike the folders built above, the program folder has no separator at its end.
  EXPECT_FALSE(platform::IsPathSeparator(folder.back()));
  EXPECT_TRUE(fs::is_directory(U8(folder)));
}

}  // namespace
}  // namespace apptest
