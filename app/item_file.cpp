/*
 * Reads and writes item files and places an item into a character's InventoryEquipped array. Nodes
 * are numbered from 1 into Nodes() (node n is Nodes()[n - 1]), node 1 is the root, and 0 means
 * none throughout. ElementAt finds the array and the slot's element, which ItemFileBytes,
 * PlaceItem and PutItem all start from; PlaceItem and PutItem keep the same rule that only an
 * existing element or the index just past the last may be filled.
 */
#include "app/item_file.h"

#include <cstring>
#include <vector>

#include "app/text_encoding.h"
#include "ini/ini_document.h"
#include "platform/folders.h"
#include "json/node_text.h"
#include "platform/codepage.h"

namespace {

constexpr std::string_view kInventory = "InventoryEquipped";

// The element at index `slot` of the character's InventoryEquipped (0: none); *array gets the
// array (0 when the character has none).
int32_t ElementAt(const JsonDocument& character, int32_t slot, int32_t* array) {
  *array = 0;
  if (character.NodeCount() == 0 || character.Nodes()[0].type != kObject) return 0;
  const int32_t found = character.ChildNamed(1, kInventory);
  if (found == 0 || character.Nodes()[found - 1].type != kArray) return 0;
  *array = found;
  // A negative slot gives no element even when the array exists, so PlaceItem reports it past the
  // end.
  return slot < 0 ? 0 : character.ChildNamed(found, ElementName(slot));
}

int32_t Count(const JsonDocument& document, int32_t container) {
  int32_t count = 0;
  for (int32_t c = document.FirstChild(container); c != 0; c = document.NextSibling(c)) ++count;
  return count;
}

// The member `name` of the root object, decoded; *type its type (0 when absent).
std::string RootMember(const JsonDocument& document, std::string_view name, int32_t* type) {
  *type = 0;
  const int32_t node = document.ChildNamed(1, name);
  if (node == 0) return {};
  return document.GetValue({}, node, type, true);
}

}  // namespace

std::string EquippedItemPath(int32_t slot) { return std::string(kInventory) + ElementName(slot); }

SlotNames SlotOf(const std::string& dataFolder, int32_t slot) {
  IniDocument slots;
  slots.LoadFile(platform::WithTrailingSeparator(dataFolder) + "data_.ini");
  std::vector<std::string> sections;
  const int32_t count = slots.GetSectionNames(&sections);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& section = sections[static_cast<size_t>(i)];
    // A section without an ID reads as 0, so slot 0 also matches the first such section; the name
    // falls back to the section's own name.
    if (slots.GetInteger(section, "ID", 0) == slot) return {section, slots.GetText(section, "name", section)};
  }
  return {};
}

ItemExport ItemFileBytes(const JsonDocument& character, int32_t slot, std::string* bytes) {
  int32_t array = 0;
  const int32_t element = ElementAt(character, slot, &array);
  if (array == 0) return ItemExport::kNoInventory;
  if (element == 0 || character.Nodes()[element - 1].type == kNull) return ItemExport::kEmptySlot;
  const int32_t id = character.ChildNamed(element, "ItemId");
  // Only an object whose ItemId is a scalar is exported, the same test ReadItemFile makes, so
  // every file written here reads back.
  if (character.Nodes()[element - 1].type != kObject || id == 0 ||
      character.Nodes()[id - 1].type == kObject || character.Nodes()[id - 1].type == kArray)
    return ItemExport::kNotAnItem;
  JsonDocument item;
  character.CopySubtreeTo({}, element, item);
  JsonDocument file;
  // Item is null in the template and filled by the InsertDocument below.
  file.ParseText(std::string(R"({"Format":")") + kItemFileFormat + R"(","Version":)" +
                 std::to_string(kItemFileVersion) + R"(,"Item":null})");
  // The element's records as they are, under the name "Item".
  file.InsertDocument("Item", {}, item);
  bytes->clear();
  file.ToJsonUtf8({}, {}, *bytes, true);
  return ItemExport::kWritten;
}

std::string DefaultItemFileName(std::string_view slot, std::string_view itemId) {
  // Works on the UTF-8 bytes: each banned character is one byte below 0x80, so the bytes of a
  // multi-byte character never match and pass through.
  auto safe = [](std::string_view gbk) {
    const std::string utf8 = platform::GbkToUtf8(gbk);
    std::string out;
    for (const char c : utf8) {
      const auto b = static_cast<unsigned char>(c);
      // Windows refuses these in a name; "/" and NUL are Linux's own.
      if (b < 0x20 || b == 0x7F || std::strchr("<>:\"/\\|?*", c) != nullptr) out += '_';
      else out += c;
    }
    // A name of a few hundred bytes is refused by the file system; an id is never that long.
    if (out.size() > 80) {
      size_t cut = 80;
      while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
      out.resize(cut);
    }
    // Windows drops trailing dots and spaces from a name; a name of dots alone means a folder.
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    return out;
  };
  std::string slotPart = safe(slot);
  std::string idPart = safe(itemId);
  // E.g. slot "A/B" and ItemId "x." give "A_B-x.item.json"; a part left empty by the rules becomes
  // "slot" or "item".
  if (slotPart.empty()) slotPart = "slot";
  if (idPart.empty()) idPart = "item";
  return slotPart + "-" + idPart + ".item.json";
}

ItemFileRead ReadItemFile(std::string_view bytes) {
  ItemFileRead read;
  if (static_cast<int64_t>(bytes.size()) > kLargestItemFile) {
    read.error = ItemFileError::kTooLarge;
    return read;
  }
  // A byte-order mark, as an editor on Windows may add, is no part of the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Checked before the parser runs, with the offset counted after any byte-order mark; line and
  // column stay 0.
  if (const void* nul = std::memchr(bytes.data(), 0, bytes.size())) {
    read.error = ItemFileError::kNotJson;
    read.detail = "NUL byte at offset " +
                  std::to_string(static_cast<const char*>(nul) - bytes.data());
    return read;
  }
  JsonDocument file;
  // Converted to GBK as a save is held, with characters outside GBK as JSON escapes, so the item
  // matches what a loaded save holds.
  file.ParseText(Utf8ToGbkWithJsonEscapes(bytes), kStrict);
  std::string message;
  int32_t line = 0;
  int32_t column = 0;
  if (file.GetLastError(&message, nullptr, &line, &column) != 0) {
    read.error = ItemFileError::kNotJson;
    // The parser's line and column count from 0, the player's from 1; only the message's first
    // line is kept.
    read.line = line + 1;
    read.column = column + 1;
    read.detail = "line " + std::to_string(line + 1) + ", column " + std::to_string(column + 1) +
                  ": " + platform::GbkToUtf8(message.substr(0, message.find_first_of("\r\n")));
    return read;
  }
  // A text that parses without error may still be empty or end inside an open bracket.
  if (file.NodeCount() == 0 || !file.IsParseComplete()) {
    read.error = ItemFileError::kNotJson;
    read.detail = file.NodeCount() == 0 ? "the file is empty" : "the text ends before its brackets close";
    return read;
  }
  int32_t type = 0;
  if (file.Nodes()[0].type != kObject || RootMember(file, "Format", &type) != kItemFileFormat ||
      type != kString) {
    read.error = ItemFileError::kOtherFormat;
    return read;
  }
  const std::string version = RootMember(file, "Version", &type);
  // Version must be a number whose text equals std::to_string(kItemFileVersion); the detail says
  // "none" when it is absent.
  if (type != kNumber || version != std::to_string(kItemFileVersion)) {
    read.error = ItemFileError::kOtherVersion;
    read.detail = type == 0 ? "none" : platform::GbkToUtf8(version);
    return read;
  }
  const int32_t item = file.ChildNamed(1, "Item");
  if (item == 0 || file.Nodes()[item - 1].type != kObject) {
    read.error = ItemFileError::kNoItem;
    return read;
  }
  const int32_t id = file.ChildNamed(item, "ItemId");
  if (id == 0 || file.Nodes()[id - 1].type == kObject || file.Nodes()[id - 1].type == kArray) {
    read.error = ItemFileError::kNoItemId;
    return read;
  }
  file.CopySubtreeTo({}, item, read.item);
  // A root of its own: no longer the member "Item" of the file's object.
  std::vector<JsonNode> records;
  // The root record loses its member name and parent type: the records are taken out with this
  // call, changed, and handed back with the same call.
  read.item.取全部节点_交换变量(records);
  records.front().name = CompactText();
  records.front().parentType = 0;
  read.item.取全部节点_交换变量(records);
  return read;
}

ItemPlacement PlaceItem(const JsonDocument& character, int32_t slot, std::string_view slotSection,
                        const JsonDocument& item) {
  ItemPlacement placement;
  int32_t array = 0;
  const int32_t element = ElementAt(character, slot, &array);
  if (array == 0) {
    placement.block = ItemPlacement::Block::kNoInventory;
    return placement;
  }
  placement.elements = Count(character, array);
  if (element == 0) {
    // E.g. with 3 elements, slot 3 is appended and slot 5 is refused with elements 3.
    if (slot != placement.elements) {
      placement.block = ItemPlacement::Block::kPastTheEnd;
      return placement;
    }
    placement.appends = true;
  } else {
    placement.replacesItem = character.Nodes()[element - 1].type != kNull;
  }
  int32_t type = 0;
  const std::string itemSlot = RootMember(item, "Slot", &type);
  // Compared as GBK text, the item's Slot against the data_.ini section name.
  placement.slotMismatch = slotSection.empty() || type != kString || itemSlot != slotSection;
  return placement;
}

bool PutItem(JsonDocument& character, int32_t slot, const JsonDocument& item,
             const EditRecorder& record) {
  if (item.NodeCount() == 0) return false;
  int32_t array = 0;
  const int32_t element = ElementAt(character, slot, &array);
  if (array == 0) return false;
  if (element != 0)
    return record(element, [&] { return character.InsertDocument({}, element, item); });
  // The same index rule as PlaceItem, checked again since PutItem does not call it.
  if (slot != Count(character, array)) return false;
  // The append is recorded over the whole array, since it adds a child there.
  return record(array, [&] {
    const int32_t added = character.InsertChild({}, array);
    if (added == 0) return false;
    if (character.InsertDocument({}, added, item)) return true;
    character.DeleteNode({}, added);  // the array as it was
    return false;
  });
}

std::string ItemIdOf(const JsonDocument& item, int32_t node) {
  const int32_t id = item.ChildNamed(node, "ItemId");
  return id == 0 ? std::string() : item.Nodes()[id - 1].value.str();
}

bool SlotHolds(const JsonDocument& character, int32_t slot, const JsonDocument& item) {
  const int32_t element = character.ResolveNode(EquippedItemPath(slot));
  if (element == 0 || item.NodeCount() == 0) return false;
  std::string held;
  std::string put;
  character.ToJsonText({}, element, held);
  item.ToJsonText({}, 1, put);
  // Compared as text, so the same members in another order count as different.
  return held == put;
}
