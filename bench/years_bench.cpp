// years_bench [ROUNDS] [WEEKS] [--unlisted] [--unpruned] [--cli PATH]: what the week's commands cost as the program
// folder's history grows. The Monday demo week is run through ⑥ once; then two folders are made from it, one with 1
// past week and one with WEEKS (default 100): a past week is every file of ⑥'s folders under the names of another week
// (its dates shifted by whole weeks, later ones, so that every day stays in the years the past results cover), hard
// links of the week's own files, listed among the files the steps wrote as ⑥'s commits list them; then the week runs
// again from ① on each (the list as the commits leave it: ① drops earlier weeks' files no step reads). On each folder ⑥
// (`results`), `history`, `hits`, the start-up and the race viewer run ROUNDS times (default 3); printed: the median
// wall and CPU seconds of each, and the ratio of the many weeks to the one. --unlisted leaves the past weeks' files out
// of the list of written files (as if no commit had moved them in); --unpruned does not run the week again (every past
// week's files stay listed, as before ① dropped them); --cli runs another build of the command line on the same
// folders.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/checksum.h"
#include "common/file_system.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "median.h"
#include "steps/step_inputs.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace radadovur;

namespace {

bool Digits(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// `name` with its date (YYYYMMDD anywhere, or YYMMDD at its start) `weeks` weeks later; empty when
// it holds no date.
std::string Shifted(const std::string& name, int weeks) {
  using namespace std::chrono;
  const auto shift = [&](int y, int m, int d) {
    const year_month_day day{sys_days{year{y} / m / d} + days{7 * weeks}};
    return std::array<int, 3>{static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                              static_cast<int>(static_cast<unsigned>(day.day()))};
  };
  for (size_t at = 0; at + 8 <= name.size(); ++at) {
    if (!Digits(name, at, 8) || name.compare(at, 3, "202") != 0) continue;
    const auto d = shift(std::atoi(name.substr(at, 4).c_str()), std::atoi(name.substr(at + 4, 2).c_str()),
                         std::atoi(name.substr(at + 6, 2).c_str()));
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d[0], d[1], d[2]);
    return name.substr(0, at) + text + name.substr(at + 8);
  }
  if (Digits(name, 0, 6)) {
    const auto d = shift(2000 + std::atoi(name.substr(0, 2).c_str()), std::atoi(name.substr(2, 2).c_str()),
                         std::atoi(name.substr(4, 2).c_str()));
    char text[24];
    std::snprintf(text, sizeof text, "%02d%02d%02d", d[0] % 100, d[1], d[2]);
    return text + name.substr(6);
  }
  return {};
}

// `week` (a program folder after ⑥) copied to `dir` with `weeks` past weeks added.
bool MakeYears(const std::string& week, const std::string& dir, int weeks, bool listed) {
  fs::remove_all(dir);
  fs::copy(week, dir, fs::copy_options::recursive);
  common::WrittenFiles written;
  if (!common::ReadWrittenFiles(common::SystemFileSystem(), dir, written).ok()) return false;
  size_t files = 0;
  for (const std::string_view folder : steps::kResultsFolders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir + std::string(folder), ec))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    for (const std::string& name : names) {
      const std::string rel = std::string(folder) + "/" + name;
      const auto bytes = common::ReadWholeFile(::radadovur::common::SystemEnv(), dir + rel);
      if (!bytes.ok()) continue;
      for (int w = 1; w <= weeks; ++w) {
        const std::string past = Shifted(name, w);
        if (past.empty()) break;
        const std::string past_rel = std::string(folder) + "/" + past;
        fs::create_hard_link(dir + rel, dir + past_rel, ec);
        if (ec) return false;
        const auto kept = written.find(rel);
        if (listed)
          written[past_rel] = common::WrittenFile{bytes->size(), common::Crc32c(*bytes),
                                                  kept == written.end() ? "予想･結果" : kept->second.step};
        ++files;
      }
    }
  }
  std::printf("%s: %d past week(s), %zu files added, %zu files listed as written\n", dir.c_str(), weeks, files,
              written.size());
  return common::WriteFileAtomic(::radadovur::common::SystemEnv(), dir + std::string(common::kWrittenFilesList),
                                 common::WrittenFilesText(written))
      .ok();
}

struct Timing {
  double wall = 0;
  double cpu = 0;
};

double ChildrenCpu() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The median of `rounds` runs of `cli` `command` on `dir` followed by `rest`.
Timing Time(const std::string& cli, const std::string& command, const std::string& dir, const std::string& rest,
            int rounds) {
  std::vector<double> walls, cpus;
  for (int r = 0; r < rounds; ++r) {
    const double cpu = ChildrenCpu();
    const auto start = std::chrono::steady_clock::now();
    const auto run =
        testing::RunShell(testing::ShellQuoted(cli) + " " + command + " " + testing::ShellQuoted(dir) + rest + " 2>&1");
    walls.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpus.push_back(ChildrenCpu() - cpu);
    if (run.exit_code != 0)
      std::fprintf(stderr, "%s on %s: exit %d\n%s\n", command.c_str(), dir.c_str(), run.exit_code,
                   run.out.substr(0, 2000).c_str());
  }
  return {bench::Median(walls), bench::Median(cpus)};
}

// The week's steps, ① to ⑥, on `dir`.
bool RunWeek(const std::string& dir) {
  for (const char* step : {"startup", "download", "structure --cancel", "daybefore", "predict", "results"}) {
    const std::string command = step;
    const size_t space = command.find(' ');
    const auto run = testing::RunCli(command.substr(0, space) + " " + testing::ShellQuoted(dir) +
                                     (space == std::string::npos ? "" : command.substr(space)));
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s failed on %s:\n%s\n", step, dir.c_str(), run.out.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int many = argc > 2 ? std::max(2, std::atoi(argv[2])) : 100;
  bool listed = true, pruned = true;
  std::string cli = RADADOVUR_CLI;
  for (int a = 3; a < argc; ++a) {
    if (std::string(argv[a]) == "--unlisted") listed = false;
    if (std::string(argv[a]) == "--unpruned") pruned = false;
    if (std::string(argv[a]) == "--cli" && a + 1 < argc) cli = argv[++a];
  }
  testing::TempFolder folder("rdv_years_bench");
  const std::string week = folder.app_path() + "week/";
  if (testing::RunCli("demo " + testing::ShellQuoted(week) + " --state monday").exit_code != 0) return 1;
  if (!RunWeek(week)) return 1;
  std::string race;
  for (const auto& e : fs::directory_iterator(week + "RACE"))
    if (race.empty() || e.path().stem().string() < race) race = e.path().stem().string();
  const std::string one = folder.app_path() + "one/", lots = folder.app_path() + "many/";
  if (!MakeYears(week, one, 1, listed) || !MakeYears(week, lots, many, listed)) return 1;
  // The week run again from ① on each, as on Monday: the list of written files as the commits
  // leave it.
  if (pruned && (!RunWeek(one) || !RunWeek(lots))) return 1;
  for (const std::string& dir : {one, lots}) {
    common::WrittenFiles written;
    if (!common::ReadWrittenFiles(common::SystemFileSystem(), dir, written).ok()) return 1;
    std::printf("%s: %zu files listed as written after the week's steps\n", dir.c_str(), written.size());
  }
  struct Command {
    const char* name;
    std::string rest;
  };
  const Command commands[] = {{"results", ""}, {"history", ""}, {"hits", ""}, {"viewer", " " + race}, {"startup", ""}};
  std::printf("%-8s %22s %22s %14s\n", "", "1 past week (s)", (std::to_string(many) + " past weeks (s)").c_str(),
              "ratio");
  std::printf("%-8s %11s %10s %11s %10s %7s %6s\n", "", "wall", "CPU", "wall", "CPU", "wall", "CPU");
  for (const Command& c : commands) {
    const Timing a = Time(cli, c.name, one, c.rest, rounds);
    const Timing b = Time(cli, c.name, lots, c.rest, rounds);
    std::printf("%-8s %11.2f %10.2f %11.2f %10.2f %7.2f %6.2f\n", c.name, a.wall, a.cpu, b.wall, b.cpu, b.wall / a.wall,
                a.cpu > 0 ? b.cpu / a.cpu : 0.0);
  }
  return 0;
}
