/*
 * Keeps one process-wide pump in a function-local static made on first use; SetMessagePump swaps
 * it, and PumpMessages calls it only when non-empty.
 */
#include "platform/pump.h"

#include <utility>

namespace platform {
namespace {
// The static is empty until SetMessagePump is called, so PumpMessages does nothing before then.
MessagePump& InstalledPump() {
  static MessagePump pump;
  return pump;
}
}  // namespace

MessagePump SetMessagePump(MessagePump pump) {
  return std::exchange(InstalledPump(), std::move(pump));
}

void PumpMessages() {
  if (const MessagePump& pump = InstalledPump()) pump();
}

}  // namespace platform
