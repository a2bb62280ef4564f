#pragma once
// What the reliability tests share, beyond the app tests' temporary installation and in-memory
// main window: running fendra-cli in a child process that is changed first (a file-size limit,
// another user, a mount namespace: POSIX only), measuring the memory a piece of work takes
// (POSIX only), and the JSON data a save file stands for.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/app_test_support.h"
#include "tests/support/run_program.h"

namespace reliability {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct ProgramResult {
  int exitCode = -1;  // -1: did not exit normally (a signal), -2: could not be started
  std::string out;
  std::string err;
};

inline std::string ReadAll(const std::string& file) {
  std::ifstream in(testsupport::U8(file), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs fendra-cli with `args` in a child process.
inline ProgramResult RunCliIn(const std::vector<std::string>& args) {
  testsupport::ProgramRun run = testsupport::RunProgram(FENDRA_CLI, args);
  return {run.exitCode, std::move(run.out), std::move(run.err)};
}

#ifndef _WIN32
// Runs fendra-cli with `args` in a child process; `prepare` runs in the child first (after the
// output is redirected, before exec) and may refuse by returning false (the result is then -2).
inline ProgramResult RunCliIn(const std::vector<std::string>& args,
                              const std::function<bool()>& prepare) {
  char pattern[] = "/tmp/fendra-rel-run-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  ::chmod(folder.c_str(), 0777);  // also writable by a child that drops its privileges
  const std::string outFile = folder + "/out", errFile = folder + "/err";
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (prepare && !prepare()) ::_exit(125);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(FENDRA_CLI));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(FENDRA_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ProgramResult result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status) == 125 ? -2 : WEXITSTATUS(status);
  result.out = ReadAll(outFile);
  result.err = ReadAll(errFile);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}

// One "Key:  value kB" line of /proc/self/status, in bytes; -1 when it is not there.
inline int64_t StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(key);
  while (std::getline(status, line))
    if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
      return std::stoll(line.substr(length + 1)) * 1024;
  return -1;
}

#endif  // !_WIN32

struct Measured {
  std::string failure = "the child did not report";  // empty when the work succeeded
  int64_t growth = -1;  // peak resident memory above where it started, in bytes; -1 unknown
};

#ifdef _WIN32
// Windows has no fork to isolate the work in and no peak to reset: the work runs here and its
// memory is not measured (growth -1).
inline Measured MeasurePeak(const std::function<std::string(const std::function<void()>& mark)>& work) {
  Measured measured;
  measured.failure = work([] {});
  return measured;
}
#else

// Runs `work` in a forked child and measures how far the child's peak resident memory rises above
// the memory it started with (the peak is reset first, through /proc/self/clear_refs). `work`
// returns "" or what went wrong; it may call the `mark` it is given to take the peak at that
// point (checks that follow, and their memory, then do not count).
inline Measured MeasurePeak(const std::function<std::string(const std::function<void()>& mark)>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    int64_t start = -1;
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      const bool reset = std::fputs("5", clear) >= 0;
      if (std::fclose(clear) == 0 && reset) start = StatusBytes("VmHWM");
    }
    int64_t peak = -1;
    const std::string failure = work([&] { peak = StatusBytes("VmHWM"); });
    if (peak < 0) peak = StatusBytes("VmHWM");
    const int64_t growth = start >= 0 && peak >= 0 ? peak - start : -1;
    std::string report(reinterpret_cast<const char*>(&growth), sizeof growth);
    report += failure;
    const char* p = report.data();
    size_t left = report.size();
    while (left > 0) {
      const ssize_t n = ::write(pipeFds[1], p, left);
      if (n <= 0) ::_exit(3);
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Measured measured;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.size() < sizeof(int64_t)) {
    measured.failure = "the child ended with status " + std::to_string(status);
    return measured;
  }
  std::memcpy(&measured.growth, report.data(), sizeof(int64_t));
  measured.failure = report.substr(sizeof(int64_t));
  return measured;
}

#endif  // _WIN32

// The JSON data of a file, as a standard parser reads it (null when it is no JSON text).
inline nlohmann::json DataOf(const std::string& utf8) {
  return nlohmann::json::parse(utf8, nullptr, false);
}

}  // namespace reliability
