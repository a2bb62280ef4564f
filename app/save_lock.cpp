/*
 * Holds an advisory lock on the dot-prefixed ".lock" file beside a character file, through a
 * platform::FileLock that SaveLock owns until Release or destruction; every Take reads one
 * process-wide wait time.
 */
#include "app/save_lock.h"


#include "platform/files.h"
#include "platform/folders.h"

namespace {

int& Wait() {
  // One value for every SaveLock in the process, 3000 milliseconds until SetSaveLockWait changes
  // it.
  static int milliseconds = 3000;
  return milliseconds;
}

}  // namespace

SaveLock::SaveLock() = default;
SaveLock::~SaveLock() = default;
void SaveLock::Release() { lock_.reset(); }

std::string LockPathOf(const std::string& characterPath) {
  // The name within 255 bytes with ".lock" and the leading dot.
  return platform::ParentFolder(characterPath) + "." +
         platform::ShortenedName(platform::FileBaseName(characterPath, true), 255 - 6) + ".lock";
}

SaveLock::State SaveLock::Take(const std::string& characterPath, std::string* error) {
  // A held lock answers kHeld without looking at `characterPath`.
  if (lock_) return State::kHeld;
  auto lock = std::make_unique<platform::FileLock>();
  switch (lock->Take(LockPathOf(characterPath), Wait(), error)) {
    case platform::LockOutcome::kTaken:
      // Kept only when taken, so a busy or failed attempt leaves held() false.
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
