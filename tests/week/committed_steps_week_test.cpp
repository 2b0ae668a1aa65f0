// A step on the Monday demo week keeps all it wrote or nothing: a step that cannot write, reads a
// file not as the step that wrote it left it, finds a file the user made read-only, or is stopped,
// exits 1 (or says it stopped) and leaves every file of the folder with its bytes, no temporary
// file and no staging behind; a replaced file keeps its mode; a week without data runs through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "common/commit_journal.h"
#include "common/run_state.h"
#include "common/text_file.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"
#include "steps/results.h"
#include "steps/week_record.h"
#include "support/folder_snapshot.h"
#include "support/immutable_folder.h"
#include "support/quoted_values.h"
#include "support/recording_host.h"
#include "support/run_cli.h"
#include "support/unprivileged.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using ::testing::HasSubstr;
using ::testing::Not;

// The files that differ between `before` and `after`, but for the week's record, whose marks a
// failed step may change.
std::vector<std::string> Changed(const Files& before, const Files& after) {
  std::vector<std::string> changed;
  const std::string record(steps::kWeekRecordFile);
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (name != record && (it == after.end() || it->second != bytes)) changed.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (name != record && !before.count(name)) changed.push_back(name + " (new)");
  return changed;
}

struct Damage;

class CommittedStepsWeek : public ::testing::Test {
 protected:
  // One Monday week run through ⑥, made once and copied for each case.
  static void SetUpTestSuite() {
    base_ = (fs::temp_directory_path() / ("rdv_committed_base_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(base_);
    ::setenv("XDG_CONFIG_HOME", (base_ + "config").c_str(), 1);
    for (const std::string& step :
         {std::string("demo '") + base_ + "' --state monday", "startup '" + base_ + "'", "download '" + base_ + "'",
          "structure '" + base_ + "' --cancel", "daybefore '" + base_ + "'", "predict '" + base_ + "'",
          "results '" + base_ + "'"}) {
      const auto r = testing::RunCli(step);
      if (r.exit_code != 0) {
        base_failure_ = step + ":\n" + r.out.substr(0, 3000);
        return;
      }
    }
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }

 public:
  void SetUp() override {
    ASSERT_EQ(base_failure_, "");
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = (fs::temp_directory_path() / ("rdv_committed_" + std::to_string(::getpid()) + "_" + test)).string() + "/";
    CopyBase();
  }
  void TearDown() override { Remove(); }
  void Remove() {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      if (it->is_directory() && !it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, error);
    fs::remove_all(dir_, error);
  }
  // A fresh copy of the prepared week.
  void CopyBase() {
    Remove();
    fs::copy(base_, dir_, fs::copy_options::recursive);
    horses_ = testing::ReadQuotedValues(dir_ + "KETTONUMTHISWEEKN.dat");
    ASSERT_GE(horses_.size(), 2u);
  }

  testing::CliResult Run(const std::string& step) { return testing::RunCli(step + " '" + dir_ + "'"); }
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string Bytes(const std::string& name) const {
    return common::ReadWholeFile(common::SystemEnv(), Path(name)).value_or("<none>");
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path(name), bytes).ok()) << name;
  }
  fs::perms Mode(const std::string& name) const { return fs::status(Path(name)).permissions() & fs::perms::mask; }
  bool Finished(steps::WeekStep step) const {
    steps::WeekRecord record;
    return steps::ReadWeekRecord(common::SystemEnv(), dir_, record).ok() && record.Finished(step);
  }
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path(folder)))
      if (e.is_regular_file()) names.push_back(folder + "/" + e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A failed step leaves neither a temporary file of a replacing write nor its staging.
  void ExpectNothingLeftBehind() const {
    EXPECT_FALSE(fs::exists(Path(std::string(common::kStagingFolder))));
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      EXPECT_FALSE(name.ends_with("~")) << e.path();
    }
  }
  // `step` fails, says `named`, and changes nothing.
  void ExpectRefused(const std::string& step, const std::string& named,
                     const std::function<testing::CliResult(const std::string&)>& run) {
    SCOPED_TRACE(step);
    const auto before = Snapshot(dir_);
    const auto r = run(step);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(named));
    EXPECT_EQ(Changed(before, Snapshot(dir_)), std::vector<std::string>{}) << r.out;
    ExpectNothingLeftBehind();
  }
  void ExpectRefused(const std::string& step, const std::string& named) {
    ExpectRefused(step, named, [this](const std::string& s) { return Run(s); });
  }
  Files Snapshot(const std::string& dir) const { return testing::Snapshot(dir); }
  void ExpectRefusedByEveryReader(const Damage& d);

  static inline std::string base_;
  static inline std::string base_failure_;
  std::string dir_;
  std::vector<std::string> horses_;
};

// ⑤ that cannot write its expanded records (their folder closed to the user, or immutable) is
// not finished and fails no horse for it; ⑥ then refuses and removes nothing.
TEST_F(CommittedStepsWeek, PredictionThatCannotWriteIsNotFinishedAndResultsRemoveNothing) {
  const std::string folder = "UMAGOTOEXTHISWEEKN";
  std::string skipped;
  for (const bool as_root : {true, false}) {
    SCOPED_TRACE(as_root ? "immutable folder" : "folder 0555, as an unprivileged user");
    CopyBase();
    std::unique_ptr<testing::ImmutableFolder> immutable;
    std::function<testing::CliResult(const std::string&)> run;
    if (as_root) {
      if (::geteuid() == 0) immutable = std::make_unique<testing::ImmutableFolder>(Path(folder));
      if (!immutable || !immutable->held()) {
        skipped += " immutable folder";
        continue;
      }
      run = [this](const std::string& step) { return Run(step); };
    } else {
      if (!testing::RunsUnprivileged()) {
        skipped += " 0555 folder";
        continue;
      }
      fs::permissions(Path(folder), static_cast<fs::perms>(0555));
      run = [this](const std::string& step) { return testing::RunCliUnprivileged(0, step + " '" + dir_ + "'", dir_); };
    }
    const auto before = Snapshot(dir_);
    const auto predict = run("predict");
    EXPECT_EQ(predict.exit_code, 1) << predict.out;
    EXPECT_THAT(predict.out, HasSubstr(folder));
    EXPECT_THAT(predict.out, Not(HasSubstr("頭を処理できませんでした"))) << predict.out;
    steps::WeekRecord record;
    ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), dir_, record).ok());
    EXPECT_FALSE(record.Finished(steps::WeekStep::kPredict));
    EXPECT_EQ(record.failed_horses, std::vector<std::string>{});
    EXPECT_EQ(Changed(before, Snapshot(dir_)), std::vector<std::string>{});
    ExpectNothingLeftBehind();

    ExpectRefused("results", "⑤計算", run);
    EXPECT_FALSE(Finished(steps::WeekStep::kResults));
  }
  if (!skipped.empty()) GTEST_SKIP() << "not tried here:" << skipped;
}

// A file a step would replace that the user made read-only: the step fails naming it, replaces
// nothing (the read-only file, the other files of its set: the race lists, the day's documents,
// the expanded records) and writes no temporary file; a replaced file keeps its mode.
TEST_F(CommittedStepsWeek, ReadOnlyFileFailsTheStepNamedAndEveryFileKeepsItsBytes) {
  struct Case {
    const char* name;
    const char* step;
    std::function<std::string(CommittedStepsWeek&)> read_only;                // the file made 0444
    std::function<std::vector<std::string>(CommittedStepsWeek&)> of_its_set;  // files the step rewrites
  };
  const Case cases[] = {
      {"the prediction's option file", "predict", [](auto&) { return std::string("OPTION1N/KYOSOBATHISWEEK.dat"); },
       [](auto& t) { return t.FilesIn("UMAGOTOEXTHISWEEKN"); }},
      {"the race list", "results", [](auto&) { return std::string("RACETHISWEEKNSYOSAI.dat"); },
       [](auto&) {
         return std::vector<std::string>{"RACETHISWEEKN.dat", "SOKUDO/RACEID.txt"};
       }},
      {"one day's result document", "results", [](auto& t) { return t.FilesIn("TEKICHU").front(); },
       [](auto& t) {
         const std::string day = t.FilesIn("TEKICHU").front().substr(8, 10);
         std::vector<std::string> files;
         for (const char* folder : {"TEKICHU", "SHUTSUBAHYO", "TANFUKU"})
           for (const std::string& name : t.FilesIn(folder))
             if (name.substr(name.find('/') + 1, 10) == day) files.push_back(name);
         return files;
       }},
      {"a runner file", "results", [](auto& t) { return t.FilesIn("RACE").front(); },
       [](auto& t) { return t.FilesIn("RACE"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyBase();
    const std::string read_only = c.read_only(*this);
    ASSERT_TRUE(fs::is_regular_file(Path(read_only))) << read_only;
    // Every file of the set marked as an earlier run's: a rewrite would lose the mark.
    const std::vector<std::string> set = c.of_its_set(*this);
    ASSERT_GE(set.size(), 2u);
    for (const std::string& name : set)
      if (name != read_only) Write(name, "earlier run of " + name);
    fs::permissions(Path(read_only), static_cast<fs::perms>(0444));
    ExpectRefused(c.step, read_only);
    EXPECT_EQ(Mode(read_only), static_cast<fs::perms>(0444));
  }

  // A runner file of mode 0600 is replaced and keeps its mode.
  CopyBase();
  const std::string runners = FilesIn("RACE").front();
  const std::string clean = Bytes(runners);
  Write(runners, "earlier run");
  fs::permissions(Path(runners), static_cast<fs::perms>(0600));
  const auto r = Run("results");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(Bytes(runners), clean);
  EXPECT_EQ(Mode(runners), static_cast<fs::perms>(0600));
}

// A file a later step reads, damaged after the step that wrote it: emptied, cut at a record
// boundary, other bytes of the same size, or a folder in its place.
struct Damage {
  std::string file;
  const char* how;  // "empty", "cut", "reversed", "folder"
  std::vector<const char*> readers;
};

// Every step that reads the damaged file refuses, naming it, and changes nothing.
void CommittedStepsWeek::ExpectRefusedByEveryReader(const Damage& d) {
  for (const char* step : d.readers) {
    SCOPED_TRACE(d.file + " " + d.how);
    CopyBase();
    const std::string file = d.file == "<entry>" ? "UMAGOTOTHISWEEKN/" + horses_[1] + ".dat" : d.file;
    const std::string bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 40u) << file;
    const std::string how = d.how;
    if (how == "folder") {
      fs::remove(Path(file));
      fs::create_directories(Path(file));
    } else if (how == "reversed") {
      std::string changed = bytes;
      std::reverse(changed.begin() + changed.size() / 2, changed.begin() + changed.size() / 2 + 20);
      ASSERT_NE(changed, bytes);
      Write(file, changed);
    } else {
      // Up to the end of the record (line) that holds the middle byte.
      const std::string damaged =
          how == "empty" ? std::string() : bytes.substr(0, bytes.find('\n', bytes.size() / 2) + 1);
      ASSERT_LT(damaged.size(), bytes.size()) << file;
      Write(file, damaged);
    }
    ExpectRefused(step, file);
  }
}

TEST_F(CommittedStepsWeek, FileNotAsItsStepLeftItIsRefusedByEveryStepThatReadsIt) {
  for (const Damage& d : std::vector<Damage>{
           {"RATHISWEEKNNEW.dat", "cut", {"predict", "results"}},
           {"KETTONUMTHISWEEKN.dat", "cut", {"predict"}},
           {"KSTHISWEEKN.dat", "folder", {"structure"}},
       })
    ExpectRefusedByEveryReader(d);
}

// The same for the files ④ and ⑤ read besides and rewrite (checked from their admission on), and
// for ①'s runner store with bytes swapped, which ② rewrites.
TEST_F(CommittedStepsWeek, FileNotAsItsStepLeftItIsRefusedByEveryStepThatReadsItStill) {
  for (const Damage& d : std::vector<Damage>{
           {"<entry>", "empty", {"daybefore", "predict"}},
           {"RATHISWEEKNNEW.dat", "cut", {"daybefore"}},
           {"UMTHISWEEKNNEW.dat", "cut", {"predict"}},
           {"KETTONUMTHISWEEKN.dat", "cut", {"daybefore"}},  // ⑥ does not read the horse list
           {"SETHISWEEKN.dat", "reversed", {"structure"}},
       })
    ExpectRefusedByEveryReader(d);
}

// A host whose user asks the running step to stop at its `stop_at`-th look (a step looks before
// each horse or race).
class StopAtLook : public testing::RecordingHost {
 public:
  explicit StopAtLook(int stop_at) : stop_at_(stop_at) {}
  bool StopRequested() const override { return ++looks_ >= stop_at_; }

 private:
  int stop_at_;
  mutable int looks_ = 0;
};

// ⑥ stopped by the user after some races leaves every file as it was, the day files included.
TEST_F(CommittedStepsWeek, ResultsStoppedByTheUserLeaveEveryFileAsItWas) {
  for (const int stop_at : {3, 20}) {
    SCOPED_TRACE(stop_at);
    CopyBase();
    // Every day file marked as an earlier run's: a day file a stopped run rewrote loses its mark.
    for (const char* folder : {"TEKICHU", "SHUTSUBAHYO", "TANFUKU", "TANFUKU2"})
      for (const std::string& name : FilesIn(folder)) Write(name, "earlier run of " + name);
    const auto before = Snapshot(dir_);
    StopAtLook host(stop_at);
    const auto failures = steps::RunResultsStep({common::RunStateFor(dir_), host, common::SystemEnv()}).failures;
    EXPECT_TRUE(failures.stopped);
    EXPECT_FALSE(Finished(steps::WeekStep::kResults));
    EXPECT_EQ(Changed(before, Snapshot(dir_)), std::vector<std::string>{});
    ExpectNothingLeftBehind();
  }
}

// A week without data: ① leaves its stores empty, ② its outputs; no later step takes that for
// damage.
TEST_F(CommittedStepsWeek, WeekWithoutDataIsNotRefused) {
  fs::rename(Path("JVDATA"), Path("JVDATA.away"));
  fs::create_directories(Path("JVDATA/TOKURACETCVNRCVN"));
  ASSERT_THAT(Run("download").out, HasSubstr("該当するデータがありません。"));
  ASSERT_EQ(Bytes("RATHISWEEKN.dat"), "");
  for (const char* step : {"structure", "daybefore", "predict", "results"}) {
    const auto r = Run(step);
    EXPECT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("先に"))) << step;
  }
}

// A week whose races are all early entries (category "1", delivered before the cards): ② and the
// cancellation leave the week's race list empty, and no later step takes that for damage.
TEST(CommittedStepsWeekOfEarlyEntries, AnEmptyRaceListIsNotRefused) {
  const std::string dir = (fs::temp_directory_path() / ("rdv_early_entries_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --size small").exit_code, 0);
  // Only the early entries come: not the race days' cards (the recordings of category "2").
  for (const auto& e : fs::directory_iterator(dir + "/JVDATA/TOKURACETCVNRCVN")) {
    const std::string bytes = common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("");
    if (bytes.rfind("RA2", 0) == 0) fs::remove(e.path());
  }
  for (const char* step : {"startup", "download", "structure --cancel", "daybefore", "predict", "results"}) {
    std::string args = step;
    const size_t space = args.find(' ');
    args = space == std::string::npos ? args + " '" + dir + "'"
                                      : args.substr(0, space) + " '" + dir + "'" + args.substr(space);
    const auto r = testing::RunCli(args);
    EXPECT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("先に"))) << step;
  }
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir + "/RACETHISWEEKNSYOSAI.dat").value_or("<none>"), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace radadovur
