#pragma once
// Reading and writing one character file, as the editor and fendra-cli both do it.
#include <cstdint>
#include <optional>
#include <string>

class JsonDocument;

// The folder, under the character folder, where backups of replaced saves are kept.
inline constexpr const char* kBackupFolderName = "editor-backups";
// How many backups of one character are kept (the newest).
inline constexpr int kBackupsKept = 10;

// The largest character file the editor reads or writes. The parser counts byte positions in
// 32 bits; a file past this is refused before it is read, and a save that would make one is
// refused before it is written.
inline constexpr int64_t kLargestCharacterFile = int64_t{1} << 30;  // 1 GiB

// False, with a readable reason in *error, when the file at `path` is larger than
// kLargestCharacterFile. Only its size is looked at; a file whose size cannot be read passes (the
// read then fails on its own).
bool CharacterFileFits(const std::string& path, std::string* error = nullptr);

// Reads a character file and converts it for the parser (Utf8ToAnsi). A missing or unreadable
// file, or one too large to read (CharacterFileFits), gives the empty text, as loading an empty
// file would.
std::string LoadCharacterText(const std::string& path);

// Writes the document over `path` the way a character is saved: the pretty JSON text, as UTF-8
// without a byte-order mark, replacing the file crash-safely. A document without nodes is never
// written. Before the first overwrite of a file in this run of the program, its current bytes are
// kept as "<folder>/editor-backups/<name>.<yyyymmdd-hhmmss>-<nn>.json.bak" (never over an older
// backup; the newest ten per character are kept). No backup, no overwrite. A document whose text
// would be larger than kLargestCharacterFile is not written (nor serialised whole: the pretty
// text of a deeply nested document grows with depth times nodes).
// Returns false with a readable reason in *error when nothing was written.
bool SaveCharacterFile(const std::string& path, const JsonDocument& document,
                       std::string* error = nullptr);

// Forgets which files were backed up in this run (tests use it to act as a new run).
void ResetBackupsOfThisRun();
