#pragma once
// Runs the built fendra-cli (FENDRA_CLI) with arguments and standard input, and captures its
// standard output, standard error and exit status. Arguments are passed as raw bytes.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

namespace cli_runner_detail {

inline std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') quoted += "'\\''";
    else quoted.push_back(c);
  }
  return quoted + "'";
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cli_runner_detail

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& stdinText = {}) {
  namespace fs = std::filesystem;
  using namespace cli_runner_detail;
  static std::atomic<int> counter{0};
  const fs::path folder = fs::temp_directory_path() /
                          ("fendra-cli-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(folder);
  {
    std::ofstream in(folder / "stdin", std::ios::binary);
    in.write(stdinText.data(), static_cast<std::streamsize>(stdinText.size()));
  }
  std::string command = ShellQuote(FENDRA_CLI);
  for (const std::string& arg : args) command += ' ' + ShellQuote(arg);
  command += " <" + ShellQuote((folder / "stdin").string()) + " >" +
             ShellQuote((folder / "stdout").string()) + " 2>" + ShellQuote((folder / "stderr").string());
  const int status = std::system(command.c_str());
  CliResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(folder / "stdout");
  result.err = ReadAll(folder / "stderr");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}
