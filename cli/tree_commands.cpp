// fendra-cli tree | add | remove | rename | move: every node of a character, and the edits of the
// window's tree of all data, each saved as `set` saves.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/node_types.h"
#include "app/tree_edits.h"
#include "cli/character_commands.h"
#include "cli/character_session.h"
#include "cli/tree_rows.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace cli {

namespace {

// These are the TYPE words add accepts. CLI::IsMember checks them while parsing, so
// AddNodeCommand::Edit can dereference TreeTypeOfWord's result unchecked.
const std::vector<std::string> kTypeWords = {"text", "number", "boolean", "null", "object", "array"};

// The node PATH names; 0 (printed, exit 1) when there is none.
int32_t NodeAt(const JsonDocument& document, const std::string& path, bool raw, int* status) {
  // The path is converted with ToEngine unless raw, and FindPath returns 0 for no node. Status is
  // written only on that failure, so callers must start it at kExitOk.
  const int32_t node = document.FindPath(ToEngine(path, raw));
  if (node == 0) *status = Fail(kExitFailed, "no node at '" + path + "'; nothing was written");
  return node;
}

// A refused edit: its reason in English, exit 1; an edit made: the character saved.
int Finish(CharacterSession& session, const std::string& path, const TreeEdit& edit) {
  // A successful edit returns whatever exit status Save gives. A refused edit never reaches Save.
  if (edit.ok()) return session.Save();
  // The engine's refusal text is GBK and is converted to UTF-8 for the terminal.
  std::string reason = platform::GbkToUtf8(TreeRefusalText(edit.refusal, Language::kEnglish));
  // The final period is dropped because "; nothing was written" follows. For example, "It is
  // locked." becomes "'a.b': It is locked; nothing was written".
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  // An empty path is the root of the document, printed as "the whole save" instead of ''.
  return Fail(kExitFailed, (path.empty() ? std::string("the whole save") : "'" + path + "'") + ": " +
                               reason + "; nothing was written");
}

// This is the help text for the force option that every edit command passes to CharacterCommand;
// tree passes none.
constexpr const char* kForce = "save over a damaged save or one changed on disk";

class TreeCommand : public CharacterCommand {
 public:
  explicit TreeCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "tree", "every node of a character: path, type, value",
                         {.name = true}) {}

 protected:
  void AddArguments(CLI::App& command) override {
    command.add_option("PATH", path_, "the node to list with all below it (default: the whole save)");
    // Negative depths are rejected by the parser. A depth of 0 lists only PATH itself, because
    // WriteTreeRows counts levels below the first node.
    command.add_option("--depth", depth_, "levels below PATH")->check(CLI::NonNegativeNumber);
    command.add_option("--find", find_,
                       "only the nodes whose path or value holds TEXT, and those above them");
  }
  int Run(CharacterSession& session) override {
    const JsonDocument& document = session.character().document();
    const int32_t node = document.FindPath(ToEngine(path_, raw_));
    // Unlike NodeAt, this message omits "nothing was written", since tree never saves.
    if (node == 0) return Fail(kExitFailed, "no node at '" + path_ + "'");
    // Rows reach WriteOut a block at a time, so a whole save is never gathered into one string.
    WriteTreeRows(document, node, {depth_, find_, raw_}, [](std::string_view rows) { WriteOut(rows); });
    return kExitOk;
  }

 private:
  std::string path_;
  // When unset, every level is listed.
  std::optional<int32_t> depth_;
  // When unset, every node within the depth is listed.
  std::optional<std::string> find_;
};

// The four edits: PATH, then what each takes; the node at PATH is edited, then the character saved.
class TreeEditCommand : public CharacterCommand {
 public:
  TreeEditCommand(const GlobalOptions& globals, const char* command, const char* description)
      : CharacterCommand(globals, command, description, {.name = true, .force = kForce}) {}

 protected:
  void AddArguments(CLI::App& command) override {
    command.add_option("PATH", path_, "the node")->required();
    AddEditArguments(command);
  }
  virtual void AddEditArguments(CLI::App& command) = 0;
  virtual TreeEdit Edit(CharacterSession& session, int32_t node) = 0;
  // Steps run in order: find the node, run the subclass's Edit, then either stop on a command-line
  // refusal or call Finish, which saves or reports the engine's refusal.
  int Run(CharacterSession& session) override {
    int status = kExitOk;
    const int32_t node = NodeAt(session.character().document(), path_, raw_, &status);
    if (node == 0) return status;
    // A refusal of the command line's own (an argument that fits no such node) has been said.
    const TreeEdit edit = Edit(session, node);
    // Refuse has already printed its reason, and the empty TreeEdit it returned is not passed to
    // Finish.
    if (refused_) return kExitFailed;
    return Finish(session, path_, edit);
  }
  // Refuses before the edit: prints the reason (exit 1).
  TreeEdit Refuse(const std::string& reason) {
    // This flag makes Run return exit 1 without saving, whatever the returned TreeEdit holds.
    refused_ = true;
    Fail(kExitFailed, "'" + path_ + "' " + reason + "; nothing was written");
    return {};
  }

  std::string path_;

 private:
  // Only Refuse sets this, and Run checks it after Edit returns.
  bool refused_ = false;
};

class AddNodeCommand : public TreeEditCommand {
 public:
  explicit AddNodeCommand(const GlobalOptions& globals)
      : TreeEditCommand(globals, "add", "add a node at the end of an object or array and save") {}

 protected:
  void AddEditArguments(CLI::App& command) override {
    command.add_option("TYPE", type_, "text, number, boolean, null, object or array")
        ->required()
        ->check(CLI::IsMember(kTypeWords));
    command.add_option("VALUE", value_, "the value, as typed into the window");
    nameOption_ = command.add_option("--name", member_, "the member's name (in an object)");
  }
  TreeEdit Edit(CharacterSession& session, int32_t container) override {
    OpenCharacter& character = session.character();
    // Node numbers start at 1 and Nodes() at 0, hence container - 1. --name on an array is refused
    // here before any edit, while on an object or when omitted, member_ is passed as it is (empty
    // if not given).
    if (character.document().Nodes()[container - 1].type == kArray && nameOption_->count() > 0)
      return Refuse("is an array: an element takes no name (--name is for a member of an object)");
    // The word reaching this call has passed the IsMember check, so the dereference always has a
    // value.
    return AddTreeChild(character, container, std::nullopt, *TreeTypeOfWord(type_),
                        ToCell(value_, raw_), ToCell(member_, raw_));
  }

 private:
  std::string type_;
  std::string value_;
  std::string member_;
  CLI::Option* nameOption_ = nullptr;
};

class RemoveCommand : public TreeEditCommand {
 public:
  explicit RemoveCommand(const GlobalOptions& globals)
      : TreeEditCommand(globals, "remove", "remove a node and all below it, and save") {}

 protected:
  // remove takes nothing beyond PATH.
  void AddEditArguments(CLI::App& /*command*/) override {}
  TreeEdit Edit(CharacterSession& session, int32_t node) override {
    return RemoveTreeNode(session.character(), node);
  }
};

class RenameCommand : public TreeEditCommand {
 public:
  explicit RenameCommand(const GlobalOptions& globals)
      : TreeEditCommand(globals, "rename", "rename a member of an object, and save") {}

 protected:
  void AddEditArguments(CLI::App& command) override {
    command.add_option("NEWNAME", newName_, "its new name")->required();
  }
  TreeEdit Edit(CharacterSession& session, int32_t node) override {
    // NEWNAME goes through ToCell unless raw, like add's VALUE and --name.
    return RenameTreeNode(session.character(), node, ToCell(newName_, raw_));
  }

 private:
  std::string newName_;
};

class MoveCommand : public TreeEditCommand {
 public:
  explicit MoveCommand(const GlobalOptions& globals)
      : TreeEditCommand(globals, "move",
                        "swap an element with the one before (up) or after it (down), and save") {}

 protected:
  void AddEditArguments(CLI::App& command) override {
    command.add_option("DIRECTION", direction_, "up or down")
        ->required()
        ->check(CLI::IsMember({"up", "down"}));
  }
  TreeEdit Edit(CharacterSession& session, int32_t node) override {
    // Only "up" or "down" passes the IsMember check, so false here means down.
    return MoveTreeNode(session.character(), node, direction_ == "up");
  }

 private:
  std::string direction_;
};

}  // namespace

// This returns one instance of each of the five commands: tree first, then the four edits.
std::vector<std::unique_ptr<Command>> TreeCommands(const GlobalOptions& globals) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<TreeCommand>(globals));
  commands.push_back(std::make_unique<AddNodeCommand>(globals));
  commands.push_back(std::make_unique<RemoveCommand>(globals));
  commands.push_back(std::make_unique<RenameCommand>(globals));
  commands.push_back(std::make_unique<MoveCommand>(globals));
  return commands;
}

}  // namespace cli
