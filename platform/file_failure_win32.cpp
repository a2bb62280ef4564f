#include <windows.h>

#include "platform/file_failure.h"

namespace platform {

FileFailure FileFailureOf(int code) {
  switch (static_cast<DWORD>(code)) {
    case ERROR_SUCCESS: return FileFailure::kNone;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return FileFailure::kInUse;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileFailure::kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileFailure::kDiskFull;
    // ERROR_PATH_NOT_FOUND is what Windows says for a path past MAX_PATH where long paths are off.
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_PATH_NOT_FOUND: return FileFailure::kNameTooLong;
    default: return FileFailure::kOther;
  }
}

}  // namespace platform
