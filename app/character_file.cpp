#include "app/character_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string>& BackedUpThisRun() {
  static std::set<std::string> paths;
  return paths;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Creates `path` holding `bytes`; fails when the file exists already (an older backup stays).
bool WriteNewFile(const std::string& path, std::string_view bytes, int* failure) {
  // Under a file-size limit a write crossing it raises SIGXFSZ, which would end the program
  // before the save could report anything; the failing write (EFBIG) is wanted instead.
  struct IgnoreFileSizeSignal {
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ~IgnoreFileSizeSignal() { std::signal(SIGXFSZ, previous); }
  } guard;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *failure = errno;
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *failure = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    *failure = errno;
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

void PruneBackups(const fs::path& folder, const std::string& baseName) {
  static const std::regex kSuffix(R"(\.\d{8}-\d{6}-\d{2}\.json\.bak)");
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() > baseName.size() && name.compare(0, baseName.size(), baseName) == 0 &&
        std::regex_match(name.substr(baseName.size()), kSuffix))
      names.push_back(name);
  }
  if (names.size() <= static_cast<size_t>(kBackupsKept)) return;
  std::sort(names.begin(), names.end());  // the time stamp sorts them oldest first
  for (size_t i = 0; i + kBackupsKept < names.size(); ++i) fs::remove(folder / names[i], ec);
}

// The highest nn of the backups "<prefix>nn.json.bak" in `folder`; 0 when there is none.
int HighestCounter(const fs::path& folder, const std::string& prefix) {
  int highest = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 11 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(prefix.size() + 2, std::string::npos, ".json.bak") == 0 &&
        std::isdigit(static_cast<unsigned char>(name[prefix.size()])) &&
        std::isdigit(static_cast<unsigned char>(name[prefix.size() + 1])))
      highest = std::max(highest, std::stoi(name.substr(prefix.size(), 2)));
  }
  return highest;
}

// Keeps the current bytes of `path` before its first overwrite in this run.
bool BackUpOnce(const std::string& path, std::string* error) {
  if (BackedUpThisRun().count(path)) return true;
  if (!platform::FileExists(path)) return true;  // nothing to keep yet
  std::optional<std::string> current = platform::ReadWholeFile(path);
  if (!current) {
    SetError(error, path + ": cannot read the file to back it up");
    return false;
  }
  fs::path target(path);
  fs::path folder = target.parent_path() / kBackupFolderName;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    SetError(error, folder.string() + ": cannot create the backup folder: " + ec.message());
    return false;
  }
  std::string baseName = target.stem().string();
  std::string stamp = TimeStamp();
  int failure = 0;
  // Counting on from the highest backup of this second: a number freed by pruning would sort the
  // new backup before the older ones, and the next pruning would delete the newest.
  for (int n = HighestCounter(folder, baseName + "." + stamp + "-") + 1; n <= 99; ++n) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "-%02d", n);
    fs::path backup = folder / (baseName + "." + stamp + counter + ".json.bak");
    if (WriteNewFile(backup.string(), *current, &failure)) {
      BackedUpThisRun().insert(path);
      PruneBackups(folder, baseName);
      return true;
    }
    if (failure != EEXIST) break;
  }
  SetError(error, folder.string() + ": cannot write the backup: " + std::strerror(failure));
  return false;
}

}  // namespace

bool CharacterFileFits(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size <= static_cast<std::uintmax_t>(kLargestCharacterFile)) return true;
  SetError(error, path + ": " + std::to_string(size) +
                      " bytes is too large; character files are read up to 1 GiB (" +
                      std::to_string(kLargestCharacterFile) + " bytes)");
  return false;
}

std::string LoadCharacterText(const std::string& path) {
  if (!CharacterFileFits(path)) return {};
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  return bytes ? Utf8ToAnsi(*bytes) : std::string();
}

bool SaveCharacterFile(const std::string& path, const JsonDocument& document, std::string* error) {
  if (document.NodeCount() == 0) {
    SetError(error, path + ": the character holds no data; nothing was written");
    return false;
  }
  // The pretty text is at most each node's name and value, its indentation three times over (its
  // line, a nested bracket's line, the closing line) and some punctuation. Past the limit it is
  // not even built: 200,000 nested brackets would take tens of gigabytes.
  uint64_t bound = 0;
  for (const JsonNode& node : document.Nodes())
    bound += node.name.size() + node.value.size() + 3 * static_cast<uint64_t>(node.depth) + 24;
  const std::string tooLarge = path + ": the saved text would be larger than 1 GiB, more than " +
                               "the editor reads back; nothing was written";
  if (bound > static_cast<uint64_t>(kLargestCharacterFile)) {
    SetError(error, tooLarge);
    return false;
  }
  // The pretty text converted to UTF-8 as it is written: the GBK text is never held whole.
  std::string bytes;
  document.ToJsonUtf8({}, {}, bytes, true);
  if (bytes.size() > static_cast<uint64_t>(kLargestCharacterFile)) {
    SetError(error, tooLarge);
    return false;
  }
  if (!BackUpOnce(path, error)) return false;
  return platform::ReplaceFileAtomically(path, bytes, error);
}

void ResetBackupsOfThisRun() { BackedUpThisRun().clear(); }
