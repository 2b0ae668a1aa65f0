// What a new user reads on the command line, from a fresh demo folder through the Friday steps:
// every line in the command line's own words (no window box names, no instruction about a
// window's buttons), a refusal as its message and one line on standard error (no failure list,
// no count), a failure once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/text_file.h"
#include "support/folder_snapshot.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct Printed {
  int exit_code = -1;
  std::vector<std::string> out, err;  // standard output and standard error, line by line
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines again as one text, each ending in a line end.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class PrintedLinesCli : public ::testing::Test {
 protected:
  // `command` with the program folder after its name, standard output and error apart.
  Printed Run(const std::string& command, const std::string& more = "") {
    const std::string out = folder_.path() + "/out.txt", err = folder_.path() + "/err.txt";
    const std::string line = "'" + std::string(RADADOVUR_CLI) + "' " + command + " '" + dir_ + "'" + more + " >'" +
                             out + "' 2>'" + err + "'";
    const int status = std::system(line.c_str());
    Printed p;
    p.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    p.out = Lines(common::ReadWholeFile(common::SystemEnv(), out).value_or(""));
    p.err = Lines(common::ReadWholeFile(common::SystemEnv(), err).value_or(""));
    for (const auto* lines : {&p.out, &p.err}) all_.insert(all_.end(), lines->begin(), lines->end());
    return p;
  }

  // "structure --cancel": the options after the folder.
  Printed RunStep(const std::string& step) {
    const size_t space = step.find(' ');
    return Run(step.substr(0, space), space == std::string::npos ? "" : step.substr(space));
  }

  testing::TempFolder folder_{"rdv_cli_printed"};
  std::string dir_ = folder_.path() + "/week";
  std::vector<std::string> all_;  // every line any run printed, for the scans at the end
};

// A refusal shows one message (what is missing, the step to run first, that the step did not
// run), perhaps followed by the files it names, and standard error holds that message's first
// line alone. Each refusal of a fresh week, in the order a new user meets them.
TEST_F(PrintedLinesCli, ARefusalIsOneMessageAndOneLineOnStandardError) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "'").exit_code, 0);
  struct Case {
    std::vector<std::string> before;  // steps run first
    std::string command;
    std::string first;  // the message's first line
  } cases[] = {
      {{},
       "hits",
       "作業フォルダ「" + dir_ +
           "/TEKICHU」がありません。先に起動時の処理を行って下さい（プログラムを起動し直すか、"
           "radadovur-cli startup を実行します）。万馬券リストは行いませんでした。"},
      {{},
       "history",
       "作業フォルダ「" + dir_ +
           "/TEKICHU」がありません。先に起動時の処理を行って下さい（プログラムを起動し直すか、"
           "radadovur-cli startup を実行します）。過去予想成績は行いませんでした。"},
      {{},
       "structure --cancel",
       "今週開催取得のファイルがありません。先に①今週開催取得を実行して下さい。構造体処理は行いませんでした。"},
      {{"startup", "download"},
       "daybefore",
       "構造体処理のファイルがありません。先に②構造・中止処理を実行して下さい。前日固定は行いませんでした。"},
      {{"structure --cancel", "daybefore"},
       "results",
       "今週の⑤計算のファイルがありません。先に⑤計算を実行して下さい。予想･結果は行いませんでした。"},
      {{},
       "realtime-results",
       "⑤計算が終わった記録がありません（まだ実行していないか、中断したか、失敗がありました）。先に⑤計算を実行して下さ"
       "い。"
       "速報払戻等取得及び処理は行いませんでした。"},
  };
  for (const Case& c : cases) {
    for (const std::string& step : c.before) ASSERT_EQ(RunStep(step).exit_code, 0) << step;
    Printed p = RunStep(c.command);
    EXPECT_EQ(p.exit_code, 1) << c.command;
    // A JV-Link step names its recording folder first.
    if (!p.out.empty() && p.out.front().starts_with("JV-Link の記録フォルダ: ")) p.out.erase(p.out.begin());
    ASSERT_FALSE(p.out.empty()) << c.command;
    EXPECT_EQ(p.out.front(), "メッセージ: " + c.first) << c.command;
    // At most the list of what is missing follows: no status text that says the refusal again.
    EXPECT_LE(p.out.size(), 2u) << c.command << "\n" << p.out.back();
    EXPECT_EQ(p.err, std::vector<std::string>{c.first}) << c.command;
  }
  for (const std::string& line : all_) {
    EXPECT_THAT(line, Not(::testing::StartsWith("失敗: "))) << line;
    EXPECT_THAT(line, Not(HasSubstr("件）"))) << line;
  }
}

// Failures of the JV-Link steps on a recording folder that is not there: each failure said once
// (the cancellation window's box and its message do not both reach the command line), the
// remedy for the command line (--recordings, not the settings button), standard error one line
// per item with the count word that fits, and a ② that failed announces no cancellation.
TEST_F(PrintedLinesCli, AFailureIsSaidOnceWithTheCommandLinesRemedy) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "'").exit_code, 0);
  for (const char* step : {"startup", "download"}) ASSERT_EQ(Run(step).exit_code, 0) << step;
  ASSERT_EQ(Run("structure", " --cancel").exit_code, 0);
  const std::string missing = " --recordings '" + folder_.path() + "/missing'";

  const Printed cancel = Run("cancel", missing);
  EXPECT_EQ(cancel.exit_code, 1);
  ASSERT_FALSE(cancel.out.empty());
  EXPECT_EQ(cancel.out.front(), "JV-Link の記録フォルダ: " + folder_.path() + "/missing（--recordings の指定）");
  EXPECT_EQ(cancel.out[1], "中止処理: 中止処理中。。");
  EXPECT_EQ(cancel.out[2], "メッセージ: 中止処理で次の処理ができませんでした。");
  size_t told = 0;
  for (const std::string& line : cancel.out) told += line.find("JVRTOpenエラー。RC=-113") != std::string::npos;
  EXPECT_EQ(told, 1u);

  const Printed odds = Run("odds", missing);
  EXPECT_EQ(odds.exit_code, 1);
  // The failure once, although both fetches met it; standard error its one line, counting the
  // files left as they were, which standard output lists.
  size_t said = 0;
  for (const std::string& line : odds.out) said += line.find("JVOpenエラー。RC=-113") != std::string::npos;
  EXPECT_EQ(said, 1u);
  ASSERT_EQ(odds.err.size(), 1u);
  EXPECT_THAT(odds.err[0], ::testing::StartsWith("失敗: JVOpenエラー。RC=-113 JV-Linkの記録フォルダがありません"));
  EXPECT_THAT(odds.err[0], ::testing::EndsWith("（そのため行わなかった処理 2 件）"));

  // ② fails (a folder where its race file goes): no cancellation follows, and nothing says one will.
  fs::remove(dir_ + "/SETHISWEEKNNEW.dat");
  fs::create_directory(dir_ + "/SETHISWEEKNNEW.dat");
  const Printed structure = Run("structure", " --cancel");
  EXPECT_EQ(structure.exit_code, 1);
  for (const std::string& line : structure.out) {
    EXPECT_THAT(line, Not(HasSubstr("中止処理を選択した場合"))) << line;
    EXPECT_THAT(line, Not(::testing::StartsWith("中止処理: "))) << line;
  }

  for (const std::string& line : all_) {
    EXPECT_THAT(line, Not(HasSubstr("「設定」ボタン"))) << line;
    EXPECT_THAT(line, Not(HasSubstr("クリック"))) << line;
  }
}

// A whole Friday from the demo folder: no window box name on any line ("[Text1]",
// "[KOUZOUTAIAZ.Text1]", "[YOSOKEKKATHISWEEKNAZ.List1]", a grid's or a chart's control name), no
// instruction to click a window's button.
TEST_F(PrintedLinesCli, AWeekShowsNoWindowNames) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "'").exit_code, 0);
  for (const std::string step :
       {"startup", "download", "structure --cancel", "odds", "matrices", "daybefore", "predict", "results", "history",
        "hits", "realtime-odds", "matrices --realtime", "realtime-results"}) {
    EXPECT_EQ(RunStep(step).exit_code, 0) << step;
  }
  const auto keys = testing::ReadQuotedValues(dir_ + "/RACETHISWEEKN.dat");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(Run("viewer", " " + keys[0]).exit_code, 0);
  EXPECT_EQ(Run("factors", " turf 12").exit_code, 0);  // with the age charts
  const std::regex window_name("\\[[A-Za-z][A-Za-z0-9_.]*\\]");
  const std::regex control_name("[A-Z][a-z0-9]+[A-Z][A-Za-z0-9]*");  // "MaleAgeChart" as a heading
  for (const std::string& line : all_) {
    EXPECT_FALSE(std::regex_search(line, window_name)) << line;
    EXPECT_FALSE(std::regex_match(line, control_name)) << line;
    EXPECT_THAT(line, Not(HasSubstr("クリック"))) << line;
  }
}

// A later demo week goes into the folder of the week before, with week 1's size and seed, as the
// week after the folder's last one (or that week again, in another state). Any other is refused
// with one line on standard error and nothing written.
TEST_F(PrintedLinesCli, ADemoWeekFollowsTheFoldersLastWeek) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "'").exit_code, 0);
  const std::string folder = "radadovur-cli demo: フォルダ「" + dir_ + "」のデモは";
  const std::string not_written = "デモの週は書きませんでした。";
  const std::string size = "通常の週です。--size normal を指定して下さい（第 1 週と同じ --size と --seed）。";
  const std::string seed = "シード 1 の週です。--seed 1 を指定して下さい（第 1 週と同じ --size と --seed）。";
  const std::string after_week1 =
      "第 1 週です。続けて書けるのは第 2 週（--week 2）か、同じ第 1 週をもう一度（--week 1）です。";
  const std::string after_week2 =
      "第 2 週です。続けて書けるのは第 3 週（--week 3）か、同じ第 2 週をもう一度（--week 2）です。";
  const struct {
    bool week2_written;  // the folder holds week 2 (else week 1)
    const char* options;
    std::string says;  // after the folder, empty: written
  } cases[] = {
      {false, " --week 2 --size large", size},
      {false, " --week 2 --seed 5", seed},
      {false, " --week 3", after_week1},
      {false, " --week 4 --seed 1", after_week1},
      {false, " --week 2", ""},
      {true, " --week 2 --state monday --seed 2", seed},
      {true, " --week 1", after_week2},
      {true, " --state monday", after_week2},
      {true, " --week 4", after_week2},
      {true, " --week 3 --seed 7", seed},
      {true, " --week 2 --state monday", ""},
      {true, " --week 3", ""},
  };
  bool week2_written = false;
  for (const auto& c : cases) {
    ASSERT_EQ(week2_written, c.week2_written) << c.options;
    const auto before = testing::Snapshot(dir_ + "/");
    const Printed p = Run("demo", c.options);
    if (c.says.empty()) {
      EXPECT_EQ(p.exit_code, 0) << c.options;
      week2_written = true;
      continue;
    }
    EXPECT_EQ(p.exit_code, 1) << c.options;
    EXPECT_EQ(p.out, std::vector<std::string>{}) << c.options;
    EXPECT_EQ(p.err, std::vector<std::string>{folder + c.says + not_written}) << c.options;
    EXPECT_TRUE(testing::Snapshot(dir_ + "/") == before) << c.options;
  }
}

// The folder's own week written again takes the folder's size and seed too: another one would put
// another week's recordings under the files the steps made from the first, so it is refused with
// one line on standard error and nothing written, as for a later week.
TEST_F(PrintedLinesCli, TheFoldersWeekAgainKeepsItsSizeAndSeed) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "'").exit_code, 0);
  const std::string folder = "radadovur-cli demo: フォルダ「" + dir_ + "」のデモは";
  const std::string not_written = "デモの週は書きませんでした。";
  const struct {
    const char* options;
    std::string says;
  } cases[] = {
      {" --seed 5", "シード 1 の週です。--seed 1 を指定して下さい（第 1 週と同じ --size と --seed）。"},
      {" --week 1 --seed 5", "シード 1 の週です。--seed 1 を指定して下さい（第 1 週と同じ --size と --seed）。"},
      {" --size small", "通常の週です。--size normal を指定して下さい（第 1 週と同じ --size と --seed）。"},
  };
  for (const auto& c : cases) {
    const auto before = testing::Snapshot(dir_ + "/");
    const Printed p = Run("demo", c.options);
    EXPECT_EQ(p.exit_code, 1) << c.options;
    EXPECT_EQ(p.out, std::vector<std::string>{}) << c.options;
    EXPECT_EQ(p.err, std::vector<std::string>{folder + c.says + not_written}) << c.options;
    EXPECT_TRUE(testing::Snapshot(dir_ + "/") == before) << c.options;
  }
  // The same week in the other state stays allowed.
  EXPECT_EQ(Run("demo", " --state monday").exit_code, 0);
}

// A fetch of this week's odds that reads a damaged recording keeps (or does not make) its files:
// standard output lists them as the other fetches list theirs, and standard error holds the
// failure's one line, the files left out not being failures.
TEST_F(PrintedLinesCli, AFailedOddsFetchListsItsFilesLeftOnStandardOutput) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "' --size small").exit_code, 0);
  ASSERT_EQ(RunStep("startup").exit_code, 0);
  const std::string recording = dir_ + "/JVDATA/TOKURACETCOVRCOV/0001.jvd";
  ASSERT_TRUE(fs::is_regular_file(recording));
  fs::resize_file(recording, 0);
  const Printed p = RunStep("odds");
  EXPECT_EQ(p.exit_code, 1);
  const std::string out = Text(p.out);
  EXPECT_THAT(
      out, HasSubstr("O6THISWEEKN.dat: 取得できなかったレコードがあるため作りませんでした（前回の取得がありません）"));
  ASSERT_EQ(p.err.size(), 1u) << p.err.back();
  EXPECT_THAT(p.err[0], HasSubstr("0001.jvd"));
}

// The realtime results say once which runners they did not patch (the called-off race's, which
// has no runner file, and the horse numbers without a runner), in the runner files' own name.
TEST_F(PrintedLinesCli, TheRealtimeResultsSayTheRunnersNotPatchedOnce) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "' --size small --state monday").exit_code, 0);
  for (const char* step : {"startup", "download", "structure --cancel", "daybefore", "predict", "results"})
    ASSERT_EQ(RunStep(step).exit_code, 0) << step;
  const Printed p = RunStep("realtime-results");
  ASSERT_EQ(p.exit_code, 0);
  std::vector<std::string> told;
  for (const std::string& line : p.out)
    if (line.find("ファイルのない") != std::string::npos) told.push_back(line);
  EXPECT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  for (const std::string& line : p.out) EXPECT_THAT(line, Not(HasSubstr("実行結果ファイル")));

  // A fetch that fails patches nothing: no counts of a patch that never ran, only that it did not.
  const std::string recording = dir_ + "/JVDATA/0B12/20240803.jvd";
  ASSERT_TRUE(fs::is_regular_file(recording));
  fs::resize_file(recording, 0);
  const Printed failed = RunStep("realtime-results");
  EXPECT_EQ(failed.exit_code, 1);
  const std::string out = Text(failed.out);
  EXPECT_THAT(out, Not(HasSubstr("速報の届いた出走馬レコード")));
  EXPECT_THAT(out, HasSubstr("前の失敗のため行わなかった処理: 速報の反映（RACE の出走馬ファイル）"));
}

// A start-up that could not make a working folder says on standard output that it failed, as
// every step does, not only the package's date and the reminder; standard error its one line.
TEST_F(PrintedLinesCli, AFailedStartUpSaysSoOnStandardOutput) {
  ASSERT_EQ(testing::RunCli("demo '" + dir_ + "' --size small").exit_code, 0);
  ASSERT_EQ(RunStep("startup").exit_code, 0);
  fs::remove_all(dir_ + "/TEKICHU");
  { std::ofstream(dir_ + "/TEKICHU").put('x'); }
  const Printed p = RunStep("startup");
  EXPECT_EQ(p.exit_code, 1);
  const std::string out = Text(p.out);
  EXPECT_THAT(out, HasSubstr("メッセージ: 起動時の処理で次の処理ができませんでした。\n"));
  EXPECT_THAT(
      out, HasSubstr("  作業フォルダ " + dir_ + "/TEKICHU を作れません（同じ名前でフォルダでないものがあります）\n"));
  ASSERT_EQ(p.err.size(), 1u);
  EXPECT_THAT(p.err[0], ::testing::StartsWith("失敗: 作業フォルダ " + dir_ + "/TEKICHU を作れません"));
}

}  // namespace
}  // namespace radadovur
