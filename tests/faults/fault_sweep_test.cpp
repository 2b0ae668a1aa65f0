// Every step of the week, run by the command line on the small Monday demo week with each of its
// file-system calls failed in turn, and apart with the run ended at each call as a kill would: a
// failed step says so, exits non-zero and changes nothing but its "not finished" mark (a step that
// says it succeeded is a clean run), and after a kill the folder is as before or as after the
// step and the next run of the step is a clean run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/checksum.h"
#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/status.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "steps/week_record.h"
#include "steps/week_steps.h"
#include "support/fault_file_system.h"
#include "support/fault_folder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

using Files = std::map<std::string, std::string>;

struct SweepStep {
  const char* name;
  const char* args;  // after the folder
  // A command of several steps, each kept whole (② and the cancellation, the two odds fetches):
  // after a failure each file is as before, as after the clean run or as after `first` alone.
  bool parts = false;
  const char* first = nullptr;
  // A download keeps what JV-Link delivered before a failure of the delivery: after a failure
  // only the files a clean run writes may differ.
  bool delivered = false;
  // Why the step is run only ahead of the others for now ("": swept).
  const char* not_swept = "";
  // What the step prints is what it gives the user (the race viewer's view): a run that says it
  // succeeded prints what a clean run prints.
  bool shows = false;
  // Swept also with each failure followed by the failure of every later call of its kind (a disk
  // that stays full, a file system remounted read-only), which the commit's retry cannot rescue.
  bool doubled = false;
};

// The Monday week in the order scripts/demo-week.sh runs it, then the steps outside it: the
// cancellation alone, and the race viewer choosing the small week's 11th race of its second day
// on the week as the other steps leave it.
constexpr SweepStep kWeek[] = {
    {"startup", "startup"},
    {"download", "download", true, nullptr, true},
    {"structure", "structure --cancel", true, "structure"},
    {"odds", "odds", true},
    {.name = "matrices", .args = "matrices", .doubled = true},
    {"realtime_odds", "realtime-odds"},
    {"realtime_matrices", "matrices --realtime"},
    {"daybefore", "daybefore"},
    {.name = "predict", .args = "predict", .doubled = true},
    {.name = "results", .args = "results", .doubled = true},
    {"realtime_results", "realtime-results", true},
    {"history", "history"},
    {"hits", "hits"},
    {"cancel", "cancel"},
    {.name = "viewer", .args = "viewer 202408041011", .shows = true},
};

// The steps ahead of a step in the week; the cancellation alone, last, is swept on the week
// without it.
std::vector<size_t> Before(size_t index) {
  std::vector<size_t> steps;
  for (size_t i = 0; i < index; ++i)
    if (std::string(kWeek[i].name) != "cancel") steps.push_back(i);
  return steps;
}

// Names the sweep compares: the lock, the week's record (its marks) and a staging left behind
// are the gate's and the recovery's, not a step's files.
bool Compared(const std::string& name) {
  return name != "STEPSTHISWEEKN.lock" && name != "STEPSTHISWEEKN.txt" &&
         name.rfind(std::string(common::kStagingFolder) + "/", 0) != 0 && name != common::kStagingFolder;
}

// The folder as a run left it: the state it started from and what the run changed.
struct Now {
  const Files& before;
  const FaultFolder::Changes& changes;
  // The bytes of `name` now; nullptr when it is missing.
  const std::string* Of(const std::string& name) const {
    if (const auto it = changes.find(name); it != changes.end()) return it->second ? &*it->second : nullptr;
    const auto it = before.find(name);
    return it == before.end() ? nullptr : &it->second;
  }
};

const std::string* In(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}
bool Same(const std::string* a, const std::string* b) { return a ? b && *a == *b : !b; }

// The names whose bytes differ between `a` and `b`.
std::set<std::string> DiffNames(const Files& a, const Files& b) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!Same(&bytes, In(b, name))) names.insert(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.insert(name);
  return names;
}

// A folder state the sweep compares with: its files and where they differ from the state before
// the step.
struct Known {
  Files files;
  std::set<std::string> differ;  // from before
};

// The state of `before` with a run's changes (a file's bytes now, or gone) made.
Known KnownAfter(const Files& before, const FaultFolder::Changes& changes) {
  Known known{before, {}};
  for (const auto& [name, bytes] : changes)
    if (bytes) known.files[name] = *bytes;
    else known.files.erase(name);
  known.differ = DiffNames(before, known.files);
  return known;
}

// The compared files of `now` that are not as in `known` (the list of written files left out: it
// is checked against the files apart).
std::vector<std::string> NotAs(const Now& now, const Known& known) {
  std::set<std::string> names = known.differ;
  for (const auto& [name, bytes] : now.changes) names.insert(name);
  std::vector<std::string> out;
  for (const std::string& name : names)
    if (Compared(name) && name != "FILESTHISWEEKN.txt" && !Same(now.Of(name), In(known.files, name)))
      out.push_back(name);
  return out;
}

// The compared files of `now` that are in none of the states `known` (a half-written file, or one
// the step does not write).
std::vector<std::string> InNoneOf(const Now& now, const std::vector<const Known*>& known) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : now.changes) {
    if (!Compared(name) || name == "FILESTHISWEEKN.txt") continue;
    bool as_one = false;
    for (const Known* k : known) as_one = as_one || Same(now.Of(name), In(k->files, name));
    if (!as_one) out.push_back(name);
  }
  return out;
}

// The files whose bytes the list of written files does not give, and the files the run changed
// that it does not list (a list that does not agree with the folder would make a later step
// refuse a sound file, or take a damaged one). Only the
// entries a run may have changed are looked at: the list and the files before agree (checked
// once).
std::vector<std::string> Disagreeing(const Now& now, const common::WrittenFiles& listed_before) {
  const std::string* list = now.Of("FILESTHISWEEKN.txt");
  if (!list) return {};
  common::WrittenFiles listed;
  if (list != In(now.before, "FILESTHISWEEKN.txt")) {
    // Read as a later step reads it: from a folder holding the list alone.
    TempFolder one("fault_sweep_list");
    if (!common::WriteFileAtomic(common::SystemEnv(), one.path() + "/FILESTHISWEEKN.txt", *list).ok() ||
        !common::ReadWrittenFiles(common::SystemFileSystem(), one.path() + "/", listed).ok())
      return {"FILESTHISWEEKN.txt"};
  } else {
    listed = listed_before;
  }
  std::vector<std::string> out;
  // Every file the run left changed is in the list, as it is.
  for (const auto& [name, bytes] : now.changes)
    if (bytes && Compared(name) && name != "FILESTHISWEEKN.txt" && !listed.count(name))
      out.push_back(name + " (not listed)");
  for (const auto& [name, file] : listed) {
    const auto was = listed_before.find(name);
    if (was != listed_before.end() && was->second == file && !now.changes.count(name)) continue;
    const std::string* bytes = now.Of(name);
    if (!bytes) continue;  // a file the list keeps but the step removed is not read again
    if (bytes->size() != file.size || common::Crc32c(*bytes) != file.checksum) out.push_back(name);
  }
  return out;
}

// Temporary files of a replacing write outside the staging (which the next command clears):
// a failed or recovered step leaves none.
std::vector<std::string> LeftBehind(const Now& now) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : now.changes)
    if (bytes && Compared(name) && name.ends_with("~")) out.push_back(name);
  return out;
}

std::string Held() { return std::string(RADADOVUR_HELD_CLI_PROGRAM); }

// The calls a run fails at. With RADADOVUR_FAULT_SWEEP=every, each of them; else (CI's budget on
// two cores) every call of a command that makes at most kSampled calls, and otherwise kSampled
// calls evenly spread over its run followed by its last kTail calls (its commit) one by one. The
// kills go the same way over the calls after each change of the disk.
constexpr size_t kSampled = 48;
constexpr size_t kTail = 12;

bool EveryCall() {
  const char* every = std::getenv("RADADOVUR_FAULT_SWEEP");
  return every && std::string(every) == "every";
}

// The failures that stay (every later call of the kind failing too) are sampled more thinly.
constexpr size_t kLaterSampled = 16;

std::vector<uint64_t> Sampled(const std::vector<uint64_t>& all, size_t sampled = kSampled) {
  if (EveryCall() || all.size() <= sampled + kTail) return all;
  std::vector<uint64_t> points;
  const size_t spread = all.size() - kTail;
  for (size_t i = 0; i < sampled; ++i) points.push_back(all[i * spread / sampled]);
  points.insert(points.end(), all.end() - static_cast<long>(kTail), all.end());
  return points;
}

// One command of the week made ready to be swept: the week up to it, a clean run counted (its
// calls, the calls that changed the disk, what it printed), and the states before it, after it
// and, for a command of several steps, after its first alone.
class StepSweep {
 public:
  explicit StepSweep(size_t index) : step_(kWeek[index]), args_(step_.args), count_file_(temp_.path() + "/count") {}

  // A run of the tests' command line on `dir` with `fault` armed ("" none).
  CliResult Cli(const std::string& dir, const std::string& args, const std::string& fault = "") {
    std::vector<std::string> env;
    if (!fault.empty()) env = {"RADADOVUR_TEST_FAULT=" + fault, "RADADOVUR_TEST_FAULT_COUNT=" + count_file_};
    std::remove(count_file_.c_str());  // a run that writes none made no call of the fault file system
    const FaultRun r = RunProgram(CommandOn(Held(), dir, args), env, 600);
    return CliResult{r.exit_code, r.out};
  }
  // What the last run counted: its calls, whether the armed one came (armed_call() names it),
  // and the calls that changed the disk.
  void ReadCount(uint64_t& calls, bool& fired, std::vector<uint64_t>* changes = nullptr) {
    const std::string text = common::ReadWholeFile(common::SystemEnv(), count_file_).value_or("");
    unsigned long long n = 0;
    int f = 0;
    int used = 0;
    calls = 0;
    fired = false;
    armed_call_.clear();
    if (std::sscanf(text.c_str(), "%llu %d%n", &n, &f, &used) == 2) {
      calls = n;
      fired = f != 0;
      armed_call_ = text.substr(static_cast<size_t>(used));
    }
    if (!changes) return;
    changes->clear();
    const size_t line = text.find('\n');
    for (const char* at = text.c_str() + (line == std::string::npos ? text.size() : line + 1); *at;) {
      char* end = nullptr;
      const unsigned long long change = std::strtoull(at, &end, 10);
      if (end == at) break;
      changes->push_back(change);
      at = end;
    }
  }

  // The week up to the step, and the clean run; false (the test failed) when one did not run.
  void Prepare(size_t index) {
    week_ = temp_.path() + "/week/";
    ASSERT_TRUE(DemoWeekFromCache(week_.substr(0, week_.size() - 1), "--state monday --size small"));
    for (const size_t i : Before(index)) {
      const CliResult r = Cli(week_, kWeek[i].args);
      ASSERT_EQ(r.exit_code, 0) << kWeek[i].args << "\n" << r.out;
    }
    clean_.emplace(week_, temp_.path() + "/clean/");
    before_ = Known{clean_->Files(), {}};
    ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), week_, listed_before_).ok() ||
                !before_.files.count("FILESTHISWEEKN.txt"));
    first_ = Cli(clean_->dir(), args_, "count");
    ASSERT_EQ(first_.exit_code, 0) << first_.out;
    bool fired = false;
    ReadCount(calls_, fired, &changes_);
    ASSERT_GT(calls_, 0u);
    {
      const auto changes = clean_->Changed();
      const Now now{before_.files, changes};
      EXPECT_EQ(Disagreeing(now, listed_before_), std::vector<std::string>{}) << args_ << ": the clean run";
      after_ = KnownAfter(before_.files, changes);
      clean_->Restore();
    }
    if (step_.first) {
      ASSERT_EQ(Cli(clean_->dir(), step_.first).exit_code, 0);
      const auto changes = clean_->Changed();
      middle_ = KnownAfter(before_.files, changes);
      clean_->Restore();
    }
  }

  std::string Describe(const char* what, uint64_t k, const CliResult& r) const {
    return args_ + ": " + what + " " + std::to_string(k) + " of " + std::to_string(calls_) + " (" +
           armed_call_.substr(0, armed_call_.find('\n')) + ")\n" + r.out.substr(0, 4000);
  }

  // After a kill or a power cut and the recovery: the step run again gives a clean run's files
  // (the realtime files of a command of several steps hold the fetch of the part that was kept,
  // and then the next), once for each state such an end left but the state after. Whether it ran.
  bool RunAgainIsClean(const FaultFolder::Changes& changes, bool as_after, std::set<std::string>& states,
                       const char* what, uint64_t k) {
    std::string state;
    for (const auto& [name, bytes] : changes)
      state += name + (bytes ? ":" + std::to_string(common::Crc32c(*bytes)) : std::string(":gone")) + "\n";
    if (as_after || !states.insert(state).second) return false;
    const CliResult again = Cli(clean_->dir(), args_);
    EXPECT_EQ(again.exit_code, 0) << Describe(what, k, again);
    if (step_.shows) {
      EXPECT_EQ(again.out, first_.out) << Describe(what, k, again);
    }
    const auto rerun = clean_->Changed();
    std::vector<std::string> differ;
    for (const std::string& name : NotAs(Now{before_.files, rerun}, after_))
      if (!step_.parts || name.find("RIALTIME") == std::string::npos) differ.push_back(name);
    EXPECT_EQ(differ, std::vector<std::string>{}) << Describe(what, k, again);
    return true;
  }

  const SweepStep& step_;
  const std::string args_;
  TempFolder temp_{"fault_sweep"};
  const std::string count_file_;
  std::string armed_call_;  // the call the last run failed or ended at
  std::string week_;
  std::optional<FaultFolder> clean_;  // the folder the runs change, put back after each
  Known before_, after_, middle_;
  common::WrittenFiles listed_before_;
  CliResult first_;
  uint64_t calls_ = 0;
  std::vector<uint64_t> changes_;  // the clean run's calls that changed the disk
};

// A sweep of the command GetParam() of the week, made ready.
class SweepTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    if (*kWeek[GetParam()].not_swept) GTEST_SKIP() << kWeek[GetParam()].not_swept;
    sweep_.emplace(GetParam());
    sweep_->Prepare(GetParam());
  }
  std::optional<StepSweep> sweep_;
};

class FaultSweep : public SweepTest {};

TEST_P(FaultSweep, AFailedOrKilledStepChangesNothingAndARunThatSucceededIsClean) {
  const SweepStep& step = kWeek[GetParam()];
  StepSweep& sweep = *sweep_;
  auto cli = [&](const std::string& dir, const std::string& args, const std::string& fault = "") {
    return sweep.Cli(dir, args, fault);
  };
  auto read_count = [&](uint64_t& calls, bool& fired) { sweep.ReadCount(calls, fired); };
  const std::string& args = sweep.args_;
  const uint64_t calls = sweep.calls_;
  bool fired = false;
  const Known& before = sweep.before_;
  const Known& after = sweep.after_;
  const Known& middle = sweep.middle_;
  const common::WrittenFiles& listed_before = sweep.listed_before_;
  const CliResult& first = sweep.first_;
  // A kill ends the run before its call: the files are those of the calls before it, so a kill
  // at a call that changes nothing on the disk leaves the same files as one at the call after
  // the last change. Killed: at the first call and after every change.
  std::set<uint64_t> kill_points{1};
  for (const uint64_t change : sweep.changes_)
    if (change + 1 <= calls) kill_points.insert(change + 1);
  auto describe = [&](const char* what, uint64_t k, const CliResult& r) { return sweep.Describe(what, k, r); };

  FaultFolder& clean = *sweep.clean_;
  FaultFolder& work = clean;
  const int errors[] = {EIO, ENOSPC, EACCES};
  size_t failed_runs = 0, crash_runs = 0, reruns = 0;
  std::vector<uint64_t> every_call;
  for (uint64_t k = 1; k <= calls; ++k) every_call.push_back(k);
  const std::vector<uint64_t> fail_points = Sampled(every_call);
  // The failures: each call alone, and for a doubled step each with every later one of its kind.
  std::vector<std::pair<uint64_t, std::string>> failures;
  for (const uint64_t k : fail_points) failures.push_back({k, "fail:"});
  if (step.doubled)
    for (const uint64_t k : Sampled(every_call, kLaterSampled)) failures.push_back({k, "later:"});
  for (const auto& [k, mode] : failures) {
    const int error = errors[(k - 1) % 3];
    const CliResult r = cli(work.dir(), args, mode + std::to_string(k) + ":" + std::to_string(error));
    uint64_t made = 0;
    read_count(made, fired);
    // A failure after the commit's decision (which only a failure that stays reaches: the commit
    // tries each part twice) leaves the decided commit, or every file in with the staging left:
    // the next command's recovery completes it, and then the folder is as after a clean run.
    const bool decided =
        r.exit_code != 0 && std::filesystem::exists(work.dir() + std::string(common::kStagingFolder) + "/COMMIT");
    const bool carried_out = r.exit_code != 0 && r.out.find("のファイルはすべて書き込みました") != std::string::npos;
    // A staging a failed removal left (the next command clears it) or a decided commit.
    if (decided || carried_out || std::filesystem::exists(work.dir() + std::string(common::kStagingFolder))) {
      std::string completed;
      EXPECT_TRUE(common::RecoverFolder(common::SystemFileSystem(), work.dir(), completed).ok())
          << describe("after the failure of", k, r);
    }
    const auto changes = work.Changed();
    const Now now{before.files, changes};
    const std::string what =
        (mode == "later:" ? "call and every later one of its kind failed (errno " : "call failed (errno ") +
        std::to_string(error) + "):";
    if (fired) {
      ++failed_runs;
      EXPECT_EQ(Disagreeing(now, listed_before), std::vector<std::string>{}) << describe(what.c_str(), k, r);
      EXPECT_EQ(LeftBehind(now), std::vector<std::string>{}) << describe(what.c_str(), k, r);
      if (r.exit_code == 0) {
        // A failed call the step could do without (a lock holder's text, a folder looked at
        // again): the files of a clean run.
        EXPECT_EQ(NotAs(now, after), std::vector<std::string>{}) << describe(what.c_str(), k, r);
        if (step.shows) {
          EXPECT_EQ(r.out, first.out) << describe(what.c_str(), k, r);
        }
      } else {
        // Said: the run ends with a line on what failed.
        EXPECT_NE(r.out.find_first_not_of(" \n"), std::string::npos) << describe(what.c_str(), k, r);
        if (step.delivered) {
          // Only among the files a clean run changes.
          std::vector<std::string> outside;
          for (const std::string& name : NotAs(now, before))
            if (!after.differ.count(name)) outside.push_back(name);
          EXPECT_EQ(outside, std::vector<std::string>{}) << describe(what.c_str(), k, r);
        } else if (step.parts) {
          EXPECT_EQ(InNoneOf(now, {&before, &after, &middle}), std::vector<std::string>{})
              << describe(what.c_str(), k, r);
        } else if (decided || carried_out) {
          EXPECT_EQ(NotAs(now, after), std::vector<std::string>{}) << describe(what.c_str(), k, r);
        } else {
          EXPECT_EQ(NotAs(now, before), std::vector<std::string>{}) << describe(what.c_str(), k, r);
        }
      }
    }
    work.Restore();
  }

  // Each state a kill and the recovery leave is run again once: the step is the same program on
  // the same files.
  std::set<std::string> rerun_states;
  uint64_t made_unused = 0;
  const std::vector<uint64_t> kill_at = Sampled(std::vector<uint64_t>(kill_points.begin(), kill_points.end()));
  for (const uint64_t k : kill_at) {
    const CliResult r = cli(work.dir(), args, "crash:" + std::to_string(k));
    read_count(made_unused, fired);
    if (r.exit_code != kCrashedStatus) {
      work.Changed();
      work.Restore();
      continue;
    }
    ++crash_runs;
    // What the next command on the folder does first: a decided commit is carried out.
    std::string completed;
    ASSERT_TRUE(common::RecoverFolder(common::SystemFileSystem(), work.dir(), completed).ok());
    const auto changes = work.Changed();
    const Now now{before.files, changes};
    EXPECT_EQ(Disagreeing(now, listed_before), std::vector<std::string>{}) << describe("killed at call", k, r);
    EXPECT_EQ(LeftBehind(now), std::vector<std::string>{}) << describe("killed at call", k, r);
    const bool as_before = NotAs(now, before).empty();
    const bool as_after = NotAs(now, after).empty();
    if (step.parts)
      EXPECT_EQ(InNoneOf(now, {&before, &after, &middle}), std::vector<std::string>{})
          << describe("killed at call", k, r);
    else EXPECT_TRUE(as_before || as_after) << describe("killed at call", k, r) << "neither as before nor as after";
    reruns += sweep.RunAgainIsClean(changes, as_after, rerun_states, "the run after a kill at call", k);
    work.Restore();
  }
  std::printf(
      "[sweep] %s: %llu calls, %zu failed, %zu kill points (the first call and each after a change of the disk), "
      "%zu killed, %zu run again after a kill%s\n",
      args.c_str(), static_cast<unsigned long long>(calls), failed_runs, kill_points.size(), crash_runs, reruns,
      EveryCall() ? "" : " (sampled; RADADOVUR_FAULT_SWEEP=every for all)");
  EXPECT_EQ(failed_runs, failures.size());
  EXPECT_EQ(crash_runs, kill_at.size());
}

// Whether the week's record agrees with the folder a power cut and the recovery left: it reads
// as a record, and says no more than the folder holds (the record after the step only with the
// step's files in, a step finished only where it was before or the folder is as after). For a
// command of several steps, whose parts each keep their own, `as_after` stands for any of them.
std::string RecordDisagrees(const Now& now, const Known& before, const Known& after, bool as_before, bool as_after) {
  const std::string name(steps::kWeekRecordFile);
  const std::string* record = now.Of(name);
  const std::string* was = In(before.files, name);
  const std::string* will = In(after.files, name);
  if (!record) return was ? "the week's record is gone" : "";
  steps::WeekRecord read, read_before, read_after;
  if (!steps::ParseWeekRecord(*record, name, read).ok()) return "the week's record does not read";
  if ((was && *record == *was && as_before) || (will && *record == *will && as_after)) return "";
  if (will && *record == *will) return "the record says what the step did, the folder is not as after";
  if (was && *record == *was) return "the record is as before, the folder not";
  // A start mark: the step due again, nothing finished that was not before.
  if (was) (void)steps::ParseWeekRecord(*was, name, read_before);
  else read_before = steps::RecordBeforeAnyStep();
  if (will) (void)steps::ParseWeekRecord(*will, name, read_after);
  for (size_t s = 0; s < steps::kWeekStepCount; ++s) {
    const auto step = static_cast<steps::WeekStep>(s);
    if (read.Finished(step) && !read_before.Finished(step) && !(as_after && read_after.Finished(step)))
      return "the record says " + std::string(steps::RowOf(step).name) + " finished, which it was not";
  }
  return "";
}

// A double fault of the doubled steps: a call fails (alone, or with every later call of its kind)
// and, in the same run, a kill ends it at one of the changes of the disk after the failure (the
// staging dropped, the commit's second try, a decided commit left), as a process killed while it
// cleans up after a failure. After the next command's recovery
// the folder is as before or as after the step, the list of written files agrees with every file
// that changed, and the step run again gives a clean run's files.
class FailedThenKilled : public SweepTest {};

// The kills after each failure: every one with RADADOVUR_FAULT_SWEEP=every; else the first, the
// middle and the last.
constexpr size_t kKillsAfterFailure = 3;
// The failures followed by kills CI samples, spread over the run (and its last kTail calls), the
// single failure and the failure that stays in turn (every call in both with
// RADADOVUR_FAULT_SWEEP=every).
constexpr size_t kFailuresBeforeKill = 8;

TEST_P(FailedThenKilled, AKillAfterAFailureLeavesTheFolderAsBeforeOrAfterTheStep) {
  StepSweep& sweep = *sweep_;
  FaultFolder& work = *sweep.clean_;
  const Known& before = sweep.before_;
  const Known& after = sweep.after_;
  const int errors[] = {EIO, ENOSPC, EACCES};
  std::vector<uint64_t> every_call;
  for (uint64_t k = 1; k <= sweep.calls_; ++k) every_call.push_back(k);
  size_t failures = 0, kills = 0, reruns = 0, as_before_count = 0;
  std::set<std::string> rerun_states;
  struct Failure {
    uint64_t k;
    std::string mode;  // "fail" or "later"
  };
  std::vector<Failure> failure_points;
  const std::vector<uint64_t> points = Sampled(every_call, kFailuresBeforeKill);
  for (size_t i = 0; i < points.size(); ++i) {
    if (EveryCall() || i % 2 == 0) failure_points.push_back({points[i], "fail"});
    if (EveryCall() || i % 2 == 1) failure_points.push_back({points[i], "later"});
  }
  for (const auto& [k, mode] : failure_points) {
    const std::string error = std::to_string(errors[(k - 1) % 3]);
    // The failed run alone, counted: the changes of the disk after its failure.
    (void)sweep.Cli(work.dir(), sweep.args_, mode + ":" + std::to_string(k) + ":" + error);
    uint64_t made = 0;
    bool fired = false;
    std::vector<uint64_t> changes;
    sweep.ReadCount(made, fired, &changes);
    work.Changed();
    work.Restore();
    if (!fired) continue;
    ++failures;
    std::vector<uint64_t> later;
    for (const uint64_t change : changes)
      if (change > k && change + 1 <= made) later.push_back(change + 1);
    if (!EveryCall() && later.size() > kKillsAfterFailure)
      later = {later.front(), later[later.size() / 2], later.back()};
    for (const uint64_t j : later) {
      const std::string what = mode + " at call " + std::to_string(k) + " (errno " + error + "), then killed at call " +
                               std::to_string(j) + "; the failure at";
      const CliResult r = sweep.Cli(work.dir(), sweep.args_,
                                    mode + "-crash:" + std::to_string(k) + ":" + error + ":" + std::to_string(j));
      EXPECT_EQ(r.exit_code, kCrashedStatus) << sweep.Describe(what.c_str(), k, r);
      if (r.exit_code != kCrashedStatus) {
        work.Changed();
        work.Restore();
        continue;
      }
      ++kills;
      std::string completed;
      const common::Status recovered = common::RecoverFolder(common::SystemFileSystem(), work.dir(), completed);
      EXPECT_TRUE(recovered.ok()) << recovered.ToString() << "\n" << sweep.Describe(what.c_str(), k, r);
      const auto now_changes = work.Changed();
      const Now now{before.files, now_changes};
      EXPECT_EQ(Disagreeing(now, sweep.listed_before_), std::vector<std::string>{})
          << sweep.Describe(what.c_str(), k, r);
      EXPECT_EQ(LeftBehind(now), std::vector<std::string>{}) << sweep.Describe(what.c_str(), k, r);
      const bool as_before = NotAs(now, before).empty();
      const bool as_after = NotAs(now, after).empty();
      as_before_count += as_before;
      EXPECT_TRUE(as_before || as_after) << sweep.Describe(what.c_str(), k, r) << "neither as before nor as after: "
                                         << ::testing::PrintToString(NotAs(now, before));
      EXPECT_EQ(RecordDisagrees(now, before, after, as_before, as_after), "") << sweep.Describe(what.c_str(), k, r);
      reruns += sweep.RunAgainIsClean(now_changes, as_after, rerun_states, what.c_str(), k);
      work.Restore();
    }
  }
  std::printf("[failed then killed] %s: %zu failures, %zu kills after them (%zu as before), %zu run again%s\n",
              sweep.args_.c_str(), failures, kills, as_before_count, reruns,
              EveryCall() ? "" : " (sampled; RADADOVUR_FAULT_SWEEP=every for all)");
  EXPECT_GT(failures, 0u);
}

std::vector<size_t> DoubledSteps() {
  std::vector<size_t> steps;
  for (size_t i = 0; i < std::size(kWeek); ++i)
    if (kWeek[i].doubled) steps.push_back(i);
  return steps;
}

INSTANTIATE_TEST_SUITE_P(DoubledSteps, FailedThenKilled, ::testing::ValuesIn(DoubledSteps()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kWeek[info.param].name);
                         });

// The same week with a power cut at each call that changes the disk (a write, a rename, a
// removal, a sync, ...): the disk loses what was not synced (UnsyncedDisk), a file never synced
// comes back empty or, in the second mode, holding garbage. After the next command's recovery the
// folder is as before or as after the step, the week's record and the list of written files
// agreeing with it, and the step run again gives a clean run's files.
class PowerCutSweep : public SweepTest {};

TEST_P(PowerCutSweep, APowerCutLeavesTheFolderAsBeforeOrAfterTheStep) {
  const SweepStep& step = kWeek[GetParam()];
  StepSweep& sweep = *sweep_;
  FaultFolder& work = *sweep.clean_;
  const Known& before = sweep.before_;
  const Known& after = sweep.after_;
  // Every change in both modes; CI's sample takes the modes in turn.
  struct Cut {
    uint64_t k;
    const char* mode;
  };
  std::vector<Cut> cuts;
  const std::vector<uint64_t> points = Sampled(sweep.changes_);
  for (size_t i = 0; i < points.size(); ++i) {
    if (EveryCall() || i % 2 == 0) cuts.push_back({points[i], "cut"});
    if (EveryCall() || i % 2 == 1) cuts.push_back({points[i], "cut-garbage"});
  }
  size_t cut_runs = 0, reruns = 0, as_before_count = 0, as_after_count = 0;
  std::set<std::string> rerun_states;
  for (const Cut& cut : cuts) {
    const std::string what = std::string("power cut (") + cut.mode + ") at call";
    const CliResult r = sweep.Cli(work.dir(), sweep.args_, std::string(cut.mode) + ":" + std::to_string(cut.k));
    uint64_t made = 0;
    bool fired = false;
    sweep.ReadCount(made, fired);
    EXPECT_TRUE(fired && r.exit_code == kCrashedStatus) << sweep.Describe(what.c_str(), cut.k, r);
    EXPECT_EQ(r.out.find("[power cut]"), std::string::npos) << sweep.Describe(what.c_str(), cut.k, r);
    if (r.exit_code != kCrashedStatus) {
      work.Changed();
      work.Restore();
      continue;
    }
    ++cut_runs;
    std::string completed;
    const common::Status recovered = common::RecoverFolder(common::SystemFileSystem(), work.dir(), completed);
    EXPECT_TRUE(recovered.ok()) << recovered.ToString() << "\n" << sweep.Describe(what.c_str(), cut.k, r);
    const auto changes = work.Changed();
    const Now now{before.files, changes};
    EXPECT_EQ(Disagreeing(now, sweep.listed_before_), std::vector<std::string>{})
        << sweep.Describe(what.c_str(), cut.k, r);
    EXPECT_EQ(LeftBehind(now), std::vector<std::string>{}) << sweep.Describe(what.c_str(), cut.k, r);
    const bool as_before = NotAs(now, before).empty();
    const bool as_after = NotAs(now, after).empty();
    as_before_count += as_before;
    as_after_count += as_after && !as_before;
    if (step.parts) {
      EXPECT_EQ(InNoneOf(now, {&before, &after, &sweep.middle_}), std::vector<std::string>{})
          << sweep.Describe(what.c_str(), cut.k, r);
      EXPECT_EQ(RecordDisagrees(now, before, after, true, true), "") << sweep.Describe(what.c_str(), cut.k, r);
    } else {
      EXPECT_TRUE(as_before || as_after) << sweep.Describe(what.c_str(), cut.k, r) << "neither as before nor as after: "
                                         << ::testing::PrintToString(NotAs(now, before));
      EXPECT_EQ(RecordDisagrees(now, before, after, as_before, as_after), "") << sweep.Describe(what.c_str(), cut.k, r);
    }
    reruns += sweep.RunAgainIsClean(changes, as_after, rerun_states, "the run after a power cut at call", cut.k);
    work.Restore();
  }
  std::printf("[power cut] %s: %zu changes of the disk, %zu cut (%zu as before, %zu as after), %zu run again%s\n",
              sweep.args_.c_str(), sweep.changes_.size(), cut_runs, as_before_count, as_after_count, reruns,
              EveryCall() ? "" : " (sampled, one mode each; RADADOVUR_FAULT_SWEEP=every for all in both)");
  EXPECT_EQ(cut_runs, cuts.size());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PowerCutSweep, ::testing::Range(size_t{0}, std::size(kWeek)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kWeek[info.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultSweep, ::testing::Range(size_t{0}, std::size(kWeek)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kWeek[info.param].name);
                         });

}  // namespace
}  // namespace radadovur::testing
