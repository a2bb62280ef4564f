/*
 * Sorts errno values into the few failure kinds a player can act on: 0 gives kNone, and every code
 * not listed gives kOther.
 */
#include <cerrno>

#include "platform/file_failure.h"

namespace platform {

FileFailure FileFailureOf(int code) {
  switch (code) {
    case 0: return FileFailure::kNone;
    case EBUSY:
    case ETXTBSY: return FileFailure::kInUse;
    case EACCES:
    case EPERM:
    case EROFS: return FileFailure::kAccessDenied;
    case ENOSPC:
    case EDQUOT: return FileFailure::kDiskFull;
    case ENAMETOOLONG: return FileFailure::kNameTooLong;
    default: return FileFailure::kOther;
  }
}

}  // namespace platform
