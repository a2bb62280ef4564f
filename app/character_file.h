#pragma once
// Reading and writing one character file, as the editor and fendra-cli both do it.
//
// A save is written only when it will load again: the text about to be written is parsed again,
// strictly, and must come back to the very same bytes. A damaged save (a parse error, brackets
// left open, a NUL byte) and a save that changed on disk since it was read are written over only
// with the player's consent; a read-only save is never written.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/backups.h"
#include "app/save_lock.h"
#include "platform/file_failure.h"

class JsonDocument;

// The largest character file the editor reads or writes. The parser counts byte positions in
// 32 bits; a file past this is refused before it is read, and a save that would make one is
// refused before it is written.
inline constexpr int64_t kLargestCharacterFile = int64_t{1} << 30;  // 1 GiB

// What a file held when it was read, enough to tell later whether it changed on disk.
struct FileFingerprint {
  bool exists = false;
  int64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970
  uint64_t hash = 0;     // of the bytes
  uint64_t device = 0;   // which file it was (platform::FileStatus); 0 and 0 when not known
  uint64_t fileId = 0;

  bool operator==(const FileFingerprint&) const = default;
};

// A 64-bit hash of some bytes (for telling files apart, not for security).
uint64_t HashBytes(std::string_view bytes);

// HashBytes over bytes handed over in pieces: Finish gives what HashBytes gives for them joined.
class ByteHasher {
 public:
  void Add(std::string_view bytes);
  uint64_t Finish() const;

 private:
  static constexpr uint64_t kBasis = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
  static constexpr uint64_t kPrime = 0x100000001b3ull;

  void Mix(uint64_t word) {
    uint64_t& lane = lanes_[words_++ & 3];
    lane = (lane ^ word) * kPrime;
  }

  // Four FNV-1a lanes, word k in lane k % 4: four multiplications in flight instead of one chain.
  uint64_t lanes_[4] = {kBasis, kBasis, kBasis, kBasis};
  uint64_t words_ = 0;
  uint64_t size_ = 0;
  unsigned char pending_[8] = {};  // the bytes of a word not yet complete
  size_t pendingLength_ = 0;
};

// Why a character file did not read whole. Only the first fault is kept.
struct Damage {
  // kNotStandard: the text reads, but is not standard JSON (standard_json_check.h), so saving
  // would write some of what the player never touched differently from the file.
  enum class Kind { kNone, kParseError, kUnclosed, kNulByte, kNotStandard };
  Kind kind = Kind::kNone;
  int32_t code = 0;      // kParseError: the parser's error number; kNotStandard: the Fault
  std::string message;   // kParseError: the parser's message (GBK)
  int32_t line = 0;      // kParseError, kUnclosed, kNotStandard: where reading stopped
  int32_t column = 0;
  int64_t offset = 0;    // kNulByte: the byte offset of the first NUL; kNotStandard: of the fault

  bool damaged() const { return kind != Kind::kNone; }
};

// The character file that is open.
struct LoadedCharacter {
  std::string path;           // native
  bool readable = false;      // false: missing, not a file, unreadable, or too large
  bool tooLarge = false;      // unread because it is larger than kLargestCharacterFile
  FileFingerprint fingerprint;  // of the bytes read (exists false when none were)
  std::string readError;  // readable false: the system's reason (English), when there was one
  Damage damage;
};

// False, with a readable reason in *error, when the file at `path` is larger than
// kLargestCharacterFile, or is no regular file (a FIFO would block the read for ever). Only its
// status is looked at; a file whose status cannot be read passes (the read then fails on its own).
bool CharacterFileFits(const std::string& path, std::string* error = nullptr);

// Reads a character file and converts it for the parser (Utf8ToGbkWithJsonEscapes). A missing or unreadable
// file, or one too large to read (CharacterFileFits), gives the empty text, as loading an empty
// file would.
std::string LoadCharacterText(const std::string& path);

// Reads the character at `path` into `document` (cleared first) as the editor opens it: the bytes
// converted (unless `raw`: fed as they are) and parsed laxly, so that what can be read is shown.
// A missing or unreadable file leaves what an empty text parses to. The result says what was read
// and whether the text was damaged: a strict parse's error, brackets still open at the end, or a
// NUL byte (where the converted text ends). A text of valid JSON is parsed once.
LoadedCharacter LoadCharacter(const std::string& path, JsonDocument& document, bool raw = false);
// The same, reading the file in blocks of `blockSize` bytes as it is parsed, so that the file's
// bytes and its text are never held whole: what LoadCharacter does for a file larger than a
// block. A damaged file is read twice (strictly, then laxly).
LoadedCharacter LoadCharacterInBlocks(const std::string& path, JsonDocument& document, bool raw,
                                      size_t blockSize);
// The same for bytes already read (standard input); `path` is only recorded.
LoadedCharacter LoadCharacterBytes(const std::string& path, std::string_view bytes,
                                   JsonDocument& document, bool raw = false);
// The same, converting the bytes where they lie (Utf8ToGbkWithJsonEscapesInPlace): `bytes` is used up.
LoadedCharacter LoadCharacterBytes(const std::string& path, std::string&& bytes,
                                   JsonDocument& document, bool raw = false);

// Reads the character at `path` into `document` for showing what the file holds, not for editing:
// as LoadCharacter, except that each byte of invalid UTF-8 reads as the four letters \xNN (the
// loader makes it U+FFFD), so that a comparison with what saving writes shows it.
void LoadCharacterAsItReads(const std::string& path, JsonDocument& document);

enum class SaveOutcome {
  kSaved,
  kNoCharacter,     // no character is open
  kCancelled,       // the player declined
  kEmptyDocument,   // the character holds no data
  kReadOnly,        // the file is read-only
  kDamaged,         // the file read was damaged, and no consent was given
  kChangedOnDisk,   // the file changed since it was read, and no consent was given
  kLocked,          // another editor process is writing the file
  kNotWritable,     // the running user may not write the file itself
  kTooLarge,        // the text would pass kLargestCharacterFile
  kWouldNotLoad,    // the text would not load again to the same bytes
  kBackupFailed,
  kDiskFull,
  kWriteFailed,
  kNothingToSave,   // the document is what the file holds: nothing was written
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kSaved;
  std::string path;
  std::string detail;  // the system's or the check's reason (UTF-8), when there is one
  // Of a file call that failed: the kind of its reason, for the player's language.
  platform::FileFailure failure = platform::FileFailure::kNone;

  bool saved() const { return outcome == SaveOutcome::kSaved; }
  // One readable English line: "<path>: <what happened>; nothing was written".
  std::string Describe() const;
};

// What the player agreed to write over.
struct SaveConsent {
  bool overDamaged = false;
  bool overChanged = false;
};

// Writes the document over loaded.path the way a character is saved: the pretty JSON text, as
// UTF-8 without a byte-order mark, replacing the file crash-safely after a backup (backups.h),
// keeping its owner, group and mode (platform::ReplaceFileChecked; a file with several hard links is
// written in place). The save's lock (save_lock.h) is held throughout, and temporary files a
// killed save of this character left behind are removed. Nothing is written, and the outcome
// says why, when the document is empty, another editor holds the lock, the file is read-only or
// this user may not write it, the file read was damaged or has changed on disk since (unless
// `consent` says so), the text would be too large, would not load again to the same bytes, or
// cannot be written. The change check is made twice: before the text is built, and again as the
// very last step, once the new bytes are complete and flushed (the file's identity, size, time,
// and its hash when those agree). On success `loaded` describes the file now on disk.
// `backups` is the session's record of what it backed up (without one, the file is backed up
// before every save).
// `held` is the save's lock when the caller holds it already (a command that holds it from reading
// to writing); otherwise the save takes it for its own time.
SaveResult SaveCharacter(const JsonDocument& document, LoadedCharacter& loaded,
                         SaveConsent consent = {}, SessionBackups* backups = nullptr,
                         SaveLock* held = nullptr);

// Saves over `path` as SaveCharacter does, for a file whose read is not tracked (no damage, no
// check for changes on disk). Returns false with the English reason in *error.
bool SaveCharacterFile(const std::string& path, const JsonDocument& document,
                       std::string* error = nullptr);

// The steps of a save (and of restoring a backup), in order. Tests stop a save between two of them
// to do what a second writer would do there.
enum class SaveStep {
  kChecked,   // locked, and the file checked against what was read
  kBackedUp,  // the backup is complete
  kWritten,   // the new bytes are complete and flushed, just before the last check
};
// Calls `hook` at each step of every save from now on (an empty hook: none). For tests.
void SetSaveStepHook(std::function<void(SaveStep)> hook);
// Calls the hook, if one is set, for `step`.
void ReachSaveStep(SaveStep step);

// Whether the file at loaded.path still is the file read into `loaded`, with the same bytes: the
// same identity (when known), size and time, and then the same hash. The hash is only taken when
// the rest agrees.
bool UnchangedOnDisk(const LoadedCharacter& loaded);
