// fendra-cli: the command-line face of the editor (json, ini and character commands).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // The same bytes out as on every system (no CR added on Windows), and arguments as UTF-8
  // (on Windows from the UTF-16 command line, so names the ANSI code page cannot spell arrive).
  platform::UseBinaryStandardStreams();
  std::vector<std::string> arguments = platform::CommandLineArguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);

  CLI::App app{"fendra-cli: inspect, script and edit Fendra character saves"};
  app.require_subcommand(1);
  int exitCode = cli::kExitOk;
  cli::RegisterJsonCommands(app, exitCode);
  cli::RegisterIniCommands(app, exitCode);
  cli::RegisterCharacterCommands(app, exitCode);
  try {
    app.parse(static_cast<int>(arguments.size()), utf8Argv.data());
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
