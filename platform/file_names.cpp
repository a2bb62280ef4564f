#include "platform/file_names.h"

#include <cstdint>
#include <cstdio>

#include "platform/files.h"

namespace platform {
namespace {

// The longest file name the systems take: 255 bytes (POSIX) or UTF-16 units (Windows; a UTF-8
// name is never shorter in bytes than in units).
constexpr size_t kLongestName = 255;
// ".<name>." before, a unique part of up to 10 characters and ".tmp" after.
constexpr size_t kTemporaryAround = 2 + 10 + 4;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string ShortenedName(std::string_view name, size_t room) {
  if (name.size() <= room) return std::string(name);
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  char tail[16];
  std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
  const std::string_view suffix(tail);
  size_t keep = room > suffix.size() ? room - suffix.size() : 0;
  // Not in the middle of a UTF-8 character.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return std::string(name.substr(0, keep)) + std::string(suffix);
}

std::string TemporaryPrefix(std::string_view fileName) {
  return "." + ShortenedName(fileName, kLongestName - kTemporaryAround) + ".";
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() < prefix.size() + 6 + kEnd.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kEnd.size()) != kEnd)
    return false;
  const std::string_view unique =
      name.substr(prefix.size(), name.size() - prefix.size() - kEnd.size());
  if (unique.size() < 6 || unique.size() > 10) return false;
  for (char c : unique)
    if (!IsLetterOrDigit(c)) return false;
  return true;
}

}  // namespace platform

namespace platform {

std::string ReadableTimeStamp(std::string_view stamp, bool withDate) {
  if (stamp.size() < 15) return std::string(stamp);
  const std::string time = std::string(stamp.substr(9, 2)) + ":" + std::string(stamp.substr(11, 2)) +
                           ":" + std::string(stamp.substr(13, 2));
  if (!withDate) return time;
  return std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
         std::string(stamp.substr(6, 2)) + " " + time;
}

}  // namespace platform
