#pragma once
// Reading and writing one character file, as the editor and fendra-cli both do it.
#include <optional>
#include <string>

class JsonDocument;

// The folder, under the character folder, where backups of replaced saves are kept.
inline constexpr const char* kBackupFolderName = "editor-backups";
// How many backups of one character are kept (the newest).
inline constexpr int kBackupsKept = 10;

// Reads a character file and converts it for the parser (Utf8ToAnsi). A missing or unreadable
// file gives the empty text, as loading an empty file would.
std::string LoadCharacterText(const std::string& path);

// Writes the document over `path` the way a character is saved: the pretty JSON text, as UTF-8
// without a byte-order mark, replacing the file crash-safely. A document without nodes is never
// written. Before the first overwrite of a file in this run of the program, its current bytes are
// kept as "<folder>/editor-backups/<name>.<yyyymmdd-hhmmss>-<nn>.json.bak" (never over an older
// backup; the newest ten per character are kept). No backup, no overwrite.
// Returns false with a readable reason in *error when nothing was written.
bool SaveCharacterFile(const std::string& path, const JsonDocument& document,
                       std::string* error = nullptr);

// Forgets which files were backed up in this run (tests use it to act as a new run).
void ResetBackupsOfThisRun();
