// fendra-cli export-item | import-item | copy-item: an equipped item whole, between characters
// and item files (app/item_file.h).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/item_file.h"
#include "cli/character_commands.h"
#include "cli/character_session.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace cli {
namespace {

// Why an item file is refused, for the terminal.
std::string Reason(const ItemFileRead& read) {
  // Maps each error to the text shown after the file name. kNone falls through the break to the
  // empty string below.
  switch (read.error) {
    case ItemFileError::kNone: break;
    case ItemFileError::kTooLarge:
      return "larger than an item file can be (" + std::to_string(kLargestItemFile) + " bytes)";
    // Only the kNotJson and kOtherVersion texts use `read.detail`.
    case ItemFileError::kNotJson: return "not JSON (" + read.detail + ")";
    case ItemFileError::kOtherFormat: return std::string("not an item file (no \"Format\": \"") + kItemFileFormat + "\")";
    case ItemFileError::kOtherVersion:
      return "an item file of version " + read.detail + "; this version reads version " +
             std::to_string(kItemFileVersion);
    case ItemFileError::kNoItem: return "holds no item object";
    case ItemFileError::kNoItemId: return "its item has no ItemId";
  }
  return {};
}

class ItemCommand : public CharacterCommand {
 protected:
  using CharacterCommand::CharacterCommand;

  // CLI11's NonNegativeNumber check refuses a negative SLOT during parsing, before Execute runs.
  void AddSlot(CLI::App* command) {
    command->add_option("SLOT", slot_, "the slot's number, as `slots` prints it")
        ->required()
        ->check(CLI::NonNegativeNumber);
  }
  // As CharacterSession finds it, without listing the characters again.
  std::string DataFolder() const { return globals_.data ? *globals_.data : platform::ProgramFolder(); }
  // Builds, for example, "slot 3 (X)" when data_.ini names slot 3 X, and just "slot 3" when it
  // names no slot 3. SlotOf is looked up again on each call.
  std::string SlotText() const {
    const SlotNames names = SlotOf(DataFolder(), slot_);
    std::string text = "slot " + std::to_string(slot_);
    if (!names.name.empty()) text += " (" + ToTerminal(names.name, raw_) + ")";
    return text;
  }

  // The item file of slot SLOT of the character `name` in *bytes; 0, or the exit status.
  int ExportFrom(const std::string& name, std::string* bytes) {
    SessionOptions options = Options();
    options.writes = false;  // only read
    CharacterSession session(options);
    if (const int failed = session.Open(name)) return failed;
    // Every outcome other than kWritten becomes a failure naming the slot and the character. The
    // return below is reached only for a value none of these cases match.
    switch (ItemFileBytes(session.character().document(), slot_, bytes)) {
      case ItemExport::kWritten: return 0;
      case ItemExport::kNoInventory:
        return Fail(kExitFailed, name + " has no InventoryEquipped array; nothing was written");
      case ItemExport::kEmptySlot:
        return Fail(kExitFailed, SlotText() + " of " + name + " holds no item; nothing was written");
      case ItemExport::kNotAnItem:
        return Fail(kExitFailed, SlotText() + " of " + name +
                                     " holds no item with an ItemId; nothing was written");
    }
    return kExitFailed;
  }

  // Puts the item of an item file into slot SLOT of the character `name` and saves it.
  int ImportInto(const std::string& name, const JsonDocument& item) {
    // The checks run in this order: a blocked placement, an occupied slot, a slot the item does
    // not name, an unchanged slot, then PutItem and Save. Each refusal returns before Save, so
    // nothing is written.
    CharacterSession session(Options());
    if (const int failed = session.Open(name)) return failed;
    OpenCharacter& character = session.character();
    JsonDocument& document = character.document();
    // The slot's data_.ini section is looked up once here and handed to PlaceItem for the
    // slot-match check.
    const SlotNames slot = SlotOf(DataFolder(), slot_);
    const ItemPlacement placement = PlaceItem(document, slot_, slot.section, item);
    switch (placement.block) {
      case ItemPlacement::Block::kNone: break;
      case ItemPlacement::Block::kNoInventory:
        return Fail(kExitFailed, name + " has no InventoryEquipped array; nothing was written");
      // The message bounds the usable slots by the array's length. With 5 items, slots 0 to 5 are
      // named as accepted and slot 6 is refused.
      case ItemPlacement::Block::kPastTheEnd:
        return Fail(kExitFailed, SlotText() + " is past the end of InventoryEquipped, which holds " +
                                     std::to_string(placement.elements) + " items (an item can go into slots 0 to " +
                                     std::to_string(placement.elements) + "); nothing was written");
    }
    if (placement.replacesItem && !force_) {
      // The item already in the slot is named by its ItemId, read from the character document.
      // When it has none, the message says "an item".
      const std::string held = ItemIdOf(document, document.ResolveNode(EquippedItemPath(slot_)));
      return Fail(kExitFailed, SlotText() + " of " + name + " holds " +
                                   (held.empty() ? std::string("an item") : DecodedToTerminal(held, raw_)) +
                                   "; nothing was written (--force replaces it)");
    }
    if (placement.slotMismatch && !force_) {
      int32_t type = 0;
      // The item's Slot member is looked up; 0 means it has none. `type` receives the member's
      // kind, so a Slot that is not a string is treated like a missing one.
      const int32_t itemSlot = item.ChildNamed(1, "Slot");
      const std::string itemSlotText = itemSlot ? item.GetValue({}, itemSlot, &type) : std::string();
      std::string why;
      if (slot.section.empty()) why = "data_.ini names no slot " + std::to_string(slot_) + ", so whether the item fits is not known";
      else if (itemSlot == 0 || type != kString) why = "the item names no Slot, so whether it fits " + SlotText() + " is not known";
      else why = "the item is for slot \"" + DecodedToTerminal(itemSlotText, raw_) + "\", not \"" +
                 ToTerminal(slot.section, raw_) + "\"";
      return Fail(kExitFailed, why + "; nothing was written (--force puts it there)");
    }
    // A slot that already holds this exact item succeeds without saving, so repeating an import
    // leaves the save as it was.
    if (SlotHolds(document, slot_, item)) return kExitOk;  // nothing to write
    // PutItem makes its changes through the callback, which hands each one to `character.Record`
    // with its root. When PutItem returns false the slot cannot take the item and Save is never
    // reached.
    if (!PutItem(document, slot_, item, [&](int32_t root, const std::function<bool()>& edit) {
          return character.Record(root, edit);
        }))
      return Fail(kExitFailed, SlotText() + " of " + name + " cannot take the item; nothing was written");
    // Save's own status becomes the command's exit status.
    return session.Save();
  }

  int32_t slot_ = 0;
};

class ExportItemCommand : public ItemCommand {
 public:
  using ItemCommand::ItemCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "export-item", "write the item of a slot to an item file");
    AddName(command);
    AddSlot(command);
    command->add_option("FILE", file_, "the item file to write (- writes standard output)")->required();
    command->add_flag("--force", force_, "write over FILE when it exists");
    return command;
  }
  int Execute() override {
    std::string bytes;
    if (const int failed = ExportFrom(name_, &bytes)) return failed;
    // Writing to standard output needs no --force and no existence check.
    if (file_ == "-") {
      WriteOut(bytes);
      return kExitOk;
    }
    // An existing FILE is refused with kExitFailed before anything is written. A failed atomic
    // replace gives kExitUsage with the platform's error text.
    if (platform::FileExists(file_) && !force_)
      return Fail(kExitFailed, file_ + " exists; nothing was written (--force writes over it)");
    std::string error;
    if (!platform::ReplaceFileAtomically(file_, bytes, &error))
      return Fail(kExitUsage, file_ + ": cannot write (" + error + ")");
    return kExitOk;
  }

 private:
  std::string file_;
};

class ImportItemCommand : public ItemCommand {
 public:
  using ItemCommand::ItemCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command =
        AddCommand(app, "import-item", "put the item of an item file into a slot and save");
    AddName(command);
    AddSlot(command);
    command->add_option("FILE", file_, "the item file (- reads standard input)")->required();
    AddForce(command,
             "replace the slot's item, put an item into a slot it does not name, and save over a "
             "damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    const std::optional<std::string> bytes = ReadInputFile(file_);
    if (!bytes) return Fail(kExitUsage, file_ + ": cannot read");
    // The item file is read and checked before any character is opened, so a bad file fails
    // without touching a save.
    const ItemFileRead read = ReadItemFile(*bytes);
    if (read.error != ItemFileError::kNone)
      return Fail(kExitFailed, file_ + ": " + Reason(read) + "; nothing was written");
    return ImportInto(name_, read.item);
  }

 private:
  std::string file_;
};

class CopyItemCommand : public ItemCommand {
 public:
  using ItemCommand::ItemCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "copy-item",
                                   "copy the item of a slot into the same slot of another character and save it");
    command->add_option("FROM", name_, "the character the item is taken from")->required();
    AddSlot(command);
    command->add_option("TO", to_, "the character that gets it")->required();
    AddForce(command,
             "replace TO's item, put the item into a slot it does not name, and save over a "
             "damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    // Exactly what export-item writes and import-item reads, without the file.
    std::string bytes;
    // ExportFrom's read-only session closes when it returns, before ImportInto opens TO.
    if (const int failed = ExportFrom(name_, &bytes)) return failed;
    // The exported bytes go through the same check import-item applies, so copy-item accepts
    // exactly what export-item followed by import-item would.
    const ItemFileRead read = ReadItemFile(bytes);
    if (read.error != ItemFileError::kNone)
      return Fail(kExitFailed, name_ + ": " + Reason(read) + "; nothing was written");
    return ImportInto(to_, read.item);
  }

 private:
  std::string to_;
};

}  // namespace

// Each command is built with the same global options, which supply the data folder and session
// settings.
std::vector<std::unique_ptr<Command>> ItemCommands(const GlobalOptions& globals) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ExportItemCommand>(globals));
  commands.push_back(std::make_unique<ImportItemCommand>(globals));
  commands.push_back(std::make_unique<CopyItemCommand>(globals));
  return commands;
}

}  // namespace cli
