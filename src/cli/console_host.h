#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "common/failure_report.h"
#include "common/run_state.h"
#include "common/status.h"
#include "steps/cancellation.h"
#include "steps/model_package.h"
#include "steps/step_context.h"

namespace radadovur::cli {

// The short label of the step a status slot belongs to, printed in front of its texts ("②構造体処理:
// ..."); empty where the texts name their own origin; nullopt for the progress dialog's texts,
// which the command line does not show. The windows' own box names never reach the command line.
inline std::optional<std::string_view> PrintedLabel(steps::StatusOf slot) {
  using steps::StatusOf;
  switch (slot) {
    case StatusOf::kDownload: return "①今週開催取得";
    case StatusOf::kStartupReminder:
    case StatusOf::kOddsMatrices:          // "今週のオッズ処理終了"
    case StatusOf::kRealtimeOddsMatrices:  // "速報オッズ処理終了"
    case StatusOf::kHistory: return "";    // "過去の予想成績終了", "過去の的中リスト終了"
    case StatusOf::kStructure:
    case StatusOf::kStructureAndCancellation: return "②構造体処理";
    case StatusOf::kResults: return "⑥予想･結果";
    case StatusOf::kModelPackage: return "";  // "予想因子ウエイトは展開されています。..."
    case StatusOf::kCancellation:
    case StatusOf::kCancelledRaces: return "中止処理";
    case StatusOf::kDownloadFile: return std::nullopt;
    case StatusOf::kWeekOdds: return "今週オッズ取得";
    case StatusOf::kRealtime: return "速報情報";
    case StatusOf::kDayBefore: return "④前日固定";
    case StatusOf::kPredict: return "⑤計算";
  }
  return std::nullopt;
}

// The label under which a terminal shows a progress bar's value.
inline std::string_view PrintedLabel(steps::ProgressOf slot) {
  switch (slot) {
    case steps::ProgressOf::kDownload: return "①今週開催取得";
    case steps::ProgressOf::kDayBefore: return "④前日固定";
    case steps::ProgressOf::kPredict: return "⑤計算";
    case steps::ProgressOf::kPredictHorse: return "⑤計算（馬の記録）";
  }
  return {};
}

// `text` under `label`, as the command line prints a step's line.
inline std::string Labelled(std::string_view label, const std::string& text) {
  return label.empty() ? text : std::string(label) + ": " + text;
}

// A text in the command line's words: a step to run first that is a button of the odds windows,
// or ② with the main window's cancellation option, is named as the sub-command that stands for it
// here; the settings button's remedy becomes --recordings where a recording folder is meant, and
// the main window's button otherwise; a window's instruction about its own buttons becomes what
// applies here.
inline std::string CommandLineWording(std::string text) {
  static constexpr std::pair<std::string_view, std::string_view> kCommands[] = {
      {"先にⅠ　速報情報(一括）の「Ⅱ　速報オッズ情報」を", "先に radadovur-cli realtime-odds を"},
      {"先に今週オッズ取得を", "先に radadovur-cli odds を"},
      // The main window's cancellation option is --cancel here, wherever ② with it is named.
      {"先に②構造・中止処理（中止処理を選択して）を", "先に radadovur-cli structure --cancel を"},
      {"②構造・中止処理（中止処理を選択して）", "②構造・中止処理（radadovur-cli structure --cancel）"},
      {"「設定」ボタンで記録フォルダを確かめて下さい。",
       "記録フォルダ（--recordings RDIR で指定します）を確かめて下さい。"},
      {"続くときは「設定」ボタンでJV-Linkの設定と記録フォルダを確かめて下さい。",
       "続くときは記録フォルダ（--recordings RDIR で指定します）を確かめて下さい。"},
      // What only the settings dialog sets (the service key): the windows' button, named as such.
      {"「設定」ボタンで", "radadovur の主画面の「設定」ボタンで"},
      {steps::kCancellationEndText, "中止処理終了"},
      {steps::kPackageMissingCaption, steps::kPackageSetupCaption},
  };
  for (const auto& [window, command] : kCommands)
    for (size_t at = text.find(window); at != std::string::npos; at = text.find(window, at + command.size()))
      text.replace(at, window.size(), command);
  return text;
}

// Whether standard output and standard error are one terminal, whose screen shows a line
// printed on both twice.
inline bool OneScreen() {
  struct stat out {
  }, err{};
  return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         ::fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

// `text` on one line: its line ends become spaces.
inline std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// What the command line's handler of Ctrl-C, SIGTERM and SIGPIPE (main.cpp) shares with its host:
// a handler may only set a flag. A stop was asked for; a step holds the program folder, so that
// the stop is the step's to make (before that the handler ends the command).
inline volatile std::sig_atomic_t stop_signalled = 0;
inline volatile std::sig_atomic_t step_holds_folder = 0;

#ifdef RADADOVUR_HELD_CLI
// Only in the tests' build of the command line (tests/CMakeLists.txt): keeps a step that holds
// the folder until the test lets it go (tests/support/held_cli_hold.cpp).
void HoldStepForTest();
#endif

// The command line's stand-in for a window: status texts and messages go to standard output;
// a signal stops a step as a window's close does (stop_signalled), and a question is answered
// No. On a terminal a long stretch without a text shows the step's progress as the window's bars
// do, one line at most every second (kPace): the bar's value, a text held back (HoldText), or,
// at a boundary of the step without either, that the step is still working. Into a file or a
// pipe no progress is printed, so that the output stays the same from run to run.
class ConsoleHost : public steps::StepHost {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kPace = std::chrono::seconds(1);

  explicit ConsoleHost(bool terminal = ::isatty(STDOUT_FILENO) == 1) : terminal_(terminal) {}

  ~ConsoleHost() override { FlushPending(); }

  void SetStatus(steps::StatusOf slot, const std::string& text) override {
    const auto label = PrintedLabel(slot);
    if (!label) return;
    // The window's caption of a missing model package, after a message that said so: said once.
    if (slot == steps::StatusOf::kModelPackage && CommandLineWording(text) == steps::kPackageSetupCaption &&
        !last_message_.empty() && last_message_.starts_with(steps::kPackageMissingText))
      return;
    // Kept until the next line: a failure message that tells the same text replaces it.
    FlushPending();
    pending_ = Labelled(*label, CommandLineWording(text));
    pending_text_ = text;
    pending_at_ = Now();
  }
  void SetBackColour(steps::StatusOf, uint32_t) override {}
  void Message(const std::string& text) override {
    // Two fetches of one command that fail for one cause (the odds' two buttons on one recording
    // folder) say it once.
    if (!text.empty() && messages_.count(text)) return;
    messages_.insert(text);
    Print("メッセージ: " + CommandLineWording(text));
    said_ += text + "\n";
    last_message_ = text;
  }
  // The summary as a message, then the whole list, indented. A status text just set to the same
  // report in one line (a window's box that shows it all) is not printed as well, nor a line of
  // the list that a message of the command told already (the odds' two fetches failing for one
  // cause).
  void FailureMessage(const common::FailureReport& report) override {
    if (pending_text_ == OneLine(report.Text())) DropPending();
    std::string text = "メッセージ: " + CommandLineWording(report.summary);
    bool told = false;
    for (const std::string& line : report.lines) {
      if (!Said(line)) {
        text += "\n  " + CommandLineWording(line);
      } else if (!told) {
        told = true;
        text += "\n  （上に出ている失敗と同じです）";
      }
    }
    Print(text);
    said_ += report.Text() + "\n";
  }
  // Whether a message has told this text already.
  bool Said(const std::string& text) const { return said_.find(text) != std::string::npos; }
  // The first line of the last message: a refusal's one line.
  std::string LastMessageLine() const { return CommandLineWording(last_message_.substr(0, last_message_.find('\n'))); }
  // A line of the command's own (a list it prints), after the step's texts.
  void PrintLine(const std::string& line) { Print(line); }
  // Prints a status text still kept (before the command writes to standard error).
  void FlushPending() {
    if (pending_.empty()) return;
    std::string line = std::move(pending_);
    const Clock::time_point at = pending_at_;
    DropPending();
    const bool held_first = holding_;
    Print(line);
    // The pace counts from when the step set the text (unless a held text came out just now).
    if (held_first) return;
    last_line_ = at;
    if (*started_ > at) started_ = at;
  }
  bool Ask(const std::string& text) override {
    Print("確認: " + text + "（いいえ）");
    return false;
  }
  void BeginProgress(steps::ProgressOf slot, int64_t total) override {
    bar_ = slot;
    bar_total_ = total > 0 ? total : 0;
    bar_value_ = -1;
    bar_shown_ = -1;
  }
  void SetProgress(steps::ProgressOf slot, int64_t value) override {
    if (!bar_ || *bar_ != slot) BeginProgress(slot, 100);
    bar_value_ = value;
    ShowProgressWhenDue();
  }
  void EndProgress(steps::ProgressOf slot) override {
    if (bar_ && *bar_ == slot) bar_.reset();
  }
  // The step reads its stop at its boundaries: there the command line shows what it kept back
  // (AtBoundary). The host is never const; the stop is asked through the step's context.
  bool StopRequested() const override {
    const_cast<ConsoleHost*>(this)->AtBoundary();
    return stop_signalled != 0;
  }
  void HoldingFolder() override {
    step_holds_folder = 1;
#ifdef RADADOVUR_HELD_CLI
    HoldStepForTest();
#endif
  }
  // The step works on: its text shows meanwhile; on a terminal, a long stretch without a line
  // says that it is still working.
  void AtBoundary() {
    FlushPending();
    ShowProgressWhenDue();
    if (!terminal_ || !last_line_ || Now() - *last_line_ < kPace) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Now() - *started_).count();
    PrintNow("処理中です（開始から " + std::to_string(seconds) + " 秒）");
  }

 protected:
  // The time the pace is measured by (a test's own clock).
  virtual Clock::time_point Now() const { return Clock::now(); }

  // Prints `line` (and the held text before it); every printed line restarts the pace.
  void Print(const std::string& line) {
    if (!pending_.empty()) FlushPending();
    FlushHeld();
    PrintNow(line);
  }

  // A text that the window would overwrite many times a second (a counter): kept, and printed
  // before the next line, or on a terminal once a second has passed without a line.
  void HoldText(std::string line) {
    held_ = std::move(line);
    holding_ = true;
    ShowProgressWhenDue();
  }
  void FlushHeld() {
    if (!holding_) return;
    holding_ = false;
    PrintNow(held_);
    held_.clear();
  }

 private:
  void DropPending() {
    pending_.clear();
    pending_text_.clear();
  }
  void PrintNow(const std::string& line) {
    // A record's field keeps its blanks to its width (a horse's name): a line ends at its last word.
    const size_t end = line.find_last_not_of(' ');
    std::printf("%s\n", line.substr(0, end == std::string::npos ? 0 : end + 1).c_str());
    std::fflush(stdout);
    last_line_ = Now();
    if (!started_) started_ = last_line_;
  }

  void ShowProgressWhenDue() {
    if (!terminal_) return;
    const bool bar_moved = bar_ && bar_value_ >= 0 && bar_value_ != bar_shown_;
    if (!holding_ && !bar_moved) return;
    if (!last_line_) started_ = last_line_ = Now();  // the pace starts with the step
    if (Now() - *last_line_ < kPace) return;
    if (holding_) {
      FlushHeld();
      return;
    }
    bar_shown_ = bar_value_;
    PrintNow(Labelled(PrintedLabel(*bar_), std::to_string(bar_value_) + " / " + std::to_string(bar_total_)));
  }

  bool terminal_;
  std::optional<Clock::time_point> started_;
  std::optional<Clock::time_point> last_line_;
  std::optional<steps::ProgressOf> bar_;
  int64_t bar_total_ = 0;
  int64_t bar_value_ = -1;
  int64_t bar_shown_ = -1;
  // A plain string and a flag: GCC 12 warns (wrongly) about an optional string here.
  std::string held_;
  bool holding_ = false;
  // What the messages said, so that no failure is printed twice.
  std::string said_;
  std::set<std::string> messages_;
  std::string last_message_;
  // The last status line, not printed yet, and the step's text it shows.
  std::string pending_;
  std::string pending_text_;
  Clock::time_point pending_at_{};
};

// The host of `predict`: while the builder reads the horse records it writes a counter text into
// Text3 for each one; the command line holds such a text back (see HoldText).
class PredictConsoleHost : public ConsoleHost {
 public:
  using ConsoleHost::ConsoleHost;
  ~PredictConsoleHost() override { FlushHeld(); }
  void SetStatus(steps::StatusOf slot, const std::string& text) override {
    if (slot == steps::StatusOf::kPredict && !text.empty() && text[0] >= '0' && text[0] <= '9') {
      FlushPending();
      HoldText(Labelled(*PrintedLabel(slot), text));
      return;
    }
    ConsoleHost::SetStatus(slot, text);
  }
};

// Prints to standard error what the step's failures come to, once: for a refusal its one line
// (what its message began with: what is missing, the step to run first), never a list or a
// count; when the messages have told the failures, one summary line that agrees with that list
// (its first line, the true counts: every exit 1 leaves its first failure on standard error);
// otherwise the list itself, grouped as a window lists it. Returns the exit code (0 when
// there are none; kStoppedExit for a step stopped before its decision, which main says).
inline int ReportFailures(const common::StepFailures& failures, ConsoleHost* host = nullptr) {
  if (host) host->FlushPending();
  if (failures.stopped) return kStoppedExit;
  if (failures.empty()) return 0;
  if (failures.refused) {
    std::string line = host ? host->LastMessageLine() : std::string();
    // Both on one screen, the message said it already.
    if (!line.empty() && OneScreen()) return 1;
    if (line.empty()) line = CommandLineWording(failures.items.front().ToString());
    std::fprintf(stderr, "%s\n", line.substr(0, line.find('\n')).c_str());
    return 1;
  }
  // The passes left undone are listed only with failures the messages have not told: alone they
  // would stand first where the failure that left them undone belongs.
  std::vector<std::string> untold, left_undone, left_undone_untold;
  for (const common::FailureGroup& group : common::GroupFailures(failures)) {
    const bool said = host && host->Said(failures.items[group.first].ToString());
    if (group.skipped) {
      left_undone.push_back(group.line);
      if (!said) left_undone_untold.push_back(group.line);
    } else if (!said) {
      untold.push_back(group.line);
    }
  }
  // One line each: a failure told on several lines (a JV-Link code and its explanation) too.
  const auto print = [](const std::string& line) {
    std::fprintf(stderr, "失敗: %s\n", OneLine(CommandLineWording(line)).c_str());
  };
  if (untold.empty() && failures.Failed() > 0) {
    print(common::FailureSummaryLine(failures));
    // The summary counts the passes left out: those no message listed are listed here.
    for (const std::string& line : left_undone_untold) print(line);
    return 1;
  }
  for (const std::string& line : untold) print(line);
  for (const std::string& line : left_undone) print(line);
  return 1;
}

}  // namespace radadovur::cli
