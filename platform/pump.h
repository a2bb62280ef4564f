#pragma once
// "Process pending window messages". Long loops of the engines (the INI loader after every line,
// save discovery after every file) call PumpMessages so the window stays responsive. It does
// nothing until the window installs a pump at start-up, so engines and tests run without a GUI.
#include <functional>

namespace platform {

using MessagePump = std::function<void()>;

// Installs the pump (an empty function uninstalls it). Returns the one installed before.
MessagePump SetMessagePump(MessagePump pump);

// Dispatches all pending messages through the installed pump, if any.
void PumpMessages();

}  // namespace platform
