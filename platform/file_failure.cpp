/*
 * Keeps the last noted failure kind per thread, so one thread's failure never changes what another
 * thread's LastFileFailure reports.
 */
#include "platform/file_failure.h"

namespace platform {
namespace {

thread_local FileFailure lastFailure = FileFailure::kNone;

}  // namespace

FileFailure LastFileFailure() { return lastFailure; }
void ClearFileFailure() { lastFailure = FileFailure::kNone; }
void NoteFileFailure(int code) { lastFailure = FileFailureOf(code); }

}  // namespace platform
