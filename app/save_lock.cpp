#include "app/save_lock.h"

#include <map>

#include "platform/files.h"
#include "platform/folders.h"

namespace {

int& Wait() {
  static int milliseconds = 3000;
  return milliseconds;
}

// The locks this process holds, by lock file: a second flock from the same process on another
// descriptor would wait for the first.
std::map<std::string, std::weak_ptr<platform::FileLock>>& Held() {
  static std::map<std::string, std::weak_ptr<platform::FileLock>> held;
  return held;
}

}  // namespace

std::string LockPathOf(const std::string& characterPath) {
  // The name within 255 bytes with ".lock" and the leading dot.
  return platform::ParentFolder(characterPath) + "." +
         platform::ShortenedName(platform::FileBaseName(characterPath, true), 255 - 6) + ".lock";
}

SaveLock::State SaveLock::Take(const std::string& characterPath, std::string* error) {
  const std::string lockPath = LockPathOf(characterPath);
  if (std::shared_ptr<platform::FileLock> shared = Held()[lockPath].lock()) {
    lock_ = std::move(shared);
    return State::kHeld;
  }
  auto lock = std::make_shared<platform::FileLock>();
  switch (lock->Take(lockPath, Wait(), error)) {
    case platform::LockOutcome::kTaken:
      Held()[lockPath] = lock;
      lock_ = std::move(lock);
      return State::kHeld;
    case platform::LockOutcome::kBusy:
      return State::kBusy;
    case platform::LockOutcome::kFailed:
      break;
  }
  return State::kFailed;
}

int SaveLockWait() { return Wait(); }
void SetSaveLockWait(int milliseconds) { Wait() = milliseconds; }
