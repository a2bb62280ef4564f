#include "app/character_file.h"

#include <cstring>

#include "app/backups.h"
#include "app/save_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

FileFingerprint FingerprintOf(const std::string& path, std::string_view bytes) {
  FileFingerprint print;
  print.exists = true;
  print.size = static_cast<int64_t>(bytes.size());
  print.hash = HashBytes(bytes);
  if (std::optional<platform::FileStatus> status = platform::StatusOf(path))
    print.modified = status->modified;
  return print;
}

// Whether the file at loaded.path still holds what was read from it.
bool UnchangedOnDisk(const LoadedCharacter& loaded) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(loaded.path);
  if (!loaded.fingerprint.exists) return !status.has_value();
  if (!status || status->size != loaded.fingerprint.size) return false;
  // The same size and time is not proof (a tool may keep the time): the bytes decide.
  std::optional<std::string> bytes = platform::ReadWholeFile(loaded.path);
  return bytes && HashBytes(*bytes) == loaded.fingerprint.hash;
}

SaveResult Refused(SaveOutcome outcome, const std::string& path, std::string detail = {}) {
  return SaveResult{outcome, path, std::move(detail)};
}

}  // namespace

uint64_t HashBytes(std::string_view bytes) {
  // FNV-1a over eight bytes at a time: fast enough to hash a save on every write.
  uint64_t hash = 0xcbf29ce484222325ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  return hash;
}

bool CharacterFileFits(const std::string& path, std::string* error) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(path);
  if (!status || status->size <= kLargestCharacterFile) return true;
  platform::SetError(error, path + ": " + std::to_string(status->size) +
                      " bytes is too large; character files are read up to 1 GiB (" +
                      std::to_string(kLargestCharacterFile) + " bytes)");
  return false;
}

std::string LoadCharacterText(const std::string& path) {
  if (!CharacterFileFits(path)) return {};
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return {};
  Utf8ToAnsiInPlace(*bytes);
  return *std::move(bytes);
}

LoadedCharacter LoadCharacterBytes(const std::string& path, std::string&& bytes,
                                   JsonDocument& document, bool raw) {
  LoadedCharacter loaded;
  loaded.path = path;
  loaded.readable = true;
  loaded.fingerprint = FingerprintOf(path, bytes);
  // The converted text ends at the first NUL; what follows it was not read at all.
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  const int64_t nulOffset = nul ? static_cast<const char*>(nul) - bytes.data() : -1;
  // The bytes become the text where they lie: no second buffer of the file's size.
  std::string text = std::move(bytes);
  if (!raw) Utf8ToAnsiInPlace(text);
  document.Clear();
  // Valid JSON parses the same strictly and laxly, so one strict parse is enough for a whole
  // save; a damaged one is parsed again laxly to show what can be read.
  document.ParseText(text, 1);
  std::string message;
  int32_t line = 0;
  int32_t column = 0;
  const int32_t code = document.GetLastError(&message, nullptr, &line, &column);
  if (code != 0) {
    loaded.damage = {Damage::Kind::kParseError, code, message, line, column, 0};
    document.Clear();
    document.ParseText(text);
  } else if (document.NodeCount() > 0 && !document.IsParseComplete()) {
    loaded.damage.kind = Damage::Kind::kUnclosed;
    document.GetLastError(nullptr, nullptr, &loaded.damage.line, &loaded.damage.column);
  }
  if (nulOffset >= 0) {
    loaded.damage = Damage{};
    loaded.damage.kind = Damage::Kind::kNulByte;
    loaded.damage.offset = nulOffset;
  }
  return loaded;
}

LoadedCharacter LoadCharacterBytes(const std::string& path, std::string_view bytes,
                                   JsonDocument& document, bool raw) {
  return LoadCharacterBytes(path, std::string(bytes), document, raw);
}

LoadedCharacter LoadCharacter(const std::string& path, JsonDocument& document, bool raw) {
  LoadedCharacter loaded;
  loaded.path = path;
  std::optional<std::string> bytes;
  if (!CharacterFileFits(path)) {
    loaded.tooLarge = true;
  } else {
    bytes = platform::ReadWholeFile(path);
  }
  if (!bytes) {
    // Nothing was read: the document is what an empty text gives.
    document.Clear();
    document.ParseText({});
    loaded.fingerprint.exists = platform::StatusOf(path).has_value();
    if (std::optional<platform::FileStatus> status = platform::StatusOf(path)) {
      loaded.fingerprint.size = status->size;
      loaded.fingerprint.modified = status->modified;
    }
    return loaded;
  }
  return LoadCharacterBytes(path, *std::move(bytes), document, raw);
}

SaveResult SaveCharacter(const JsonDocument& document, LoadedCharacter& loaded,
                         SaveConsent consent) {
  const std::string& path = loaded.path;
  if (document.NodeCount() == 0) return Refused(SaveOutcome::kEmptyDocument, path);
  const std::optional<platform::FileStatus> status = platform::StatusOf(path);
  if (status && !status->regular)
    return Refused(SaveOutcome::kWriteFailed, path, path + ": not a regular file");
  if (status && status->readOnly) return Refused(SaveOutcome::kReadOnly, path);
  if (loaded.damage.damaged() && !consent.overDamaged) return Refused(SaveOutcome::kDamaged, path);
  if (!consent.overChanged && !UnchangedOnDisk(loaded))
    return Refused(SaveOutcome::kChangedOnDisk, path);
  // Measured before it is built: 200,000 nested brackets would make tens of gigabytes of text.
  if (!document.JsonTextFits({}, {}, true, true, static_cast<uint64_t>(kLargestCharacterFile)))
    return Refused(SaveOutcome::kTooLarge, path);
  // The pretty text converted to UTF-8 as it is written: the GBK text is never held whole.
  std::string bytes;
  document.ToJsonUtf8({}, {}, bytes, true);
  std::string reason;
  if (!CheckSaveText(bytes, &reason)) return Refused(SaveOutcome::kWouldNotLoad, path, reason);
  if (!BackUpOnce(path, &reason)) return Refused(SaveOutcome::kBackupFailed, path, reason);
  bool diskFull = false;
  if (!platform::ReplaceFileAtomically(path, bytes, &reason, &diskFull))
    return Refused(diskFull ? SaveOutcome::kDiskFull : SaveOutcome::kWriteFailed, path, reason);
  loaded.readable = true;
  loaded.tooLarge = false;
  loaded.fingerprint = FingerprintOf(path, bytes);
  loaded.damage = Damage{};
  return SaveResult{SaveOutcome::kSaved, path, {}};
}

bool SaveCharacterFile(const std::string& path, const JsonDocument& document, std::string* error) {
  LoadedCharacter target;
  target.path = path;
  // Whatever is there now is what gets replaced: there was no earlier read to compare with.
  if (std::optional<std::string> bytes = platform::ReadWholeFile(path))
    target.fingerprint = FingerprintOf(path, *bytes);
  const SaveResult result = SaveCharacter(document, target);
  if (!result.saved()) platform::SetError(error, result.Describe());
  return result.saved();
}

std::string SaveResult::Describe() const {
  const std::string because = detail.empty() ? std::string() : " (" + detail + ")";
  switch (outcome) {
    case SaveOutcome::kSaved:
      return path + ": saved";
    case SaveOutcome::kNoCharacter:
      return "no character is selected; nothing was written";
    case SaveOutcome::kCancelled:
      return path + ": the save was cancelled; nothing was written";
    case SaveOutcome::kEmptyDocument:
      return path + ": the character holds no data; nothing was written";
    case SaveOutcome::kReadOnly:
      return path + ": the file is read-only; nothing was written";
    case SaveOutcome::kDamaged:
      return path + ": the save is damaged; saving writes back only what could be read; nothing "
                    "was written (--force writes it)";
    case SaveOutcome::kChangedOnDisk:
      return path + ": the file changed on disk after it was read; nothing was written (--force "
                    "overwrites it)";
    case SaveOutcome::kTooLarge:
      return path + ": the saved text would be larger than 1 GiB, more than the editor reads "
                    "back; nothing was written";
    case SaveOutcome::kWouldNotLoad:
      return path + ": the text to be written would not load again" + because +
             "; nothing was written";
    case SaveOutcome::kBackupFailed:
      return detail + "; nothing was written";
    case SaveOutcome::kDiskFull:
    case SaveOutcome::kWriteFailed:
      return detail.empty() ? path + ": cannot write the file" : detail;
  }
  return path;
}
