#pragma once
// Editor processes take turns on a save: the window while it saves or restores, and each
// fendra-cli command that writes from its reading of the file to its replacing it. Without this
// the later of two writers would replace the file with its own edit alone.
//
// The lock is an advisory lock on a small file beside the save, ".<file name>.lock", which is
// made once and left there. Whoever holds it hands it to the save it makes (SaveCharacter's `held`):
// a second lock of the same file, even in the same process, waits for the first.
#include <memory>
#include <string>

namespace platform {
class FileLock;
}

class SaveLock {
 public:
  enum class State { kHeld, kBusy, kFailed };
  SaveLock();
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  // Takes the lock of the character file `characterPath` (nothing to do when held already),
  // waiting a moment (SaveLockWait) while another process holds it. kBusy when it stayed held;
  // kFailed, with the reason in *error, when the lock file cannot be made or locked.
  State Take(const std::string& characterPath, std::string* error = nullptr);
  bool held() const { return lock_ != nullptr; }
  void Release();

 private:
  std::unique_ptr<platform::FileLock> lock_;
};

// The lock file of a character file.
std::string LockPathOf(const std::string& characterPath);

// How long a writer waits for the lock before it gives up, in milliseconds (tests shorten it).
int SaveLockWait();
void SetSaveLockWait(int milliseconds);
