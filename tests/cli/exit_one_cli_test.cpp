// Every exit 1 of the command line leaves its first failure on standard error: commands × causes
// on a small worked Monday week. A step that failed leaves the list's first line ("失敗: ..."),
// a refused one its message's first line; both name the cause, and the advice leads to what
// mends it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/quoted_values.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class ExitOne : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = (fs::temp_directory_path() / ("rdv_exit_one_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(root_);
    fs::create_directories(root_ + "config");
    ::setenv("XDG_CONFIG_HOME", (root_ + "config").c_str(), 1);
    const std::string week = root_ + "week";
    ASSERT_EQ(testing::RunCli("demo '" + week + "' --size small --state monday").exit_code, 0);
    for (const std::string step :
         {"startup", "download", "structure --cancel", "odds", "matrices", "daybefore", "predict", "results"}) {
      const auto run = testing::RunCli(step + " '" + week + "'");
      ASSERT_EQ(run.exit_code, 0) << step << ":\n" << run.out.substr(0, 3000);
    }
    const auto keys = testing::ReadQuotedValues(week + "/RACETHISWEEKN.dat");
    ASSERT_FALSE(keys.empty());
    race_ = keys[0];
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // A copy of the worked week for one case.
  static std::string Copy(const std::string& name) {
    const std::string dir = root_ + name + "/";
    fs::remove_all(dir);
    fs::copy(root_ + "week", dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return dir;
  }

  static std::string root_;
  static std::string race_;
};

std::string ExitOne::root_;
std::string ExitOne::race_;

// The first line of `text`.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

void Cut(const std::string& file, uintmax_t bytes) { fs::resize_file(file, fs::file_size(file) - bytes); }

TEST_F(ExitOne, EveryCommandLeavesItsFirstFailureOnStandardError) {
  const std::string startup =
      "先に起動時の処理を行って下さい（プログラムを起動し直すか、radadovur-cli startup を実行します）";
  // What a case does to the week, and for each command what its standard error begins with.
  struct Command {
    std::string args;  // after DIR; "{race}" stands for a race of the week
    bool refused;      // a refusal's message line, else the failure list's "失敗: " line
    std::string named;
  };
  struct Case {
    std::string cause;
    std::function<void(const std::string& dir)> make;
    std::vector<Command> commands;
    std::string prefix = {};  // a program the command line runs under
  };
  const std::string none = root_ + "none";
  const std::string empty = root_ + "empty";
  fs::create_directories(empty);
  const std::vector<Case> cases = {
      {"RACE gone",
       [](const std::string& dir) { fs::remove_all(dir + "RACE"); },
       {{"results", true, "作業フォルダ「{dir}RACE」がありません。" + startup},
        {"realtime-results", true, "作業フォルダ「{dir}RACE」がありません。" + startup},
        {"viewer {race}", true, "作業フォルダ「{dir}RACE」がありません。" + startup}}},
      {"TEKICHU gone",
       [](const std::string& dir) { fs::remove_all(dir + "TEKICHU"); },
       {{"history", true, "作業フォルダ「{dir}TEKICHU」がありません。" + startup},
        {"hits", true, "作業フォルダ「{dir}TEKICHU」がありません。" + startup},
        {"results", true, "作業フォルダ「{dir}TEKICHU」がありません。" + startup}}},
      {"furlong_gate_wp gone",
       [](const std::string& dir) { fs::remove_all(dir + "furlong_gate_wp"); },
       {{"results", true, "作業フォルダ「{dir}furlong_gate_wp」がありません。" + startup}}},
      {"no recording folder",
       [](const std::string&) {},
       {{"download --recordings '" + none + "'", false, "RC=-113"},
        {"odds --recordings '" + none + "'", false, "RC=-113"},
        {"cancel --recordings '" + none + "'", false, "RC=-113"},
        {"structure --cancel --recordings '" + none + "'", false, "RC=-113"},
        {"realtime-odds --recordings '" + none + "'", false, "RC=-113"},
        {"realtime-results --recordings '" + none + "'", false, "RC=-113"}}},
      {"empty recording folder",
       [](const std::string&) {},
       {{"download --recordings '" + empty + "'", false, "RC=-113"},
        {"odds --recordings '" + empty + "'", false, "RC=-113"},
        {"realtime-odds --recordings '" + empty + "'", false, "RC=-113"}}},
      {"no model package",
       [](const std::string& dir) { fs::remove_all(dir + "OPTION1N"); },
       {{"predict", false, "{dir}OPTION1N/"},
        {"factors turf 1", false, "{dir}OPTION1N/"},
        {"startup", true, "予想因子ウエイト（モデルパッケージ）がありません。"}}},
      {"race file cut",
       [](const std::string& dir) { Cut(dir + "RATHISWEEKNNEW.dat", 5); },
       {{"daybefore", false, "{dir}RATHISWEEKNNEW.dat"},
        {"predict", false, "{dir}RATHISWEEKNNEW.dat"},
        {"results", false, "{dir}RATHISWEEKNNEW.dat"},
        {"viewer {race}", false, "{dir}RATHISWEEKNNEW.dat"}}},
      {"list of written files cut",
       [](const std::string& dir) { Cut(dir + "FILESTHISWEEKN.txt", 3); },
       {{"results", true, "FILESTHISWEEKN.txt"}, {"viewer {race}", false, "FILESTHISWEEKN.txt"}}},
      {"week's record cut",
       [](const std::string& dir) { Cut(dir + "STEPSTHISWEEKN.txt", 3); },
       {{"structure", true, "STEPSTHISWEEKN.txt"},
        {"daybefore", true, "STEPSTHISWEEKN.txt"},
        {"results", true, "STEPSTHISWEEKN.txt"},
        {"realtime-odds", true, "STEPSTHISWEEKN.txt"},
        {"startup", false, "STEPSTHISWEEKN.txt"}}},
      {"expanded records cut",
       [](const std::string& dir) {
         const auto horses = testing::ReadQuotedValues(dir + "KETTONUMTHISWEEKN.dat");
         ASSERT_FALSE(horses.empty());
         Cut(dir + "UMAGOTOEXTHISWEEKN/" + horses[0] + "EX.dat", 7);
       },
       {{"results", false, "⑤計算をやり直して下さい"}}},
      {"a file in KAIME's place",
       [](const std::string& dir) {
         fs::remove_all(dir + "KAIME");
         ASSERT_TRUE(fs::copy_file(dir + "RACETHISWEEKN.dat", dir + "KAIME"));
       },
       {{"results", false, "{dir}KAIME/"}}},
      {"another run holds the folder",
       [](const std::string&) {},
       {{"download", true, "別の処理が実行中です"},
        {"structure", true, "別の処理が実行中です"},
        {"daybefore", true, "別の処理が実行中です"},
        {"predict", true, "別の処理が実行中です"},
        {"odds", true, "別の処理が実行中です"},
        {"matrices", true, "別の処理が実行中です"},
        {"results", true, "別の処理が実行中です"},
        {"realtime-results", true, "別の処理が実行中です"},
        {"viewer {race}", true, "別の処理が実行中です"},
        {"history", true, "別の処理が実行中です"},
        {"hits", true, "別の処理が実行中です"}},
       "flock -n '{dir}STEPSTHISWEEKN.lock' "},
  };
  size_t n = 0;
  for (const Case& c : cases) {
    for (const Command& command : c.commands) {
      const std::string dir = Copy("case" + std::to_string(n++));
      c.make(dir);
      const auto fill = [&](std::string text) {
        for (const auto& [word, value] : {std::pair<std::string, std::string>{"{dir}", dir}, {"{race}", race_}})
          for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size()))
            text.replace(at, word.size(), value);
        return text;
      };
      const std::string step = command.args.substr(0, command.args.find(' '));
      const std::string rest = command.args.size() > step.size() ? command.args.substr(step.size()) : "";
      const auto err = testing::RunShell(fill(c.prefix) + "'" + std::string(RADADOVUR_CLI) + "' " + step + " '" +
                                         dir.substr(0, dir.size() - 1) + "'" + fill(rest) + " 2>&1 >/dev/null");
      const std::string what = c.cause + ": " + command.args;
      EXPECT_EQ(err.exit_code, 1) << what << "\n" << err.out;
      ASSERT_FALSE(err.out.empty()) << what;
      const std::string first = FirstLine(err.out);
      if (command.refused) {
        EXPECT_THAT(first, Not(StartsWith("失敗: "))) << what;
      } else {
        EXPECT_THAT(first, StartsWith("失敗: ")) << what;
      }
      EXPECT_THAT(first, HasSubstr(fill(command.named))) << what;
      // The advice fits the cause: a race list that cannot be read is no wrong race key.
      EXPECT_THAT(err.out, Not(HasSubstr("RACEKEY を確かめて"))) << what;
      fs::remove_all(dir);
    }
  }
}

// Without the code table ⑥, the hit list and the race viewer go on without names and fail: their
// advice is where the table comes from, as for a damaged one, never the steps of the week, which
// do not make it.
TEST_F(ExitOne, AMissingCodeTableIsMendedFromThePackage) {
  for (const std::string& command : std::vector<std::string>{"results", "hits", "viewer " + race_}) {
    SCOPED_TRACE(command);
    const std::string dir = Copy("code_table");
    fs::remove_all(dir + "JRACODE");
    const std::string step = command.substr(0, command.find(' '));
    const auto run = testing::RunCli(step + " '" + dir.substr(0, dir.size() - 1) + "'" + command.substr(step.size()));
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_THAT(run.out, HasSubstr("パッケージの JRACODE/CodeTable.csv をフォルダ「" + dir + "JRACODE」に置き直して"))
        << run.out;
    EXPECT_THAT(run.out, Not(HasSubstr("①から順に"))) << run.out;
    EXPECT_THAT(run.out, HasSubstr("失敗: コード表")) << run.out;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace radadovur
