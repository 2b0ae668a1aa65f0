// Results pass benchmark: runs the whole results pass (step ⑥) on a demo folder and compares the
// time with writing the same bytes to the same number of files.
// Usage: results_bench DIR [ROUNDS] [--writers] [--courses N]
//   (DIR: a demo folder through startup, download, structure, daybefore and predict; with
//   --courses N, DIR is made afresh: a Monday demo week of two race days with N racecourses of
//   twelve races each a day, 1 to 6, run through those steps by the command line)
//
// The pass runs with its own stages (runner files, runner figures and ranking, tickets, bet lists,
// rate tables) and no writers, or with --writers the documents, formation documents, exports and
// web pages as step ⑥ plugs them in. Besides the
// whole pass it times the race loop alone (from the first race's first stage to the pass's end)
// per race, with the most races a race day has: a day file built in memory and written once
// costs each race the same whatever the size of its day.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "common/text_file.h"
#include "demo/demo_folder.h"
#include "median.h"
#include "results/results_pass.h"
#include "results/runner_hooks.h"
#include "results/ticket_stages.h"
#include "steps/results.h"
#include "support/recording_host.h"
#include "support/run_cli.h"

namespace {

using radadovur::bench::Median;

namespace fs = std::filesystem;
namespace results = radadovur::results;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// User-mode CPU seconds of the process so far: the program's own work, without the file system's.
double UserSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

// Bytes the process has handed to write calls so far ("wchar" of /proc/self/io); 0 where the
// system does not say.
int64_t BytesWritten() {
  std::FILE* io = std::fopen("/proc/self/io", "r");
  if (!io) return 0;
  char line[128];
  long long wchar = 0;
  while (std::fgets(line, sizeof line, io))
    if (std::sscanf(line, "wchar: %lld", &wchar) == 1) break;
  std::fclose(io);
  return wchar;
}

struct Written {
  std::vector<std::pair<std::string, std::string>> files;  // name below the program folder, bytes
  int64_t bytes = 0;
};

// Every file below the program folder written since `since` (the recordings and package excluded).
Written WrittenSince(const std::string& app_path, fs::file_time_type since) {
  Written written;
  for (const auto& e : fs::recursive_directory_iterator(app_path)) {
    if (!e.is_regular_file() || e.last_write_time() < since) continue;
    const std::string name = fs::relative(e.path(), app_path).string();
    if (name.rfind("JVDATA", 0) == 0 || name.rfind("OPTION1N", 0) == 0 || name.rfind("bench-", 0) == 0) continue;
    auto bytes = radadovur::common::ReadWholeFile(radadovur::common::SystemEnv(), e.path().string());
    if (!bytes.ok()) continue;
    written.bytes += static_cast<int64_t>(bytes->size());
    written.files.emplace_back(name, std::move(*bytes));
  }
  return written;
}

// DIR made afresh as the Monday demo week with `courses` racecourses a race day, through the steps
// before ⑥. False, and what failed on standard error, when one of them failed.
bool MakeWeek(const std::string& dir, int courses) {
  fs::remove_all(dir);
  radadovur::demo::WeekOptions options;
  options.state = radadovur::demo::WeekState::Monday;
  options.courses = courses;
  radadovur::demo::DemoSummary summary;
  if (const auto made = radadovur::demo::WriteDemoFolder(radadovur::common::SystemEnv(), dir, options, &summary);
      !made.ok()) {
    std::fprintf(stderr, "demo: %s\n", made.ToString().c_str());
    return false;
  }
  for (const char* step : {"startup", "download", "structure", "daybefore", "predict"}) {
    const auto run = radadovur::testing::RunCli(std::string(step) + " " + radadovur::testing::ShellQuoted(dir));
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s failed:\n%s\n", step, run.out.c_str());
      return false;
    }
  }
  return true;
}

// The most races of one race day (one date) in a race list (entry 0 unused).
int MostRacesOfADay(const std::vector<std::string>& keys) {
  std::map<std::string, int> by_date;
  int most = 0;
  for (size_t i = 1; i < keys.size(); ++i) most = std::max(most, ++by_date[keys[i].substr(0, 8)]);
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: results_bench DIR [ROUNDS] [--writers] [--courses N]\n");
    return 2;
  }
  const std::string app_path = std::string(argv[1]) + "/";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  bool with_writers = false;
  int courses = 0;
  for (int a = 3; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--writers") with_writers = true;
    if (arg == "--courses" && a + 1 < argc) courses = std::clamp(std::atoi(argv[++a]), 1, radadovur::demo::kMaxCourses);
  }
  if (courses > 0 && !MakeWeek(argv[1], courses)) return 1;
  const std::string scratch = app_path + "bench-results/";

  // Each stage's share of the pass.
  double figures_and_pairs = 0, bet_lists = 0, rate_tables = 0;
  int races = 0, final_results = 0, most_of_a_day = 0;
  Clock::time_point first_race;  // the first race's first stage in the round
  auto timed = [](double& total, results::PassStage stage) -> results::PassStage {
    return [&total, stage](const std::string& app, const results::PassData& pass, results::RaceAtHand& race,
                           radadovur::common::StepFailures& f) {
      const auto start = Clock::now();
      stage(app, pass, race, f);
      total += Seconds(start);
    };
  };
  results::RaceStepHooks hooks = results::RunnerHooks();
  hooks.RunnerFiguresAndPairs =
      timed(figures_and_pairs, [&](const std::string& app, const results::PassData& pass, results::RaceAtHand& race,
                                   radadovur::common::StepFailures& failures) {
        if (races == 0) {  // the round's first race
          first_race = Clock::now();
          races = pass.RaceCount;
          final_results = pass.ResultsFinal;
          most_of_a_day = MostRacesOfADay(pass.RaceKeyList);
        }
        results::RunnerFiguresAndRanking(app, pass, race, failures);
        results::PairTicketsStage(app, pass, race, failures);
      });
  hooks.BetListsAndSortFiles = timed(bet_lists, results::BetListsAndSortFilesStage);
  hooks.RateTables = [&rate_tables](const std::string& app, const results::PassData& pass,
                                    const results::RaceAtHand& race, results::DayTallies& tallies,
                                    radadovur::common::DayFiles& files, radadovur::common::StepFailures& f) {
    const auto start = Clock::now();
    results::RateTablesStage(app, pass, race, tallies, files, f);
    rate_tables += Seconds(start);
  };

  std::vector<double> pass_times, write_times, user_times, per_race_times;
  int64_t pass_bytes = 0;
  Written written;
  size_t failures = 0;
  for (int r = 0; r < rounds; ++r) {
    figures_and_pairs = bet_lists = rate_tables = 0;
    races = 0;
    ::sync();  // the files of the run before on disk, as the floor's
    const auto since = fs::file_time_type::clock::now() - std::chrono::milliseconds(5);
    radadovur::testing::RecordingHost host;
    const results::RaceWriterList no_writers;
    radadovur::steps::ResultsPassParts parts =
        radadovur::steps::AssembleResultsPassParts(radadovur::common::SystemEnv());
    const results::RaceWriterList& writers = with_writers ? parts.writers : no_writers;
    const double user_before = UserSeconds();
    const int64_t bytes_before = BytesWritten();
    auto start = Clock::now();
    const auto outcome = results::RunResultsPass(radadovur::common::SystemEnv(),
                                                 radadovur::common::RunStateFor(argv[1]), host, hooks, writers);
    pass_times.push_back(Seconds(start));
    per_race_times.push_back(races > 0 ? Seconds(first_race) / races : 0.0);
    user_times.push_back(UserSeconds() - user_before);
    pass_bytes = BytesWritten() - bytes_before;
    failures = outcome.failures.items.size();
    if (r == 0 && failures > 0) std::fprintf(stderr, "first failure: %s\n", outcome.failures.Texts().front().c_str());

    // The floor: the same files' bytes, already in memory, written the same way over files that
    // exist (as the pass finds its files from the run before; replacing costs more than creating).
    written = WrittenSince(app_path, since);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    auto write_all = [&] {
      int n = 0;
      for (const auto& [name, bytes] : written.files)
        if (!radadovur::common::WriteFileAtomic(radadovur::common::SystemEnv(), scratch + std::to_string(n++) + ".out",
                                                bytes)
                 .ok())
          std::abort();  // a bench without its input measures nothing
    };
    write_all();
    ::sync();
    start = Clock::now();
    write_all();
    write_times.push_back(Seconds(start));
  }
  fs::remove_all(scratch);

  const double pass = Median(pass_times), write = Median(write_times);
  std::printf("races %d (results final %d), failures %zu, writers %s\n", races, final_results, failures,
              with_writers ? "all" : "none");
  std::printf("last round: figures and pairs %.3f s, bet lists %.3f s, rate tables %.3f s, the rest %.3f s\n",
              figures_and_pairs, bet_lists, rate_tables,
              pass_times.back() - figures_and_pairs - bet_lists - rate_tables);
  std::printf("files written %zu, %lld bytes\n", written.files.size(), static_cast<long long>(written.bytes));
  std::printf("bytes the pass wrote %lld, %.2f times the bytes kept\n", static_cast<long long>(pass_bytes),
              written.bytes > 0 ? static_cast<double>(pass_bytes) / static_cast<double>(written.bytes) : 0.0);
  std::printf("pass CPU in user mode %.3f s, %.2f ms per race\n", Median(user_times),
              races > 0 ? 1000 * Median(user_times) / races : 0.0);
  std::printf("pass %.3f s, writing the same bytes %.3f s, ratio %.2f (median of %d)\n", pass, write,
              write > 0 ? pass / write : 0.0, rounds);
  std::printf("race loop %.2f ms per race (median of %d), the most races of a race day %d\n",
              1000 * Median(per_race_times), rounds, most_of_a_day);
  return 0;
}
