#include <CLI/CLI.hpp>

#include "cli/cli_common.h"

namespace cli {

void RegisterJsonEditCommands(CLI::App& json, int& exitCode) {
  (void)json;
  (void)exitCode;
}

}  // namespace cli
