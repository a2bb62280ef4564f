#pragma once
// Why a file call failed, in the few kinds a player can act on. The file calls (files.h) note the
// kind of every failure whose reason they give, so that the caller can say it in the player's
// language beside the system's own text, which is often English.

namespace platform {

enum class FileFailure {
  kNone,          // nothing noted since the last ClearFileFailure
  kOther,         // a failure of another kind: only the system's text says what
  kInUse,         // another program holds the file (sharing or lock violation, busy)
  kAccessDenied,  // no permission, or a read-only file system
  kDiskFull,      // no space left, or the quota is used up
  kNameTooLong,   // the path or a name in it is too long
};

// The kind of a system error code: an errno value on POSIX, a GetLastError code on Windows.
FileFailure FileFailureOf(int code);

// The kind of the last failure a file call on this thread gave a reason for.
FileFailure LastFileFailure();
void ClearFileFailure();
// Notes `code` as the last failure (the file calls do this as they describe a failure).
void NoteFileFailure(int code);

}  // namespace platform
