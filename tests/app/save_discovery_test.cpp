// Save discovery through the character list: the order of the locations, what is listed, and the
// path pieces and wildcard search it is built on.
#include <algorithm>

#include "app/save_discovery.h"
#include "app_test_support.h"
#include "platform/folders.h"
#include "platform/pump.h"

namespace apptest {
namespace {

constexpr std::string_view kTiny = R"({"Stats":{"Level":1}})";

std::vector<std::string> ListTexts(const ui::ListBox& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.ItemCount(); ++i) texts.push_back(platform::GbkToUtf8(list.ItemText(i)));
  std::sort(texts.begin(), texts.end());  // the file system's order is not fixed
  return texts;
}

std::string ProfileSaves(const Installation& setup) {
  return setup.home + "/Saved Games/fendra/savegames/characters";
}

std::string ProtonSaves(const std::string& library, const std::string& prefix) {
  return library + "/compatdata/" + prefix +
         "/pfx/drive_c/users/steamuser/Saved Games/fendra/savegames/characters";
}

TEST(SaveDiscovery, FilesBesideTheProgramHideTheProfileFolder) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  for (int i = 0; i < 10; ++i) WriteFile(ProfileSaves(setup) + "/p" + std::to_string(i) + ".json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Hero"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, setup.saves + "/");
}

TEST(SaveDiscovery, TheProfileFolderIsTakenWhenTheProgramFolderHasNone) {
  Installation setup;
  WriteFile(setup.saves + "/notes.txt", "not a character");
  WriteFile(ProfileSaves(setup) + "/Mage.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Mage"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, ProfileSaves(setup) + "/");
  window.SelectCharacter("Mage");
  EXPECT_EQ(window.stats.CellText(1, 1), "1");
}

TEST(SaveDiscovery, NothingAnywhereLeavesTheListEmptyAndTheProfileFolder) {
  Installation setup;
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(window.characters.ItemCount(), 0);
  EXPECT_EQ(window.app.saveEditor().saveFolder, ProfileSaves(setup) + "/");
  // The program keeps running: selecting nothing and saving do nothing.
  window.app.OnCharacterSelected();
  EXPECT_FALSE(window.app.OnSaveClicked());
}

TEST(SaveDiscovery, TheDesktopFolderComesFromUserDirs) {
  Installation setup;
  WriteFile(setup.home + "/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/work/Schreibtisch\"\n");
  std::string saves = setup.home + "/work/Saved Games/fendra/savegames/characters";
  WriteFile(saves + "/Desk.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Desk"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, saves + "/");
}

TEST(SaveDiscovery, ProtonPrefixesAreTriedLastAndTheFirstWithAFileWins) {
  Installation setup;
  std::string flatpak = setup.home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps";
  std::string native = setup.home + "/.local/share/Steam/steamapps";
  fs::create_directories(ProtonSaves(native, "100"));  // an empty prefix is passed over
  WriteFile(ProtonSaves(native, "200") + "/Ranger.json", kTiny);
  WriteFile(ProtonSaves(flatpak, "100") + "/Other.json", kTiny);
  {
    MainWindow window(setup.Paths());
    window.Create();
    EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Ranger"});
    EXPECT_EQ(window.app.saveEditor().saveFolder, ProtonSaves(native, "200") + "/");
  }
  // A save in the profile folder comes before any prefix.
  WriteFile(ProfileSaves(setup) + "/Mage.json", kTiny);
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Mage"});
}

TEST(SaveDiscovery, AGivenCharacterFolderReplacesTheSearch) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  WriteFile(setup.root / "elsewhere/Rogue.json", kTiny);
  AppPaths paths = setup.Paths();
  paths.characterFolder = setup.root / "elsewhere";
  MainWindow window(paths);
  window.Create();
  EXPECT_EQ(ListTexts(window.characters), std::vector<std::string>{"Rogue"});
  EXPECT_EQ(window.app.saveEditor().saveFolder, setup.root / "elsewhere/");
}

TEST(SaveDiscovery, ListsBaseNamesOfJsonFilesOnly) {
  Installation setup;
  setup.AddCharacter("Hero", kTiny);
  setup.AddCharacter("a.b", kTiny);
  setup.AddCharacter("勇者", kTiny);
  WriteFile(setup.saves + "/Upper.JSON", kTiny);  // the search ignores letter case
  WriteFile(setup.saves + "/old.json.bak", kTiny);
  WriteFile(setup.saves + "/x.jsonx", kTiny);
  fs::create_directories(setup.saves + "/folder.json");
  MainWindow window(setup.Paths());
  window.Create();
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
  for (const char* name : {"Hero.json", "HERO.Json", "a.b.json", ".json", "Hero.jso", "hero.json.bak",
                           "ab.txt", "abc.txt", "星.txt", "星月.txt"})
    WriteFile(folder / name, "x");
  fs::create_directories(folder / "sub.json");
  WriteFile(folder / "sub.json/inner.json", "x");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.json", {".json", "HERO.Json", "Hero.json", "a.b.json"}},
      {"hero.*", {"HERO.Json", "Hero.jso", "Hero.json", "hero.json.bak"}},
      {"??.txt", {"ab.txt", "星月.txt"}},
      {"?.txt", {"星.txt"}},
      {"a*c.txt", {"abc.txt"}},
      {"*", {".json", "HERO.Json", "Hero.jso", "Hero.json", "a.b.json", "ab.txt", "abc.txt",
             "hero.json.bak", "星.txt", "星月.txt"}},
      {"none*", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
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
  platform::MessagePump previous = platform::SetMessagePump([&pumped] { ++pumped; });
  std::vector<std::string> found{"stale"};
  platform::FindFiles(folder.path(), "*.json", true, found);
  platform::SetMessagePump(previous);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{folder / "a.json", folder / "b.json"}));
  EXPECT_EQ(pumped, 2);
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParentFolder(c.path), c.parent) << c.path;
    EXPECT_EQ(platform::FileBaseName(c.path), c.base) << c.path;
    EXPECT_EQ(platform::FileBaseName(c.path, true), c.withExtension) << c.path;
  }
}

TEST(PathPieces, DesktopFolderWithoutUserDirsIsHomeDesktop) {
  TempFolder home;
  EXPECT_EQ(platform::DesktopFolder(home.path()), home.path() + "/Desktop/");
  WriteFile(home / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"/srv/desk\"\n");
  EXPECT_EQ(platform::DesktopFolder(home.path()), "/srv/desk/");
  EXPECT_EQ(ProfileSaveFolder(""), "Saved Games/fendra/savegames/characters/");
}

TEST(PathPieces, ProgramFolderHoldsTheRunningExecutable) {
  std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace apptest
