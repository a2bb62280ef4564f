// IniDocument: construction, copy, destruction, and the query and editing operations.
#include "ini/ini_document.h"

#include <utility>

IniDocument::IniDocument() = default;

IniDocument::~IniDocument() {
  if (fileName.empty()) return;
  // Write-back on destruction is best effort: a failed save (or running out of memory while
  // building the bytes) is ignored, and nothing may escape a destructor.
  try {
    SaveFile();
  } catch (...) {
  }
}

IniDocument::IniDocument(const IniDocument& other) = default;
IniDocument& IniDocument::operator=(const IniDocument& other) = default;

const IniEntry* IniDocument::FindEntry(std::string_view section, std::string_view key) const {
  auto s = sectionPositions.find(section);
  if (s == sectionPositions.end()) return nullptr;
  const PositionMap& keys = keyPositions[s->second];
  auto k = keys.find(key);
  if (k == keys.end()) return nullptr;
  return &sections[s->second].entries[k->second];
}

void IniDocument::DiscardSections() {
  sections.clear();
  sectionPositions.clear();
  keyPositions.clear();
}

bool IniDocument::SetText(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty()) return false;
  // Everything is copied out of the arguments before any container grows: they may view texts
  // held by this very document.
  std::string encoded = EncodeLineBreaks(value);
  auto s = sectionPositions.find(section);
  if (s == sectionPositions.end()) {
    IniSection fresh{std::string(section), {IniEntry{std::string(key), std::move(encoded)}}};
    PositionMap keys;
    keys.emplace(fresh.entries.front().key, 0);
    sectionPositions.emplace(fresh.name, sections.size());
    keyPositions.push_back(std::move(keys));
    sections.push_back(std::move(fresh));
    return true;
  }
  IniSection& target = sections[s->second];
  PositionMap& keys = keyPositions[s->second];
  auto k = keys.find(key);
  if (k != keys.end()) {
    target.entries[k->second].value = std::move(encoded);
    return true;
  }
  IniEntry entry{std::string(key), std::move(encoded)};
  keys.emplace(entry.key, target.entries.size());
  target.entries.push_back(std::move(entry));
  return true;
}

std::string IniDocument::GetText(std::string_view section, std::string_view key,
                                 std::optional<std::string_view> defaultText) const {
  if (!section.empty() && !key.empty()) {
    if (const IniEntry* entry = FindEntry(section, key)) return DecodeLineBreaks(entry->value);
  }
  return std::string(defaultText.value_or(std::string_view()));
}

bool IniDocument::Remove(std::string_view section, std::optional<std::string_view> key) {
  if (section.empty()) return false;
  auto s = sectionPositions.find(section);
  if (s == sectionPositions.end()) return true;
  const size_t sectionPos = s->second;
  if (key) {
    PositionMap& keys = keyPositions[sectionPos];
    auto k = keys.find(*key);
    if (k == keys.end()) return true;
    const size_t entryPos = k->second;
    keys.erase(k);
    auto& entries = sections[sectionPos].entries;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entryPos));
    for (auto& position : keys) {
      if (position.second > entryPos) --position.second;
    }
    return true;
  }
  sectionPositions.erase(s);
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(sectionPos));
  keyPositions.erase(keyPositions.begin() + static_cast<std::ptrdiff_t>(sectionPos));
  for (auto& position : sectionPositions) {
    if (position.second > sectionPos) --position.second;
  }
  return true;
}

void IniDocument::Clear() { DiscardSections(); }

int32_t IniDocument::GetSection(std::optional<std::string_view> section,
                                std::vector<IniEntry>* entries) const {
  if (!section) return static_cast<int32_t>(sections.size());
  auto s = sectionPositions.find(*section);
  if (!entries) return s == sectionPositions.end() ? 0 : 1;
  entries->clear();
  if (s == sectionPositions.end()) return 0;
  *entries = sections[s->second].entries;
  return static_cast<int32_t>(entries->size());
}

int32_t IniDocument::GetKeyNames(std::string_view section, std::vector<std::string>& keys) const {
  if (section.empty()) return 0;
  keys.clear();
  auto s = sectionPositions.find(section);
  if (s == sectionPositions.end()) return 0;
  const auto& entries = sections[s->second].entries;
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
  return static_cast<int32_t>(sections.size());
}
