// Step ⑥ on the Monday demo week when it must leave something out. A race with a runner whose
// expanded records cannot be trusted (its file one byte short, missing, or the horse failed in ⑤
// as the week's record says) gets no file at all, also none of an earlier run, while every other
// race's files keep the bytes of a clean run. An output folder that cannot be written stops the
// passes that read what belongs there, and their files keep the earlier run's bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "common/regular_file.h"
#include "common/run_state.h"
#include "common/text_file.h"
#include "export/web_yosou_page.h"
#include "results/bet_kinds.h"
#include "results/bet_lists.h"
#include "results/code_table.h"
#include "results/results_pass.h"
#include "results/runner_record.h"
#include "steps/results.h"
#include "steps/week_record.h"
#include "support/immutable_folder.h"
#include "support/recording_host.h"
#include "support/run_cli.h"
#include "support/unprivileged.h"
#include "support/week_record.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
namespace rr = results::rr;
using Files = std::map<std::string, std::string>;
using ::testing::HasSubstr;

// The folders step ⑥ writes into, and those of them whose files hold a whole meeting day (or
// week): they change with any race left out.
constexpr const char* kOutputFolders[] = {"RACE",
                                          "KAIME",
                                          "TEKICHU",
                                          "SHUTSUBAHYO",
                                          "TANFUKU",
                                          "TANFUKU2",
                                          "TANSHO",
                                          "SOKUDO",
                                          "UMAREN",
                                          "WIDE",
                                          "UMATAN",
                                          "SANRENPUKU",
                                          "SANRENTAN",
                                          "furlong_gate_yosou",
                                          "furlong_gate_wp",
                                          "furlong_gate_pdf",
                                          "."};
const std::set<std::string> kDayFolders = {"TEKICHU", "SHUTSUBAHYO",     "TANFUKU",          "TANFUKU2",
                                           "SOKUDO",  "furlong_gate_wp", "furlong_gate_pdf", "."};
// The folders that hold one file per race.
constexpr const char* kOneFilePerRace[] = {"RACE",   "TANSHO",     "UMAREN",    "WIDE",
                                           "UMATAN", "SANRENPUKU", "SANRENTAN", "furlong_gate_yosou"};

// How the names of the files of a meeting day begin (or, for the speed file, of a date): they hold
// every race of their day.
const std::vector<std::string> kDayFileStarts = {"TEKICHU/",  "SHUTSUBAHYO/",     "TANFUKU/",         "TANFUKU2/",
                                                 "SOKUDO/HR", "furlong_gate_wp/", "furlong_gate_pdf/"};

std::string FolderOf(const std::string& name) { return name.substr(0, name.find('/')); }

bool StartsWithAny(const std::string& name, const std::vector<std::string>& starts) {
  return std::any_of(starts.begin(), starts.end(), [&](const std::string& start) { return name.starts_with(start); });
}

class LeftOutWeek : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = (fs::temp_directory_path() / ("rdv_left_out_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
    for (const std::string step : {"demo", "startup", "download", "structure", "daybefore", "predict"}) {
      const std::string args = step == "demo"        ? "demo '" + dir_ + "' --state monday"
                               : step == "structure" ? "structure '" + dir_ + "' --cancel"
                                                     : step + " '" + dir_ + "'";
      const auto r = testing::RunCli(args);
      ASSERT_EQ(r.exit_code, 0) << args << ":\n" << r.out;
    }
    before_ = new Files(Outputs());
    const auto clean = testing::RunCli("results '" + dir_ + "'");
    ASSERT_EQ(clean.exit_code, 0) << clean.out;
    clean_ = new Files(Outputs());
    // A race in the middle of the week and its first runner.
    std::vector<std::string> keys;
    for (const auto& [name, bytes] : *clean_)
      if (FolderOf(name) == "RACE") keys.push_back(name.substr(5, 12));
    ASSERT_GE(keys.size(), 3u);
    race_ = new std::string(keys[keys.size() / 2]);
    const std::string runners = clean_->at("RACE/" + *race_ + ".dat");
    ASSERT_GE(runners.size(), rr::kLength);
    horse_ = new std::string(rr::KettoNum.Str(runners.substr(0, rr::kLength), 0));
    ASSERT_EQ(horse_->size(), 10u);
  }
  static void TearDownTestSuite() {
    fs::remove_all(dir_);
    delete before_;
    delete clean_;
    delete race_;
    delete horse_;
  }
  void SetUp() override {
    ASSERT_NE(horse_, nullptr);
    Restore();
  }

  static Files Outputs() {
    Files files;
    for (const char* folder : kOutputFolders) {
      if (!fs::is_directory(dir_ + folder)) continue;
      for (const auto& e : fs::directory_iterator(dir_ + folder))
        if (e.is_regular_file())
          files[std::string(folder) + "/" + e.path().filename().string()] =
              common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("<unreadable>");
    }
    return files;
  }
  // The folder as ⑤ left it (or, with clean_, as a clean ⑥ left it): what ⑥ made is removed,
  // what it changed put back, an output folder replaced by a file made a folder again.
  static void Restore(const Files* to = before_) {
    for (const char* folder : kOutputFolders) {
      if (fs::is_directory(dir_ + folder)) continue;
      fs::remove(dir_ + folder);
      fs::create_directory(dir_ + folder);
    }
    for (const auto& [name, bytes] : Outputs())
      if (!to->count(name)) fs::remove(dir_ + name);
    const Files now = Outputs();
    for (const auto& [name, bytes] : *to) {
      const auto found = now.find(name);
      if (found == now.end() || found->second != bytes) {
        ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + name, bytes).ok()) << name;
      }
    }
  }
  // ⑤ finished, with `horses` failed, as the week's record keeps it.
  static void RecordFailedInPredict(const std::vector<std::string>& horses) {
    steps::WeekRecord record;
    ASSERT_TRUE(steps::ReadWeekRecord(common::SystemEnv(), dir_, record).ok());
    ASSERT_TRUE(record.Finished(steps::WeekStep::kPredict));
    record.failed_horses = horses;
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + std::string(steps::kWeekRecordFile),
                                        steps::WeekRecordText(record))
                    .ok());
  }
  static bool ResultsFinished() {
    steps::WeekRecord record;
    return steps::ReadWeekRecord(common::SystemEnv(), dir_, record).ok() && record.Finished(steps::WeekStep::kResults);
  }
  static std::string ExFile() { return dir_ + "UMAGOTOEXTHISWEEKN/" + *horse_ + "EX.dat"; }

  // The clean run's files whose names begin with one of `starts`, each rewritten with a text no
  // run writes: a file the pass rewrites loses it.
  static Files MarkAsEarlierRun(const std::function<bool(const std::string&)>& kept) {
    Files marked;
    for (const auto& [name, bytes] : *clean_)
      if (kept(name)) marked[name] = "earlier run of " + name;
    EXPECT_FALSE(marked.empty());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : marked) {
      EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + name, bytes).ok()) << name;
      names.push_back(name);
    }
    testing::RecordAsWritten(dir_, names);  // as the earlier run left them
    return marked;
  }
  static void ExpectKept(const Files& marked) {
    const Files now = Outputs();
    for (const auto& [name, bytes] : marked) {
      const auto found = now.find(name);
      EXPECT_TRUE(found != now.end() && found->second == bytes) << name << " was rewritten";
    }
  }
  // The files of the race's meeting day (the speed file: of its date), by their names.
  static bool OfTheRacesDay(const std::string& name) {
    const std::string day = race_->substr(0, 10);
    for (const char* folder : {"TEKICHU/", "SHUTSUBAHYO/", "TANFUKU/", "TANFUKU2/"})
      if (name.starts_with(std::string(folder) + day)) return true;
    return name.starts_with("SOKUDO/HR" + race_->substr(0, 8));
  }

  // Every file the race had in the clean run is gone, no other file is new, and every file of
  // another race has the clean run's bytes; only files of whole days may differ.
  static void ExpectOnlyTheRaceLeftOut() {
    const Files now = Outputs();
    std::map<std::string, int> missing_in;
    for (const auto& [name, bytes] : *clean_) {
      const auto found = now.find(name);
      if (found == now.end()) {
        ++missing_in[FolderOf(name)];
        if (FolderOf(name) == "KAIME" || FolderOf(name) == "RACE") {
          EXPECT_THAT(name, HasSubstr(*race_));
        }
      } else if (!kDayFolders.count(FolderOf(name))) {
        EXPECT_TRUE(found->second == bytes) << name << " differs from a clean run";
      }
    }
    for (const auto& [name, bytes] : now) EXPECT_TRUE(clean_->count(name)) << name << " is new";
    for (const char* folder : kOneFilePerRace) EXPECT_EQ(missing_in[folder], 1) << folder;
    for (const auto& [name, bytes] : now) {
      if (FolderOf(name) == "KAIME") {
        EXPECT_THAT(name, ::testing::Not(HasSubstr(*race_)));
      }
    }
  }
  // The pass in-process; the failures, or with `failed_in_predict` the races left out, whose text
  // names the remedy. A race left out for a horse that failed in ⑤ is no failure.
  static std::vector<std::string> RunPass(bool failed_in_predict = false) {
    testing::RecordingHost host;
    const auto outcome = steps::RunResultsStep({common::RunStateFor(dir_), host, common::SystemEnv()});
    const std::vector<std::string> texts = failed_in_predict ? outcome.value.LeftOutRaces : outcome.failures.Texts();
    if (failed_in_predict) {
      EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.Texts().front();
      EXPECT_TRUE(ResultsFinished());
    }
    std::vector<std::string> named;
    for (const std::string& text : texts)
      if (text.find("⑤計算をやり直して下さい") != std::string::npos) named.push_back(text);
    EXPECT_EQ(named.size(), texts.size()) << "only the race is named";
    EXPECT_EQ(outcome.failures.items.size(), failed_in_predict ? 0u : named.size());
    return named;
  }
  void ExpectNamedOnce(const std::vector<std::string>& named) {
    ASSERT_EQ(named.size(), 1u);
    EXPECT_THAT(named[0], HasSubstr(*race_));
    EXPECT_THAT(named[0], HasSubstr(*horse_));
  }

  static std::string dir_;
  static Files* before_;
  static Files* clean_;
  static std::string* race_;
  static std::string* horse_;
};

std::string LeftOutWeek::dir_;
Files* LeftOutWeek::before_ = nullptr;
Files* LeftOutWeek::clean_ = nullptr;
std::string* LeftOutWeek::race_ = nullptr;
std::string* LeftOutWeek::horse_ = nullptr;

TEST_F(LeftOutWeek, ARaceWithAHorseItCannotTrustGetsNothing) {
  const std::string sound = *common::ReadWholeFile(common::SystemEnv(), ExFile());
  struct Case {
    const char* what;
    std::function<void()> damage;
    bool failed_in_predict;
  };
  const Case cases[] = {
      {"expanded records one byte short",
       [&] {
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ExFile(), sound.substr(0, sound.size() - 1)).ok());
       },
       false},
      {"expanded records missing", [&] { fs::remove(ExFile()); }, false},
      {"expanded records empty", [&] { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ExFile(), "").ok()); },
       false},
      {"the horse failed in ⑤", [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore();
    c.damage();
    // ⑥ takes the horses ⑤ failed from the week's record, as the windows and the command line run it.
    if (c.failed_in_predict) RecordFailedInPredict({*horse_});
    ExpectNamedOnce(RunPass(c.failed_in_predict));
    ExpectOnlyTheRaceLeftOut();
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ExFile(), sound).ok());
  }
  // The command line says so and fails.
  Restore();
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ExFile(), sound.substr(0, sound.size() - 1)).ok());
  const auto r = testing::RunCli("results '" + dir_ + "'");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_THAT(r.out, HasSubstr(*horse_));
  EXPECT_THAT(r.out, HasSubstr("⑤計算をやり直して下さい"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("予想･結果終了")));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ExFile(), sound).ok());
}

// A race left out for a horse that failed in ⑤ after an earlier ⑥ wrote it: nothing of that run
// is left for it (runner file, figures and rankings, bet lists, prediction page), the other races
// are written as in a clean run, and the step is finished, naming the race.
TEST_F(LeftOutWeek, ALeftOutRaceKeepsNothingOfAnEarlierRun) {
  Restore(clean_);
  RecordFailedInPredict({*horse_});
  const auto r = testing::RunCli("results '" + dir_ + "'");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr(*race_));
  EXPECT_THAT(r.out, HasSubstr(*horse_));
  EXPECT_THAT(r.out, HasSubstr("予想･結果終了"));
  EXPECT_TRUE(ResultsFinished());
  ExpectOnlyTheRaceLeftOut();
}

// An output folder that cannot be written (a plain file in its place, which stops root too) stops
// the passes that read what belongs there: their files keep the earlier run's bytes (here marked
// as an earlier run's), the command fails, and the passes left out are listed apart.
TEST_F(LeftOutWeek, AnOutputThatCannotBeWrittenStopsItsReaders) {
  results::CodeTable codes;
  ASSERT_TRUE(results::LoadCodeTable(common::SystemEnv(), dir_, codes).ok());
  // The race's own files of the passes after its figures.
  std::set<std::string> race_files;
  for (const results::BetKindInfo& kind : results::kBetKinds) {
    std::string name;
    if (!kind.folder.empty() && results::BetListFileName(kind.kind, *race_, codes, name).ok()) race_files.insert(name);
  }
  race_files.insert(exports::YosouPagePathOfRace(dir_, *race_, codes).substr(dir_.size()));
  const std::vector<std::string> after_bet_lists = {"TANSHO/",          "SHUTSUBAHYO/", "TEKICHU/",
                                                    "TANFUKU/",         "TANFUKU2/",    "furlong_gate_yosou/",
                                                    "furlong_gate_wp/", "SOKUDO/HR"};
  std::vector<std::string> after_figures = {"UMAREN/", "WIDE/", "UMATAN/", "SANRENPUKU/", "SANRENTAN/"};
  after_figures.insert(after_figures.end(), after_bet_lists.begin(), after_bet_lists.end());
  std::vector<std::string> after_runners = after_figures;
  after_runners.push_back("KAIME/");

  struct Case {
    std::string unwritable;         // a folder, or one race's file, that becomes what cannot be written
    std::vector<std::string> kept;  // the starts of the names that keep their bytes
  };
  const Case cases[] = {
      {"RACE", after_runners},
      {"KAIME", after_figures},
      {"UMAREN", after_bet_lists},
      {"KAIME/" + *race_ + ".dat", {race_files.begin(), race_files.end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unwritable);
    Restore(clean_);
    Files marked;
    for (const auto& [name, bytes] : *clean_)
      for (const std::string& start : c.kept)
        if (name.starts_with(start)) marked[name] = "earlier run of " + name;
    ASSERT_FALSE(marked.empty());
    for (const auto& [name, bytes] : marked)
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + name, bytes).ok()) << name;
    std::error_code gone;
    fs::remove_all(dir_ + c.unwritable, gone);
    if (c.unwritable.find('/') == std::string::npos)
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + c.unwritable, "x").ok());
    else ASSERT_TRUE(fs::create_directory(dir_ + c.unwritable));

    const auto r = testing::RunCli("results '" + dir_ + "'");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("そのため行わなかった処理"));
    EXPECT_THAT(r.out, HasSubstr("前回のまま"));
    EXPECT_FALSE(ResultsFinished());
    const Files now = Outputs();
    for (const auto& [name, bytes] : marked) {
      const auto found = now.find(name);
      EXPECT_TRUE(found != now.end() && found->second == bytes) << name << " was rewritten";
    }
    if (c.unwritable.find('/') != std::string::npos) fs::remove(dir_ + c.unwritable);
  }
  Restore(clean_);
}

// The passes a race leaves out say of their files only what is true: kept where an earlier run
// made them, not made where none did (a first run), and both where some are there.
TEST_F(LeftOutWeek, ThePassesLeftOutSayWhichOfTheirFilesAreThere) {
  const std::string kept = "それらのファイルは前回のままです";
  const std::string not_made = "それらのファイルは作りませんでした（前回のファイルがありません）";
  const std::string both = "それらのファイルは、あったものは前回のまま、なかったものは作りませんでした";
  struct Case {
    std::string name;
    const Files* from;
    std::string emptied;  // a folder whose files are gone before the run
    std::string said;
  };
  const Case cases[] = {
      {"after a clean run", clean_, "", kept},
      {"on a first run", before_, "", not_made},
      {"with the quinella lists gone", clean_, "UMAREN", both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restore(c.from);
    if (!c.emptied.empty())
      for (const auto& entry : fs::directory_iterator(dir_ + c.emptied)) fs::remove(entry.path());
    fs::remove_all(dir_ + "RACE");
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + "RACE", "x").ok());
    const auto r = testing::RunCli("results '" + dir_ + "'");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("出走馬ファイル（RACE）を書けなかったため行いませんでした。" + c.said)) << r.out;
    for (const std::string& other : {kept, not_made, both}) {
      if (other != c.said) {
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr(other))) << r.out;
      }
    }
  }
  Restore(clean_);
}

// A folder that can take no new file while its files can still be written in place (immutable, as
// root; or, without privileges, a folder of mode 0555 around files of one's own): the pass writes
// nothing there, every file in it keeps its bytes, and so do the files of every pass that reads
// them, down to the files of the days, which hold every race of their day. The message says
// "前回のまま" and that is true of each of them.
TEST_F(LeftOutWeek, AFolderThatTakesNoNewFileKeepsItsFilesAndTheirReaders) {
  const std::vector<std::string> after_bet_lists = {
      "TANSHO/",   "furlong_gate_yosou/", "TEKICHU/",         "SHUTSUBAHYO/",     "TANFUKU/",
      "TANFUKU2/", "SOKUDO/HR",           "furlong_gate_wp/", "furlong_gate_pdf/"};
  std::vector<std::string> after_figures = {"UMAREN/", "WIDE/", "UMATAN/", "SANRENPUKU/", "SANRENTAN/"};
  after_figures.insert(after_figures.end(), after_bet_lists.begin(), after_bet_lists.end());
  std::vector<std::string> after_runners = after_figures;
  after_runners.push_back("KAIME/");

  struct Row {
    std::string folder;
    std::vector<std::string> readers;  // how the names of the files of the passes after it begin
  };
  // Each kind of folder once: the runner files, the ticket folder, a bet list, a race's own export,
  // the documents, the speed files with the race ids, the pages of a day.
  const Row rows[] = {
      {"RACE", after_runners},
      {"KAIME", after_figures},
      {"UMAREN", after_bet_lists},
      {"TANSHO", kDayFileStarts},
      {"TEKICHU", kDayFileStarts},
      {"SOKUDO", kDayFileStarts},
      {"furlong_gate_wp", kDayFileStarts},
  };
  enum class Way { kImmutable, kUnprivileged };
  for (const Way way : {Way::kUnprivileged, Way::kImmutable}) {
    if (way == Way::kImmutable && ::geteuid() != 0) continue;  // only root can mark a folder immutable
    if (way == Way::kUnprivileged && !testing::RunsUnprivileged()) continue;
    for (const Row& row : rows) {
      SCOPED_TRACE((way == Way::kImmutable ? "immutable " : "mode 0555 ") + row.folder);
      Restore(clean_);
      const Files marked = MarkAsEarlierRun([&](const std::string& name) {
        return name.starts_with(row.folder + "/") || StartsWithAny(name, row.readers);
      });
      const std::string folder = dir_ + row.folder;
      testing::CliResult r;
      if (way == Way::kImmutable) {
        testing::ImmutableFolder immutable(folder);
        if (!immutable.held()) {  // a file system without the mark: the unprivileged way still runs
          std::cerr << "this file system cannot mark " << folder << " immutable: those cases were not tried\n";
          break;
        }
        r = testing::RunCli("results '" + dir_ + "'");
      } else {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        r = testing::RunCliUnprivileged(0, "results '" + dir_ + "'", dir_);
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
      }
      EXPECT_EQ(r.exit_code, 1) << r.out;
      EXPECT_THAT(r.out, HasSubstr("前回のまま"));
      EXPECT_FALSE(ResultsFinished());
      ExpectKept(marked);
    }
  }
  Restore(clean_);
}

// One race that cannot write its files (its sort file has a folder in its place) is a failure of
// the system, not of the race's data: the pass keeps nothing of its run, the files of every day
// stay as they were, and the message says so.
TEST_F(LeftOutWeek, AFileARaceCannotWriteKeepsEveryFileOfThePass) {
  Restore(clean_);
  const Files marked = MarkAsEarlierRun([](const std::string& name) { return StartsWithAny(name, kDayFileStarts); });
  const std::string sort_file = dir_ + "KAIME/" + *race_ + "SORT.dat";
  fs::remove(sort_file);
  ASSERT_TRUE(fs::create_directory(sort_file));
  const auto r = testing::RunCli("results '" + dir_ + "'");
  fs::remove(sort_file);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr(*race_ + "SORT.dat"));
  EXPECT_THAT(r.out, HasSubstr("予想･結果のファイルはどれも書き換えませんでした（すべて前回のままです）"));
  EXPECT_FALSE(ResultsFinished());
  const Files now = Outputs();
  for (const auto& [name, bytes] : marked) {
    if (!now.count(name)) ADD_FAILURE() << name << " is gone";
    else EXPECT_EQ(now.at(name), bytes) << name << " was rewritten";
  }
  EXPECT_GE(marked.size(), 5u);
  Restore(clean_);
}

// An expanded-record file that cannot be read now (no permission) is a failure of this run, not
// damage: the race keeps every file it had, its day's files too, and the message names the file
// and its permission, not a step to run again.
TEST_F(LeftOutWeek, AnExpandedRecordFileWithoutReadPermissionKeepsTheRacesFiles) {
  if (!testing::RunsUnprivileged()) GTEST_SKIP() << "the program cannot be started as nobody here: not tried";
  Restore(clean_);
  const Files marked = MarkAsEarlierRun([](const std::string& name) {
    return (name.find(*race_) != std::string::npos && !name.starts_with("RACE/")) || OfTheRacesDay(name);
  });
  const std::string runner_file = "RACE/" + *race_ + ".dat";
  ASSERT_EQ(::chmod(ExFile().c_str(), 0), 0);
  const auto r = testing::RunCliUnprivileged(0, "results '" + dir_ + "'", dir_);
  ASSERT_EQ(::chmod(ExFile().c_str(), 0644), 0);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr(*horse_ + "EX.dat"));
  EXPECT_THAT(r.out, HasSubstr("権限"));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("壊れたデータがあります")));
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("⑤計算をやり直して下さい")));
  ExpectKept(marked);
  EXPECT_EQ(Outputs().at(runner_file), clean_->at(runner_file));
  Restore(clean_);
}

// A runner file whose replacement failed while the earlier one can still be read (its temporary
// file's name taken: a folder stands there) keeps the race's later files: nothing is computed from
// the earlier run's runner file. Taken before the pass, the entries pass fails on it; taken after
// that pass, the runs pass does.
TEST_F(LeftOutWeek, ARunnerFileThatWasNotReplacedStopsTheRacesLaterPasses) {
  const std::string temporary = common::ReplacementPathOf(dir_ + "RACE/" + *race_ + ".dat");
  for (const bool after_entries : {false, true}) {
    SCOPED_TRACE(after_entries ? "taken after the entries pass" : "taken before the pass");
    Restore(clean_);
    const Files marked = MarkAsEarlierRun(
        [](const std::string& name) { return name.find(*race_) != std::string::npos && !name.starts_with("RACE/"); });
    const auto take = [&] { ASSERT_TRUE(fs::create_directories(temporary + "/taken")); };
    if (!after_entries) take();
    steps::ResultsPassParts parts = steps::AssembleResultsPassParts(common::SystemEnv());
    const results::AllRacesStage entries = parts.hooks.PutEntries;
    parts.hooks.PutEntries = [&](const std::string& app, const results::PassData& pass,
                                 common::StepFailures& failures) {
      results::RunnerFileFindings found = entries(app, pass, failures);
      if (after_entries) take();
      return found;
    };
    testing::RecordingHost host;
    const auto outcome =
        results::RunResultsPass(common::SystemEnv(), common::RunStateFor(dir_), host, parts.hooks, parts.writers);
    fs::remove_all(temporary);
    std::string texts;
    for (const std::string& text : outcome.failures.Texts()) texts += text + "\n";
    EXPECT_THAT(texts, HasSubstr("出走馬ファイル（RACE）を書けなかった"));
    ExpectKept(marked);
  }
  Restore(clean_);
}

// In the results-final state, a race whose result document could not be written leaves out the
// day's rate tables, which would count its hits from unfinished tallies: they are listed apart.
TEST_F(LeftOutWeek, ARaceWithoutItsResultDocumentLeavesOutTheRateTables) {
  Restore(clean_);
  std::string document;
  for (const auto& [name, bytes] : *clean_)
    if (name.starts_with("TEKICHU/" + race_->substr(0, 10)) && name.ends_with("lupRCM.txt")) document = name;
  ASSERT_FALSE(document.empty());
  fs::remove(dir_ + document);
  ASSERT_TRUE(fs::create_directories(dir_ + document + "/taken"));
  testing::RecordingHost host;
  const auto outcome = steps::RunResultsStep({common::RunStateFor(dir_), host, common::SystemEnv()});
  fs::remove_all(dir_ + document);
  bool rate_tables_left_out = false;
  for (const common::Status& status : outcome.failures.items)
    if (status.IsSkipped() && status.ToString().find("的中率表") != std::string::npos &&
        status.ToString().find("予想結果文書かフォーメーション文書を書けなかった") != std::string::npos)
      rate_tables_left_out = true;
  EXPECT_TRUE(rate_tables_left_out);
  Restore(clean_);
}

// With every horse sound and none failed in ⑤, the pass writes the clean run's bytes again.
TEST_F(LeftOutWeek, ASoundWeekIsWrittenWhole) {
  EXPECT_TRUE(RunPass().empty());
  const Files now = Outputs();
  for (const auto& [name, bytes] : *clean_) EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name;
}

}  // namespace
}  // namespace radadovur
