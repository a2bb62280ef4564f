#pragma once
// IniDocument: an INI file held as ordered sections of ordered key/value entries.
//
// Format: lines end at CR LF only (a file with lone LF line ends is one line); "[name]" starts a
// section; "key=value" sets a key; there are no comments; entries before the first header are
// dropped. Files are raw bytes (GBK), read and written without conversion or byte-order mark.
// Values are stored with each CR LF encoded as the six characters {\r\n}.
//
// A document loaded with LoadFile(name, remember = true) writes itself back to that file when it
// is destroyed. Nothing throws, prints or shows anything.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct IniEntry {
  std::string key;    // never empty
  std::string value;  // encoded: never holds CR LF
  bool operator==(const IniEntry&) const = default;
};

struct IniSection {
  std::string name;  // never empty
  std::vector<IniEntry> entries;
  bool operator==(const IniSection&) const = default;
};

class IniDocument {
 public:
  IniDocument();
  ~IniDocument();  // SaveFile() first when a remembered file name is set
  IniDocument(const IniDocument& other);
  IniDocument& operator=(const IniDocument& other);

  bool SetText(std::string_view section, std::string_view key, std::string_view value);
  std::string GetText(std::string_view section, std::string_view key,
                      std::optional<std::string_view> defaultText = {}) const;
  // The leading decimal number of the value (GBK full-width digits, signs and spaces count as
  // their ASCII forms), truncated toward zero; beyond int32 it is held at the nearer limit.
  // The default only when the key is missing.
  int32_t GetInteger(std::string_view section, std::string_view key,
                     std::optional<int32_t> defaultValue = {}) const;
  // Without a key the whole section goes; with one, just that entry (the section stays).
  bool Remove(std::string_view section, std::optional<std::string_view> key = {});
  void Clear();
  // No section: the number of sections. Section only: 0 or 1. Both: copies of its entries
  // (values still encoded) and their count.
  int32_t GetSection(std::optional<std::string_view> section = {},
                     std::vector<IniEntry>* entries = nullptr) const;
  int32_t GetKeyNames(std::string_view section, std::vector<std::string>& keys) const;
  int32_t GetSectionNames(std::vector<std::string>* names = nullptr) const;

  bool LoadFile(const std::string& fileName, bool remember = false);
  bool ParseBytes(std::string_view bytes);
  static std::string EncodeLineBreaks(std::string_view text);
  static std::string DecodeLineBreaks(std::string_view text);
  bool LoadBytes(std::string_view bytes);
  std::string ToBytes() const;
  // Without a name: the remembered one. Replaces the file crash-safely.
  bool SaveFile(std::optional<std::string> fileName = {});

  const std::vector<IniSection>& Sections() const { return sections; }
  const std::string& FileName() const { return fileName; }

 private:
  // Hash lookups kept in step with `sections`, so that loading a big file stays linear. They
  // cost a few bytes a section: a catalogue of many small sections is held in a few times its
  // size (with a table of names and one of keys per section, a 50 MB data.ini took ten times).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using PositionMap = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;

  // A section's keys are looked up in a hash only from this many entries on; below it a scan
  // is as quick.
  static constexpr size_t kIndexedFrom = 16;
  static constexpr size_t kNoSection = static_cast<size_t>(-1);

  // The index of `section` in `sections`, or kNoSection.
  size_t FindSection(std::string_view section) const;
  // Enters sections[index] into the name table, which grows as needed.
  void IndexSection(size_t index);
  // Builds the name table again for all sections.
  void IndexAllSections();
  // The entry of `key` in `section`, or nullptr.
  const IniEntry* FindEntry(std::string_view section, std::string_view key) const;
  // The position of `key` among the entries of section `s`, or npos.
  size_t FindKey(size_t s, std::string_view key) const;
  void DiscardSections();

  std::vector<IniSection> sections;
  std::string fileName;
  // Open addressing over the section names: each slot 0 (free) or a section's index + 1; at most
  // half the slots are taken. The names themselves are only in `sections`.
  std::vector<uint32_t> sectionSlots;
  // Section index -> key -> index into its `entries`, only for sections of kIndexedFrom entries
  // or more.
  std::unordered_map<size_t, PositionMap> keyPositions;
};
