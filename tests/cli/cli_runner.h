#pragma once
// Runs the built fendra-cli (FENDRA_CLI) with arguments and standard input, and captures its
// standard output, standard error and exit status. Arguments are passed as they are: bytes on
// POSIX, UTF-8 turned into the UTF-16 command line on Windows.
#include <string>
#include <vector>

#include "tests/support/run_program.h"

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& stdinText = {}) {
  testsupport::ProgramRun run = testsupport::RunProgram(FENDRA_CLI, args, stdinText);
  return {run.exitCode, std::move(run.out), std::move(run.err)};
}
