#pragma once
#include <string>

#include "common/day_files.h"
#include "common/status.h"
#include "export/web_race_texts.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The block-editor mark-up of a course-day: "furlong_gate_wp/<Year><MonthDay>-<course word>.txt",
// one heading, ticket table and runner table per race in block comments, and "Finish" after race
// 12 when it was added to a file begun by an earlier race. No head; UTF-8 with CR LF.
namespace radadovur::exports {

inline constexpr std::string_view kWpFolder = "furlong_gate_wp/";

std::string WpDayFilePath(const std::string& app_path, const WebRace& web);

// The race's three blocks (heading, tickets, runners).
std::string WpRaceBlock(const results::RaceAtHand& current, const WebRace& web, const WebRaceTexts& texts,
                        common::StepFailures& failures);

// One results pass's writer: the first race of a course-day in the pass begins its file (an
// earlier pass's file is replaced), every later race of it, also one that comes back after other
// days' races, is added at its end.
class WpBlocksWriter {
 public:
  // Its day files go through `env` (the pass's).
  explicit WpBlocksWriter(const common::Env& env) : files_(env) {}

  void Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
             common::StepFailures& failures);
  // The day files this pass wrote: the pass puts back the days of races that failed.
  common::DayFiles& day_files() { return files_; }

 private:
  common::DayFiles files_;
};

}  // namespace radadovur::exports
