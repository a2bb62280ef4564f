// fendra-cli json set | rename | insert | delete | replace: one engine operation on FILE, then the
// node table printed, or with --write the edited document saved over FILE as a character is.
#include "cli/json_edit_commands.h"

#include <CLI/CLI.hpp>

#include "app/cell_text.h"
#include "app/character_file.h"
#include "app/save_lock.h"
#include "cli/character_session.h"
#include "cli/json_output.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace cli {

// The reading commands pass `pathRequired` false, so an omitted PATH leaves `path_` empty, which
// is the root. The edit commands pass true.
CLI::App* JsonTargetCommand::AddTarget(CLI::App& json, const std::string& name,
                                       const std::string& description, bool pathRequired) {
  CLI::App* command = json.add_subcommand(name, description);
  command->add_option("FILE", file_, "the JSON file (\"-\": standard input)")->required();
  CLI::Option* path = command->add_option("PATH", path_, "the node's path (\"\": the root)");
  if (pathRequired) path->required();
  // The option is kept so Index can tell an omitted --index from `--index 0`.
  indexOption_ = command->add_option("--index", index_, "node index (wins over PATH)");
  command->add_flag("--raw", raw_, "no UTF-8 <-> GBK conversion");
  return command;
}

namespace {

// The option's value when it was given on the command line, else none.
std::optional<int32_t> Given(const CLI::Option* option, int32_t value) {
  // `--index 0` gives an optional holding 0, while an option that was never given gives none.
  return option->count() > 0 ? std::optional<int32_t>(value) : std::nullopt;
}

}  // namespace

int JsonTargetCommand::Load(JsonDocument& document, LoadedCharacter* loaded) const {
  std::string error;
  // LoadJsonFile's error text becomes a usage failure.
  return LoadJsonFile(file_, raw_, document, loaded, &error) ? 0 : Fail(kExitUsage, error);
}

std::optional<int32_t> JsonTargetCommand::Index() const { return Given(indexOption_, index_); }

// PATH is converted to the engine's encoding unless --raw.
std::string JsonTargetCommand::EnginePath() const { return ToEngine(path_, raw_); }

namespace {

// An edit command: FILE PATH ... [--index N] [--write] [--force] [--raw].
class JsonEditCommand : public JsonTargetCommand {
 public:
  int Execute() override {
    // `--write` with "-" is refused before any lock is taken. Without --write, Take is never
    // called and the SaveLock holds nothing.
    if (write_ && file_ == "-") return Fail(kExitUsage, "--write needs a file, not -");
    // A writer holds the file's lock from reading it to writing it, as the character commands do.
    SaveLock lock;
    if (write_) {
      std::string error;
      switch (lock.Take(file_, &error)) {
        case SaveLock::State::kHeld: break;
        case SaveLock::State::kBusy:
          return Fail(kExitFailed, file_ + ": another editor is saving this file; nothing was "
                                           "written (try again when it is done)");
        case SaveLock::State::kFailed: return Fail(kExitUsage, error);
      }
    }
    JsonDocument document;
    LoadedCharacter loaded;
    // `loaded` keeps what SaveCharacter needs from the file as it was read.
    if (const int failed = Load(document, &loaded)) return failed;
    int32_t nodeIndex = 0;
    const int64_t result = Apply(document, &nodeIndex);
    const std::string resultLine =
        "result\t" + std::to_string(result) + '\t' + std::to_string(nodeIndex) + '\n';
    // Without --write, the result line and the node table are printed even when the operation
    // failed; the exit status still reports the failure.
    if (!write_) {
      WriteOut(resultLine + FormatNodeLines(document, raw_));
      return result == 0 ? kExitFailed : kExitOk;
    }
    // A failed operation changed nothing and writes nothing.
    if (result != 0) {
      // --force fills both save options, as its help describes: write over a damaged file and over
      // one changed since it was read. Passing the lock lets the save use the lock taken before
      // loading.
      const SaveResult saved = SaveCharacter(document, loaded, {force_, force_}, nullptr, &lock);
      if (!saved.saved()) return Fail(ExitStatusOf(saved.outcome), saved.Describe());
    }
    // After a save only the result line is printed, never the node table.
    WriteOut(resultLine);
    return result == 0 ? kExitFailed : kExitOk;
  }

 protected:
  CLI::App* AddEdit(CLI::App& json, const std::string& name, const std::string& description) {
    // Edit commands pass true, so PATH is required for them.
    CLI::App* command = AddTarget(json, name, description, true);
    command->add_flag("--write", write_,
                      "save the edited document over FILE as the editor saves a character");
    command->add_flag("--force", force_,
                      "with --write: write even over a damaged file or one changed since it was read");
    return command;
  }
  // The operation; returns its result as a number and sets the node it reports.
  virtual int64_t Apply(JsonDocument& document, int32_t* nodeIndex) = 0;

  // A text for SetValue or SetName. Escaping off stores the engine's text as it is. Otherwise the
  // text is taken as typed in a cell: a character GBK cannot hold arrives as \uXXXX, which the
  // setter's own escaping would turn into a backslash and letters, so such a text is escaped here
  // (escape flags as given) and handed over with escaping off.
  std::string SetterText(const std::string& utf8, std::optional<int32_t>& escapeFlags) const {
    const int32_t flags = escapeFlags.value_or(kEscapeJson);
    if (raw_ || flags == kStoreAsIs) return ToEngine(utf8, raw_);
    std::string text = ToCell(utf8, raw_);
    if (text == platform::Utf8ToGbkWithQuestionMarks(utf8)) return text;
    escapeFlags = kStoreAsIs;
    return StoredTextOf(text, (flags & kEscapeNonAscii) != 0, (flags & kEscapeSlash) != 0);
  }

  bool write_ = false;
  bool force_ = false;
};

class SetCommand : public JsonEditCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddEdit(json, "set", "set a node's value (SetValue)");
    command->add_option("VALUE", value_, "the new value")->required();
    typeOption_ = command->add_option("--type", type_, "0 automatic, 1 number, 2 string, 3 boolean");
    escapeOption_ = command->add_option("--escape", escape_, "escapeFlags");
    return command;
  }
  int64_t Apply(JsonDocument& document, int32_t* nodeIndex) override {
    std::optional<int32_t> flags = Given(escapeOption_, escape_);
    const std::string text = SetterText(value_, flags);
    // A --type that is not given reaches SetValue as an empty optional, not as 0.
    return document.SetValue(EnginePath(), Index(), text, Given(typeOption_, type_), flags,
                             nodeIndex)
               ? 1
               : 0;
  }

 private:
  std::string value_;
  int32_t type_ = 0;
  int32_t escape_ = 0;
  CLI::Option* typeOption_ = nullptr;
  CLI::Option* escapeOption_ = nullptr;
};

class RenameCommand : public JsonEditCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddEdit(json, "rename", "rename a member or move an element (SetName)");
    command->add_option("NAME", name_, "the new name, or the new index of an element")->required();
    escapeOption_ = command->add_option("--escape", escape_, "escapeFlags");
    return command;
  }
  int64_t Apply(JsonDocument& document, int32_t* nodeIndex) override {
    std::optional<int32_t> flags = Given(escapeOption_, escape_);
    const std::string name = SetterText(name_, flags);
    // The flags SetterText may have changed go to SetName with the text.
    return document.SetName(EnginePath(), Index(), name, flags, nodeIndex) ? 1 : 0;
  }

 private:
  std::string name_;
  int32_t escape_ = 0;
  CLI::Option* escapeOption_ = nullptr;
};

class InsertCommand : public JsonEditCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddEdit(json, "insert", "insert a null member or element (InsertChild)");
    positionOption_ = command->add_option("--position", position_, "0-based position");
    nameOption_ = command->add_option("--name", name_, "member name, or \"[i]\"");
    return command;
  }
  int64_t Apply(JsonDocument& document, int32_t* nodeIndex) override {
    std::optional<std::string> name;
    // The name is converted only when --name was given. Without --position, InsertChild gets an
    // empty optional.
    if (nameOption_->count() > 0) name = ToEngine(name_, raw_);
    const int32_t r = document.InsertChild(
        EnginePath(), Index(), Given(positionOption_, position_),
        name ? std::optional<std::string_view>(*name) : std::nullopt);
    *nodeIndex = r;
    return r;
  }

 private:
  int32_t position_ = 0;
  std::string name_;
  CLI::Option* positionOption_ = nullptr;
  CLI::Option* nameOption_ = nullptr;
};

class DeleteCommand : public JsonEditCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    return AddEdit(json, "delete", "remove a node and its subtree");
  }
  int64_t Apply(JsonDocument& document, int32_t* nodeIndex) override {
    const std::string path = EnginePath();
    *nodeIndex = document.ResolveNode(path, Index());
    return document.DeleteNode(path, Index()) ? 1 : 0;
  }
};

class ReplaceCommand : public JsonEditCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddEdit(json, "replace", "replace a node by parsed JSON text");
    command->add_option("JSONTEXT", text_, "the JSON text")->required();
    command->add_flag("--keep-name", keepName_, "take the name the text gives its member");
    return command;
  }
  int64_t Apply(JsonDocument& document, int32_t* nodeIndex) override {
    // With --keep-name the member takes the name given in JSONTEXT.
    return document.InsertJsonText(EnginePath(), Index(), ToEngine(text_, raw_), keepName_,
                                   nodeIndex)
               ? 1
               : 0;
  }

 private:
  std::string text_;
  bool keepName_ = false;
};

}  // namespace

// One object per edit subcommand, in the order set, rename, insert, delete, replace; JsonCommands
// adds them after its own.
std::vector<std::unique_ptr<Command>> JsonEditCommands() {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<SetCommand>());
  commands.push_back(std::make_unique<RenameCommand>());
  commands.push_back(std::make_unique<InsertCommand>());
  commands.push_back(std::make_unique<DeleteCommand>());
  commands.push_back(std::make_unique<ReplaceCommand>());
  return commands;
}

}  // namespace cli
