// The commit of a step's staging at its edges: a carry-out that fails after the decision, a
// cleaning that fails after a complete one, the list of written files and the journal damaged or
// replaced by a link, and what the next command does with each. The step is ⑤ on the small
// Monday week; the next command is the day-before step (its own files apart from ⑤'s).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/checked_list.h"
#include "common/checksum.h"
#include "common/commit_journal.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "support/fault_file_system.h"
#include "support/fault_folder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const std::string kStaging(common::kStagingFolder);
const std::string kList(common::kWrittenFilesList);
// Every rename that moves one of ⑤'s staged files in fails, however often it is tried: the files
// before it in the journal go in, the rest stay staged.
const std::string kCarryOutFails = "path:Rename:5:files/UMAGOTOEXTHISWEEKN/2019100013EX.dat -> ";

FaultRun RunStep(const std::string& dir, const std::string& args, const std::string& fault = "") {
  std::vector<std::string> env;
  if (!fault.empty()) env.push_back("RADADOVUR_TEST_FAULT=" + fault);
  return RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir, args), env, 600);
}

// The gate's own files and the staging are not a step's.
bool Compared(const std::string& name) {
  return name != "STEPSTHISWEEKN.lock" && name != "STEPSTHISWEEKN.txt" && name.rfind(kStaging, 0) != 0;
}

// The names of `changes` not as in `files` (the folder as a state was).
std::vector<std::string> NotAs(const FaultFolder::Changes& changes, const Files& before, const Files& files) {
  std::vector<std::string> out;
  std::set<std::string> names;
  for (const auto& [name, bytes] : changes) names.insert(name);
  for (const auto& [name, bytes] : files)
    if (!before.count(name) || before.at(name) != bytes) names.insert(name);
  for (const std::string& name : names) {
    if (!Compared(name)) continue;
    const auto now = changes.find(name);
    const std::string* is = now != changes.end() ? (now->second ? &*now->second : nullptr)
                                                 : (before.count(name) ? &before.at(name) : nullptr);
    const auto want = files.find(name);
    if (want == files.end() ? is != nullptr : (!is || *is != want->second)) out.push_back(name);
  }
  return out;
}

// The record's line of ⑤.
std::string PredictMark(const std::string& dir) {
  const std::string record = common::ReadWholeFile(common::SystemEnv(), dir + "STEPSTHISWEEKN.txt").value_or("");
  const size_t at = record.find("predict");
  return at == std::string::npos ? "" : record.substr(at, record.find('\n', at) - at);
}

class Commit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = new TempFolder("commit_test");
    week_ = temp_->path() + "/week/";
    ASSERT_TRUE(DemoWeekFromCache(week_.substr(0, week_.size() - 1), "--state monday --size small"));
    for (const char* step : {"startup", "download", "structure --cancel", "odds", "matrices", "realtime-odds",
                             "matrices --realtime", "daybefore"}) {
      const FaultRun r = RunStep(week_, step);
      ASSERT_EQ(r.exit_code, 0) << step << "\n" << r.out;
    }
    // ⑤ once clean: the state after it.
    FaultFolder clean(week_, temp_->path() + "/clean/");
    before_ = new Files(clean.Files());
    const FaultRun r = RunStep(clean.dir(), "predict");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    after_ = new Files(*before_);
    for (const auto& [name, bytes] : clean.Changed())
      if (bytes) (*after_)[name] = *bytes;
      else after_->erase(name);
    done_mark_ = new std::string(PredictMark(clean.dir()));
  }
  static void TearDownTestSuite() {
    delete before_;
    delete after_;
    delete done_mark_;
    delete temp_;
  }
  void SetUp() override {
    if (!before_) GTEST_SKIP() << "the week could not be made";
    folder_ = std::make_unique<FaultFolder>(week_, temp_->path() + "/work/");
  }
  const std::string& dir() const { return folder_->dir(); }
  // The week to its end ("done/"), for the commands after ⑤; and that week with ⑤ run again and
  // left decided, not all in ("decided/"). Made for the tests that use them, once.
  static bool WeekDone() {
    if (week_done_) return true;
    const FaultFolder done(temp_->path() + "/clean/", temp_->path() + "/done/");
    for (const char* step : {"results", "realtime-results"})
      if (RunStep(done.dir(), step).exit_code != 0) return false;
    const FaultFolder decided(done.dir(), temp_->path() + "/decided/");
    if (RunStep(decided.dir(), "predict", kCarryOutFails).exit_code == 0) return false;
    week_done_ = true;
    return true;
  }
  // ⑤ with every rename of its carry-out failing: decided, not all in.
  void DecidedNotCarriedOut() {
    const FaultRun r = RunStep(dir(), "predict", kCarryOutFails);
    ASSERT_NE(r.exit_code, 0) << r.out;
    ASSERT_TRUE(fs::exists(dir() + kStaging + "/" + std::string(common::kCommitList))) << r.out;
  }

  static TempFolder* temp_;
  static std::string week_;
  static Files* before_;
  static Files* after_;
  static std::string* done_mark_;
  static bool week_done_;
  std::unique_ptr<FaultFolder> folder_;
};
TempFolder* Commit::temp_ = nullptr;
std::string Commit::week_;
Files* Commit::before_ = nullptr;
Files* Commit::after_ = nullptr;
std::string* Commit::done_mark_ = nullptr;
bool Commit::week_done_ = false;

TEST_F(Commit, ACarryOutThatFailsAfterTheDecisionIsCompletedByTheNextCommand) {
  const FaultRun failed = RunStep(dir(), "predict", kCarryOutFails);
  EXPECT_NE(failed.exit_code, 0) << failed.out;
  EXPECT_NE(failed.out.find("次に処理を実行するときに"), std::string::npos) << failed.out;
  // The record says "done" only once every file is in.
  EXPECT_NE(PredictMark(dir()), *done_mark_) << failed.out;
  const FaultRun next = RunStep(dir(), "daybefore");
  EXPECT_EQ(next.exit_code, 0) << next.out;
  EXPECT_NE(next.out.find("前回途中で終わった「計算」の書き込みを、この処理の前に最後まで行いました"),
            std::string::npos)
      << next.out;
  // ⑤'s files as a clean ⑤ left them (the day-before step's own are its again).
  std::vector<std::string> wrong;
  for (const std::string& name : NotAs(folder_->Changed(), *before_, *after_))
    if (name.find("ZENJITSU") == std::string::npos) wrong.push_back(name);
  EXPECT_EQ(wrong, std::vector<std::string>{}) << next.out;
  EXPECT_FALSE(fs::exists(dir() + kStaging));
}

TEST_F(Commit, ACleaningThatFailsAfterACompleteCarryOutSaysTheFilesAreIn) {
  const FaultRun r = RunStep(dir(), "predict", "path:Remove:5:" + kStaging + "/" + std::string(common::kCommitList));
  EXPECT_NE(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("計算のファイルはすべて書き込みました"), std::string::npos) << r.out;
  EXPECT_EQ(NotAs(folder_->Changed(), *before_, *after_), std::vector<std::string>{}) << r.out;
  EXPECT_EQ(PredictMark(dir()), *done_mark_);
  // The next command removes the leftover and says nothing of an interrupted step.
  const FaultRun next = RunStep(dir(), "daybefore");
  EXPECT_EQ(next.exit_code, 0) << next.out;
  EXPECT_EQ(next.out.find("前回途中で終わった"), std::string::npos) << next.out;
  EXPECT_FALSE(fs::exists(dir() + kStaging));
}

TEST_F(Commit, AFailedWriteOfTheListOfWrittenFilesFailsTheStep) {
  const FaultRun r = RunStep(dir(), "predict", "path:Open:28:files/" + kList);
  EXPECT_NE(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(kList), std::string::npos) << r.out;
  EXPECT_EQ(NotAs(folder_->Changed(), *before_, *before_), std::vector<std::string>{}) << r.out;
}

// The list of written files damaged or replaced: every step but ① refuses it by name and changes
// nothing.
TEST_F(Commit, TheListOfWrittenFilesChecksItself) {
  const std::string list = (*before_).at(kList);
  const size_t second = list.find('\n') + 1;
  const size_t third = list.find('\n', second) + 1;
  const std::map<std::string, std::function<void(const std::string&)>> damages = {
      {"emptied",
       [](const std::string& path) { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, "").ok()); }},
      {"cut at a line",
       [&](const std::string& path) {
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, list.substr(0, third)).ok());
       }},
      {"a line removed",
       [&](const std::string& path) {
         ASSERT_TRUE(
             common::WriteFileAtomic(common::SystemEnv(), path, list.substr(0, second) + list.substr(third)).ok());
       }},
      {"a step name edited",
       [&](const std::string& path) {
         std::string edited = list;
         const size_t step = edited.find('\t', edited.find('\t', second) + 1) + 1;
         edited[step] = 'X';
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, edited).ok());
       }},
      {"CR LF line ends",
       [&](const std::string& path) {
         std::string crlf;
         for (const char c : list) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, crlf).ok());
       }},
      {"a link",
       [&](const std::string& path) {
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), temp_->path() + "/outside-list", list).ok());
         fs::remove(path);
         fs::create_symlink(temp_->path() + "/outside-list", path);
       }},
      {"a folder",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    damage(dir() + kList);
    const FaultRun r = RunStep(dir(), "predict");
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find(kList), std::string::npos) << r.out;
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : folder_->Changed())
      if (Compared(name) && name != kList) changed.push_back(name);
    EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
    folder_->Restore();
  }
}

// The list deleted in a folder whose week record says it has one (⑤ wrote both; the race viewer
// after ⑥): the steps, the race viewer and the past results refuse it by name, with ① to run, and
// change nothing.
TEST_F(Commit, AListDeletedAfterTheStepsIsRefusedNamingIt) {
  ASSERT_TRUE(WeekDone()) << "the week to its end could not be made";
  const std::pair<const char*, const char*> runs[] = {
      {"/clean/", "results"}, {"/clean/", "daybefore"}, {"/clean/", "history"}, {"/done/", "viewer 202408041011"}};
  for (const auto& [state, command] : runs) {
    SCOPED_TRACE(command);
    FaultFolder after(temp_->path() + state, temp_->path() + "/deleted/");
    fs::remove(after.dir() + kList);
    const FaultRun r = RunStep(after.dir(), command);
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find(kList + " がありません"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("①今週開催取得からやり直して下さい"), std::string::npos) << r.out;
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after.Changed())
      if (name != "STEPSTHISWEEKN.lock" && name != kList) changed.push_back(name);
    EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
    EXPECT_FALSE(fs::exists(after.dir() + kList));
  }
}

// What a path holds, to tell that a run left it as the damage made it.
std::string Shape(const std::string& path) {
  std::error_code error;
  const fs::file_status st = fs::symlink_status(path, error);
  if (fs::is_symlink(st)) return "link to " + fs::read_symlink(path, error).string();
  if (fs::is_directory(st)) return "a folder";
  if (!fs::exists(st)) return "missing";
  return "file: " + common::ReadWholeFile(common::SystemEnv(), path).value_or("<unreadable>");
}

// The journal of a decided commit and the list of written files, each damaged in every way, before
// every kind of next command: each refuses it by name and changes nothing, but ① over a list that
// does not check or is gone, which says so and writes the week anew, and the demo week's writer, which reads no list
// (it writes only the demo's inputs) and leaves it as it is.
TEST_F(Commit, DamagedBookkeepingBeforeEveryKindOfNextCommand) {
  ASSERT_TRUE(WeekDone()) << "the week to its end could not be made";
  const char* const commands[] = {"download",
                                  "structure",
                                  "odds",
                                  "daybefore",
                                  "predict",
                                  "results",
                                  "matrices",
                                  "cancel",
                                  "realtime-results",
                                  "history",
                                  "hits",
                                  "viewer 202408041011",
                                  "demo --state monday --size small",
                                  "startup"};
  using Damage = std::function<void(const std::string& path, const std::string& text)>;
  auto write = [](const std::string& path, const std::string& text) {
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, text).ok());
  };
  auto line_end = [](const std::string& text, size_t n) {  // the end of the n-th line, after its '\n'
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) at = text.find('\n', at) + 1;
    return at;
  };
  const std::string outside = temp_->path() + "/outside-bookkeeping";
  const std::vector<std::pair<std::string, Damage>> damages = {
      {"empty", [&](const std::string& path, const std::string&) { write(path, ""); }},
      {"cut at a line",
       [&](const std::string& path, const std::string& text) { write(path, text.substr(0, line_end(text, 3))); }},
      {"one line removed",
       [&](const std::string& path, const std::string& text) {
         write(path, text.substr(0, line_end(text, 2)) + text.substr(line_end(text, 3)));
       }},
      {"a line edited",
       [&](const std::string& path, const std::string& text) {
         std::string edited = text;
         char& c = edited[line_end(text, 3) - 2];
         c = c == 'X' ? 'Y' : 'X';
         write(path, edited);
       }},
      {"a link",
       [&](const std::string& path, const std::string& text) {
         write(outside, text);
         fs::remove(path);
         fs::create_symlink(outside, path);
       }},
      {"a folder",
       [](const std::string& path, const std::string&) {
         fs::remove(path);
         fs::create_directory(path);
       }},
      {"deleted", [](const std::string& path, const std::string&) { fs::remove(path); }},
  };
  struct Kept {
    std::string what;
    std::string base;  // the folder state
    std::string rel;   // the damaged file in it
  };
  const Kept kept[] = {{"the list", "/done/", kList}, {"the journal", "/decided/", kStaging + "/COMMIT"}};
  // CI takes each command once with each of the two, the damage turning with the command; the
  // whole table with RADADOVUR_FAULT_SWEEP=every.
  const char* every = std::getenv("RADADOVUR_FAULT_SWEEP");
  const bool whole = every && std::string(every) == "every";
  size_t runs = 0;
  for (size_t k = 0; k < std::size(kept); ++k) {
    FaultFolder folder(temp_->path() + kept[k].base, temp_->path() + "/bookkeeping/");
    const std::string path = folder.dir() + kept[k].rel;
    const std::string text = folder.Files().at(kept[k].rel);
    const bool list = k == 0;
    const size_t count = list ? damages.size() : damages.size() - 1;  // a journal deleted is no commit
    for (size_t c = 0; c < std::size(commands); ++c) {
      for (size_t d = 0; d < count; ++d) {
        if (!whole && d != (c + k) % count) continue;
        const std::string command = commands[c];
        SCOPED_TRACE(kept[k].what + " " + damages[d].first + ", then " + command);
        damages[d].second(path, text);
        const std::string damaged = Shape(path);
        const FaultRun r = RunStep(folder.dir(), command);
        ++runs;
        // ① writes a list anew over one that does not check; a link or a folder in its place it
        // refuses as every step does.
        const bool anew =
            list && command == "download" && damages[d].first != "a link" && damages[d].first != "a folder";
        const bool demo = list && command.rfind("demo", 0) == 0;
        if (anew) {
          EXPECT_EQ(r.exit_code, 0) << r.out;
          EXPECT_NE(r.out.find(kList), std::string::npos) << r.out;
          EXPECT_NE(r.out.find("今週開催取得で新しく書き直します"), std::string::npos) << r.out;
          common::WrittenFiles files;
          EXPECT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), folder.dir(), files).ok()) << r.out;
        } else if (demo) {
          EXPECT_EQ(r.exit_code, 0) << r.out;
          EXPECT_EQ(Shape(path), damaged);
        } else {
          EXPECT_NE(r.exit_code, 0) << r.out;
          EXPECT_NE(r.out.find(list ? kList : kStaging), std::string::npos) << r.out;
          // A link or a folder in the list's place is told as in any file's place: to be moved away.
          if (list && damages[d].first != "a link" && damages[d].first != "a folder") {
            EXPECT_NE(r.out.find("①今週開催取得からやり直して下さい"), std::string::npos) << r.out;
          }
          EXPECT_EQ(Shape(path), damaged);
          std::vector<std::string> changed;
          for (const auto& [name, bytes] : folder.Changed())
            if (name != "STEPSTHISWEEKN.lock" && name.rfind(kept[k].rel, 0) != 0) changed.push_back(name);
          EXPECT_EQ(changed, std::vector<std::string>{}) << r.out;
        }
        // Back to the state, the damage first (a link is not written through).
        fs::remove_all(path);
        (void)folder.Changed();
        folder.Restore();
      }
    }
  }
  std::printf("[bookkeeping] %zu runs%s\n", runs, whole ? "" : " (sampled; RADADOVUR_FAULT_SWEEP=every for all)");
}

TEST_F(Commit, AJournalThatNamesAListNotStagedIsRefusedNamingIt) {
  // A journal written before the list it names was staged: the list in the folder is the old one.
  const std::string text = common::WrittenFilesText({{"X.dat", {1, 2, "計算"}}});
  fs::create_directories(dir() + kStaging + "/files");
  const std::string line =
      "f\t" + std::to_string(text.size()) + "\t" + common::ChecksumText(common::Crc32c(text)) + "\t" + kList;
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir() + kStaging + "/" + std::string(common::kCommitList),
                                      common::CheckedListText(common::kCommitList, {"step\t計算", line}))
                  .ok());
  std::string completed;
  const common::Status s = common::RecoverFolder(common::SystemFileSystem(), dir(), completed);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.ToString().find(kList), std::string::npos) << s.ToString();
  EXPECT_NE(s.ToString().find("「計算」をやり直して下さい"), std::string::npos) << s.ToString();
  EXPECT_EQ(NotAs(folder_->Changed(), *before_, *before_), std::vector<std::string>{});
}

// A decided staging, then its journal damaged or a part of it replaced by a link to a folder
// outside: the next command refuses it by name, follows nothing, moves nothing.
TEST_F(Commit, AStagingNotAsTheStepLeftItIsRefusedByNameAndNeverFollowed) {
  const std::string staging = dir() + kStaging;
  const std::string journal = staging + "/" + std::string(common::kCommitList);
  const std::string outside = temp_->path() + "/outside";
  const std::map<std::string, std::function<void()>> cases = {
      {"the staging a link",
       [&] {
         fs::rename(staging, outside);
         fs::create_directory_symlink(outside, staging);
       }},
      {"its files folder a link",
       [&] {
         fs::rename(staging + "/files", outside);
         fs::create_directory_symlink(outside, staging + "/files");
       }},
      {"the journal a link",
       [&] {
         fs::rename(journal, outside);
         fs::create_symlink(outside, journal);
       }},
      {"the journal cut by a line",
       [&] {
         std::string text = common::ReadWholeFile(common::SystemEnv(), journal).value_or("");
         text.erase(text.rfind('\n', text.size() - 2) + 1);
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), journal, text).ok());
       }},
      {"the journal emptied", [&] { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), journal, "").ok()); }},
  };
  for (const auto& [what, damage] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(outside);
    DecidedNotCarriedOut();
    const FaultFolder::Changes decided = folder_->Changed();
    damage();
    const FaultRun r = RunStep(dir(), "daybefore");
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find(kStaging), std::string::npos) << r.out;
    // A journal that still names its step is refused naming it (one read through a link is not read).
    if (what == "its files folder a link" || what == "the journal cut by a line") {
      EXPECT_NE(r.out.find("「計算」をやり直して下さい"), std::string::npos) << r.out;
    }
    // Nothing moved since the decision, in the folder or outside it.
    std::vector<std::string> moved;
    for (const auto& [name, bytes] : folder_->Changed())
      if (Compared(name) && decided.count(name) && decided.at(name) != bytes) moved.push_back(name);
    EXPECT_EQ(moved, std::vector<std::string>{}) << r.out;
    if (fs::is_directory(outside) && !fs::is_symlink(outside)) {
      EXPECT_FALSE(fs::is_empty(outside));
    }
    if (fs::is_symlink(staging)) fs::remove(staging);
    fs::remove_all(staging);
    folder_->Restore();
  }
}

TEST_F(Commit, TheNextCommandRemovesOnlyTheTemporaryTheStepsMake) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir() + "notes.new~", "a user's notes\n").ok());
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir() + "STEPSTHISWEEKN.txt.new~", "left by a kill\n").ok());
  const FaultRun r = RunStep(dir(), "daybefore");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir() + "notes.new~").value_or(""), "a user's notes\n");
  EXPECT_FALSE(fs::exists(dir() + "STEPSTHISWEEKN.txt.new~"));
}

// A recovery killed at each of its changes (a file moved in, the journal or the staging removed):
// the recovery after it still ends with ⑤'s files as a clean ⑤ left them.
TEST_F(Commit, ARecoveryKilledPartWayIsCompletedByTheNextOne) {
  DecidedNotCarriedOut();
  // The changes the next command makes, in order; the recovery's come first, before its lock
  // file's text (the first write into the lock file, which the recovery follows).
  const std::string count = temp_->path() + "/count";
  const FaultRun counted = RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir(), "daybefore"),
                                      {"RADADOVUR_TEST_FAULT=count", "RADADOVUR_TEST_FAULT_COUNT=" + count}, 600);
  ASSERT_EQ(counted.exit_code, 0) << counted.out;
  const std::string text = common::ReadWholeFile(common::SystemEnv(), count).value_or("");
  std::vector<uint64_t> changes;
  for (const char* at = text.c_str() + text.find('\n') + 1; *at;) {
    char* end = nullptr;
    const uint64_t k = std::strtoull(at, &end, 10);
    if (end == at) break;
    changes.push_back(k);
    at = end;
  }
  folder_->Restore();
  size_t killed = 0;
  for (size_t i = 0; i < changes.size() && i < 40; ++i) {
    DecidedNotCarriedOut();
    const FaultRun r = RunStep(dir(), "daybefore", "crash:" + std::to_string(changes[i]));
    if (r.exit_code != kCrashedStatus) {
      folder_->Restore();
      continue;
    }
    ++killed;
    std::string completed;
    const common::Status s = common::RecoverFolder(common::SystemFileSystem(), dir(), completed);
    EXPECT_TRUE(s.ok()) << "killed at change " << i << ": " << s.ToString();
    std::vector<std::string> wrong;
    for (const std::string& name : NotAs(folder_->Changed(), *before_, *after_))
      if (name.find("ZENJITSU") == std::string::npos) wrong.push_back(name);
    EXPECT_EQ(wrong, std::vector<std::string>{}) << "killed at change " << i;
    EXPECT_FALSE(fs::exists(dir() + kStaging)) << "killed at change " << i;
    folder_->Restore();
  }
  EXPECT_GT(killed, 0u);
}

}  // namespace
}  // namespace radadovur::testing
