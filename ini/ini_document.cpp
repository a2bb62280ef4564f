// IniDocument: construction, copy, destruction, and the query and editing operations.
#include "ini/ini_document.h"

#include <algorithm>
#include <utility>

IniDocument::IniDocument() = default;

IniDocument::~IniDocument() {
  // Only LoadFile with remember set gives a document a fileName. The defaulted copy operations
  // copy it too, so a copy also writes that file back when it is destroyed.
  if (fileName.empty()) return;
  // Write-back on destruction is best effort: a failed save (or running out of memory while
  // building the bytes) is ignored, and nothing may escape a destructor.
  try {
    SaveFile();
  } catch (...) {
  }
}

// Member-wise copy is enough: sectionSlots and keyPositions hold indices into sections, not
// pointers, so they stay valid in the copy.
IniDocument::IniDocument(const IniDocument& other) = default;
IniDocument& IniDocument::operator=(const IniDocument& other) = default;

size_t IniDocument::FindSection(std::string_view section) const {
  if (sectionSlots.empty()) return kNoSection;
  const size_t mask = sectionSlots.size() - 1;
  // The probe always ends, because at most half the slots are taken, so a free slot (0) is always
  // reached. Slot values are index + 1, so 0 can mean free.
  for (size_t slot = NameHash{}(section) & mask;; slot = (slot + 1) & mask) {
    const uint32_t taken = sectionSlots[slot];
    if (taken == 0) return kNoSection;
    if (sections[taken - 1].name == section) return taken - 1;
  }
}

void IniDocument::IndexSection(size_t index) {
  // Keeps at most half the slots taken. With 16 slots, index 7 gives 16 > 16, false, so it is
  // inserted in place. Index 8 gives 18 > 16, so the table is rebuilt.
  if ((index + 1) * 2 > sectionSlots.size()) {
    IndexAllSections();  // grown, and this section entered with the others
    return;
  }
  const size_t mask = sectionSlots.size() - 1;
  size_t slot = NameHash{}(sections[index].name) & mask;
  while (sectionSlots[slot] != 0) slot = (slot + 1) & mask;
  sectionSlots[slot] = static_cast<uint32_t>(index + 1);
}

void IniDocument::IndexAllSections() {
  size_t size = 16;
  while (size < sections.size() * 2 + 2) size *= 2;
  sectionSlots.assign(size, 0);
  const size_t mask = size - 1;
  for (size_t index = 0; index < sections.size(); ++index) {
    size_t slot = NameHash{}(sections[index].name) & mask;
    while (sectionSlots[slot] != 0) slot = (slot + 1) & mask;
    sectionSlots[slot] = static_cast<uint32_t>(index + 1);
  }
}

size_t IniDocument::FindKey(size_t s, std::string_view key) const {
  const std::vector<IniEntry>& entries = sections[s].entries;
  // Below kIndexedFrom entries a section has no keyPositions entry, so it is scanned. From there
  // on the entry exists, so at() never misses.
  if (entries.size() < kIndexedFrom) {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].key == key) return i;
    return std::string::npos;
  }
  const PositionMap& keys = keyPositions.at(s);
  auto k = keys.find(key);
  return k == keys.end() ? std::string::npos : k->second;
}

const IniEntry* IniDocument::FindEntry(std::string_view section, std::string_view key) const {
  const size_t s = FindSection(section);
  if (s == kNoSection) return nullptr;
  const size_t k = FindKey(s, key);
  if (k == std::string::npos) return nullptr;
  return &sections[s].entries[k];
}

void IniDocument::DiscardSections() {
  sections.clear();
  sectionSlots.clear();
  keyPositions.clear();
}

bool IniDocument::SetText(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty()) return false;
  // Everything is copied out of the arguments before any container grows: they may view texts
  // held by this very document.
  std::string encoded = EncodeLineBreaks(value);
  const size_t s = FindSection(section);
  if (s == kNoSection) {
    IniSection fresh{std::string(section), {}};
    // Sections of a file tend to be alike: room for as many entries as the last one has.
    fresh.entries.reserve(sections.empty() ? 1 : std::min<size_t>(sections.back().entries.size(), kIndexedFrom));
    fresh.entries.push_back(IniEntry{std::string(key), std::move(encoded)});
    sections.push_back(std::move(fresh));
    IndexSection(sections.size() - 1);
    return true;
  }
  IniSection& target = sections[s];
  // An existing key keeps its position and only its value is replaced, so keys are never
  // duplicated.
  if (const size_t k = FindKey(s, key); k != std::string::npos) {
    target.entries[k].value = std::move(encoded);
    return true;
  }
  target.entries.push_back(IniEntry{std::string(key), std::move(encoded)});
  // The section's 16th entry builds its key table from all entries at once. Each later entry adds
  // only itself.
  if (target.entries.size() == kIndexedFrom) {
    PositionMap& keys = keyPositions[s];
    for (size_t i = 0; i < target.entries.size(); ++i) keys.emplace(target.entries[i].key, i);
  } else if (target.entries.size() > kIndexedFrom) {
    keyPositions.at(s).emplace(target.entries.back().key, target.entries.size() - 1);
  }
  return true;
}

std::string IniDocument::GetText(std::string_view section, std::string_view key,
                                 std::optional<std::string_view> defaultText) const {
  if (!section.empty() && !key.empty()) {
    // Stored values hold {\r\n} markers, so callers get the real CR LF back. An empty section or
    // key skips the lookup and gives the default.
    if (const IniEntry* entry = FindEntry(section, key)) return DecodeLineBreaks(entry->value);
  }
  return std::string(defaultText.value_or(std::string_view()));
}

bool IniDocument::Remove(std::string_view section, std::optional<std::string_view> key) {
  if (section.empty()) return false;
  const size_t sectionPos = FindSection(section);
  if (sectionPos == kNoSection) return true;
  if (key) {
    const size_t entryPos = FindKey(sectionPos, *key);
    if (entryPos == std::string::npos) return true;
    auto& entries = sections[sectionPos].entries;
    auto indexed = keyPositions.find(sectionPos);
    // Out of the table first: `key` may view the very entry that goes.
    if (indexed != keyPositions.end()) indexed->second.erase(indexed->second.find(*key));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entryPos));
    if (indexed == keyPositions.end()) return true;
    // Once a section drops below 16 entries its table goes and FindKey scans again. Otherwise
    // every later position moves down by one: erasing position 3 turns 5 into 4.
    if (entries.size() < kIndexedFrom) {
      keyPositions.erase(indexed);  // scanned again from here on
    } else {
      for (auto& position : indexed->second) {
        if (position.second > entryPos) --position.second;
      }
    }
    return true;
  }
  // Erasing a section shifts every later section's index down by one. The key tables are
  // renumbered the same way, and the slot table is rebuilt from scratch because slots store
  // indices.
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(sectionPos));
  std::unordered_map<size_t, PositionMap> shifted;
  for (auto& [index, keys] : keyPositions) {
    if (index != sectionPos) shifted.emplace(index > sectionPos ? index - 1 : index, std::move(keys));
  }
  keyPositions = std::move(shifted);
  IndexAllSections();
  return true;
}

void IniDocument::Clear() { DiscardSections(); }

int32_t IniDocument::GetSection(std::optional<std::string_view> section,
                                std::vector<IniEntry>* entries) const {
  if (!section) return static_cast<int32_t>(sections.size());
  const size_t s = FindSection(*section);
  // Without a vector, the result only tells whether the section exists. With one, the vector is
  // cleared first, so a missing section leaves it empty.
  if (!entries) return s == kNoSection ? 0 : 1;
  entries->clear();
  if (s == kNoSection) return 0;
  *entries = sections[s].entries;
  return static_cast<int32_t>(entries->size());
}

int32_t IniDocument::GetKeyNames(std::string_view section, std::vector<std::string>& keys) const {
  if (section.empty()) return 0;
  keys.clear();
  const size_t s = FindSection(section);
  if (s == kNoSection) return 0;
  const auto& entries = sections[s].entries;
  keys.reserve(entries.size());
  for (const IniEntry& entry : entries) keys.push_back(entry.key);
  return static_cast<int32_t>(keys.size());
}

int32_t IniDocument::GetSectionNames(std::vector<std::string>* names) const {
  if (names) {
    names->clear();
    names->reserve(sections.size());
    for (const IniSection& section : sections) names->push_back(section.name);
  }
  // The count is returned even when names is null, which lets callers ask only for the number of
  // sections.
  return static_cast<int32_t>(sections.size());
}
