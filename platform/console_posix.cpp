/*
 * On POSIX the arguments are argv unchanged, output goes through fwrite byte for byte, and both
 * stream setup calls do nothing.
 */
#include "platform/console.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

void WriteStandard(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

void RouteStandardStreamsToConsole() {}

}  // namespace platform
