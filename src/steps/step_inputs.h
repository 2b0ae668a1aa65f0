#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/names.h"
#include "common/status.h"
#include "steps/step_context.h"
#include "steps/week_record.h"

// What a step needs from the steps before it: that the week's record shows them finished for the
// current download, and their files. A step looks before it changes anything; when a step before
// it has not finished or one of its files is missing it refuses with one message that names the
// earliest such step (and the missing files), and its finished text is never shown. A file that
// exists, even empty, is the step's to read.
namespace radadovur::steps {

// The producers of the week's steps, as the table has them.
inline constexpr const ProducerStep& kDownloadStep = RowOf(WeekStep::kDownload).producer;
inline constexpr const ProducerStep& kStructureStep = RowOf(WeekStep::kStructure).producer;
inline constexpr const ProducerStep& kCancellationStep = RowOf(WeekStep::kCancellation).producer;
inline constexpr const ProducerStep& kDayBeforeStep = RowOf(WeekStep::kDayBefore).producer;
inline constexpr const ProducerStep& kPredictStep = RowOf(WeekStep::kPredict).producer;
inline constexpr const ProducerStep& kResultsStep = RowOf(WeekStep::kResults).producer;
// The start-up, which makes the working folders: before every step of the week.
inline constexpr ProducerStep kStartupStep{0, "作業フォルダ", "起動時の処理"};

// The working folders the results pass writes into, which only the start-up makes (FUKUSHO and
// furlong_gate_pdf stay empty; ② and ⑤ make their own folders).
inline constexpr std::array<std::string_view, 15> kResultsFolders = {
    "KAIME",     "RACE",   "SHUTSUBAHYO", "TEKICHU",         "TANFUKU",
    "TANFUKU2",  "TANSHO", "UMAREN",      "UMATAN",          "SANRENPUKU",
    "SANRENTAN", "WIDE",   "SOKUDO",      "furlong_gate_wp", "furlong_gate_yosou"};
static_assert(kResultsFolders.size() + 4 == common::names::kWorkingFolders.size());

// The missing inputs of the earliest step that has not finished or whose files are missing.
class MissingInputs {
 public:
  // Looks through `env` (the step's, before its staging).
  MissingInputs(const common::Env& env, std::string app_path) : env_(env), app_path_(std::move(app_path)) {}

  // Notes `name` (relative to the program folder) as missing when no file is there.
  void Need(std::string_view name, const ProducerStep& producer);
  // Notes files of `producer` as missing (for inputs that exist but are another week's).
  void Missing(std::vector<std::string> names, size_t more, const ProducerStep& producer);
  // Notes the working folder `folder` as missing when nothing is there: the start-up makes it,
  // and it comes before every step. Only the first missing folder is named (one cause, one line).
  void NeedWorkingFolder(std::string_view folder);
  // Notes `producer` as not finished for the current download; `why` names the week's record
  // (and its damage, when that is the reason).
  void NotFinished(const ProducerStep& producer, common::Status why);

  bool empty() const { return producer_ == nullptr; }
  const std::string& app_path() const { return app_path_; }
  const common::Env& env() const { return env_; }

  // "<files>がありません。先に<button>を実行して下さい。<step>は行いませんでした。" and the names;
  // for a step not finished "<button>が終わった記録がありません（…）。先に<button>を…"; for a
  // working folder "作業フォルダ「…」がありません。先に起動時の処理を行って下さい（…）。…".
  std::string Text(std::string_view step) const;

  // When something is missing: the message, each missing file in `failures`, `failures.refused`;
  // true. False when nothing is missing.
  bool Refuse(std::string_view step, StepEvents& events, common::StepFailures& failures) const;

 private:
  common::Env env_;
  std::string app_path_;
  const ProducerStep* producer_ = nullptr;
  std::vector<std::string> names_;
  std::vector<common::Status> why_;
  size_t more_ = 0;
  bool not_finished_ = false;
};

// Every step that `step` reads from (and, with `itself`, `step` too) and that the week's record
// does not show finished for the current download (the cancellation only when it ran since ② or
// is due). A damaged or unreadable record names itself and the step to run first, ①.
void NeedFinished(MissingInputs& missing, WeekStep step, bool itself = false);

// Everything `step` needs besides the steps before it: the table's files, the payouts of ① for ④
// once the results are final, ⑥'s inputs, the realtime results' files of ⑥.
void NeedStepInputs(MissingInputs& missing, WeekStep step);

// Step ⑥'s inputs: the store of step ②, the payouts of step ① once the results are final, and
// this week's expanded records of step ⑤ (missing when no runner of a listed race has them).
void NeedResultsInputs(MissingInputs& missing);

// The files the results pass leaves for the race viewer and the realtime results: the race
// details, and the race's runner file when `race_key` is given.
void NeedResultsOutputs(MissingInputs& missing, std::string_view race_key = {});

}  // namespace radadovur::steps
