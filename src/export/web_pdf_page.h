#pragma once
#include <string>

#include "common/day_files.h"
#include "common/status.h"
#include "export/web_race_texts.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The printable meeting-day page: "furlong_gate_wp/<Year><MonthDay>_<course word>_pdf.txt", the
// page head once, a section per race (race links, race line, tickets, runners) and, after race 12
// added to a page begun by an earlier race, the page footer. UTF-8 with CR LF.
namespace radadovur::exports {

std::string PdfPagePath(const std::string& app_path, const WebRace& web);

// The page head as the race that begins the page writes it.
std::string PdfPageHead(const WebRace& web, const WebRaceTexts& texts);
// The page footer, from the end of the main column to "</html>".
std::string PdfPageFooter();

// One results pass's writer: the first race of a meeting day in the pass begins its page (an
// earlier pass's page is replaced) with the head, every later race of it, also one that comes
// back after other days' races, adds its section at the end.
class PdfPageWriter {
 public:
  // Its day files go through `env` (the pass's).
  explicit PdfPageWriter(const common::Env& env) : files_(env) {}

  void Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
             common::StepFailures& failures);
  // The day files this pass wrote: the pass puts back the days of races that failed.
  common::DayFiles& day_files() { return files_; }

 private:
  common::DayFiles files_;
};

}  // namespace radadovur::exports
