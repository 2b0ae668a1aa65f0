// Every step of the week, run by the command line on the Monday demo week with one file-system
// call failed or the run ended there, call by call (a stride of them where a step makes many):
// a failed step changes nothing but its "not finished" mark, one that says it succeeded is a
// clean run, and after a kill the next run of the step is a clean run.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/checksum.h"
#include "common/file_system.h"
#include "common/staged_file_system.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/folder_snapshot.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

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
};

// The Monday week in the order scripts/demo-week.sh runs it, then the steps outside it.
constexpr SweepStep kWeek[] = {
    {"startup", "startup"},
    {"download", "download", true, nullptr, true},
    {"structure", "structure --cancel", true, "structure"},
    {"odds", "odds", true},
    {"matrices", "matrices"},
    {"realtime_odds", "realtime-odds"},
    {"realtime_matrices", "matrices --realtime"},
    {"daybefore", "daybefore"},
    {"predict", "predict"},
    {"results", "results"},
    {"realtime_results", "realtime-results", true},
    {"history", "history"},
    {"hits", "hits"},
    {"cancel", "cancel"},
};

// Points per step and kind: every call up to this many calls, else this many evenly spread and
// the last calls of the step (its commit) one by one.
constexpr size_t kSpread = 8;
constexpr size_t kTail = 8;

std::string Held() { return std::string(RADADOVUR_HELD_CLI_PROGRAM); }

// The folder's files but the lock, the week's record (its marks) and a staging left behind.
std::map<std::string, std::string> Files(const std::string& dir) {
  auto files = Snapshot(dir);
  for (auto it = files.begin(); it != files.end();) {
    const std::string& name = it->first;
    if (name == "STEPSTHISWEEKN.lock" || name == "STEPSTHISWEEKN.txt" || name.rfind("STAGETHISWEEKN/", 0) == 0)
      it = files.erase(it);
    else ++it;
  }
  return files;
}

std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
  std::vector<std::string> out;
  for (const auto& [name, bytes] : a)
    if (auto it = b.find(name); it == b.end() || it->second != bytes) out.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out.push_back(name);
  return out;
}

// The files neither as `before` nor as `after` (a half-written file, or one the step does not write).
std::vector<std::string> NeitherBeforeNorAfter(const std::map<std::string, std::string>& now,
                                               const std::map<std::string, std::string>& before,
                                               const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  auto same = [](const std::map<std::string, std::string>& files, const std::string& name, const std::string* bytes) {
    const auto it = files.find(name);
    return bytes ? it != files.end() && it->second == *bytes : it == files.end();
  };
  std::set<std::string> names;
  for (const auto* files : {&now, &before, &after})
    for (const auto& [name, bytes] : *files) names.insert(name);
  for (const std::string& name : names) {
    const auto it = now.find(name);
    const std::string* bytes = it == now.end() ? nullptr : &it->second;
    // The list of written files follows the files it lists.
    if (name == "FILESTHISWEEKN.txt") continue;
    if (!same(before, name, bytes) && !same(after, name, bytes)) out.push_back(name);
  }
  return out;
}

// The files whose bytes the list of written files does not give (a list that does not agree
// with the folder would make a later step refuse a sound file, or take a damaged one).
std::vector<std::string> Disagreeing(const std::string& dir) {
  common::WrittenFiles files;
  if (!common::ReadWrittenFiles(common::SystemFileSystem(), dir, files).ok()) return {"FILESTHISWEEKN.txt"};
  std::vector<std::string> out;
  for (const auto& [name, file] : files) {
    const auto bytes = common::ReadWholeFile(dir + name);
    if (!bytes.ok()) continue;  // a file the list keeps but the step removed is not read again
    if (bytes->size() != file.size || common::Crc32c(*bytes) != file.checksum) out.push_back(name);
  }
  return out;
}

std::vector<uint64_t> Points(uint64_t calls) {
  std::vector<uint64_t> points;
  if (calls <= kSpread + kTail) {
    for (uint64_t k = 1; k <= calls; ++k) points.push_back(k);
    return points;
  }
  const uint64_t spread_end = calls - kTail;
  for (size_t i = 0; i < kSpread; ++i) points.push_back(1 + i * (spread_end - 1) / kSpread);
  for (uint64_t k = spread_end + 1; k <= calls; ++k) points.push_back(k);
  return points;
}

class FaultSweep : public ::testing::TestWithParam<size_t> {};

TEST_P(FaultSweep, AFailedOrKilledStepChangesNothingAndARunThatSucceededIsClean) {
  const size_t index = GetParam();
  const SweepStep& step = kWeek[index];
  TempFolder temp("fault_sweep");
  const std::string week = temp.path() + "/week";
  auto cli = [&](const std::string& dir, const std::string& args, const std::string& fault = "") {
    std::string env;
    if (!fault.empty())
      env =
          "RADADOVUR_TEST_FAULT=" + fault + " RADADOVUR_TEST_FAULT_COUNT=" + ShellQuoted(temp.path() + "/count") + " ";
    const size_t space = args.find(' ');
    const std::string command = space == std::string::npos ? args : args.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : args.substr(space);
    return RunShell(env + ShellQuoted(Held()) + " " + command + " " + ShellQuoted(dir) + rest + " 2>&1", 600);
  };
  ASSERT_TRUE(DemoWeekFromCache(week, "--state monday"));
  for (size_t i = 0; i < index; ++i) {
    if (std::string(kWeek[i].name) == "cancel") continue;
    const CliResult r = cli(week, kWeek[i].args);
    ASSERT_EQ(r.exit_code, 0) << kWeek[i].args << "\n" << r.out;
  }
  auto copy = [&](const std::string& to) {
    const CliResult r =
        RunShell("rm -rf " + ShellQuoted(to) + " && cp -a " + ShellQuoted(week) + " " + ShellQuoted(to));
    ASSERT_EQ(r.exit_code, 0) << r.out;
  };
  auto read_count = [&](uint64_t& calls, bool& fired) {
    const std::string text = common::ReadWholeFile(temp.path() + "/count").value_or("");
    unsigned long long n = 0;
    int f = 0;
    calls = 0;
    fired = false;
    if (std::sscanf(text.c_str(), "%llu %d", &n, &f) == 2) {
      calls = n;
      fired = f != 0;
    }
  };
  const auto before = Files(week + "/");

  // A clean run, counted.
  const std::string clean = temp.path() + "/clean";
  copy(clean);
  const CliResult first = cli(clean, step.args, "count");
  ASSERT_EQ(first.exit_code, 0) << first.out;
  uint64_t calls = 0;
  bool fired = false;
  read_count(calls, fired);
  ASSERT_GT(calls, 0u);
  const std::vector<uint64_t> points = Points(calls);
  const auto after = Files(clean + "/");
  // The folder after the first step of a command of several.
  std::map<std::string, std::string> middle;
  if (step.first) {
    const std::string part = temp.path() + "/part";
    copy(part);
    ASSERT_EQ(cli(part, step.first).exit_code, 0);
    middle = Files(part + "/");
  }
  auto whole = [&](const std::map<std::string, std::string>& now) {
    auto neither = NeitherBeforeNorAfter(now, before, after);
    if (step.first) {
      std::vector<std::string> still;
      for (const std::string& name : neither) {
        const auto a = now.find(name);
        const auto b = middle.find(name);
        if (!(a != now.end() && b != middle.end() && a->second == b->second)) still.push_back(name);
      }
      neither = still;
    }
    return neither;
  };

  const std::string work = temp.path() + "/work";
  const int errors[] = {EIO, ENOSPC, EACCES};
  size_t failed_runs = 0, crash_runs = 0, n = 0;
  for (const uint64_t k : points) {
    const int error = errors[n++ % 3];
    copy(work);
    const CliResult r = cli(work, step.args, "fail:" + std::to_string(k) + ":" + std::to_string(error));
    read_count(calls, fired);
    if (!fired) continue;
    ++failed_runs;
    auto now = Files(work + "/");
    EXPECT_EQ(Disagreeing(work + "/"), std::vector<std::string>{}) << step.args << ": call " << k << " failed";
    now.erase("FILESTHISWEEKN.txt");  // checked against the files above
    if (r.exit_code == 0) {
      // A failed call the step could do without (a lock holder's text, a staging left to the next
      // run): the files of a clean run; the list of written files follows them.
      now.erase("FILESTHISWEEKN.txt");
      auto clean_files = after;
      clean_files.erase("FILESTHISWEEKN.txt");
      EXPECT_EQ(Differences(now, clean_files), std::vector<std::string>{})
          << step.args << ": call " << k << " failed (errno " << error << "), the run said it succeeded\n"
          << r.out;
    } else if (step.delivered) {
      std::vector<std::string> outside;
      for (const std::string& name : Differences(now, before))
        // Not among the files a clean run changes.
        if (after.count(name) == before.count(name) && (!after.count(name) || after.at(name) == before.at(name)))
          outside.push_back(name);
      EXPECT_EQ(outside, std::vector<std::string>{}) << step.args << ": call " << k << " failed\n" << r.out;
    } else if (step.parts) {
      EXPECT_EQ(whole(now), std::vector<std::string>{})
          << step.args << ": call " << k << " failed (errno " << error << ")\n"
          << r.out;
    } else {
      auto kept = before;
      kept.erase("FILESTHISWEEKN.txt");
      EXPECT_EQ(Differences(now, kept), std::vector<std::string>{})
          << step.args << ": call " << k << " failed (errno " << error << ")\n"
          << r.out;
    }
  }
  for (const uint64_t k : points) {
    copy(work);
    const CliResult r = cli(work, step.args, "crash:" + std::to_string(k));
    if (r.exit_code != kCrashedStatus) continue;
    ++crash_runs;
    // What the next command on the folder does first: a decided commit is carried out.
    std::string completed;
    ASSERT_TRUE(common::RecoverFolder(common::SystemFileSystem(), work + "/", completed).ok());
    const auto now = Files(work + "/");
    const bool as_before = Differences(now, before).empty();
    const bool as_after = Differences(now, after).empty();
    EXPECT_EQ(Disagreeing(work + "/"), std::vector<std::string>{}) << step.args << ": killed at call " << k;
    if (step.parts) {
      EXPECT_EQ(whole(now), std::vector<std::string>{}) << step.args << ": killed at call " << k;
    } else {
      EXPECT_TRUE(as_before || as_after) << step.args << ": killed at call " << k << ": neither as before nor as after";
    }
    if (as_after) continue;
    // The step again gives a clean run's files (the realtime files of a command of several
    // steps hold the fetch of the part that was kept, and then the next).
    const CliResult again = cli(work, step.args);
    EXPECT_EQ(again.exit_code, 0) << step.args << ": the run after a kill at call " << k << "\n" << again.out;
    auto rerun = Files(work + "/");
    auto clean_files = after;
    if (step.parts) {
      for (auto* files : {&rerun, &clean_files})
        for (auto it = files->begin(); it != files->end();)
          it = it->first.find("RIALTIME") != std::string::npos || it->first == "FILESTHISWEEKN.txt" ? files->erase(it)
                                                                                                    : std::next(it);
    }
    EXPECT_EQ(Differences(rerun, clean_files), std::vector<std::string>{})
        << step.args << ": the run after a kill at call " << k << "\n"
        << again.out;
  }
  std::printf("[sweep] %s: %zu calls, %zu failed, %zu killed\n", step.args,
              points.empty() ? size_t{0} : static_cast<size_t>(points.back()), failed_runs, crash_runs);
  EXPECT_GT(failed_runs, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FaultSweep, ::testing::Range(size_t{0}, std::size(kWeek)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kWeek[info.param].name);
                         });

}  // namespace
}  // namespace radadovur::testing
