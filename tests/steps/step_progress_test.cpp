// What a step shows of a core pass's progress: each phase on its own controls, a bar only when
// its value changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steps/step_progress.h"
#include "support/recording_host.h"

namespace radadovur::testing {
namespace {

using common::Phase;
using steps::ProgressOf;
using steps::StatusOf;

struct Reported {
  Phase phase;
  int64_t done, total;
  std::string at;
};

// The host's events as "bar:value" or "text:slot:text", in order.
std::vector<std::string> Shown(const RecordingHost& host) {
  std::vector<std::string> out;
  for (const auto& e : host.events) {
    // The bar or slot is printed as its enum's integer value, so the strings built by Bar and Text
    // below match only through the same casts; events of any other kind, such as a message, appear
    // by their kind alone.
    if (e.kind == "progress") out.push_back("bar" + std::to_string(static_cast<int>(e.bar)) + ":" + e.text);
    else if (e.kind == "text") out.push_back("text" + std::to_string(static_cast<int>(e.slot)) + ":" + e.text);
    else out.push_back(e.kind);
  }
  return out;
}

// The string Shown makes for a bar set to a whole-number value.
std::string Bar(ProgressOf bar, int value) {
  return "bar" + std::to_string(static_cast<int>(bar)) + ":" + std::to_string(value);
}
std::string Text(StatusOf slot, const std::string& text) {
  return "text" + std::to_string(static_cast<int>(slot)) + ":" + text;
}

// Each case feeds its reports to a fresh host and compares everything shown, in order, so one
// extra repeat of an unchanged bar value fails the case.
TEST(StepProgress, ShowsEachPhaseOnTheControlsOfItsStep) {
  constexpr auto kBar1 = ProgressOf::kDayBefore, kBar3 = ProgressOf::kPredict, kBar4 = ProgressOf::kPredictHorse;
  const struct {
    const char* what;
    std::vector<Reported> reports;
    std::vector<std::string> shown;
  } kCases[] = {
      {"④'s races in percent",
       {{Phase::kDayBeforeRaces, 1, 3, ""}, {Phase::kDayBeforeRaces, 2, 3, ""}, {Phase::kDayBeforeRaces, 3, 3, ""}},
       {Bar(kBar1, 33), Bar(kBar1, 66), Bar(kBar1, 100)}},
      {"ids counted against 2000, longer lists keep the bar full",
       {{Phase::kDamIds, 1, 3000, "d1"},
        {Phase::kDamIds, 19, 3000, "d19"},
        {Phase::kDamIds, 20, 3000, "d20"},
        {Phase::kHorseIds, 2500, 3000, "h"},
        {Phase::kHorseIds, 3000, 3000, "h"}},
       {Bar(kBar3, 0), Bar(kBar3, 1), Bar(kBar3, 100)}},
      {"a horse master record in Text3 with its count, every one",
       {{Phase::kHorseRecords, 1, 400, "1234 父"}, {Phase::kHorseRecords, 2, 400, "5678 母父"}},
       {Text(StatusOf::kPredict, "1 1234 父"), Bar(kBar3, 0), Text(StatusOf::kPredict, "2 5678 母父")}},
      {"the build begun at 0, then the horses; the calculation on the same bar",
       {{Phase::kBuild, 0, 2, ""},
        {Phase::kBuild, 1, 2, "a"},
        {Phase::kBuild, 2, 2, "b"},
        {Phase::kCalculation, 1, 2, "a"},
        {Phase::kCalculation, 2, 2, "b"}},
       {Bar(kBar3, 0), Bar(kBar3, 50), Bar(kBar3, 100), Bar(kBar3, 50), Bar(kBar3, 100)}},
      {"the runs of the horse at hand on ProgressBar4; a phase without items at 0",
       {{Phase::kRuns, 3, 4, ""}, {Phase::kRuns, 4, 4, ""}, {Phase::kRuns, 0, 0, ""}},
       {Bar(kBar4, 75), Bar(kBar4, 100), Bar(kBar4, 0)}},
      {"⑥'s race at hand in the main window's Text5, every race",
       {{Phase::kRaces, 0, 2, "20240922中山11R予想中"}, {Phase::kRaces, 1, 2, "20240922中山12R予想中"}},
       {Text(StatusOf::kResults, "20240922中山11R予想中"), Text(StatusOf::kResults, "20240922中山12R予想中")}},
  };
  // Worked numbers: 1 of 3 shows 33 and 2 of 3 shows 66, the percent cut down to a whole number.
  // Ids count against 2000 whatever the total, so 1 and 19 both give 0, shown once; 20 gives 1;
  // 2500 passes 2000 and holds at 100, so 3000 shows nothing new. The horse records show the bar
  // only after the first record's text, since 2 of 400 is still 0.
  for (const auto& c : kCases) {
    RecordingHost host;
    // A default RunState is enough here, because only the host's events are checked.
    steps::StepProgress progress({common::RunState(), host, common::SystemEnv()});
    for (const Reported& r : c.reports) progress.Report(r.phase, r.done, r.total, r.at);
    EXPECT_EQ(Shown(host), c.shown) << c.what;
  }
}

TEST(StepProgress, PassesTheStopAndAMessageToTheHost) {
  RecordingHost host;
  steps::StepProgress progress({common::RunState(), host, common::SystemEnv()});
  // StopRequested reads the host's stop flag on each call: it turns true once host.stop is set
  // after construction.
  EXPECT_FALSE(progress.StopRequested());
  host.stop = true;
  EXPECT_TRUE(progress.StopRequested());
  progress.Message("コード表を読めません");
  // A message records just one "message" event, with no bar or text beside it.
  EXPECT_EQ(Shown(host), (std::vector<std::string>{"message"}));
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"コード表を読めません"});
}

}  // namespace
}  // namespace radadovur::testing
