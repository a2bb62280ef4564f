#include "platform/files.h"
#include "platform/memory_hints.h"
#include "platform/strings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

std::string ErrnoText(int code) { return std::strerror(code); }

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
    ssize_t n = ::write(fd, p, left);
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
bool WriteFlushClose(int fd, std::string_view bytes, std::optional<mode_t> mode, int* failure) {
  bool ok = WriteAll(fd, bytes, failure);
  if (ok && mode && ::fchmod(fd, *mode) != 0) {
    *failure = errno;
    ok = false;
  }
  if (ok && ::fsync(fd) != 0) {
    *failure = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    *failure = errno;
    ok = false;
  }
  return ok;
}

mode_t CurrentUmaskedMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<FileStatus> StatusOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStatus status;
  status.size = static_cast<int64_t>(st.st_size);
  status.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  status.regular = S_ISREG(st.st_mode);
  status.readOnly = (st.st_mode & 0222) == 0;
  return status;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error,
                  bool* exists) {
  if (exists) *exists = false;
  IgnoreFileSizeSignal guard;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (exists) *exists = errno == EEXIST;
    platform::SetError(error, path + ": " + ErrnoText(errno));
    return false;
  }
  int failure = 0;
  const bool ok = WriteFlushClose(fd, bytes, std::nullopt, &failure);
  if (!ok) {
    ::unlink(path.c_str());
    platform::SetError(error, path + ": " + ErrnoText(failure));
  }
  return ok;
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
                      const std::function<void(std::string_view)>& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Closed however the reading ends, a failing allocation in `take` included.
  const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { ::close(*f); });
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Not cleared first: each read fills what is handed over.
  const std::unique_ptr<char[]> block(new char[blockSize]);
  for (;;) {
    size_t have = 0;
    while (have < blockSize) {
      const ssize_t n = ::read(fd, block.get() + have, blockSize - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
    take(std::string_view(block.get(), have));
    if (have < blockSize) return true;
  }
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                           bool* diskFull) {
  if (diskFull) *diskFull = false;
  // A link is followed, so the file it points to is replaced and the link stays a link.
  std::string target = path;
  struct stat st;
  bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
      platform::SetError(error, path + ": " + ErrnoText(errno));
      return false;
    }
    target = resolved;
    exists = ::stat(target.c_str(), &st) == 0;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    platform::SetError(error, path + ": not a regular file");
    return false;
  }

  size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // ".<name>.XXXXXX.tmp": hidden, and never "*.json" or "*.ini", so no listing picks it up.
  std::string temp = folder + "/." + base + ".XXXXXX.tmp";

  IgnoreFileSizeSignal guard;
  int fd = ::mkstemps(temp.data(), 4);
  if (fd < 0) {
    platform::SetError(error, folder + ": cannot create a temporary file: " + ErrnoText(errno));
    return false;
  }
  int failure = 0;
  // mkstemps creates the file 0600; the replacement keeps the old file's mode, and a new file
  // gets the usual mode a program creates files with.
  const mode_t mode = exists ? st.st_mode & 07777 : CurrentUmaskedMode();
  bool ok = WriteFlushClose(fd, bytes, mode, &failure);
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    failure = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    if (diskFull) *diskFull = failure == ENOSPC || failure == EDQUOT;
    platform::SetError(error, path + ": " + ErrnoText(failure));
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace platform
