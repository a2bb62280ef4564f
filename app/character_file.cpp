#include "app/character_file.h"

#include <algorithm>
#include <cstring>

#include "app/backups.h"
#include "app/save_check.h"
#include "app/save_lock.h"
#include "app/standard_json_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/strings.h"

namespace {

// Files are read a block at a time where they need not be held whole. A block this size stays
// under the allocator's threshold for mapping memory of its own, so both readings of a file (and
// the converted text) reuse the same memory instead of touching fresh pages each time.
constexpr size_t kReadBlock = size_t{64} << 10;

// What was read from the file at `path`: its size and hash, with the file's time now.
FileFingerprint FingerprintOf(const std::string& path, int64_t size, uint64_t hash) {
  FileFingerprint print;
  print.exists = true;
  print.size = size;
  print.hash = hash;
  if (std::optional<platform::FileStatus> status = platform::StatusOf(path)) {
    print.modified = status->modified;
    print.device = status->device;
    print.fileId = status->fileId;
  }
  return print;
}

FileFingerprint FingerprintOf(const std::string& path, std::string_view bytes) {
  return FingerprintOf(path, static_cast<int64_t>(bytes.size()), HashBytes(bytes));
}

// What a strict parse left: its error, or brackets still open at the end; none for a whole save.
// A parse error means the text is parsed again laxly, to show what can be read.
Damage StrictParseDamage(const JsonDocument& document) {
  Damage damage;
  std::string message;
  int32_t line = 0;
  int32_t column = 0;
  const int32_t code = document.GetLastError(&message, nullptr, &line, &column);
  if (code != 0) return {Damage::Kind::kParseError, code, message, line, column, 0};
  if (document.NodeCount() > 0 && !document.IsParseComplete()) {
    damage.kind = Damage::Kind::kUnclosed;
    document.GetLastError(nullptr, nullptr, &damage.line, &damage.column);
  }
  return damage;
}

// A text that reads whole but is not standard JSON: saving would not give back what it holds.
void NoteNotStandard(Damage& damage, StandardJsonCheck& check) {
  check.Finish();
  if (damage.damaged() || check.fault() == StandardJsonCheck::Fault::kNone) return;
  damage.kind = Damage::Kind::kNotStandard;
  damage.code = static_cast<int32_t>(check.fault());
  damage.offset = check.offset();
  damage.line = check.line();
  damage.column = check.column();
}

// A NUL byte ends the converted text, so it is what the player is told, whatever else was found.
void NoteNulByte(Damage& damage, int64_t nulOffset) {
  if (nulOffset < 0) return;
  damage = Damage{};
  damage.kind = Damage::Kind::kNulByte;
  damage.offset = nulOffset;
}

SaveResult Refused(SaveOutcome outcome, const std::string& path, std::string detail = {}) {
  return SaveResult{outcome, path, std::move(detail)};
}
// Refused after a file call failed: the kind of its reason goes along.
SaveResult Failed(SaveOutcome outcome, const std::string& path, std::string detail) {
  SaveResult result{outcome, path, std::move(detail)};
  result.failure = platform::LastFileFailure();
  return result;
}

std::function<void(SaveStep)>& StepHook() {
  static std::function<void(SaveStep)> hook;
  return hook;
}

}  // namespace

void SetSaveStepHook(std::function<void(SaveStep)> hook) { StepHook() = std::move(hook); }

void ReachSaveStep(SaveStep step) {
  if (StepHook()) StepHook()(step);
}

bool UnchangedOnDisk(const LoadedCharacter& loaded) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(loaded.path);
  const FileFingerprint& read = loaded.fingerprint;
  if (!read.exists) return !status.has_value();
  if (!status || status->size != read.size || status->modified != read.modified) return false;
  // A program that writes a new file and renames it over the save leaves another file here.
  if ((read.device != 0 || read.fileId != 0) &&
      (status->device != read.device || status->fileId != read.fileId))
    return false;
  // The same file, size and time is not proof (a tool may keep the time): the bytes decide.
  ByteHasher hasher;
  if (!platform::ReadFileInBlocks(loaded.path, kReadBlock, [&](std::string_view block) { hasher.Add(block); }))
    return false;
  return hasher.Finish() == read.hash;
}

uint64_t HashBytes(std::string_view bytes) {
  ByteHasher hasher;
  hasher.Add(bytes);
  return hasher.Finish();
}

void ByteHasher::Add(std::string_view bytes) {
  // FNV-1a over eight bytes at a time, counted from the first byte of all: fast enough to hash a
  // save on every read and write. The length goes in last, so the bytes can come before it is
  // known.
  size_ += bytes.size();
  const auto word = [&](size_t at) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + at, 8);
    return w;
  };
  if (pendingLength_ > 0) {
    const size_t take = std::min(8 - pendingLength_, bytes.size());
    std::memcpy(pending_ + pendingLength_, bytes.data(), take);
    pendingLength_ += take;
    bytes.remove_prefix(take);
    if (pendingLength_ < 8) return;
    uint64_t w;
    std::memcpy(&w, pending_, 8);
    Mix(w);
    pendingLength_ = 0;
  }
  size_t i = 0;
  for (; i + 8 <= bytes.size() && (words_ & 3) != 0; i += 8) Mix(word(i));
  for (; i + 32 <= bytes.size(); i += 32) {
    lanes_[0] = (lanes_[0] ^ word(i)) * kPrime;
    lanes_[1] = (lanes_[1] ^ word(i + 8)) * kPrime;
    lanes_[2] = (lanes_[2] ^ word(i + 16)) * kPrime;
    lanes_[3] = (lanes_[3] ^ word(i + 24)) * kPrime;
    words_ += 4;
  }
  for (; i + 8 <= bytes.size(); i += 8) Mix(word(i));
  pendingLength_ = bytes.size() - i;
  std::memcpy(pending_, bytes.data() + i, pendingLength_);
}

uint64_t ByteHasher::Finish() const {
  uint64_t hash = kBasis;
  for (uint64_t lane : lanes_) hash = (hash ^ lane) * kPrime;
  for (size_t i = 0; i < pendingLength_; ++i) hash = (hash ^ pending_[i]) * kPrime;
  return (hash ^ size_) * kPrime;
}

bool CharacterFileFits(const std::string& path, std::string* error) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(path);
  if (!status) return true;
  // Opening a FIFO waits for a writer that may never come; a device may never end.
  if (!status->regular) {
    platform::SetError(error, path + ": not a regular file; only files are read");
    return false;
  }
  if (status->size <= kLargestCharacterFile) return true;
  platform::SetError(error, path + ": " + std::to_string(status->size) +
                      " bytes is too large; character files are read up to 1 GiB (" +
                      std::to_string(kLargestCharacterFile) + " bytes)");
  return false;
}

std::string LoadCharacterText(const std::string& path) {
  if (!CharacterFileFits(path)) return {};
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return {};
  Utf8ToGbkWithJsonEscapesInPlace(*bytes);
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
  StandardJsonCheck check(!raw);
  check.Add(bytes);
  // The bytes become the text where they lie: no second buffer of the file's size.
  std::string text = std::move(bytes);
  if (!raw) Utf8ToGbkWithJsonEscapesInPlace(text);
  document.Clear();
  // Valid JSON parses the same strictly and laxly, so one strict parse is enough for a whole
  // save; a damaged one is parsed again laxly to show what can be read.
  document.ParseText(text, kStrict);
  loaded.damage = StrictParseDamage(document);
  if (loaded.damage.kind == Damage::Kind::kParseError) {
    document.Clear();
    document.ParseText(text);
  }
  NoteNotStandard(loaded.damage, check);
  NoteNulByte(loaded.damage, nulOffset);
  return loaded;
}

LoadedCharacter LoadCharacterBytes(const std::string& path, std::string_view bytes,
                                   JsonDocument& document, bool raw) {
  return LoadCharacterBytes(path, std::string(bytes), document, raw);
}

void LoadCharacterAsItReads(const std::string& path, JsonDocument& document) {
  std::optional<std::string> bytes;
  if (CharacterFileFits(path)) bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    document.Clear();
    document.ParseText({});
    return;
  }
  std::string marked;
  marked.reserve(bytes->size());
  constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < bytes->size();) {
    const size_t start = i;
    const char32_t cp = platform::DecodeUtf8(*bytes, i);
    const bool real = cp != 0xFFFD || bytes->compare(start, 3, "\xEF\xBF\xBD") == 0;
    if (real) {
      marked.append(*bytes, start, i - start);
      continue;
    }
    for (size_t k = start; k < i; ++k) {
      const auto b = static_cast<unsigned char>((*bytes)[k]);
      marked += "\\\\x";  // a backslash, as a JSON string holds it
      marked += kHex[b >> 4];
      marked += kHex[b & 0xF];
    }
  }
  LoadCharacterBytes(path, std::move(marked), document);
}

namespace {

// Nothing was read: the document is what an empty text gives.
LoadedCharacter Unread(LoadedCharacter loaded, JsonDocument& document) {
  loaded.readable = false;
  loaded.damage = Damage{};
  document.Clear();
  document.ParseText({});
  loaded.fingerprint = FileFingerprint{};
  if (std::optional<platform::FileStatus> status = platform::StatusOf(loaded.path)) {
    loaded.fingerprint.exists = true;
    loaded.fingerprint.size = status->size;
    loaded.fingerprint.modified = status->modified;
  }
  return loaded;
}

// One reading of the file into `document`, strict (1) or lax (0), converted block by block as it
// is parsed. Every byte is read and hashed even where the parse stopped.
struct FilePass {
  bool read = false;
  int64_t size = 0;
  uint64_t hash = 0;
  int64_t nulOffset = -1;  // the first zero byte, where the converted text ends
};

FilePass ParseFileInBlocks(const std::string& path, JsonDocument& document, bool raw,
                           int32_t strict, size_t blockSize, size_t reserve,
                           StandardJsonCheck* check = nullptr) {
  FilePass pass;
  document.Clear();
  document.ParseText({}, strict);
  if (reserve > 0) document.ReserveNodes(reserve);
  ByteHasher hasher;
  Utf8ToGbkWithJsonEscapesStream converter;
  std::string text;
  bool feeding = true;  // until the parser stops at an error
  const auto feed = [&](std::string_view piece) {
    if (feeding && !piece.empty() && document.AddJsonText(piece) != 0) feeding = false;
  };
  pass.read = platform::ReadFileInBlocks(path, blockSize, [&](std::string_view block) {
    hasher.Add(block);
    if (check) check->Add(block);
    if (pass.nulOffset < 0) {
      if (const void* nul = std::memchr(block.data(), 0, block.size()))
        pass.nulOffset = pass.size + (static_cast<const char*>(nul) - block.data());
    }
    pass.size += static_cast<int64_t>(block.size());
    if (raw) {
      feed(block);
      return;
    }
    text.clear();
    converter.Add(block, text);
    feed(text);
  });
  if (!raw) {
    text.clear();
    converter.Finish(text);
    feed(text);
  }
  pass.hash = hasher.Finish();
  return pass;
}

}  // namespace

LoadedCharacter LoadCharacterInBlocks(const std::string& path, JsonDocument& document, bool raw,
                                      size_t blockSize) {
  LoadedCharacter loaded;
  loaded.path = path;
  // The table's room first, as ParseText makes it for a whole text: a table that grows while
  // parsing is copied, and for a moment held twice.
  size_t marks = 0;
  size_t size = 0;
  const bool counted = platform::ReadFileInBlocks(path, blockSize, [&](std::string_view block) {
    marks += JsonDocument::CountNodeMarks(block);
    size += block.size();
  }, &loaded.readError);
  if (!counted) return Unread(std::move(loaded), document);
  const size_t reserve = size >= 4096 ? std::min(1 + marks, size / 8) : 0;

  // Valid JSON parses the same strictly and laxly, so one strict reading is enough for a whole
  // save; a damaged one is read again laxly to show what can be read.
  StandardJsonCheck check(!raw);
  FilePass pass = ParseFileInBlocks(path, document, raw, 1, blockSize, reserve, &check);
  if (!pass.read) return Unread(std::move(loaded), document);
  loaded.damage = StrictParseDamage(document);
  NoteNotStandard(loaded.damage, check);
  if (loaded.damage.kind == Damage::Kind::kParseError) {
    pass = ParseFileInBlocks(path, document, raw, 0, blockSize, reserve);
    if (!pass.read) return Unread(std::move(loaded), document);
  }
  NoteNulByte(loaded.damage, pass.nulOffset);
  loaded.readable = true;
  loaded.fingerprint = FingerprintOf(path, pass.size, pass.hash);
  return loaded;
}

LoadedCharacter LoadCharacter(const std::string& path, JsonDocument& document, bool raw) {
  if (!CharacterFileFits(path)) {
    LoadedCharacter loaded;
    loaded.path = path;
    const std::optional<platform::FileStatus> status = platform::StatusOf(path);
    loaded.tooLarge = status && status->regular;
    return Unread(std::move(loaded), document);
  }
  return LoadCharacterInBlocks(path, document, raw, kReadBlock);
}

SaveResult SaveCharacter(const JsonDocument& document, LoadedCharacter& loaded,
                         SaveConsent consent, SessionBackups* backups, SaveLock* held) {
  const std::string& path = loaded.path;
  if (document.NodeCount() == 0) return Refused(SaveOutcome::kEmptyDocument, path);
  std::string reason;
  SaveLock lock;
  platform::ClearFileFailure();
  if (!held || !held->held()) {
    switch (lock.Take(path, &reason)) {
      case SaveLock::State::kHeld: break;
      case SaveLock::State::kBusy: return Refused(SaveOutcome::kLocked, path);
      case SaveLock::State::kFailed: return Failed(SaveOutcome::kWriteFailed, path, reason);
    }
  }
  RemoveLeftoverTemporaryFiles(path);
  const std::optional<platform::FileStatus> status = platform::StatusOf(path);
  if (status && !status->regular)
    return Refused(SaveOutcome::kWriteFailed, path, path + ": not a regular file");
  if (status && status->readOnly) return Refused(SaveOutcome::kReadOnly, path);
  // Replacing through a writable folder would take over a file this user may not write.
  platform::ClearFileFailure();
  if (status && !platform::MayWriteFile(path, &reason))
    return Failed(SaveOutcome::kNotWritable, path, reason);
  if (loaded.damage.damaged() && !consent.overDamaged)
    return Refused(SaveOutcome::kDamaged, path,
                   loaded.damage.kind == Damage::Kind::kNotStandard ? "not standard JSON" : "");
  const bool changed = !UnchangedOnDisk(loaded);
  if (changed && !consent.overChanged) return Refused(SaveOutcome::kChangedOnDisk, path);
  ReachSaveStep(SaveStep::kChecked);
  // Measured before it is built: 200,000 nested brackets would make tens of gigabytes of text.
  if (!document.JsonTextFits({}, {}, true, true, static_cast<uint64_t>(kLargestCharacterFile)))
    return Refused(SaveOutcome::kTooLarge, path);
  // The pretty text converted to UTF-8 as it is written: the GBK text is never held whole.
  std::string bytes;
  document.ToJsonUtf8({}, {}, bytes, true);
  if (!CheckSaveText(bytes, &reason)) return Refused(SaveOutcome::kWouldNotLoad, path, reason);
  // What another program wrote since the read is kept too when the player writes over it.
  platform::ClearFileFailure();
  SessionBackups ownBackups;
  SessionBackups& session = backups ? *backups : ownBackups;
  if (!(changed ? session.BackUpNow(path, &reason) : session.BackUpOnce(path, &reason)))
    return Failed(SaveOutcome::kBackupFailed, path, reason);
  ReachSaveStep(SaveStep::kBackedUp);
  platform::ReplaceOptions options;
  // What was checked above may have changed while the text was built and written: a game that
  // saved meanwhile would lose its save to this one.
  options.lastCheck = [&](std::string*) {
    ReachSaveStep(SaveStep::kWritten);
    return consent.overChanged || UnchangedOnDisk(loaded);
  };
  platform::ClearFileFailure();
  switch (platform::ReplaceFileChecked(path, bytes, options, &reason)) {
    case platform::ReplaceOutcome::kReplaced: break;
    case platform::ReplaceOutcome::kStopped: return Refused(SaveOutcome::kChangedOnDisk, path);
    case platform::ReplaceOutcome::kDiskFull: return Failed(SaveOutcome::kDiskFull, path, reason);
    case platform::ReplaceOutcome::kFailed: return Failed(SaveOutcome::kWriteFailed, path, reason);
  }
  loaded.readable = true;
  loaded.tooLarge = false;
  loaded.readError.clear();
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
    case SaveOutcome::kNothingToSave:
      return path + ": no changes to save; nothing was written";
    case SaveOutcome::kCancelled:
      return path + ": the save was cancelled; nothing was written";
    case SaveOutcome::kEmptyDocument:
      return path + ": the character holds no data; nothing was written";
    case SaveOutcome::kReadOnly:
      return path + ": the file is read-only; nothing was written";
    case SaveOutcome::kLocked:
      return path + ": another editor is saving this character; nothing was written (try again "
                    "when it is done)";
    case SaveOutcome::kNotWritable:
      return path + ": you may not write this file" + because + "; nothing was written";
    case SaveOutcome::kDamaged:
      if (!detail.empty())
        return path + ": the save is " + detail + "; saving would write values that were not "
                      "changed differently (diff lists them); nothing was written (--force writes it)";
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
