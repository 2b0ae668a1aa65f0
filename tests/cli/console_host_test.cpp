// The command line's step host: on a terminal a step's progress shows at most once a second when
// no text comes; into a file the output is only the step's texts.
#include "cli/console_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "steps/cancellation.h"

namespace radadovur {
namespace {

using steps::ProgressOf;
using steps::StatusOf;
using namespace std::chrono_literals;

class ClockedHost : public cli::PredictConsoleHost {
 public:
  using PredictConsoleHost::PredictConsoleHost;
  void Advance(Clock::duration by) { now_ += by; }

 protected:
  Clock::time_point Now() const override { return now_; }

 private:
  Clock::time_point now_{};
};

// What `predict` shows on a large week: a start text, a counter text per horse, the bar; then a
// stretch where the step only reads its stop, as the results pass does before its first race.
std::string PredictOutput(bool terminal) {
  ::testing::internal::CaptureStdout();
  {
    ClockedHost host(terminal);
    host.SetStatus(StatusOf::kPredict, "計算を開始しました。");
    host.BeginProgress(ProgressOf::kPredict, 100);
    for (int horse = 1; horse <= 30; ++horse) {
      host.Advance(100ms);
      host.SetStatus(StatusOf::kPredict, std::to_string(horse) + " 馬");
      host.AtBoundary();
    }
    // The calculation: the bar moves, no text.
    for (int value = 1; value <= 30; ++value) {
      host.Advance(100ms);
      host.SetProgress(ProgressOf::kPredict, value);
      host.AtBoundary();
    }
    host.EndProgress(ProgressOf::kPredict);
    host.Advance(2s);
    host.AtBoundary();
    host.SetStatus(StatusOf::kPredict, "計算終了");
  }
  return ::testing::internal::GetCapturedStdout();
}

TEST(ConsoleHost, ATerminalSeesProgressOnceASecondAFileOnlyTheTexts) {
  EXPECT_EQ(PredictOutput(false),
            "⑤計算: 計算を開始しました。\n"
            "⑤計算: 30 馬\n"
            "⑤計算: 計算終了\n");
  EXPECT_EQ(PredictOutput(true),
            "⑤計算: 計算を開始しました。\n"
            "⑤計算: 10 馬\n"
            "⑤計算: 20 馬\n"
            "⑤計算: 30 馬\n"
            "⑤計算: 10 / 100\n"
            "⑤計算: 20 / 100\n"
            "⑤計算: 30 / 100\n"
            "処理中です（開始から 8 秒）\n"
            "⑤計算: 計算終了\n");
}

// What standard error says at the end of a step with failures: once, and in agreement with the
// list the message showed (its first line, the true counts). A refusal is its one line, no list
// and no count; failures that no message told are listed there in full, one line each.
TEST(ConsoleHost, TheFailureSummaryAgreesWithTheListAndIsPrintedOnce) {
  common::StepFailures grouped;
  for (int race = 1; race <= 71; ++race) {
    const std::string key = "2024080301" + std::string(race < 10 ? "0" : "") + std::to_string(race);
    const common::Status s = common::Status::FromErrno("に書き込めません", "/w/KAIME/" + key + ".txt", ENOTDIR);
    grouped.Add(s.WithDetail("レース" + key + ": " + s.ToString()));
  }
  grouped.Add(common::Status::NotFound("/w/RACE/a.dat", "/w/RACE/a.dat がありません"));
  grouped.Add(common::Status::Skipped("TEKICHU", "TEKICHU は元のままです"));
  common::StepFailures refused;
  refused.Add(common::Status::NotFound("/w/RATHISWEEKN.dat", "/w/RATHISWEEKN.dat がありません"));
  refused.Add(common::Status::NotFound("/w/SETHISWEEKN.dat", "/w/SETHISWEEKN.dat がありません"));
  refused.refused = true;

  struct Case {
    const common::StepFailures* failures;
    bool message;  // the step showed its failure message (or its refusal)
    std::string stderr_text;
  } cases[] = {
      {&grouped, true,
       "失敗: レース202408030101: /w/KAIME/202408030101.txt に書き込めません（途中にフォルダでないものがあります）"
       "（同じ原因で計 71 件）（ほかに 1 項目、失敗は計 72 件、そのため行わなかった処理 1 件）\n"},
      {&refused, true, "RATHISWEEKN.dat、SETHISWEEKN.dat がありません。先に①今週開催取得を実行して下さい。\n"},
      {&grouped, false,
       "失敗: レース202408030101: /w/KAIME/202408030101.txt に書き込めません（途中にフォルダでないものがあります）"
       "（同じ原因で計 71 件）\n失敗: /w/RACE/a.dat がありません\n失敗: 前の失敗のため行わなかった処理: TEKICHU "
       "は元のままです\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    cli::ConsoleHost host(false);
    if (c.message && c.failures->refused)
      host.Message(
          "RATHISWEEKN.dat、SETHISWEEKN.dat がありません。先に①今週開催取得を実行して下さい。\n/w/RATHISWEEKN.dat");
    if (c.message && !c.failures->refused) host.FailureMessage(common::MakeFailureReport("見出し", *c.failures));
    EXPECT_EQ(cli::ReportFailures(*c.failures, &host), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderr_text) << out;
  }
}

// The command line's words for the window's: the command that stands for an odds window's
// button, --recordings for the settings button, what a window's instruction about its own
// buttons comes to here; and no window box names.
TEST(ConsoleHost, SpeaksInTheCommandLinesWords) {
  ::testing::internal::CaptureStdout();
  {
    cli::ConsoleHost host(false);
    host.Message("速報オッズのファイルがありません。先にⅠ　速報情報(一括）の「Ⅱ　速報オッズ情報」を実行して下さい。");
    host.Message("今週のオッズファイルがありません。先に今週オッズ取得を実行して下さい。");
    host.Message("JV-Linkの記録フォルダがありません（探した場所: /r）。「設定」ボタンで記録フォルダを確かめて下さい。");
    host.Message("利用キーの認証に失敗しました。「設定」ボタンで利用キーを確かめて下さい。");
    host.SetStatus(StatusOf::kCancellation, std::string(steps::kCancellationEndText));
    host.SetStatus(StatusOf::kStructure, "構造体処理終了");
    host.SetStatus(StatusOf::kOddsMatrices, "今週のオッズ処理終了");
    host.SetStatus(StatusOf::kDownloadFile, "1 / 3");  // the progress dialog's counter: not shown
    // A horse's name as its record holds it, blanks to its field's width: no blank ends the line.
    host.SetStatus(StatusOf::kStructure, "72 1100001238 ホワイトライト          ");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "メッセージ: 速報オッズのファイルがありません。先に radadovur-cli realtime-odds を実行して下さい。\n"
            "メッセージ: 今週のオッズファイルがありません。先に radadovur-cli odds を実行して下さい。\n"
            "メッセージ: JV-Linkの記録フォルダがありません（探した場所: /r）。記録フォルダ（--recordings RDIR "
            "で指定します）を確かめて下さい。\n"
            "メッセージ: 利用キーの認証に失敗しました。radadovur の主画面の「設定」ボタンで利用キーを確かめて下さい。\n"
            "中止処理: 中止処理終了\n"
            "②構造体処理: 構造体処理終了\n"
            "今週のオッズ処理終了\n"
            "②構造体処理: 72 1100001238 ホワイトライト\n");
}

// A box that shows the whole failure report in one line (the cancellation window's) and the
// message with that report: the command line says it once, as the message.
TEST(ConsoleHost, AFailureReportIsPrintedOnce) {
  common::StepFailures failures;
  failures.Add(common::Status::IoError("JV-Link", "速報着順等（0B12 20240804）: JVRTOpenエラー。RC=-113"));
  const common::FailureReport report = common::MakeFailureReport("中止処理で次の処理ができませんでした。", failures);
  std::string one_line = report.Text();
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  {
    cli::ConsoleHost host(false);
    host.SetStatus(StatusOf::kCancellation, "中止処理中。。");
    host.SetStatus(StatusOf::kCancellation, one_line);
    host.FailureMessage(report);
    EXPECT_EQ(cli::ReportFailures(failures, &host), 1);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Standard error holds the first failure all the same: every exit 1 leaves it there.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "失敗: 速報着順等（0B12 20240804）: JVRTOpenエラー。RC=-113\n");
  EXPECT_EQ(out, "中止処理: 中止処理中。。\nメッセージ: " + report.summary +
                     "\n  速報着順等（0B12 20240804）: JVRTOpenエラー。RC=-113\n");
}

}  // namespace
}  // namespace radadovur
