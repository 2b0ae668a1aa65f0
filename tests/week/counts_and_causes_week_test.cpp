// What the command line says on a small demo week when a run keeps nothing, is stopped or meets
// input it must not take: every count counts the files on disk, every cause is named as it is.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/text_file.h"
#include "common/written_files.h"
#include "steps/step_inputs.h"
#include "steps/week_record.h"
#include "support/demo_cache.h"
#include "support/fault_folder.h"
#include "support/folder_snapshot.h"
#include "support/held_run.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/stopped_run.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The number printed after `word` in `out` ("書いたマトリクスファイル 10 個"), -1 when not there.
long NumberAfter(const std::string& out, const std::string& word) {
  const size_t at = out.find(word);
  return at == std::string::npos ? -1 : std::strtol(out.c_str() + at + word.size(), nullptr, 10);
}

// The files of ⑥'s folders and of the program folder itself whose bytes differ between `before`
// and `after` or that are new: what a run of ⑥ wrote, the steps' bookkeeping left out.
size_t ResultsFilesChanged(const FolderFiles& before, const FolderFiles& after) {
  size_t changed = 0;
  for (const auto& [name, bytes] : after) {
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    const bool output = folder.empty() ? name != steps::kWeekRecordFile && name != common::kWrittenFilesList
                                       : std::find(steps::kResultsFolders.begin(), steps::kResultsFolders.end(),
                                                   folder) != steps::kResultsFolders.end();
    const auto was = before.find(name);
    if (output && (was == before.end() || was->second != bytes)) ++changed;
  }
  return changed;
}

class CountsAndCauses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path() + "/week/";
    ASSERT_TRUE(DemoWeekFromCache(dir_.substr(0, dir_.size() - 1), "--size small"));
  }

  FaultRun Cli(const std::string& args, const std::vector<std::string>& env = {}) {
    return RunProgram(CommandOn(env.empty() ? RADADOVUR_CLI : RADADOVUR_HELD_CLI_PROGRAM, dir_, args), env, 600);
  }
  void Steps(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      const FaultRun r = Cli(step);
      ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
    }
  }
  // `args` run with a full disk at the middle one of the calls that change the disk.
  FaultRun OnAFullDisk(const std::string& args) {
    const std::string count = temp_.path() + "/count.txt";
    const auto before = FilesOf(dir_);
    const FaultRun counted = Cli(args, {"RADADOVUR_TEST_FAULT=count", "RADADOVUR_TEST_FAULT_COUNT=" + count});
    EXPECT_EQ(counted.exit_code, 0) << counted.out;
    // Put back what the counting run wrote.
    for (const auto& [name, bytes] : FilesOf(dir_))
      if (!before.count(name)) fs::remove(dir_ + name);
    for (const auto& [name, bytes] : before)
      EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + name, bytes).ok()) << name;
    std::istringstream text(common::ReadWholeFile(common::SystemEnv(), count).value_or(""));
    std::string first_line, changes_line;
    std::getline(text, first_line);
    std::getline(text, changes_line);
    std::vector<std::string> changes;
    std::istringstream calls(changes_line);
    for (std::string k; calls >> k;) changes.push_back(k);
    EXPECT_GT(changes.size(), 4u) << changes_line;
    if (changes.empty()) return {};
    return Cli(args, {"RADADOVUR_TEST_FAULT=fail:" + changes[changes.size() / 2] + ":" + std::to_string(ENOSPC)});
  }

  TempFolder temp_{"counts_causes_"};
  std::string dir_;
};

// `odds --recordings` of another program folder's recordings, another week: the odds of races that
// are not this week's are left out and named, and the odds files stay as the last fetch left them.
TEST_F(CountsAndCauses, AnotherWeeksOddsAreLeftOutAndNamed) {
  Steps({"startup", "download"});
  const std::string other = temp_.path() + "/other";
  ASSERT_TRUE(DemoWeekFromCache(other, "--size small"));
  ASSERT_EQ(RunCli("demo '" + other + "' --size small --week 2").exit_code, 0);

  FaultRun r = Cli("odds --recordings " + other + "/JVDATA");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("今週のレースではないオッズ")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("記録フォルダ（--recordings RDIR で指定します）を確かめて下さい。"));
  EXPECT_FALSE(fs::exists(dir_ + "O2THISWEEKN.dat"));

  Steps({"odds"});
  const std::string odds = common::ReadWholeFile(common::SystemEnv(), dir_ + "O2THISWEEKN.dat").value_or("");
  ASSERT_FALSE(odds.empty());
  r = Cli("odds --recordings " + other + "/JVDATA");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), dir_ + "O2THISWEEKN.dat").value_or(""), odds);
}

// On a full disk a step keeps nothing: its counts count what it kept (none), and it says of files
// that never existed that it did not make them, never that they are as they were.
TEST_F(CountsAndCauses, ARunThatKeptNothingCountsNothingAndKeepsNoFileThatNeverWas) {
  Steps({"startup", "download", "structure --cancel", "odds"});
  FaultRun r = OnAFullDisk("matrices");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_EQ(NumberAfter(r.out, "書いたマトリクスファイル "), 0) << r.out;
  EXPECT_TRUE(fs::is_empty(dir_ + "KAIME"));
  EXPECT_THAT(r.out, Not(HasSubstr("前回のまま"))) << r.out;
  EXPECT_THAT(r.out, HasSubstr("どれも作りませんでした")) << r.out;

  Steps({"daybefore", "predict"});
  const auto before = FilesOf(dir_);
  r = OnAFullDisk("results");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_EQ(NumberAfter(r.out, "書いたファイル "), 0) << r.out;
  EXPECT_EQ(ResultsFilesChanged(before, FilesOf(dir_)), 0u);
  EXPECT_THAT(r.out, Not(HasSubstr("前回のまま"))) << r.out;

  // The count of a run that kept its files is the files that changed.
  const FaultRun kept = Cli("results");
  ASSERT_EQ(kept.exit_code, 0) << kept.out;
  EXPECT_EQ(NumberAfter(kept.out, "書いたファイル "), static_cast<long>(ResultsFilesChanged(before, FilesOf(dir_))))
      << kept.out;
}

// Ctrl-C during ①, held before it reads anything: the download stops as its キャンセル does, the
// store is unchanged and so is the week's record, the later steps' marks with it; the command says
// it was stopped and exits 130.
TEST_F(CountsAndCauses, CtrlCDuringTheDownloadKeepsTheLaterStepsMarks) {
  Steps({"startup", "download", "structure"});
  const FolderFiles before = FilesOf(dir_);
  const std::string fifo = temp_.path() + "/hold";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int out[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  std::vector<std::string> args = CommandOn(RADADOVUR_HELD_CLI_PROGRAM, dir_, "download");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"RADADOVUR_TEST_HOLD=" + fifo};
  for (char** e = environ; *e; ++e) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The FIFO opens for writing once the run waits on it, holding the folder.
  int writer = -1;
  const auto deadline = std::chrono::steady_clock::now() + kHeldRunDeadline;
  while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (writer < 0) ::kill(pid, SIGKILL);
  ASSERT_GE(writer, 0) << "the download did not come to its hold";
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  ::close(writer);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status << "\n" << said;
  EXPECT_THAT(said, HasSubstr("radadovur-cli download: 中止しました。")) << said;
  EXPECT_EQ(Differences(before, FilesOf(dir_)), "") << said;
  EXPECT_EQ(Cli("daybefore").exit_code, 0);  // ② is still finished for the download
}

// Causes named as they are: a folder that is no program folder is said so by ⑤ as by every other
// command, never "unpack the model package there"; a file of record kinds the program does not
// read is said to be one; an expanded record the user made read-only is named as ⑥ names such a
// file, never as a file ⑤ could not empty.
TEST_F(CountsAndCauses, CausesAreNamedAsTheyAre) {
  const std::string elsewhere = temp_.path() + "/notes";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), elsewhere + "/memo.txt", "memo").ok());
  FaultRun r = RunProgram({RADADOVUR_CLI, "predict", elsewhere}, {}, 600);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("はプログラムのフォルダではないようです")) << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("展開"))) << r.out;
  EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "memo.txt");

  const std::string other_kinds = temp_.path() + "/WH.txt";
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), other_kinds, "WH1202408100102\r\nYS1202408100102\r\n").ok());
  r = RunProgram({RADADOVUR_CLI, "dump", other_kinds}, {}, 600);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("このプログラムが読まない種別のレコードのファイルです（レコード種別: WH、YS）"))
      << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("レコード種別で始まる行がありません"))) << r.out;

  Steps({"startup", "download", "structure --cancel", "daybefore", "predict"});
  const std::vector<std::string> horses = ReadQuotedValues(dir_ + "KETTONUMTHISWEEKN.dat");
  ASSERT_FALSE(horses.empty());
  const std::string& horse = horses.front();
  const std::string ex = dir_ + "UMAGOTOEXTHISWEEKN/" + horse + "EX.dat";
  ASSERT_TRUE(fs::exists(ex)) << ex;
  fs::permissions(ex, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  r = Cli("predict");
  fs::permissions(ex, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr(horse + "EX.dat は読み取り専用です。そのままにしました。")) << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("を空にできません"))) << r.out;
}

// A runner whose horse has no horse record in the download (the demo week with one taken out of
// its recordings): ② names the runner by race, number and name with the missing record and sends
// the user to ①, and fails, yet finishes, so that the week goes on; ⑥ names the same cause for
// the horse's race, never ⑤, which cannot mend it.
TEST_F(CountsAndCauses, ARunnerWithoutAHorseRecordIsNamedWithTheDownload) {
  std::string recording, horse;
  for (const auto& e : fs::recursive_directory_iterator(dir_ + "JVDATA")) {
    const std::string bytes = common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("");
    if (!e.is_regular_file() || !bytes.starts_with("UM")) continue;
    constexpr size_t kHorseRecord = 1609;
    ASSERT_EQ(bytes.size() % kHorseRecord, 0u) << e.path();
    horse = bytes.substr(11, 10);  // KettoNum
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), e.path().string(), bytes.substr(kHorseRecord)).ok());
    recording = e.path().string();
    break;
  }
  ASSERT_FALSE(recording.empty());
  Steps({"startup", "download"});

  FaultRun r = Cli("structure --cancel");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("（血統登録番号 " + horse +
                               "）: 馬のレコードが UMTHISWEEKN.dat にありません。"
                               "この馬の出るレースは予想できません。①今週開催取得からやり直"
                               "して下さい"))
      << r.out;
  EXPECT_THAT(r.out, HasSubstr("出走馬 2024年")) << r.out;  // the race as the user knows it
  EXPECT_THAT(r.out, HasSubstr("馬のレコードのない出走馬がいます。①今週開催取得からやり直して下さい。")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("②構造体処理: 構造体処理終了")) << r.out;
  EXPECT_THAT(r.out, HasSubstr("中止処理: 中止処理終了")) << r.out;  // the cancellation builds on it

  Steps({"daybefore", "predict"});
  r = Cli("results");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr("出走馬 " + horse +
                               ": 馬のレコードが UMTHISWEEKN.dat にありません）。①今週開催取得から"
                               "やり直して下さい"))
      << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("⑤計算をやり直して"))) << r.out;
}

// ① starts a new week: the list of written files loses the entries of earlier weeks' files that no
// step reads again, and keeps those of the documents the past results read, which stay checked.
TEST_F(CountsAndCauses, TheDownloadDropsEarlierWeeksFilesNoStepReadsFromTheList) {
  fs::remove_all(dir_);  // Monday's: the result documents the past results read
  ASSERT_TRUE(DemoWeekFromCache(dir_.substr(0, dir_.size() - 1), "--size small --state monday"));
  Steps({"startup", "download", "structure --cancel", "daybefore", "predict", "results"});
  common::WrittenFiles written;
  ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), dir_, written).ok());
  // A week two weeks earlier: this week's files of ⑥ under its dates, listed as ⑥'s commit lists them.
  const auto earlier = [](const std::string& rel) {
    std::string name = rel;
    for (const auto& [now, then] : {std::pair<std::string, std::string>{"20240803", "20240720"},
                                    {"20240804", "20240721"},
                                    {"240803", "240720"},
                                    {"240804", "240721"}})
      if (const size_t at = name.find(now); at != std::string::npos) return name.replace(at, now.size(), then);
    return std::string();
  };
  std::vector<std::string> past;
  for (const auto& [rel, file] : common::WrittenFiles(written)) {
    const std::string folder = rel.substr(0, rel.find('/'));
    if (std::find(steps::kResultsFolders.begin(), steps::kResultsFolders.end(), folder) ==
            steps::kResultsFolders.end() ||
        earlier(rel).empty())
      continue;
    fs::copy_file(dir_ + rel, dir_ + earlier(rel));
    written[earlier(rel)] = file;
    past.push_back(earlier(rel));
  }
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + std::string(common::kWrittenFilesList),
                                      common::WrittenFilesText(written))
                  .ok());
  ASSERT_GT(past.size(), 20u);

  Steps({"download"});
  ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), dir_, written).ok());
  size_t documents = 0;
  for (const std::string& rel : past) {
    EXPECT_EQ(written.count(rel), rel.starts_with("TEKICHU/") ? 1u : 0u) << rel;
    documents += rel.starts_with("TEKICHU/");
  }
  EXPECT_GT(documents, 0u);
  EXPECT_TRUE(std::any_of(written.begin(), written.end(),  // this week's stay
                          [](const auto& entry) { return entry.first.starts_with("RACE/20240803"); }));

  // The past results read an earlier week's result document as ⑥ wrote it, or not at all.
  const auto document = std::find_if(past.begin(), past.end(), [](const std::string& rel) {
    return rel.starts_with("TEKICHU/") && rel.ends_with("lupRCM.txt");
  });
  ASSERT_NE(document, past.end());
  std::string bytes = common::ReadWholeFile(common::SystemEnv(), dir_ + *document).value_or("");
  ASSERT_FALSE(bytes.empty());
  bytes[bytes.size() / 2] ^= 1;
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), dir_ + *document, bytes).ok());
  const FaultRun r = Cli("history");
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_THAT(r.out, HasSubstr(*document + " は予想･結果の後で中身が変わっています")) << r.out;
}

// A refusal on a terminal that is both standard output and standard error is shown once.
TEST_F(CountsAndCauses, ARefusalOnOneScreenIsShownOnce) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string screen = ::ptsname(master);
  const std::string elsewhere = temp_.path() + "/notes";
  fs::create_directories(elsewhere);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), elsewhere + "/memo.txt", "memo").ok());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, screen.c_str(), O_RDWR | O_NOCTTY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::string cli = RADADOVUR_CLI, command = "predict";
  char* argv[] = {cli.data(), command.data(), const_cast<char*>(elsewhere.c_str()), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  std::string shown;
  char buf[4096];
  // Until the terminal's other end is closed with the run (EIO), or the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 1000) <= 0) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) pid = -1;
      if (pid < 0) break;
      continue;
    }
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<size_t>(n));
  }
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  ::close(master);
  size_t times = 0;
  for (size_t at = shown.find("プログラムのフォルダではない"); at != std::string::npos;
       at = shown.find("プログラムのフォルダではない", at + 1))
    ++times;
  EXPECT_EQ(times, 1u) << shown;
}

}  // namespace
}  // namespace radadovur::testing
