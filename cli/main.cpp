// fendra-cli: the command-line face of the editor (json, ini and character commands).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  // The same bytes out as on every system (no CR added on Windows), and arguments as UTF-8
  // (on Windows from the UTF-16 command line, so names the ANSI code page cannot spell arrive).
  platform::UseBinaryStandardStreams();
  // Chinese reaches a console as characters, whatever its code page; pipes and files get UTF-8.
  platform::RouteStandardStreamsToConsole();
  std::vector<std::string> arguments = platform::CommandLineArguments(argc, argv);
  std::vector<char*> utf8Argv;
  for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
  utf8Argv.push_back(nullptr);

  CLI::App app{"fendra-cli: inspect, script and edit Fendra character saves"};
  app.require_subcommand(1);
  cli::GlobalOptions globals;
  std::string saves;
  std::string data;
  CLI::Option* savesOption =
      app.add_option("--saves", saves, "the character folder (instead of save discovery)");
  CLI::Option* dataOption = app.add_option("--data", data, "the folder of data.ini and data_.ini");

  // Each command and the parser entry it answers to.
  std::vector<std::pair<CLI::App*, std::unique_ptr<cli::Command>>> registered;
  CLI::App* json = app.add_subcommand("json", "the JSON engine: parse, look up, print and edit");
  json->require_subcommand(1);
  for (std::unique_ptr<cli::Command>& command : cli::JsonCommands())
    registered.emplace_back(command->Register(*json), std::move(command));
  CLI::App* ini = app.add_subcommand("ini", "inspect and edit INI files with the INI engine");
  ini->require_subcommand(1);
  for (std::unique_ptr<cli::Command>& command : cli::IniCommands())
    registered.emplace_back(command->Register(*ini), std::move(command));
  for (std::unique_ptr<cli::Command>& command : cli::CharacterCommands(globals))
    registered.emplace_back(command->Register(app), std::move(command));
  for (std::unique_ptr<cli::Command>& command : cli::ItemCommands(globals))
    registered.emplace_back(command->Register(app), std::move(command));

  try {
    app.parse(static_cast<int>(arguments.size()), utf8Argv.data());
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return cli::kExitUsage;
  }
  if (savesOption->count() > 0) globals.saves = saves;
  if (dataOption->count() > 0) globals.data = data;
  for (auto& [parsed, command] : registered) {
    if (parsed->parsed()) {
      const int status = command->Execute();
      std::fflush(stdout);
      return status;
    }
  }
  return cli::kExitUsage;
}
