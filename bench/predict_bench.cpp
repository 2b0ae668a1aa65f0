// Prediction benchmark: step ⑤ (this week's extracts, the emptied expanded-record files, the
// builder, the calculation) on a demo week after ① ② ④, phase by phase, against reading and
// writing the same bytes; then the 30 coders one by one on the coded runs, to name the slowest.
// Usage: predict_bench DIR [ROUNDS]   (DIR from `radadovur-cli demo DIR --size large`)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/names.h"
#include "common/run_state.h"
#include "common/text_file.h"
#include "engine/calculation_driver.h"
#include "engine/coder_context.h"
#include "engine/expand_week.h"
#include "engine/expanded_builder.h"
#include "engine/factor_coders.h"
#include "engine/stats_extract.h"
#include "engine/stats_lookup.h"
#include "engine/week_files.h"
#include "engine/weight_model.h"
#include "jvlink/replay_jv_link.h"
#include "steps/day_before.h"
#include "steps/download.h"
#include "steps/structure.h"
#include "support/data_names.h"
#include "support/recording_host.h"

namespace {

namespace fs = std::filesystem;
namespace engine = radadovur::engine;
namespace common = radadovur::common;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A step host that counts nothing and shows nothing.
class QuietHost : public radadovur::testing::RecordingHost {
 public:
  // Progress reports are dropped here, so the phase timings leave out whatever the recording host
  // would do with them.
  void SetProgress(ProgressOf, int64_t) override {}
};

// Seconds spent in each phase of one run of step ⑤. Total is their sum, and main uses it to pick
// the median round.
struct Phases {
  double extracts = 0, emptying = 0, builder = 0, driver = 0;
  double Total() const { return extracts + emptying + builder + driver; }
};

// Step ⑤ as ExpandThisWeek and the window run it, each phase timed.
bool RunPredict(const std::string& app, const engine::ReferenceModel& reference, Phases& t) {
  QuietHost host;
  engine::BuildReport report;
  auto start = Clock::now();
  std::vector<std::string> dams;
  if (!engine::ReadIdList(common::SystemEnv(), app + std::string(common::names::kDamNumList), engine::IdList::kDams,
                          dams)
           .ok())
    std::abort();  // a bench without its input measures nothing
  if (!engine::ReadIdList(common::SystemEnv(), app + std::string(common::names::kKettoNumList), engine::IdList::kHorses,
                          report.horses)
           .ok())
    std::abort();  // a bench without its input measures nothing
  // If either extract fails to write, `ok` becomes false, but the remaining phases still run and
  // are timed. Their own failures are collected in the report and the calculation result.
  bool ok = engine::WriteDamExtract(common::SystemEnv(), app, dams).ok() &&
            engine::WriteHorseExtract(common::SystemEnv(), app, report.horses).ok();
  t.extracts = Seconds(start);
  start = Clock::now();
  // This phase and the builder take the horse ids in `report.horses` and add their failures to the
  // same report.
  engine::EmptyExpandedFiles(common::SystemEnv(), app, report.horses, host, report);
  t.emptying = Seconds(start);
  start = Clock::now();
  // With kMemory the builder keeps the built records in `report.built`, and the calculation below
  // receives them from there.
  engine::BuildExpandedStructure(common::SystemEnv(), app, report.horses, host, report, engine::BuildOutput::kMemory);
  t.builder = Seconds(start);
  start = Clock::now();
  // The stats lookup is created inside the driver timing, so its setup cost counts as calculation
  // time.
  engine::StatsLookup stats(common::SystemEnv(), app);
  const auto calculation =
      engine::RunCalculation(common::SystemEnv(), app, report.horses, report.built, reference, stats, host);
  t.driver = Seconds(start);
  for (const auto& f : report.failures.Texts()) std::fprintf(stderr, "build: %s\n", f.c_str());
  for (const auto& f : calculation.failures.Texts()) std::fprintf(stderr, "calculation: %s\n", f.c_str());
  // Returns true only if both extracts were written and neither the build nor the calculation
  // reported a failure. On false, main exits with 1.
  return ok && report.failures.empty() && calculation.failures.empty();
}

// The files step ⑤ reads, and how many bytes it writes (the extracts, and every expanded-record
// file once: the builder keeps the records in memory for the calculation, which writes them).
struct Traffic {
  std::vector<std::string> read;
  size_t read_bytes = 0, written_bytes = 0, written_files = 0;
};

// Any path that is not a regular file is skipped by add_read, so absent option or this-week files
// add nothing. The written side sums the sizes of the files as they stand, so this must run after
// step ⑤.
Traffic TrafficOf(const std::string& app) {
  Traffic t;
  auto add_read = [&](const std::string& path) {
    if (!fs::is_regular_file(path)) return;
    t.read.push_back(path);
    t.read_bytes += fs::file_size(path);
  };
  for (std::string_view name : {common::names::kDamNumList, common::names::kKettoNumList, common::names::kUmNew,
                                common::names::kKsThisWeek, common::names::kRaNew})
    add_read(app + std::string(name));
  for (const char* name : {"HAHAUMA.dat", "KYOSOBA.dat", "KS20200101NEW.dat", "HNSKOPTION1N.dat", "STALLION.dat",
                           "KISHUSEISEI.dat", "CHOKYOSEISEI.dat", "HAHAUMATHISWEEK.dat", "KYOSOBATHISWEEK.dat"})
    add_read(app + std::string(common::names::kOptionFolder) + "/" + name);
  for (const auto& e : fs::directory_iterator(app + std::string(common::names::kUmagotoFolder)))
    add_read(e.path().string());
  // Every file in the expanded-record folder is counted as written once. The two this-week
  // extracts below are counted as well.
  for (const auto& e : fs::directory_iterator(app + std::string(common::names::kUmagotoExFolder))) {
    t.written_bytes += fs::file_size(e.path());
    ++t.written_files;
  }
  for (const char* name : {"HAHAUMATHISWEEK.dat", "KYOSOBATHISWEEK.dat"}) {
    t.written_bytes += fs::file_size(app + std::string(common::names::kOptionFolder) + "/" + name);
    ++t.written_files;
  }
  return t;
}

// Reads the files and writes as many bytes into as many files, each through a temporary file.
double ReadAndWrite(const Traffic& t, const std::string& scratch) {
  const auto start = Clock::now();
  std::string all;
  for (const auto& path : t.read) all += common::ReadWholeFile(common::SystemEnv(), path).value_or("");
  fs::create_directories(scratch);
  // Each scratch file gets an equal share of the written bytes. For example, 5,000,000 bytes over
  // 10 files gives 500,000 bytes each. The max keeps the divisor at least 1.
  const size_t per_file = t.written_bytes / std::max<size_t>(1, t.written_files);
  // File names repeat modulo 2000, so beyond 2000 files the writes replace earlier scratch files.
  // Each write takes a slice of the read bytes starting at (f × per_file) mod (size − per_file).
  // With 3000 bytes read and 1000 per file, the start offsets go 0, 1000, 0, 1000, and so on.
  for (size_t f = 0; f < t.written_files; ++f)
    if (!common::WriteFileAtomic(common::SystemEnv(), scratch + "/" + std::to_string(f % 2000),
                                 all.substr((f * per_file) % (all.size() - per_file), per_file))
             .ok())
      std::abort();  // a bench without its input measures nothing
  return Seconds(start);
}

// Every coder over the last four runs of every horse, item by item, on the records as the
// calculation left them.
std::array<double, engine::kCoderCount + 1> CoderSeconds(const std::string& app, const std::vector<std::string>& horses,
                                                         const engine::ReferenceModel& reference, size_t& runs_coded) {
  // Entries 1 to kCoderCount hold one coder's total seconds each. Entry 0 is never filled and
  // stays 0.
  std::array<double, engine::kCoderCount + 1> seconds{};
  engine::StatsLookup stats(common::SystemEnv(), app);
  runs_coded = 0;
  for (const std::string& id : horses) {
    const std::string bytes =
        common::ReadWholeFile(common::SystemEnv(), app + ::radadovur::testing::NameOf(engine::UmagotoExFileName, id))
            .value_or("");
    // The expanded file is split into fixed-length records, and trailing bytes shorter than one
    // record are ignored. A missing file reads as empty and yields no runs.
    std::vector<engine::ExRecord> runs;
    for (size_t at = 0; at + engine::ex::kLength <= bytes.size(); at += engine::ex::kLength)
      runs.push_back(*engine::ExRecord::FromBytes(std::string_view(bytes).substr(at, engine::ex::kLength)));
    const int n = static_cast<int>(runs.size());
    // Run numbers start at 1 and cover at most the last four runs. With 10 runs k goes from 7 to
    // 10, with 2 runs from 1 to 2, and with none the loop does not run.
    for (int k = std::max(1, n - 3); k <= n; ++k) {
      const std::string_view track = runs[static_cast<size_t>(k - 1)].Text(engine::ex::TrackCode);
      // Only runs whose track code text falls between "10" and "59" by string comparison are coded
      // and counted in `runs_coded`.
      if (track < "10" || track > "59") continue;
      ++runs_coded;
      // All coders share one context for the same run, so the item timings differ only by the
      // coder.
      engine::CoderContext context{runs, k, stats, reference};
      for (int item = 1; item <= engine::kCoderCount; ++item) {
        std::string code;
        const auto start = Clock::now();
        (void)engine::FactorCoders()[static_cast<size_t>(item)](context, code);
        seconds[static_cast<size_t>(item)] += Seconds(start);
      }
    }
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: predict_bench DIR [ROUNDS]\n");
    return 2;
  }
  common::RunState state = common::RunStateFor(argv[1]);
  const std::string app = state.AppPath;
  // The default is three rounds, since each round runs the whole of step ⑤.
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  // ① ② ④ once.
  {
    QuietHost host;
    radadovur::jvlink::ReplayJvLink link(radadovur::common::SystemEnv(), app + "JVDATA");
    // Download, structure and day-before run once, untimed, to bring the folder to the state step
    // ⑤ expects. Structure runs only if the download succeeded, and the first failure text is
    // printed before exiting.
    auto failures = radadovur::steps::RunThisWeekDownload(link, {state, host, radadovur::common::SystemEnv()},
                                                          std::chrono::milliseconds(0))
                        .failures;
    if (failures.empty())
      failures = radadovur::steps::RunStructureProcessing({state, host, ::radadovur::common::SystemEnv()});
    if (!failures.empty()) {
      std::fprintf(stderr, "①/② failed: %s\n", failures.Texts().front().c_str());
      return 1;
    }
    if (failures = radadovur::steps::RunDayBefore({state, host, ::radadovur::common::SystemEnv()}); !failures.empty()) {
      std::fprintf(stderr, "④ failed: %s\n", failures.Texts().front().c_str());
      return 1;
    }
  }
  // Loading the model is timed apart from step ⑤ and reported on its own line.
  auto start = Clock::now();
  engine::ReferenceModel reference;
  if (const common::Status loaded = engine::LoadReferenceModel(common::SystemEnv(), app, reference); !loaded.ok()) {
    std::fprintf(stderr, "model: %s\n", loaded.ToString().c_str());
    return 1;
  }
  const double model_load = Seconds(start);

  std::vector<Phases> times;
  for (int r = 0; r < rounds; ++r) {
    Phases t;
    if (!RunPredict(app, reference, t)) return 1;
    times.push_back(t);
  }
  // Rounds are ordered by total time, and the middle one is kept whole, so the phase percentages
  // printed below add up to 100. With an even count this is the upper middle round.
  std::sort(times.begin(), times.end(), [](const Phases& a, const Phases& b) { return a.Total() < b.Total(); });
  const Phases t = times[times.size() / 2];
  // Measured after the rounds, so the expanded files have the sizes the last round left them.
  const Traffic traffic = TrafficOf(app);
  const double io = ReadAndWrite(traffic, app + "bench-scratch");
  fs::remove_all(app + "bench-scratch");

  std::vector<std::string> horses;
  if (!engine::ReadIdList(common::SystemEnv(), app + std::string(common::names::kKettoNumList), engine::IdList::kHorses,
                          horses)
           .ok())
    std::abort();  // a bench without its input measures nothing
  size_t runs_coded = 0;
  const auto coders = CoderSeconds(app, horses, reference, runs_coded);
  double coder_total = 0;
  // The search starts at item 1 and uses a strict comparison, so a tie keeps the lower item
  // number.
  int slowest = 1;
  for (int i = 1; i <= engine::kCoderCount; ++i) {
    coder_total += coders[static_cast<size_t>(i)];
    if (coders[static_cast<size_t>(i)] > coders[static_cast<size_t>(slowest)]) slowest = i;
  }

  const double total = t.Total();
  std::printf("horses %zu, runs coded %zu; read %.1f MB in %zu files, written %.1f MB in %zu files\n", horses.size(),
              runs_coded, static_cast<double>(traffic.read_bytes) / 1e6, traffic.read.size(),
              static_cast<double>(traffic.written_bytes) / 1e6, traffic.written_files);
  std::printf("reference model load (when the window opens): %.3f s\n", model_load);
  // The 2-second goal is checked against the median round's total.
  std::printf("step 5: %.3f s (median of %d)%s\n", total, rounds, total < 2.0 ? "" : "  ** over the 2 s goal **");
  for (const auto& [name, s] : {std::pair<const char*, double>{"extracts", t.extracts},
                                {"emptying", t.emptying},
                                {"builder", t.builder},
                                {"calculation", t.driver}})
    std::printf("  %-12s %.3f s  %5.1f %%\n", name, s, 100 * s / total);
  std::printf("read+write the same bytes: %.3f s; ratio step 5 / read+write: %.2f\n", io, total / io);
  // An item is flagged as dominating when it takes more than a third of all coder time.
  std::printf("coders alone: %.3f s over %zu runs; slowest item %d: %.3f s (%.1f %% of the coders)%s\n", coder_total,
              runs_coded, slowest, coders[static_cast<size_t>(slowest)],
              100 * coders[static_cast<size_t>(slowest)] / coder_total,
              coders[static_cast<size_t>(slowest)] > coder_total / 3 ? "  <- dominates" : "");
  return 0;
}
