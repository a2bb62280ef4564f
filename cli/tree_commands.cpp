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

const std::vector<std::string> kTypeWords = {"text", "number", "boolean", "null", "object", "array"};

// The node PATH names; 0 (printed, exit 1) when there is none.
int32_t NodeAt(const JsonDocument& document, const std::string& path, bool raw, int* status) {
  const int32_t node = document.FindPath(ToEngine(path, raw));
  if (node == 0) *status = Fail(kExitFailed, "no node at '" + path + "'; nothing was written");
  return node;
}

// A refused edit: its reason in English, exit 1; an edit made: the character saved.
int Finish(CharacterSession& session, const std::string& path, const TreeEdit& edit) {
  if (edit.ok()) return session.Save();
  std::string reason = platform::GbkToUtf8(TreeRefusalText(edit.refusal, Language::kEnglish));
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  return Fail(kExitFailed, (path.empty() ? std::string("the whole save") : "'" + path + "'") + ": " +
                               reason + "; nothing was written");
}

class TreeCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "tree", "every node of a character: path, type, value");
    AddName(command);
    command->add_option("PATH", path_, "the node to list with all below it (default: the whole save)");
    command->add_option("--depth", depth_, "levels below PATH")->check(CLI::NonNegativeNumber);
    command->add_option("--find", find_, "only the nodes whose path or value holds TEXT, and those above them");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    const JsonDocument& document = session.character().document();
    const int32_t node = document.FindPath(ToEngine(path_, raw_));
    if (node == 0) return Fail(kExitFailed, "no node at '" + path_ + "'");
    WriteTreeRows(document, node, {depth_, find_, raw_}, [](std::string_view rows) { WriteOut(rows); });
    return kExitOk;
  }

 private:
  std::string path_;
  std::optional<int32_t> depth_;
  std::optional<std::string> find_;
};

class AddNodeCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command =
        AddCommand(app, "add", "add a node at the end of an object or array and save");
    AddName(command);
    command->add_option("PATH", path_, "the object or array")->required();
    command->add_option("TYPE", type_, "text, number, boolean, null, object or array")
        ->required()
        ->check(CLI::IsMember(kTypeWords));
    command->add_option("VALUE", value_, "the value, as typed into the window");
    name_option_ = command->add_option("--name", member_, "the member's name (in an object)");
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    OpenCharacter& character = session.character();
    int status = kExitOk;
    const int32_t container = NodeAt(character.document(), path_, raw_, &status);
    if (container == 0) return status;
    if (character.document().Nodes()[container - 1].type == kArray && name_option_->count() > 0)
      return Fail(kExitFailed, "'" + path_ + "' is an array: an element takes no name (--name is "
                               "for a member of an object); nothing was written");
    const TreeEdit edit = AddTreeChild(character, container, std::nullopt, *TreeTypeOfWord(type_),
                                       ToCell(value_, raw_), ToCell(member_, raw_));
    return Finish(session, path_, edit);
  }

 private:
  std::string path_;
  std::string type_;
  std::string value_;
  std::string member_;
  CLI::Option* name_option_ = nullptr;
};

class RemoveCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "remove", "remove a node and all below it, and save");
    AddName(command);
    command->add_option("PATH", path_, "the node")->required();
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    int status = kExitOk;
    const int32_t node = NodeAt(session.character().document(), path_, raw_, &status);
    if (node == 0) return status;
    return Finish(session, path_, RemoveTreeNode(session.character(), node));
  }

 private:
  std::string path_;
};

class RenameCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "rename", "rename a member of an object, and save");
    AddName(command);
    command->add_option("PATH", path_, "the member")->required();
    command->add_option("NEWNAME", newName_, "its new name")->required();
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    int status = kExitOk;
    const int32_t node = NodeAt(session.character().document(), path_, raw_, &status);
    if (node == 0) return status;
    return Finish(session, path_, RenameTreeNode(session.character(), node, ToCell(newName_, raw_)));
  }

 private:
  std::string path_;
  std::string newName_;
};

class MoveCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command =
        AddCommand(app, "move", "swap an element with the one before (up) or after it (down), and save");
    AddName(command);
    command->add_option("PATH", path_, "the element")->required();
    command->add_option("DIRECTION", direction_, "up or down")
        ->required()
        ->check(CLI::IsMember({"up", "down"}));
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.Open(name_)) return failed;
    int status = kExitOk;
    const int32_t node = NodeAt(session.character().document(), path_, raw_, &status);
    if (node == 0) return status;
    return Finish(session, path_, MoveTreeNode(session.character(), node, direction_ == "up"));
  }

 private:
  std::string path_;
  std::string direction_;
};

}  // namespace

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
