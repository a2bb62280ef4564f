// Files on Windows: every path is UTF-8 in the program and UTF-16 at the system call, so a
// folder whose name GBK (or the ANSI code page) cannot spell works like any other.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <thread>
#include <chrono>

#include "platform/file_names.h"
#include "platform/file_failure.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/pump.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

using win32::Narrow;
using win32::ScopedFile;
using win32::ScopedFind;
using win32::Wide;

// Every reason given notes its kind too (file_failure.h).
std::string ErrorText(DWORD code) {
  NoteFileFailure(static_cast<int>(code));
  return win32::ErrorText(code);
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

std::function<int(std::string_view)>& WriteFault() {
  static std::function<int(std::string_view)> hook;
  return hook;
}

// The steps that put bytes or names on disk, each failing as told when a fault is injected.
bool Injected(std::string_view step) {
  if (!WriteFault()) return false;
  const int failure = WriteFault()(step);
  if (failure == 0) return false;
  SetLastError(static_cast<DWORD>(failure));
  return true;
}

// Windows counts 100 ns steps since 1601; FileStatus nanoseconds since 1970.
int64_t UnixNanoseconds(const FILETIME& time) {
  const int64_t ticks =
      static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Writes all of `bytes`; false with GetLastError's code in *failure.
bool WriteAll(HANDLE file, std::string_view bytes, DWORD* failure) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(left, 1u << 30));
    DWORD written = 0;
    if (Injected("write") || !WriteFile(file, p, chunk, &written, nullptr)) {
      *failure = GetLastError();
      return false;
    }
    if (written == 0) {
      *failure = ERROR_DISK_FULL;
      return false;
    }
    p += written;
    left -= written;
  }
  return true;
}

// Writes, flushes to disk and closes; false with the code in *failure.
bool WriteFlushClose(ScopedFile& file, std::string_view bytes, DWORD* failure) {
  bool ok = WriteAll(file.get(), bytes, failure);
  if (ok && (Injected("flush") || !FlushFileBuffers(file.get()))) {
    *failure = GetLastError();
    ok = false;
  }
  if (!file.Close() && ok) {
    *failure = GetLastError();
    ok = false;
  }
  return ok;
}

// Creates a new temporary file for `fileName` in `folder`: TemporaryPrefix, ten hex digits, ".tmp".
bool CreateTemporary(const std::string& folder, const std::string& fileName, std::wstring& temp,
                     ScopedFile& file, DWORD* failure) {
  const std::string prefix = WithTrailingSeparator(folder.empty() ? "." : folder) + TemporaryPrefix(fileName);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char unique[32];
    std::snprintf(unique, sizeof unique, "%08lx%02x",
                  static_cast<unsigned long>(GetTickCount() ^ GetCurrentProcessId() << 16), attempt);
    temp = Wide(prefix + unique + ".tmp");
    file.Reset(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) return true;
    *failure = GetLastError();
    if (*failure != ERROR_FILE_EXISTS && *failure != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

// Writes `bytes` over the file where it is: room first (a full disk stops before a byte changes),
// then the bytes, the length, and a flush.
bool WriteInPlace(const std::wstring& target, std::string_view bytes, DWORD* failure) {
  ScopedFile file(CreateFileW(target.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    *failure = GetLastError();
    return false;
  }
  LARGE_INTEGER size, start;
  size.QuadPart = static_cast<LONGLONG>(bytes.size());
  start.QuadPart = 0;
  LARGE_INTEGER old;
  const bool grows = GetFileSizeEx(file.get(), &old) && old.QuadPart < size.QuadPart;
  if ((grows && (!SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))) ||
      !SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
    *failure = GetLastError();
    return false;
  }
  if (!WriteAll(file.get(), bytes, failure)) return false;
  if (!SetEndOfFile(file.get())) {
    *failure = GetLastError();
    return false;
  }
  return WriteFlushClose(file, {}, failure);
}

// The names in `folder` matching `pattern` with the system's own wildcard rules, "." and ".."
// left out; each with its attributes.
template <typename Visit>
void ListFolder(const std::string& folder, std::string_view pattern, Visit visit) {
  const std::wstring query = Wide(WithTrailingSeparator(folder.empty() ? "." : folder) +
                                  std::string(pattern));
  WIN32_FIND_DATAW entry;
  const ScopedFind find(FindFirstFileExW(query.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                         nullptr, 0));
  if (!find.valid()) return;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    visit(Narrow(name), entry.dwFileAttributes);
  } while (FindNextFileW(find.get(), &entry));
}

}  // namespace

void SetWriteFaultForTesting(std::function<int(std::string_view step)> hook) {
  WriteFault() = std::move(hook);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileStatus> StatusOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileStatus status;
  status.size = static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
  status.modified = UnixNanoseconds(data.ftLastWriteTime);
  status.regular = !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
  status.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // Which file it is, and its names: asked of a handle that reads nothing and shares everything.
  ScopedFile file(CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (file.valid() && GetFileInformationByHandle(file.get(), &info)) {
    status.device = info.dwVolumeSerialNumber;
    status.fileId = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    status.links = info.nNumberOfLinks;
  }
  return status;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Others may go on reading, writing, renaming or deleting it meanwhile, as on POSIX. A folder
  // does not open without FILE_FLAG_BACKUP_SEMANTICS.
  ScopedFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return std::nullopt;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return std::nullopt;
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  return bytes;
}

bool ReadFileInBlocks(const std::string& path, size_t blockSize,
                      const std::function<void(std::string_view)>& take, std::string* error) {
  ScopedFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    SetError(error, ErrorText(GetLastError()));
    return false;
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    SetError(error, "not a regular file");
    return false;
  }
  // Not cleared first: each read fills what is handed over.
  const std::unique_ptr<char[]> block(new char[blockSize]);
  for (;;) {
    size_t have = 0;
    while (have < blockSize) {
      const DWORD want = static_cast<DWORD>(std::min<size_t>(blockSize - have, 1u << 30));
      DWORD n = 0;
      if (!ReadFile(file.get(), block.get() + have, want, &n, nullptr)) {
        SetError(error, ErrorText(GetLastError()));
        return false;
      }
      if (n == 0) break;
      have += n;
    }
    take(std::string_view(block.get(), have));
    if (have < blockSize) break;
  }
  return true;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error,
                  bool* exists, std::string_view temporaryFor) {
  if (exists) *exists = false;
  const std::wstring wide = Wide(path);
  if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (exists) *exists = true;
    SetError(error, path + ": " + ErrorText(ERROR_FILE_EXISTS));
    return false;
  }
  std::wstring temp;
  ScopedFile file;
  DWORD failure = 0;
  if (!CreateTemporary(ParentFolder(path),
                       temporaryFor.empty() ? FileBaseName(path, true) : std::string(temporaryFor),
                       temp, file, &failure)) {
    SetError(error, path + ": " + ErrorText(failure));
    return false;
  }
  bool ok = WriteFlushClose(file, bytes, &failure);
  // The name is given only to complete bytes; without MOVEFILE_REPLACE_EXISTING nothing is replaced.
  if (ok && (Injected("link") || !MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_WRITE_THROUGH))) {
    failure = GetLastError();
    if (exists) *exists = failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS;
    ok = false;
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    SetError(error, path + ": " + ErrorText(failure));
  }
  return ok;
}

bool CreateFolders(const std::string& folder, std::string* error) {
  std::string path = folder;
  while (path.size() > 1 && IsPathSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  // Nothing to make: no path, a drive ("C:", "C:\"), the root, or a folder already there.
  if (path.empty() || (path.size() <= 3 && path.size() >= 2 && path[1] == ':') ||
      (path.size() == 1 && IsPathSeparator(path[0])) || IsFolder(Wide(path)))
    return true;
  const std::string parent = ParentFolder(path);
  if (!parent.empty() && !CreateFolders(parent, error)) return false;
  const std::wstring wide = Wide(path);
  if (!CreateDirectoryW(wide.c_str(), nullptr)) {
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS && IsFolder(wide)) return true;
    SetError(error, path + ": cannot create the folder: " + ErrorText(code));
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<std::string> SubfolderNames(const std::string& folder) {
  std::vector<std::string> names;
  ListFolder(folder, "*", [&](std::string name, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) names.push_back(std::move(name));
  });
  std::sort(names.begin(), names.end());
  return names;
}

std::string LocalTimeStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

int32_t FindFiles(const std::string& folder, std::string_view pattern, bool withPath,
                  std::vector<std::string>& out) {
  out.clear();
  const std::string prefix = WithTrailingSeparator(folder);
  ListFolder(folder, pattern, [&](std::string name, DWORD attributes) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return;
    out.push_back(withPath ? prefix + name : std::move(name));
    PumpMessages();
  });
  return static_cast<int32_t>(out.size());
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                           bool* diskFull) {
  const ReplaceOutcome outcome = ReplaceFileChecked(path, bytes, {}, error);
  if (diskFull) *diskFull = outcome == ReplaceOutcome::kDiskFull;
  return outcome == ReplaceOutcome::kReplaced;
}

ReplaceOutcome ReplaceFileChecked(const std::string& path, std::string_view bytes,
                                  const ReplaceOptions& options, std::string* error, bool* inPlace) {
  if (inPlace) *inPlace = false;
  const std::wstring target = Wide(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
      SetError(error, path + ": not a regular file");
      return ReplaceOutcome::kFailed;
    }
    // Replacing would go past it; the user marked it read-only, so it stays.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      SetError(error, path + ": the file is read-only; it was not replaced");
      return ReplaceOutcome::kFailed;
    }
  }
  const auto failed = [&](DWORD failure) {
    SetError(error, path + ": " + ErrorText(failure));
    return failure == ERROR_DISK_FULL || failure == ERROR_HANDLE_DISK_FULL ? ReplaceOutcome::kDiskFull
                                                                          : ReplaceOutcome::kFailed;
  };
  const auto lastCheck = [&] {
    std::string why;
    if (!options.lastCheck || options.lastCheck(&why)) return true;
    SetError(error, why);
    return false;
  };
  // Another name of the same file would keep the old bytes after a replacement.
  if (exists) {
    const std::optional<FileStatus> status = StatusOf(path);
    if (status && status->links > 1) {
      if (inPlace) *inPlace = true;
      if (!lastCheck()) return ReplaceOutcome::kStopped;
      DWORD failure = 0;
      return WriteInPlace(target, bytes, &failure) ? ReplaceOutcome::kReplaced : failed(failure);
    }
  }

  // "<folder>\.<name>.<n>.tmp": never "*.json" or "*.ini", so no listing picks it up.
  const std::string folder = ParentFolder(path);
  std::wstring temp;
  ScopedFile file;
  DWORD failure = 0;
  if (!CreateTemporary(folder, FileBaseName(path, true), temp, file, &failure)) {
    SetError(error, (folder.empty() ? std::string(".") : folder) +
                        ": cannot create a temporary file: " + ErrorText(failure));
    return ReplaceOutcome::kFailed;
  }
  if (!WriteFlushClose(file, bytes, &failure)) {
    DeleteFileW(temp.c_str());
    return failed(failure);
  }
  if (!lastCheck()) {
    DeleteFileW(temp.c_str());
    return ReplaceOutcome::kStopped;
  }
  // ReplaceFileW gives the new file the old one's attributes and security (its owner and who may
  // read it); a new file is moved into place. Both are written through to disk. The attributes
  // are given to the new file first as well: not every implementation of ReplaceFileW keeps them.
  if (exists)
    SetFileAttributesW(temp.c_str(), attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                   FILE_ATTRIBUTE_ARCHIVE |
                                                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  const bool replaced =
      Injected("rename") ? false
      : exists ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr) != 0
             : MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    failure = GetLastError();
    DeleteFileW(temp.c_str());
    return failed(failure);
  }
  return ReplaceOutcome::kReplaced;
}

bool MayWriteFile(const std::string& path, std::string* error) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetError(error, "the file is read-only");
    return false;
  }
  // Others keep their access: only whether this user may open it for writing is asked.
  ScopedFile file(CreateFileW(wide.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.valid()) return true;
  SetError(error, ErrorText(GetLastError()));
  return false;
}

std::optional<std::string> ReadFileEnd(const std::string& path, size_t count) {
  ScopedFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return std::nullopt;
  const size_t take = std::min(static_cast<size_t>(size.QuadPart), count);
  LARGE_INTEGER at;
  at.QuadPart = size.QuadPart - static_cast<LONGLONG>(take);
  if (!SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN)) return std::nullopt;
  std::string bytes(take, '\0');
  DWORD n = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(take), &n, nullptr)) return std::nullopt;
  bytes.resize(n);
  return bytes;
}

int RemoveLeftoverTemporaries(const std::string& folder, std::string_view fileName) {
  const std::string prefix = TemporaryPrefix(fileName);
  std::vector<std::string> leftovers;
  ListFolder(folder, "*.tmp", [&](std::string name, DWORD attributes) {
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) && IsTemporaryName(name, prefix))
      leftovers.push_back(WithTrailingSeparator(folder.empty() ? "." : folder) + name);
  });
  int removed = 0;
  for (const std::string& leftover : leftovers)
    if (DeleteFileW(Wide(leftover).c_str())) ++removed;
  return removed;
}

LockOutcome FileLock::Take(const std::string& lockPath, int waitMilliseconds, std::string* error) {
  Release();
  const std::wstring wide = Wide(lockPath);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    ScopedFile file(CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    DWORD failure = file.valid() ? 0 : GetLastError();
    // A lock file being removed by its holder cannot be opened for a moment.
    if (failure == ERROR_ACCESS_DENIED && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
      failure = ERROR_LOCK_VIOLATION;
    if (file.valid()) {
      OVERLAPPED at = {};
      if (LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // The holder before may have removed the file between its opening here and its locking.
        BY_HANDLE_FILE_INFORMATION info;
        const std::optional<FileStatus> named = StatusOf(lockPath);
        if (GetFileInformationByHandle(file.get(), &info) && named &&
            named->fileId == (static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow)) {
          handle_ = reinterpret_cast<intptr_t>(file.Release());
          path_ = lockPath;
          return LockOutcome::kTaken;
        }
        continue;
      }
      failure = GetLastError();
      file.Close();  // before the wait: an open handle would keep a removed lock file's name taken
    }
    if (failure != ERROR_LOCK_VIOLATION && failure != ERROR_IO_PENDING) {
      SetError(error, lockPath + ": cannot lock: " + ErrorText(failure));
      return LockOutcome::kFailed;
    }
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(waitMilliseconds))
      return LockOutcome::kBusy;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void FileLock::Release() {
  if (handle_ == kNone) return;
  ScopedFile held(reinterpret_cast<HANDLE>(handle_));
  handle_ = kNone;
  // Removed while still held (every opener shares deleting), so nobody locks it once it is gone.
  DeleteFileW(Wide(path_).c_str());
  held.Close();  // closing the handle ends its lock
}

}  // namespace platform
