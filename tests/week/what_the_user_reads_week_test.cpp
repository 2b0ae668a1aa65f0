// What a user reads on the command line, on the demo weeks: advice that leads to the step that
// mends the cause, counts that count what their words say, and every exit 1 leaving its first
// failure on standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "support/folder_snapshot.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/unprivileged.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The lines of `text` that begin with `start`.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (line.rfind(start, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class WhatTheUserReads : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = (fs::temp_directory_path() / ("rdv_reads_" + std::to_string(::getpid()) + "_" + test)).string() + "/";
    fs::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& e : fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  testing::CliResult Run(const std::string& step, const std::string& options = "") {
    return testing::RunCli(step + " '" + dir_ + "'" + options);
  }
  // Standard error alone.
  testing::CliResult Stderr(const std::string& step, const std::string& options = "") {
    return testing::RunShell("'" + std::string(RADADOVUR_CLI) + "' " + step + " '" + dir_ + "'" + options +
                             " 2>&1 >/dev/null");
  }
  void Steps(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      const auto r = Run(step);
      ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out.substr(0, 3000);
    }
  }

  std::string dir_;
};

// Without the start-up ① ② ④ ⑤ run, and ⑥ then leads to the start-up, in one line, whatever the
// number of files the missing folders would have held; following it works. A single output
// folder missing later says the same of that folder, and ⑥ changes nothing.
TEST_F(WhatTheUserReads, AMissingWorkingFolderLeadsToTheStartUp) {
  ASSERT_EQ(Run("demo").exit_code, 0);
  Steps({"download", "structure", "daybefore", "predict"});
  const std::string expected =
      "先に起動時の処理を行って下さい（プログラムを起動し直すか、radadovur-cli startup を実行します）。";
  auto results = Run("results");
  EXPECT_EQ(results.exit_code, 1) << results.out;
  const auto messages = LinesStarting(results.out, "メッセージ: ");
  ASSERT_EQ(messages.size(), 1u) << results.out;
  EXPECT_THAT(messages[0], HasSubstr("作業フォルダ「" + dir_ + "KAIME」がありません。" + expected +
                                     "予想･結果は行いませんでした。"));
  EXPECT_THAT(results.out, Not(HasSubstr("①から順に")));
  EXPECT_LT(results.out.size(), 1000u) << results.out;
  const auto err = Stderr("results");
  EXPECT_EQ(err.out, messages[0].substr(std::string("メッセージ: ").size()) + "\n");

  Steps({"startup", "download", "structure", "daybefore", "predict", "results"});

  // One output folder gone: named once, nothing written.
  for (const std::string folder : {"furlong_gate_wp", "RACE"}) {
    const std::string moved = dir_ + "moved_" + folder;
    fs::rename(dir_ + folder, moved);
    const auto before = testing::Snapshot(dir_);
    results = Run("results");
    EXPECT_EQ(results.exit_code, 1) << results.out;
    EXPECT_EQ(Count(results.out, "作業フォルダ「" + dir_ + folder + "」がありません。" + expected), 2u)
        << results.out;  // the message and standard error
    EXPECT_EQ(testing::Snapshot(dir_), before) << folder;
    if (std::string(folder) == "RACE") {
      const auto viewer = Run("viewer", " 202408030501");
      EXPECT_EQ(viewer.exit_code, 1);
      EXPECT_THAT(viewer.out, HasSubstr("作業フォルダ「" + dir_ + "RACE」がありません。" + expected));
      const auto realtime = Run("realtime-results");
      EXPECT_EQ(realtime.exit_code, 1);
      EXPECT_THAT(realtime.out, HasSubstr("作業フォルダ「" + dir_ + "RACE」がありません。" + expected));
    }
    fs::rename(moved, dir_ + folder);
  }
}

// Every exit 1 leaves its first failure on standard error: the steps whose message told the one
// failure whole too.
TEST_F(WhatTheUserReads, EveryFailureLeavesItsFirstLineOnStandardError) {
  ASSERT_EQ(Run("demo").exit_code, 0);
  Steps({"startup", "download", "structure", "daybefore"});
  fs::create_directories(dir_ + "empty");
  struct Case {
    std::string step, options, first;
  };
  const std::vector<Case> cases = {{"download", " --recordings '" + dir_ + "none'", "失敗: JVOpenエラー。RC=-113"},
                                   {"download", " --recordings '" + dir_ + "empty'", "失敗: JVOpenエラー。RC=-113"}};
  for (const Case& c : cases) {
    const auto err = Stderr(c.step, c.options);
    EXPECT_EQ(err.exit_code, 1) << c.step << c.options;
    EXPECT_THAT(err.out, HasSubstr(c.first)) << c.step << c.options;
  }
  fs::rename(dir_ + "OPTION1N", dir_ + "moved_OPTION1N");
  const auto err = Stderr("predict");
  EXPECT_EQ(err.exit_code, 1);
  EXPECT_THAT(err.out, HasSubstr("失敗: ")) << err.out;
  EXPECT_THAT(err.out, HasSubstr("OPTION1N")) << err.out;
}

// A Monday week: the counts count what their words say, and the advice names the step that mends.
TEST_F(WhatTheUserReads, CountsAgreeAndAdviceNamesTheStepThatMends) {
  ASSERT_EQ(Run("demo", " --state monday").exit_code, 0);
  Steps({"startup", "download"});
  // The cancellation names the races it took out by racecourse and number, and counts the runners:
  // the called-off race's 17 and two scratched elsewhere. So does the cancellation run alone.
  for (const auto& [step, options] : {std::pair{"structure", " --cancel"}, std::pair{"cancel", ""}}) {
    const auto run = Run(step, options);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_THAT(run.out,
                HasSubstr("中止処理: 中止で除いたもの: レース 1 件（2024年08月03日 札幌 12R）、出走馬 19 頭\n"))
        << step;
  }
  // A fetch that fails before any fetch of its files made them says they were not made, never that
  // they are kept from the last fetch; after one, that they are kept.
  const std::string none = " --recordings '" + dir_ + "none'";
  const std::string not_made = ": 取得できなかったレコードがあるため作りませんでした（前回の取得がありません）";
  const std::string kept = ": 取得できなかったレコードがあるため書き換えませんでした。前回の取得のままです";
  struct Fetch {
    std::string step, files;
  };
  for (const Fetch& fetch :
       std::vector<Fetch>{{"odds", "O2THISWEEKN.dat、O4THISWEEKN.dat、O5THISWEEKN.dat"},
                          {"realtime-odds", "O6RIALTIME.dat、O5RIALTIME.dat、O4RIALTIME.dat、O2RIALTIME.dat"}}) {
    const auto failed = Run(fetch.step, none);
    EXPECT_EQ(failed.exit_code, 1) << failed.out;
    EXPECT_THAT(failed.out, HasSubstr(fetch.files + not_made)) << failed.out;
    EXPECT_THAT(failed.out, Not(HasSubstr("前回の取得のまま"))) << failed.out;
  }
  Steps({"odds"});
  EXPECT_THAT(Run("odds", none).out, HasSubstr("O2THISWEEKN.dat、O4THISWEEKN.dat、O5THISWEEKN.dat" + kept));

  // The matrices: files written, each once, as many as there are.
  const auto matrices = Run("matrices");
  ASSERT_EQ(matrices.exit_code, 0) << matrices.out;
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir_ + "KAIME"))
    files += e.path().filename().string().ends_with("ODDS.dat") ? 1 : 0;
  EXPECT_THAT(matrices.out, HasSubstr("書いたマトリクスファイル " + std::to_string(files) + " 個")) << matrices.out;

  // A failed odds fetch says its failure once, and lists what it left as it was with it on
  // standard output; standard error has the one summary line that counts them.
  const auto odds = Run("odds", " --recordings '" + dir_ + "none'");
  EXPECT_EQ(odds.exit_code, 1);
  EXPECT_EQ(Count(odds.out, "JV-Linkの記録フォルダがありません"), 2u) << odds.out;  // the list, standard error
  EXPECT_EQ(Count(odds.out, "  前の失敗のため行わなかった処理: O"), 2u) << odds.out;
  const auto odds_err = Stderr("odds", " --recordings '" + dir_ + "none'");
  EXPECT_EQ(Count(odds_err.out, "\n"), 1u) << odds_err.out;
  EXPECT_THAT(odds_err.out, HasSubstr("（そのため行わなかった処理 2 件）")) << odds_err.out;

  Steps({"daybefore", "predict"});
  // ⑥ ends with where its files went: the folders and how many files, as many as are there.
  const auto written = Run("results");
  ASSERT_EQ(written.exit_code, 0) << written.out;
  size_t runner_files = 0;
  for (const auto& e : fs::directory_iterator(dir_ + "RACE")) runner_files += e.is_regular_file() ? 1 : 0;
  const auto last = LinesStarting(written.out, "⑥予想･結果: 書いたファイル ");
  ASSERT_EQ(last.size(), 1u) << written.out;
  EXPECT_THAT(written.out, ::testing::EndsWith(last[0] + "\n"));
  EXPECT_THAT(last[0], HasSubstr("、RACE/ " + std::to_string(runner_files) + " 個、"));
  EXPECT_THAT(last[0], HasSubstr("プログラムのフォルダ 2 個"));  // the two race lists

  // The realtime results count runners, each once: a second fetch of the same records counts the
  // same runners and says it changed none.
  const auto unread = Run("realtime-results", none);
  EXPECT_EQ(unread.exit_code, 1) << unread.out;
  EXPECT_THAT(unread.out, ::testing::ContainsRegex("O1RIALTIME.dat[^:]*" + not_made)) << unread.out;
  EXPECT_THAT(unread.out, HasSubstr("RARIALTIME.dat、SERIALTIME.dat")) << unread.out;
  const auto first = Run("realtime-results");
  ASSERT_EQ(first.exit_code, 0) << first.out;
  const auto second = Run("realtime-results");
  ASSERT_EQ(second.exit_code, 0) << second.out;
  const auto counts = [](const std::string& out) {
    const size_t at = out.find("速報の届いた出走馬レコード ");
    return at == std::string::npos ? std::string("<none>") : out.substr(at, out.find("件のうち", at) - at);
  };
  EXPECT_EQ(counts(first.out), counts(second.out));
  EXPECT_THAT(second.out, HasSubstr("速報で書き換えたもの 0 件"));
  const auto without_file = [](const std::string& out) {
    const std::string word = "出走馬ファイルのない ";
    const size_t at = out.find(word);
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + word.size()));
  };
  EXPECT_EQ(without_file(first.out), without_file(second.out));
  EXPECT_LE(without_file(second.out), 18) << second.out;  // the cancelled race's runners, not patches

  // A cut expanded-record file: the heading and the race's line both name ⑤.
  const auto horses = testing::ReadQuotedValues(dir_ + "KETTONUMTHISWEEKN.dat");
  ASSERT_FALSE(horses.empty());
  const std::string ex = dir_ + "UMAGOTOEXTHISWEEKN/" + horses[0] + "EX.dat";
  std::string bytes = common::ReadWholeFile(common::SystemEnv(), ex).value_or("");
  ASSERT_GT(bytes.size(), 10u);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ex, bytes.substr(0, bytes.size() - 7)).ok());
  const auto results = Run("results");
  EXPECT_EQ(results.exit_code, 1);
  EXPECT_THAT(results.out, HasSubstr("⑤計算をやり直してから、もう一度実行して下さい。")) << results.out;
  EXPECT_THAT(results.out, HasSubstr("⑤計算をやり直して下さい"));
  EXPECT_THAT(results.out, Not(HasSubstr("①今週開催取得からやり直して"))) << results.out;
  // The race's line sends the user there once, whatever the file's own failure said.
  for (size_t at = 0, end = 0; at < results.out.size(); at = end + 1) {
    end = std::min(results.out.find('\n', at), results.out.size());
    const std::string line = results.out.substr(at, end - at);
    const size_t first = line.find("やり直して下さい");
    EXPECT_TRUE(first == std::string::npos || line.find("やり直して下さい", first + 1) == std::string::npos) << line;
  }

  // The expanded records' folder that cannot be read: its permission, naming the folder, not "run ⑤".
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), ex, bytes).ok());
  if (!testing::RunsUnprivileged()) GTEST_SKIP() << "the tests cannot run the program without privileges here";
  fs::permissions(dir_ + "UMAGOTOEXTHISWEEKN", fs::perms::none);
  const auto unreadable = testing::RunCliUnprivileged(0, "results '" + dir_ + "'", dir_);
  fs::permissions(dir_ + "UMAGOTOEXTHISWEEKN", fs::perms::owner_all);
  EXPECT_EQ(unreadable.exit_code, 1) << unreadable.out;
  EXPECT_THAT(unreadable.out, HasSubstr(dir_ + "UMAGOTOEXTHISWEEKN を読めません（権限がありません）"))
      << unreadable.out;
  EXPECT_THAT(unreadable.out, HasSubstr("権限のため読めないか書き込めないファイルかフォルダがあります。" + dir_ +
                                        "UMAGOTOEXTHISWEEKN など、名前の出ているファイルとフォルダの権限を確かめて"));
  EXPECT_THAT(unreadable.out, Not(HasSubstr("先に⑤計算を実行して下さい")));
}

// Without the model package, ① says so once.
TEST_F(WhatTheUserReads, DownloadWithoutTheModelPackageSaysSoOnce) {
  ASSERT_EQ(Run("demo").exit_code, 0);
  Steps({"startup"});
  fs::rename(dir_ + "OPTION1N", dir_ + "moved_OPTION1N");
  const auto download = Run("download");
  size_t lines = 0;
  for (const std::string& line : LinesStarting(download.out, "")) lines += Count(line, "予想因子ウエイト") > 0 ? 1 : 0;
  EXPECT_EQ(lines, 1u) << download.out;
}

}  // namespace
}  // namespace radadovur
