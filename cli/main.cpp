// fendra-cli: the command-line face of the editor (json, ini and character commands).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "cli/cli_common.h"

int main(int argc, char** argv) {
  CLI::App app{"fendra-cli: inspect, script and edit Fendra character saves"};
  app.require_subcommand(1);
  int exitCode = cli::kExitOk;
  cli::RegisterJsonCommands(app, exitCode);
  cli::RegisterIniCommands(app, exitCode);
  cli::RegisterCharacterCommands(app, exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return cli::kExitUsage;
  } catch (const cli::Exit& e) {
    std::fflush(stdout);
    if (*e.what()) std::cerr << "fendra-cli: " << e.what() << '\n';
    return e.code();
  }
  std::fflush(stdout);
  return exitCode;
}
