#include "platform/files.h"
#include "platform/file_failure.h"
#include "platform/file_names.h"
#include "platform/memory_hints.h"
#include "platform/strings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace platform {
namespace {

// Every reason given notes its kind too (file_failure.h).
std::string ErrnoText(int code) {
  NoteFileFailure(code);
  return std::strerror(code);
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
  errno = failure;
  return true;
}
ssize_t Write(int fd, const void* p, size_t n) { return Injected("write") ? -1 : ::write(fd, p, n); }
int Fsync(int fd) { return Injected("flush") ? -1 : ::fsync(fd); }
int Ftruncate(int fd, off_t size) { return Injected("truncate") ? -1 : ::ftruncate(fd, size); }
int Rename(const char* from, const char* to) { return Injected("rename") ? -1 : ::rename(from, to); }
int Link(const char* from, const char* to) { return Injected("link") ? -1 : ::link(from, to); }
int MakeTemporary(std::string& name) { return Injected("create") ? -1 : ::mkstemps(name.data(), 4); }

// SIGXFSZ would end the process when a write crosses the file-size limit; while a file is being
// written we want the failing write (EFBIG) instead, so the old file stays and the caller hears.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() { previous_ = std::signal(SIGXFSZ, SIG_IGN); }
  ~IgnoreFileSizeSignal() { std::signal(SIGXFSZ, previous_); }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  void (*previous_)(int);
};

bool WriteAll(int fd, std::string_view bytes, int* failure) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      *failure = errno;
      return false;
    }
    if (n == 0) {
      *failure = ENOSPC;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Writes `bytes` to `fd`, gives it `mode` when one is given, flushes it to disk and closes it (in
// every case). False, with the errno in *failure, when any step failed.
// Flushes `fd` when all went well so far, and closes it either way; the first failure is kept.
bool FlushAndClose(int fd, bool ok, int* failure) {
  if (ok && Fsync(fd) != 0) {
    *failure = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    *failure = errno;
    ok = false;
  }
  return ok;
}

bool WriteFlushClose(int fd, std::string_view bytes, std::optional<mode_t> mode, int* failure) {
  bool ok = WriteAll(fd, bytes, failure);
  if (ok && mode && ::fchmod(fd, *mode) != 0) {
    *failure = errno;
    ok = false;
  }
  return FlushAndClose(fd, ok, failure);
}

mode_t CurrentUmaskedMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the names in `folder` durable (a rename or link in it).
void SyncFolder(const std::string& folder) {
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

// Writes `bytes` over the file `target` where it is: room for them is taken first, so a full disk
// stops the write before a byte is changed; then the bytes, the length, and a flush.
bool WriteInPlace(const std::string& target, std::string_view bytes, int* failure) {
  const int fd = Injected("create") ? -1 : ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    *failure = errno;
    return false;
  }
  bool ok = true;
  if (!bytes.empty()) {
    const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
      *failure = reserved;
      ok = false;
    }
  }
  ok = ok && WriteAll(fd, bytes, failure);
  if (ok && Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    *failure = errno;
    ok = false;
  }
  return FlushAndClose(fd, ok, failure);
}

}  // namespace

void SetWriteFaultForTesting(std::function<int(std::string_view step)> hook) {
  WriteFault() = std::move(hook);
}

std::optional<FileStatus> StatusOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStatus status;
  status.size = static_cast<int64_t>(st.st_size);
  status.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  status.regular = S_ISREG(st.st_mode);
  status.readOnly = (st.st_mode & 0222) == 0;
  status.device = static_cast<uint64_t>(st.st_dev);
  status.fileId = static_cast<uint64_t>(st.st_ino);
  status.links = static_cast<uint32_t>(st.st_nlink);
  return status;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error,
                  bool* exists, std::string_view temporaryFor) {
  if (exists) *exists = false;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (exists) *exists = true;
    platform::SetError(error, path + ": " + ErrnoText(EEXIST));
    return false;
  }
  IgnoreFileSizeSignal guard;
  std::string temp = folder + "/" + TemporaryPrefix(temporaryFor.empty() ? name : temporaryFor) +
                     "XXXXXX.tmp";
  int fd = MakeTemporary(temp);
  if (fd < 0) {
    platform::SetError(error, path + ": " + ErrnoText(errno));
    return false;
  }
  int failure = 0;
  bool ok = WriteFlushClose(fd, bytes, CurrentUmaskedMode(), &failure);
  // The name is given only to complete bytes; link (unlike rename) never replaces a file.
  if (ok && Link(temp.c_str(), path.c_str()) != 0) {
    failure = errno;
    if (failure == EEXIST) {
      if (exists) *exists = true;
    } else if (::lstat(path.c_str(), &st) != 0 && Rename(temp.c_str(), path.c_str()) == 0) {
      failure = 0;  // a file system without hard links
    }
    ok = failure == 0;
  }
  ::unlink(temp.c_str());
  if (!ok) {
    platform::SetError(error, path + ": " + ErrnoText(failure));
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool CreateFolders(const std::string& folder, std::string* error) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat st;
  if (path.empty() || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return true;
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !CreateFolders(path.substr(0, slash), error))
    return false;
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    platform::SetError(error, path + ": cannot create the folder: " + ErrnoText(errno));
    return false;
  }
  return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  // link + unlink instead of rename: rename would replace an existing `to`. File systems without
  // hard links get a rename after a look.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  struct stat st;
  if (errno == EEXIST || ::lstat(to.c_str(), &st) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::vector<std::string> SubfolderNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // Read straight into the text, sized from the file. A file that grows meanwhile is read on
  // through a small buffer; one that shrinks ends where the reads end.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  AdviseHugePages(bytes.data(), bytes.capacity());  // before the pages are first touched
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  char more[4096];
  for (;;) {
    const bool inside = have < bytes.size();
    ssize_t n = inside ? ::read(fd, bytes.data() + have, bytes.size() - have)
                       : ::read(fd, more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (!inside) {
      bytes.resize(have);
      bytes.append(more, static_cast<size_t>(n));
    }
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(have);
  return bytes;
}

bool ReadFileInBlocks(const std::string& path, size_t blockSize,
                      const std::function<void(std::string_view)>& take, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    platform::SetError(error, ErrnoText(errno));
    return false;
  }
  // Closed however the reading ends, a failing allocation in `take` included.
  const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    platform::SetError(error, "not a regular file");
    return false;
  }
  // Not cleared first: each read fills what is handed over.
  const std::unique_ptr<char[]> block(new char[blockSize]);
  for (;;) {
    size_t have = 0;
    while (have < blockSize) {
      const ssize_t n = ::read(fd, block.get() + have, blockSize - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        platform::SetError(error, ErrnoText(errno));
        return false;
      }
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
    take(std::string_view(block.get(), have));
    if (have < blockSize) return true;
  }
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
  // A link is followed, so the file it points to is replaced and the link stays a link.
  std::string target = path;
  struct stat st;
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
      platform::SetError(error, path + ": " + ErrnoText(errno));
      return ReplaceOutcome::kFailed;
    }
    target = resolved;
    exists = ::stat(target.c_str(), &st) == 0;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    platform::SetError(error, path + ": not a regular file");
    return ReplaceOutcome::kFailed;
  }
  const auto failed = [&](int failure) {
    platform::SetError(error, path + ": " + ErrnoText(failure));
    return failure == ENOSPC || failure == EDQUOT ? ReplaceOutcome::kDiskFull : ReplaceOutcome::kFailed;
  };
  const auto lastCheck = [&] {
    std::string why;
    if (!options.lastCheck || options.lastCheck(&why)) return true;
    platform::SetError(error, why);
    return false;
  };
  IgnoreFileSizeSignal guard;
  const auto writeInPlace = [&] {
    if (inPlace) *inPlace = true;
    if (!lastCheck()) return ReplaceOutcome::kStopped;
    int failure = 0;
    return WriteInPlace(target, bytes, &failure) ? ReplaceOutcome::kReplaced : failed(failure);
  };
  // Another name of the same file would keep the old bytes after a rename.
  if (exists && st.st_nlink > 1) return writeInPlace();

  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // ".<name>.XXXXXX.tmp": hidden, and never "*.json" or "*.ini", so no listing picks it up.
  std::string temp = folder + "/" + TemporaryPrefix(base) + "XXXXXX.tmp";

  int fd = MakeTemporary(temp);
  if (fd < 0) {
    platform::SetError(error, folder + ": cannot create a temporary file: " + ErrnoText(errno));
    return ReplaceOutcome::kFailed;
  }
  // The new file is the old one's: its owner and group (which only the owner's own groups, or the
  // superuser, can give), then its mode (mkstemps made it 0600; a new file gets the usual mode).
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
      ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return writeInPlace();
  }
  int failure = 0;
  const mode_t mode = exists ? st.st_mode & 07777 : CurrentUmaskedMode();
  bool ok = WriteFlushClose(fd, bytes, mode, &failure);
  if (!ok) {
    ::unlink(temp.c_str());
    return failed(failure);
  }
  if (!lastCheck()) {
    ::unlink(temp.c_str());
    return ReplaceOutcome::kStopped;
  }
  if (Rename(temp.c_str(), target.c_str()) != 0) {
    failure = errno;
    ::unlink(temp.c_str());
    return failed(failure);
  }
  SyncFolder(folder);  // the rename itself made durable
  return ReplaceOutcome::kReplaced;
}

bool MayWriteFile(const std::string& path, std::string* error) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  platform::SetError(error, ErrnoText(errno));
  return false;
}

std::optional<std::string> ReadFileEnd(const std::string& path, size_t count) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> end;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t take = std::min(size, count);
    std::string bytes(take, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), take, static_cast<off_t>(size - take));
    if (n >= 0) {
      bytes.resize(static_cast<size_t>(n));
      end = std::move(bytes);
    }
  }
  ::close(fd);
  return end;
}

int RemoveLeftoverTemporaries(const std::string& folder, std::string_view fileName) {
  const std::string prefix = TemporaryPrefix(fileName);
  int removed = 0;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  const std::string slash = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryName(entry->d_name, prefix)) leftovers.push_back(slash + entry->d_name);
  ::closedir(dir);
  for (const std::string& leftover : leftovers) {
    struct stat st;
    if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(leftover.c_str()) == 0)
      ++removed;
  }
  return removed;
}

LockOutcome FileLock::Take(const std::string& lockPath, int waitMilliseconds, std::string* error) {
  Release();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      platform::SetError(error, lockPath + ": cannot make the lock file: " + ErrnoText(errno));
      return LockOutcome::kFailed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before may have removed the file between its opening here and its locking.
      struct stat held, named;
      if (::fstat(fd, &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        handle_ = fd;
        path_ = lockPath;
        return LockOutcome::kTaken;
      }
      ::close(fd);
      continue;
    }
    const int failure = errno;
    ::close(fd);
    if (failure != EWOULDBLOCK && failure != EINTR) {
      platform::SetError(error, lockPath + ": cannot lock: " + ErrnoText(failure));
      return LockOutcome::kFailed;
    }
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(waitMilliseconds))
      return LockOutcome::kBusy;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void FileLock::Release() {
  if (handle_ == kNone) return;
  // Removed while still held, so nobody locks it after it is gone from the folder.
  ::unlink(path_.c_str());
  ::close(static_cast<int>(handle_));  // closing the descriptor ends its flock
  handle_ = kNone;
}

}  // namespace platform
