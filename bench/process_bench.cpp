// Whole processes, as a player or a script meets them: `fendra-cli json print FILE --pretty`
// against print_rapidjson and print_nlohmann doing the same (read, parse, write the pretty text,
// exit) on generated saves of 1, 4, 16 and 64 MB. Each run is a fresh process started with
// fork/exec and reaped with wait4: wall time around it, user + system time and peak resident
// memory (ru_maxrss) from its rusage. The output goes to a file in the temporary folder. The
// three programs run one after the other in each round (the order turned each round), so a
// round's ratios compare runs made under the same load; the table gives medians over the rounds.
//
//   process_bench --bin=DIR [--sizes=1,4,16,64] [--runs=5] [--keep-files] [--also=NAME=CLI]
//   process_bench --generate=FOLDER [--sizes=...]   only writes the saves (save_NMB.json)
// DIR holds fendra-cli, print_rapidjson and print_nlohmann; "rapidjson-whole" is print_rapidjson
// --whole, the plainer program (file kept, output made whole). --also adds another fendra-cli (an
// older build, say) to every round under NAME, so that before and after meet the same load.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/save_generator.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double wallMs = 0;
  double cpuMs = 0;  // user + system
  double peakMiB = 0;
  bool ok = false;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Runs argv with standard output into `outFile`; the child's figures.
Run RunOnce(const std::vector<std::string>& argv, const std::string& outFile) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Run run;
  const double start = Now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wallMs = (Now() - start) * 1e3;
  run.cpuMs = (Seconds(usage.ru_utime) + Seconds(usage.ru_stime)) * 1e3;
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes{1, 4, 16, 64};
  int runs = 5;
  std::string bin;
  bool keep = false;
  std::string generate;
  std::vector<std::pair<std::string, std::string>> also;  // name, fendra-cli
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--sizes=", 0) == 0) sizes = ParseSizes(arg.substr(8));
    else if (arg.rfind("--runs=", 0) == 0) runs = std::max(1, std::atoi(arg.c_str() + 7));
    else if (arg.rfind("--bin=", 0) == 0) bin = arg.substr(6);
    else if (arg == "--keep-files") keep = true;
    else if (arg.rfind("--generate=", 0) == 0) generate = arg.substr(11);
    else if (arg.rfind("--also=", 0) == 0 && arg.find('=', 7) != std::string::npos) {
      const size_t eq = arg.find('=', 7);
      also.emplace_back(arg.substr(7, eq - 7), arg.substr(eq + 1));
    }
    else {
      std::fprintf(stderr,
                   "usage: process_bench --bin=DIR [--sizes=1,4,16,64] [--runs=5] [--keep-files] "
                   "[--also=NAME=CLI] | --generate=FOLDER [--sizes=...]\n");
      return 2;
    }
  }
  if (!generate.empty()) {
    fs::create_directories(generate);
    for (int mb : sizes) {
      const std::string text = GenerateCharacterSave(static_cast<size_t>(mb) << 20);
      std::ofstream(generate + "/save_" + std::to_string(mb) + "MB.json", std::ios::binary)
          .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return 0;
  }
  if (bin.empty()) bin = fs::read_symlink("/proc/self/exe").parent_path().string();

  struct Program {
    std::string name;
    std::vector<std::string> argv;  // the file is appended, then the rest
    std::vector<std::string> after;
  };
  std::vector<Program> programs{
      {"fendra", {bin + "/fendra-cli", "json", "print"}, {"--pretty"}},
      {"rapidjson", {bin + "/print_rapidjson"}, {}},
      {"rapidjson-whole", {bin + "/print_rapidjson"}, {"--whole"}},
      {"nlohmann", {bin + "/print_nlohmann"}, {}},
  };
  for (const auto& [name, cli] : also) programs.push_back({name, {cli, "json", "print"}, {"--pretty"}});

  char folderTemplate[] = "/tmp/fendra-process-bench-XXXXXX";
  if (!mkdtemp(folderTemplate)) return 1;
  const std::string folder = folderTemplate;

  std::printf("\nWhole process: read, parse, write the pretty text to a file, exit. Median of %d "
              "rounds; \"x fendra\" is the median of each round's ratio to fendra's run.\n\n",
              runs);
  std::printf("| size | program | wall ms | user+sys ms | peak RSS MiB | wall x fendra | peak x fendra |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  std::fflush(stdout);
  bool allOk = true;
  for (int mb : sizes) {
    const std::string save = folder + "/save_" + std::to_string(mb) + "MB.json";
    {
      const std::string text = GenerateCharacterSave(static_cast<size_t>(mb) << 20);
      std::ofstream(save, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const size_t n = programs.size();
    std::vector<std::vector<Run>> results(n);
    // One untimed round first: the file in the page cache, the programs loaded once.
    for (size_t p = 0; p < n; ++p) {
      std::vector<std::string> argv = programs[p].argv;
      argv.push_back(save);
      argv.insert(argv.end(), programs[p].after.begin(), programs[p].after.end());
      RunOnce(argv, folder + "/out");
    }
    for (int round = 0; round < runs; ++round) {
      for (size_t k = 0; k < n; ++k) {
        const size_t p = (k + static_cast<size_t>(round)) % n;
        std::vector<std::string> argv = programs[p].argv;
        argv.push_back(save);
        argv.insert(argv.end(), programs[p].after.begin(), programs[p].after.end());
        const std::string out = folder + "/out_" + programs[p].name;
        results[p].push_back(RunOnce(argv, out));
        fs::remove(out);
      }
    }
    for (size_t p = 0; p < n; ++p) {
      std::vector<double> wall, cpu, peak, wallRatio, peakRatio;
      bool ok = true;
      for (int r = 0; r < runs; ++r) {
        const Run& run = results[p][r];
        const Run& base = results[0][r];
        ok = ok && run.ok;
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
        peak.push_back(run.peakMiB);
        wallRatio.push_back(run.wallMs / base.wallMs);
        peakRatio.push_back(run.peakMiB / base.peakMiB);
      }
      allOk = allOk && ok;
      std::printf("| %d MB | %s | %.1f | %.1f | %.1f | %.2f | %.2f |%s\n", mb, programs[p].name.c_str(),
                  Median(wall), Median(cpu), Median(peak), Median(wallRatio), Median(peakRatio),
                  ok ? "" : " (a run failed)");
    }
    std::fflush(stdout);
    if (!keep) fs::remove(save);
  }
  if (keep) {
    std::printf("\nThe saves are in %s\n", folder.c_str());
  } else {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  return allOk ? 0 : 1;
}
