#include <CLI/CLI.hpp>

#include "cli/cli_common.h"

namespace cli {

void RegisterIniCommands(CLI::App& app, int& exitCode) {
  (void)app;
  (void)exitCode;
}

}  // namespace cli
