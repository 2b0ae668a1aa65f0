// What the commit's syncs cost: steps ⑤ and ⑥ run on a demo week with the syncs as the program
// makes them, and in turn with every sync left out, and the ratio of each pair (the median of
// the rounds), so that a machine that speeds up or slows down during the run moves both alike.
// Usage: commit_sync_bench DIR [ROUNDS] [--each] [--no-write-back] [--size small|normal|large]
//   DIR is made afresh: the Monday demo week (large unless --size says otherwise) through the
//   steps before ⑤ by the command line, as scripts/demo-week.sh runs them.
//   --each: the staging put on the disk by a sync of each staged file and of each of its folders,
//   in place of the one syncfs of the program folder's file system the commit makes (what that
//   choice was measured against).
//   --no-write-back: the staged files' write-back not started as each is closed (the commit's
//   sync then writes them all).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/run_state.h"
#include "engine/weight_model.h"
#include "median.h"
#include "steps/predict.h"
#include "steps/results.h"
#include "support/forwarding_file_system.h"
#include "support/recording_host.h"
#include "support/run_cli.h"

namespace {

namespace common = radadovur::common;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// The system's file system with the syncs as they are, left out, or the staging's made file by file.
class SyncChoice final : public radadovur::testing::ForwardingFileSystem {
 public:
  enum class Syncs { kAsMade, kNone, kEach };
  SyncChoice() : ForwardingFileSystem(common::SystemFileSystem()) {}
  Syncs syncs = Syncs::kAsMade;
  // Seconds and calls spent in each kind of sync (a file's bytes, a folder, the file system).
  struct Waited {
    double seconds = 0;
    int calls = 0;
  } waited[3];

  int SyncData(int fd) override {
    if (syncs == Syncs::kNone) return 0;
    const Timed timed(waited[0]);
    return base_.SyncData(fd);
  }
  int SyncFolder(const std::string& path) override {
    if (syncs == Syncs::kNone) return 0;
    const Timed timed(waited[1]);
    return base_.SyncFolder(path);
  }
  int SyncFolderAt(int dir) override {
    if (syncs == Syncs::kNone) return 0;
    const Timed timed(waited[1]);
    return base_.SyncFolderAt(dir);
  }
  // Without the syncs, and with --no-write-back, the staged files' write-back is not started early.
  bool write_back = true;
  int StartWriteBack(int fd) override {
    if (syncs == Syncs::kNone || !write_back) return 0;
    return base_.StartWriteBack(fd);
  }
  int SyncFileSystem(const std::string& path) override {
    if (syncs == Syncs::kNone) return 0;
    const Timed timed(waited[2]);
    if (syncs == Syncs::kAsMade) return base_.SyncFileSystem(path);
    // The staging below the program folder, every file and folder of it, then the folder.
    const std::string app = path.back() == '/' ? path : path + "/";
    if (SyncTree(app + std::string(common::kStagingFolder)) != 0) return -1;
    return base_.SyncFolder(app);
  }

 private:
  struct Timed {
    explicit Timed(Waited& w) : waited(w), start(Clock::now()) {}
    ~Timed() {
      waited.seconds += Seconds(start);
      ++waited.calls;
    }
    Waited& waited;
    Clock::time_point start;
  };
  int SyncTree(const std::string& path) {
    struct stat st {};
    if (base_.LinkInfo(path, &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
      std::vector<std::string> names;
      if (base_.List(path, names) != 0) return -1;
      for (const std::string& name : names)
        if (SyncTree(path + "/" + name) != 0) return -1;
      return base_.SyncFolder(path);
    }
    const int fd = base_.Open(path, O_RDONLY, 0);
    if (fd < 0) return -1;
    const int synced = base_.SyncData(fd);
    base_.Close(fd);
    return synced;
  }
};

bool MakeWeek(const std::string& dir, const std::string& size) {
  std::filesystem::remove_all(dir);
  const std::string folder = radadovur::testing::ShellQuoted(dir);
  for (const std::string& step :
       {"demo " + folder + " --state monday --size " + size, "startup " + folder, "download " + folder,
        "structure " + folder + " --cancel", "odds " + folder, "matrices " + folder, "realtime-odds " + folder,
        "matrices " + folder + " --realtime", "daybefore " + folder}) {
    const auto run = radadovur::testing::RunCli(step);
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s failed:\n%s\n", step.c_str(), run.out.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: commit_sync_bench DIR [ROUNDS] [--each] [--no-write-back] [--size small|normal|large]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  SyncChoice fs;
  SyncChoice::Syncs syncs = SyncChoice::Syncs::kAsMade;
  std::string size = "large";
  for (int a = 3; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--each") syncs = SyncChoice::Syncs::kEach;
    if (arg == "--no-write-back") fs.write_back = false;
    if (arg == "--size" && a + 1 < argc) size = argv[++a];
  }
  if (!MakeWeek(argv[1], size)) return 1;
  const common::RunState state = common::RunStateFor(argv[1]);
  const common::Env env(fs);  // every step's calls go through the choice of syncs
  radadovur::testing::RecordingHost host;
  radadovur::engine::ReferenceModel model;
  if (const auto loaded = radadovur::steps::LoadPredictionModel({state, host, env}, model); !loaded.ok()) {
    std::fprintf(stderr, "model: %s\n", loaded.ToString().c_str());
    return 1;
  }
  // ⑤ then ⑥ (which ⑤ makes due again), with the syncs and without in pairs, the order within a
  // pair turned each time; a first run of each, not counted, warms the caches.
  std::vector<double> predict[2], results[2], predict_ratio, results_ratio;
  bool failed = false;
  auto run = [&](bool without, bool counted) {
    fs.syncs = without ? SyncChoice::Syncs::kNone : syncs;
    ::sync();  // the runs start alike: nothing of the run before left to write
    auto start = Clock::now();
    failed |= !radadovur::steps::RunPrediction({state, host, env}, model).empty();
    const double p = Seconds(start);
    start = Clock::now();
    failed |= !radadovur::steps::RunResultsStep({state, host, env}).failures.empty();
    const double q = Seconds(start);
    if (!counted) return;
    predict[without].push_back(p);
    results[without].push_back(q);
  };
  run(false, false);
  for (int r = 0; r < rounds; ++r) {
    run(r % 2 == 1, true);
    run(r % 2 == 0, true);
    predict_ratio.push_back(predict[0].back() / predict[1].back());
    results_ratio.push_back(results[0].back() / results[1].back());
  }
  if (failed) std::fprintf(stderr, "a step failed: the figures are not of whole runs\n");
  const char* kind = syncs == SyncChoice::Syncs::kEach ? "a sync of each staged file and folder" : "one syncfs";
  using radadovur::bench::Median;
  std::printf("%s week, %d rounds, the staging on the disk by %s, %s\n", size.c_str(), rounds, kind,
              fs.write_back ? "each staged file's write-back started as it is closed" : "no write-back started early");
  std::printf("⑤ predict: %.3f s with the syncs, %.3f s without, ratio %.3f (min %.3f, max %.3f)\n", Median(predict[0]),
              Median(predict[1]), Median(predict_ratio), *std::min_element(predict_ratio.begin(), predict_ratio.end()),
              *std::max_element(predict_ratio.begin(), predict_ratio.end()));
  std::printf("⑥ results: %.3f s with the syncs, %.3f s without, ratio %.3f (min %.3f, max %.3f)\n", Median(results[0]),
              Median(results[1]), Median(results_ratio), *std::min_element(results_ratio.begin(), results_ratio.end()),
              *std::max_element(results_ratio.begin(), results_ratio.end()));
  const char* kinds[] = {"a file's bytes (fdatasync)", "a folder (fsync)", "the file system (syncfs)"};
  std::printf("in the syncs, over every run with them (the first included):\n");
  for (int i = 0; i < 3; ++i)
    std::printf("  %s: %d calls, %.3f s\n", kinds[i], fs.waited[i].calls, fs.waited[i].seconds);
  return failed ? 1 : 0;
}
