#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// The stages of the results pass besides its own steps (runner files, runner figures, tickets, bet
// lists, rate tables); its writers are results/race_writer.h. Each takes what it reads and what
// it writes: the pass's data (read only once built), the race at hand, the day's tallies.
namespace radadovur::results {

// What the runner-file stages before the race loop found: the races the later passes leave out
// and the race table's weather cells. The pass adds them to its data before the race loop.
struct RunnerFileFindings {
  // Races with a runner that cannot be trusted (PassData::UntrustedRaces); of them, those left out
  // only for horses that failed in ⑤, each named with its horses (PassData::PredictLeftOutRaces).
  std::set<std::string> UntrustedRaces;
  std::vector<std::string> PredictLeftOutRaces;
  // Races whose runner file was not written, and races with runs that could not be read now.
  std::map<std::string, common::Status> UnwrittenRunnerFiles;
  std::map<std::string, common::Status> UnreadRaces;
  // RaceTable column 11 (weather and going) by list position, where the runs give one.
  std::map<int, std::string> WeatherGoing;
};

// A stage of a race: adds each item it could not do to `failures` and goes on. An empty
// function is passed over: a caller may run the pass with some of its stages only.
using PassStage = std::function<void(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                                     common::StepFailures& failures)>;

// A stage that works through every race at once (the runner files).
using AllRacesStage = std::function<RunnerFileFindings(const std::string& app_path, const PassData& pass,
                                                       common::StepFailures& failures)>;

// The rate tables of a race: the day's rates from its `tallies`, and the day's tables written
// through `files` (the pass's, which a meeting day with a race that failed leaves as they were).
using TallyStage = std::function<void(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                                      DayTallies& tallies, common::DayFiles& files, common::StepFailures& failures)>;

struct RaceStepHooks {
  // Before the race loop and the race table's load: every race's entries into its runner file.
  AllRacesStage PutEntries;
  // Before the race loop, after the race table's load: every runner's runs into its runner record.
  AllRacesStage CopyRuns;
  // Per race, first: runner figures and reliability marks, ranking and the runner files of the
  // ticket folder, then the pairs (scores, sorting, the pair sort file).
  PassStage RunnerFiguresAndPairs;
  // Per race, after its progress text: the bet lists and the remaining sort files.
  PassStage BetListsAndSortFiles;
  // Per race, after its writers, with the results final: the day's rates and its two rate tables.
  TallyStage RateTables;
};

}  // namespace radadovur::results
