// fendra-cli tree, add, remove, rename and move on a temporary character folder: the rows tree
// prints, the data each edit leaves in the file, and the refusals that write nothing, lock and
// damage included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

// One save holding every node kind the tree shows: a name with an escaped quote and an escaped
// backslash-n, a number next to a numeric-looking string, an array mixing a TAB string with a
// nested object holding null, a boolean, and a non-Latin key whose value ends in a surrogate-pair
// escape that Compact() expects back unchanged.
const std::string kHero =
    R"({"Name":"Aria \"A\"\\n","Stats":{"Level":3,"Gold":"10"},"Bag":[1,"x\ty",{"k":null}],)"
    R"("Flag":true,"中文":"火焰\uD83D\uDE00"})";

// Each test starts from Hero.json holding exactly kHero, so the character name "Hero" given to Run
// resolves to that file.
class TreeCommands : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    WriteFile(saves / "Hero.json", kHero);
  }
  // The character's file as compact JSON, as the engine prints it.
  std::string Compact() const {
    // Reads the file through `json print` on its path rather than through the character name; on
    // failure the error text is returned in angle brackets, so the EXPECT_EQ against expected JSON
    // fails and shows why.
    const CliResult printed = RunCli({"json", "print", testsupport::Utf8(saves / "Hero.json")});
    return printed.exitCode == 0 ? printed.out : "<" + printed.err + ">";
  }
};

// Each row is path, type, then a value or a child count, split by TABs; the root's path is empty,
// so its row starts with a TAB, and Stats shows 2 for its two members.
TEST_F(TreeCommands, TreePrintsEveryNodeAsThePlayerReadsIt) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // Exit 1 is a path that is not in the save, exit 2 a bad argument. Depth counts from the chosen
  // node: from the root, Bag is 1, Bag[2] is 2, Bag[2].k is 3, so "--find null --depth 2" finds
  // nothing and prints nothing. A search with no match still exits 0.
  const Case cases[] = {
      {{"tree", "Hero"},
       0,
       "\tobject\t5\n"
       "Name\ttext\tAria \"A\"\\\\n\n"  // a backslash printed as two
       "Stats\tobject\t2\n"
       "Stats.Level\tnumber\t3\n"
       "Stats.Gold\ttext\t10\n"
       "Bag\tarray\t3\n"
       "Bag[0]\tnumber\t1\n"
       "Bag[1]\ttext\tx\\ty\n"  // a TAB as \t: one row stays one line of three fields
       "Bag[2]\tobject\t1\n"
       "Bag[2].k\tnull\tnull\n"
       "Flag\tboolean\ttrue\n"
       "中文\ttext\t火焰😀\n"},
      {{"tree", "Hero", "Bag"},
       0,
       "Bag\tarray\t3\nBag[0]\tnumber\t1\nBag[1]\ttext\tx\\ty\nBag[2]\tobject\t1\nBag[2].k\tnull\tnull\n"},
      {{"tree", "Hero", "--depth", "1", "Stats"}, 0, "Stats\tobject\t2\nStats.Level\tnumber\t3\nStats.Gold\ttext\t10\n"},
      {{"tree", "Hero", "Bag", "--depth", "0"}, 0, "Bag\tarray\t3\n"},
      // Found in a name (Latin letters in any case) or a value, with the nodes above.
      {{"tree", "Hero", "--find", "GOLD"}, 0, "\tobject\t5\nStats\tobject\t2\nStats.Gold\ttext\t10\n"},
      {{"tree", "Hero", "--find", "火焰"}, 0, "\tobject\t5\n中文\ttext\t火焰😀\n"},
      {{"tree", "Hero", "Bag", "--find", "k"}, 0, "Bag\tarray\t3\nBag[2]\tobject\t1\nBag[2].k\tnull\tnull\n"},
      {{"tree", "Hero", "--find", "nothing such"}, 0, ""},
      // Within the depth only.
      {{"tree", "Hero", "--find", "null", "--depth", "2"}, 0, ""},
      {{"tree", "Hero", "Nope"}, 1, ""},
      {{"tree", "Hero", "--depth", "-1"}, 2, ""},
  };
  for (const Case& c : cases) {
    // Labels a case by its third argument, or by the character name when there is none; several
    // cases share a label such as "--find", so their printed output tells them apart.
    SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args[1]);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
  // Only reading was done, so the backups folder stays empty across all the cases.
  EXPECT_EQ(Backups().size(), 0u);
}

// Each case restores kHero and deletes the backups folder first, so the edit it runs starts from
// the same bytes and must leave exactly one backup.
TEST_F(TreeCommands, EachEditIsSavedWithABackup) {
  struct Case {
    std::vector<std::string> args;
    std::string compact;  // the file afterwards
  };
  // Pieces of kHero in compact form; each expected file splices one changed piece between
  // unchanged ones.
  const std::string bag = R"("Bag":[1,"x\ty",{"k":null}])";
  const std::string tail = R"("Flag":true,"中文":"火焰\uD83D\uDE00"})";
  const std::string name = R"({"Name":"Aria \"A\"\\n",)";
  const std::string stats = R"("Stats":{"Level":3,"Gold":"10"},)";
  // New members and elements are appended at the end of their container. A boolean added without a
  // value becomes false, an object {} and an array []. The added text's emoji is saved as the same
  // surrogate-pair escape kHero uses. Moving Bag[2] up swaps it with Bag[1].
  const Case cases[] = {
      {{"add", "Hero", "Stats", "number", "7", "--name", "Luck"},
       name + R"("Stats":{"Level":3,"Gold":"10","Luck":7},)" + bag + "," + tail},
      {{"add", "Hero", "Bag", "text", "火 \"q\" \\ 😀"},
       name + stats + R"("Bag":[1,"x\ty",{"k":null},"火 \"q\" \\ \uD83D\uDE00"],)" + tail},
      {{"add", "Hero", "Bag", "object"}, name + stats + R"("Bag":[1,"x\ty",{"k":null},{}],)" + tail},
      {{"add", "Hero", "Bag[2]", "array", "--name", "l"},
       name + stats + R"("Bag":[1,"x\ty",{"k":null,"l":[]}],)" + tail},
      {{"add", "Hero", "", "boolean", "--name", "On"},
       name + stats + bag + R"(,"Flag":true,"中文":"火焰\uD83D\uDE00","On":false})"},
      {{"add", "Hero", "Stats", "null", "--name", "名字"},
       name + R"("Stats":{"Level":3,"Gold":"10","名字":null},)" + bag + "," + tail},
      {{"remove", "Hero", "Bag[0]"}, name + stats + R"("Bag":["x\ty",{"k":null}],)" + tail},
      {{"remove", "Hero", "Stats"}, name + bag + "," + tail},
      {{"rename", "Hero", "Stats.Gold", "Coins"},
       name + R"("Stats":{"Level":3,"Coins":"10"},)" + bag + "," + tail},
      {{"move", "Hero", "Bag[2]", "up"}, name + stats + R"("Bag":[1,{"k":null},"x\ty"],)" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[2]);
    WriteFile(saves / "Hero.json", kHero);
    // Without this, a backup from an earlier case would make the count below wrong.
    fs::remove_all(saves / "editor-backups");
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // A successful edit prints nothing to standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Compact(), c.compact);
    const std::vector<std::string> backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    // The backup holds the file as it was before the edit, byte for byte.
    EXPECT_EQ(ReadFile(saves / "editor-backups" / backups[0]), kHero);
  }
}

// Exit 2 marks argument errors (an unknown type, a missing type, an unknown direction, an unknown
// character); exit 1 marks edits refused for the save's content, and only those must say that
// nothing was written. Each case must leave a message on stderr.
TEST_F(TreeCommands, RefusalsWriteNothingAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  // Moving the first element up or the last one down is refused, and so is moving a named member.
  // Removing or renaming the root is refused too.
  const Case cases[] = {
      {{"add", "Hero", "Stats", "number", "12a", "--name", "Luck"}, 1},  // not a number
      {{"add", "Hero", "Stats", "boolean", "yes", "--name", "Luck"}, 1},
      {{"add", "Hero", "Stats", "number", "7"}, 1},                      // a member needs a name
      {{"add", "Hero", "Stats", "number", "7", "--name", "Level"}, 1},   // taken
      {{"add", "Hero", "Stats", "number", "7", "--name", "a.b"}, 1},     // its path would break
      {{"add", "Hero", "Stats", "number", "7", "--name", "a[0]"}, 1},
      {{"add", "Hero", "Bag", "number", "7", "--name", "x"}, 1},         // an element has no name
      {{"add", "Hero", "Stats.Level", "number", "7", "--name", "x"}, 1},  // no container
      {{"add", "Hero", "Nope", "number", "7"}, 1},
      {{"add", "Hero", "Bag", "object", "{}"}, 1},                       // takes no value
      {{"add", "Hero", "Bag", "integer", "7"}, 2},                       // no such type
      {{"add", "Hero", "Bag"}, 2},
      {{"remove", "Hero", ""}, 1},  // the whole save
      {{"remove", "Hero", "Nope"}, 1},
      {{"rename", "Hero", "Bag[0]", "x"}, 1},  // an element's name is its position
      {{"rename", "Hero", "", "x"}, 1},
      {{"rename", "Hero", "Stats.Gold", "Level"}, 1},
      {{"rename", "Hero", "Stats.Gold", ""}, 1},
      {{"rename", "Hero", "Stats.Gold", "G.old"}, 1},
      {{"rename", "Hero", "Nope", "x"}, 1},
      {{"move", "Hero", "Bag[0]", "up"}, 1},
      {{"move", "Hero", "Bag[2]", "down"}, 1},
      {{"move", "Hero", "", "up"}, 1},
      {{"move", "Hero", "Nope", "up"}, 1},
      {{"move", "Hero", "Name", "down"}, 1},  // a member: found by name, not by place
      {{"move", "Hero", "Bag[0]", "sideways"}, 2},
      {{"remove", "Nobody", "Bag"}, 2},
  };
  for (const Case& c : cases) {
    // Adds the fourth argument to the label when there is one, since several cases share the
    // command and path.
    SCOPED_TRACE(c.args[0] + " " + c.args[2] + (c.args.size() > 3 ? " " + c.args[3] : ""));
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(result.err.empty());
    if (c.exitCode == 1) {
      EXPECT_NE(result.err.find("nothing was written"), std::string::npos) << result.err;
    }
  }
  // Checked once after every case has run, so a write by any one of them fails here, though
  // without naming which.
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Hero.json"}));  // no backup, no lock left
}

// Each of the four edit kinds meets two guards in turn: a save that does not parse, and the lock
// held by another FileLock.
TEST_F(TreeCommands, TheSavesGuardsHoldForEveryEdit) {
  const std::vector<std::vector<std::string>> edits = {
      {"add", "Hero", "Stats", "number", "1", "--name", "x"},
      {"remove", "Hero", "Stats.Level"},
      {"rename", "Hero", "Stats.Level", "L"},
      {"move", "Hero", "Bag[0]", "down"}};
  // The closing brace of the outer object is missing.
  const std::string damaged = R"({"Stats":{"Level":3,"Gold":"10"},"Bag":[1,2])";  // cut short
  for (const std::vector<std::string>& edit : edits) {
    SCOPED_TRACE(edit[0]);
    // A damaged save: refused, then written with --force.
    WriteFile(saves / "Hero.json", damaged);
    const CliResult refused = Run(edit);
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("damaged"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), damaged);
    // --force goes at the end of the arguments; the test only checks that the file changed, not
    // what it now holds.
    std::vector<std::string> forced = edit;
    forced.push_back("--force");
    const CliResult written = Run(forced);
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_NE(ReadFile(saves / "Hero.json"), damaged);

    // Another editor holding the lock: nothing is written.
    WriteFile(saves / "Hero.json", kHero);
    // Declared inside the loop, so each edit faces a lock object of its own, taken on the
    // ".Hero.json.lock" file beside the save.
    platform::FileLock other;
    ASSERT_EQ(other.Take(testsupport::Utf8(saves / ".Hero.json.lock"), 0), platform::LockOutcome::kTaken);
    const CliResult locked = Run(edit);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_NE(locked.err.find("another editor is saving this character"), std::string::npos)
        << locked.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
  }
}

}  // namespace
