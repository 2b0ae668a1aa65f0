// Steps ⑤ and ⑥ started from their buttons (offscreen) on the small Monday demo week, with a
// file-system call of the step failed, and apart with the run ended at a call as a kill would, at
// a sample of the calls: the folder is as the command line leaves it. A failed step changes
// nothing (its "not finished" mark aside), one that said it succeeded leaves the command line's
// files, and after a kill the folder is as before or as after the command line's step. Each run is
// a child process of its own, so that a kill ends it and not the test.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QPushButton>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "common/text_file.h"
#include "jvlink/jvlink_settings.h"
#include "support/demo_cache.h"
#include "support/fault_file_system.h"
#include "support/fault_folder.h"
#include "support/qt_app.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"
#include "ui/main/workflow_steps.h"
#include "ui/predict/predict_window.h"
#include "ui/quiet_main_window.h"

namespace radadovur::ui {
namespace {

using Files = std::map<std::string, std::string>;

// A quiet main window whose steps (its own and its windows') are given an Env over `fs` once it
// is armed, so that the calls before (the prediction window's model) are not counted.
class FaultWindow : public testing::QuietMainWindow {
 public:
  using QuietMainWindow::QuietMainWindow;
  StepThread& StartStep(StepWork work, std::function<void()> then = {}, StepWindow* window = nullptr) override {
    if (!fs) return QuietMainWindow::StartStep(std::move(work), std::move(then), window);
    return QuietMainWindow::StartStep(
        [this, work = std::move(work)](steps::StepHost& host, const common::Env&) { work(host, common::Env(*fs)); },
        std::move(then), window);
  }
  testing::FaultFileSystem* fs = nullptr;
};

// What a run in the child tells: its calls, whether the armed one came, whether the step said it
// succeeded, and the calls that may have changed the disk.
struct ChildRun {
  int exit_code = -1;  // 0: succeeded, 1: failed, kCrashedStatus: killed
  uint64_t calls = 0;
  bool fired = false;
  std::vector<uint64_t> changes;
};

constexpr int kDeadline = 120;

// Runs `step` ("predict" or "results") from its button in a child process on `dir`, its file
// system armed with `fault` at call `k`.
ChildRun RunFromButton(const std::string& step, const std::string& dir, testing::FaultFileSystem::Fault fault,
                       uint64_t k, int error, const std::string& report) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    testing::QtApp();
    testing::FaultFileSystem fs(common::SystemFileSystem());
    fs.Arm(k, fault, error);
    auto write_report = [&fs, &report](int code) {
      std::string text = std::to_string(code) + " " + std::to_string(fs.calls()) + " " + (fs.fired() ? "1" : "0");
      for (const uint64_t c : fs.changes()) text += " " + std::to_string(c);
      (void)common::WriteFileAtomic(common::SystemEnv(), report, text + "\n");
    };
    static std::function<void()> before_crash;
    before_crash = [&] { write_report(testing::kCrashedStatus); };
    fs.BeforeCrash([] { before_crash(); });
    auto link = jvlink::MakeReplayJvLink(common::SystemEnv(), dir);
    FaultWindow window(common::SystemEnv(), dir, *link);
    ConnectWorkflowSteps(window);
    window.show();
    bool ok = false;
    if (step == "predict") {
      window.findChild<QAbstractButton*>("Command6")->click();
      if (!window.WaitForStepEnd("the prediction window's model", kDeadline)) ::_exit(3);
      auto* prediction = window.findChild<PredictWindow*>();
      if (!prediction) ::_exit(3);
      window.fs = &fs;
      prediction->findChild<QPushButton*>("Command1")->click();
      if (!window.WaitForStepEnd("⑤", kDeadline)) ::_exit(3);
      ok = prediction->LastFailures().empty();
    } else {
      window.fs = &fs;
      window.findChild<QAbstractButton*>("Command8")->click();
      if (!window.WaitForStepEnd("⑥", kDeadline)) ::_exit(3);
      ok = window.messages.empty();
    }
    write_report(ok ? 0 : 1);
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 1);
  }
  ChildRun run;
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return run;
  const std::string text = common::ReadWholeFile(common::SystemEnv(), report).value_or("");
  unsigned long long calls = 0;
  int code = -1, fired = 0, used = 0;
  if (std::sscanf(text.c_str(), "%d %llu %d%n", &code, &calls, &fired, &used) != 3) return run;
  run.exit_code = WEXITSTATUS(status);
  run.calls = calls;
  run.fired = fired != 0;
  for (const char* at = text.c_str() + used; *at;) {
    char* end = nullptr;
    const unsigned long long change = std::strtoull(at, &end, 10);
    if (end == at) break;
    run.changes.push_back(change);
    at = end;
  }
  return run;
}

// Names compared: the lock, the week's record and a staging left behind are the gate's.
bool Compared(const std::string& name) {
  return name != "STEPSTHISWEEKN.lock" && name != "STEPSTHISWEEKN.txt" && name != "FILESTHISWEEKN.txt" &&
         name.rfind(std::string(common::kStagingFolder), 0) != 0;
}

// The compared files that differ between the state `known` and the folder now (`before` with
// `changes`).
std::vector<std::string> NotAs(const Files& before, const testing::FaultFolder::Changes& changes, const Files& known) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : changes) names.insert(name);
  for (const auto& [name, bytes] : known)
    if (const auto it = before.find(name); it == before.end() || it->second != bytes) names.insert(name);
  for (const auto& [name, bytes] : before)
    if (!known.count(name)) names.insert(name);
  std::vector<std::string> out;
  for (const std::string& name : names) {
    if (!Compared(name)) continue;
    const std::string* now = nullptr;
    if (const auto c = changes.find(name); c != changes.end()) now = c->second ? &*c->second : nullptr;
    else if (const auto b = before.find(name); b != before.end()) now = &b->second;
    const auto k = known.find(name);
    const bool same = now ? k != known.end() && k->second == *now : k == known.end();
    if (!same) out.push_back(name);
  }
  return out;
}

// `count` points spread over `all`, with its last few (the commit) among them.
std::vector<uint64_t> Sample(const std::vector<uint64_t>& all, size_t count) {
  if (all.size() <= count) return all;
  std::set<uint64_t> points(all.end() - 3, all.end());
  for (size_t i = 0; points.size() < count && i < count; ++i) points.insert(all[i * (all.size() - 3) / count]);
  return {points.begin(), points.end()};
}

class WindowFaultSweep : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowFaultSweep, AStepFromItsButtonLeavesTheFolderAsTheCommandLineDoes) {
  const std::string step = GetParam();
  testing::TempFolder temp("window_fault_sweep");
  const std::string week = temp.path() + "/week/";
  ASSERT_TRUE(testing::DemoWeekFromCache(week.substr(0, week.size() - 1), "--state monday --size small"));
  std::vector<std::string> ahead = {"startup", "download", "structure --cancel", "daybefore"};
  if (step == "results")
    ahead = {"startup", "download", "structure --cancel", "odds", "matrices", "daybefore", "predict"};
  for (const std::string& args : ahead) {
    const size_t space = args.find(' ');
    const std::string command =
        args.substr(0, space) + " '" + week + "'" + (space == std::string::npos ? "" : args.substr(space));
    const testing::CliResult r = testing::RunCli(command);
    ASSERT_EQ(r.exit_code, 0) << args << "\n" << r.out;
  }
  testing::FaultFolder work(week, temp.path() + "/work/");
  const Files before = work.Files();
  const std::string report = temp.path() + "/report";

  // The command line's step: the files it leaves.
  const testing::CliResult cli = testing::RunCli(step + " '" + work.dir() + "'");
  ASSERT_EQ(cli.exit_code, 0) << cli.out;
  Files after = before;
  for (const auto& [name, bytes] : work.Changed())
    if (bytes) after[name] = *bytes;
    else after.erase(name);
  work.Restore();

  // The same step from its button, counted: the command line's files.
  const ChildRun clean = RunFromButton(step, work.dir(), testing::FaultFileSystem::Fault::kNone, 0, 0, report);
  ASSERT_EQ(clean.exit_code, 0);
  ASSERT_GT(clean.calls, 0u);
  EXPECT_EQ(NotAs(before, work.Changed(), after), std::vector<std::string>{}) << "the clean run from the button";
  work.Restore();

  std::vector<uint64_t> every_call;
  for (uint64_t k = 1; k <= clean.calls; ++k) every_call.push_back(k);
  std::vector<uint64_t> after_changes{1};
  for (const uint64_t change : clean.changes)
    if (change + 1 <= clean.calls) after_changes.push_back(change + 1);
  const int errors[] = {EIO, ENOSPC, EACCES};
  size_t failed = 0, killed = 0;
  for (const uint64_t k : Sample(every_call, 16)) {
    const int error = errors[k % 3];
    const ChildRun run = RunFromButton(step, work.dir(), testing::FaultFileSystem::Fault::kFail, k, error, report);
    SCOPED_TRACE(step + ": call " + std::to_string(k) + " of " + std::to_string(clean.calls) + " failed (errno " +
                 std::to_string(error) + ")");
    ASSERT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.exit_code;
    const auto changes = work.Changed();
    if (run.fired) {
      ++failed;
      EXPECT_EQ(NotAs(before, changes, run.exit_code == 0 ? after : before), std::vector<std::string>{});
    }
    work.Restore();
  }
  for (const uint64_t k : Sample(after_changes, 12)) {
    const ChildRun run = RunFromButton(step, work.dir(), testing::FaultFileSystem::Fault::kCrash, k, 0, report);
    SCOPED_TRACE(step + ": killed at call " + std::to_string(k) + " of " + std::to_string(clean.calls));
    if (run.exit_code != testing::kCrashedStatus) {
      work.Changed();
      work.Restore();
      continue;
    }
    ++killed;
    // What the next step on the folder does first: a decided commit is carried out.
    std::string completed;
    ASSERT_TRUE(common::RecoverFolder(common::SystemFileSystem(), work.dir(), completed).ok());
    const auto changes = work.Changed();
    EXPECT_TRUE(NotAs(before, changes, before).empty() || NotAs(before, changes, after).empty())
        << "neither as before nor as after";
    work.Restore();
  }
  std::printf("[window sweep] %s: %llu calls, %zu failed, %zu killed\n", step.c_str(),
              static_cast<unsigned long long>(clean.calls), failed, killed);
  EXPECT_GT(failed, 0u);
  EXPECT_GT(killed, 0u);
}

INSTANTIATE_TEST_SUITE_P(FromTheirButtons, WindowFaultSweep, ::testing::Values("predict", "results"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace radadovur::ui
