#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_files.h"
#include "common/status.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// What the results pass calls besides its own steps: the procedures of its later stages (runner
// files, runner figures, tickets, bet lists, rate tables) and the eleven per-race writers of the
// documents, the formation strategy and the exports. Each takes what it reads and what it writes:
// the pass's data (read only once built), the race at hand, the day's tallies.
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
// function is a stage not built yet and is passed over.
using PassStage = std::function<void(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                                     common::StepFailures& failures)>;

// Called by a stage that works through every race at once (the runner files) between two
// races, so that whoever watches the pass may handle its events while it runs (Progress::Yield).
using BetweenRaces = std::function<void()>;
using AllRacesStage =
    std::function<RunnerFileFindings(const std::string& app_path, const PassData& pass, common::StepFailures& failures,
                                     const BetweenRaces& between_races)>;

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

// The per-race writers, called in this order. Each reads the pass's data and the race at hand;
// the result and formation documents add the race's hits to the day's tallies. Each returns the
// failure at which it stopped.
class RaceWriters {
 public:
  virtual ~RaceWriters() = default;
  virtual common::Status WriteShutsubahyoDocument(const std::string& app_path, const PassData& pass,
                                                  const RaceAtHand& race) = 0;
  virtual common::Status WriteLupDocuments(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                                           DayTallies& tallies) = 0;
  virtual common::Status WritePcDocuments(const std::string& app_path, const PassData& pass, const RaceAtHand& race,
                                          DayTallies& tallies) = 0;
  virtual common::Status WriteTwiDocument(const std::string& app_path, const PassData& pass,
                                          const RaceAtHand& race) = 0;
  virtual common::Status WriteTanfukuCsv(const std::string& app_path, const PassData& pass, const RaceAtHand& race) = 0;
  virtual common::Status WriteTanfuku2Csv(const std::string& app_path, const PassData& pass,
                                          const RaceAtHand& race) = 0;
  virtual common::Status WriteTanshoCsv(const std::string& app_path, const PassData& pass, const RaceAtHand& race) = 0;
  virtual common::Status WriteYosouPage(const std::string& app_path, const PassData& pass, const RaceAtHand& race) = 0;
  virtual common::Status WriteWpBlocks(const std::string& app_path, const PassData& pass, const RaceAtHand& race) = 0;
  virtual common::Status WritePdfPage(const std::string& app_path, const PassData& pass, const RaceAtHand& race) = 0;
  virtual common::Status WriteSokudoDayCsv(const std::string& app_path, const PassData& pass,
                                           const RaceAtHand& race) = 0;
  // Before the pass's first race: each writer forgets the files and races of an earlier pass.
  virtual void BeginPass() {}
  // Adds to `paths` the files of that race alone that the writers write beyond the win bet list
  // (RaceFileNames): a race that gets nothing written loses them, and a race left out says which
  // of them are there. The files of a meeting day are not among them: they leave a race out by
  // themselves.
  virtual void AddRaceFiles(const std::string& /*app_path*/, std::string_view /*race_key*/, const CodeTable& /*codes*/,
                            std::vector<std::string>& /*paths*/) {}
  // After a race: the writers write each day file whose day is over (`day_over(races)`), unless
  // its day has a race in `failed` (race key -> why its files were not all written): such a
  // file keeps its bytes from before the pass (common::DayFiles::Finish).
  virtual void FinishDays(const std::function<bool(std::string_view races)>& /*day_over*/,
                          const std::map<std::string, common::Status>& /*failed*/, common::StepFailures& /*failures*/) {
  }
  // At the pass's end: every day file not written yet is finished; `kept` gets the day files
  // that keep their earlier bytes (common::DayFiles::EndPass).
  virtual void EndPass(const std::map<std::string, common::Status>& /*failed*/,
                       std::vector<common::KeptDayFile>& /*kept*/, common::StepFailures& /*failures*/) {}
};

// One writer called with what every writer may take: those that keep no tally leave `tallies`.
using RaceWriterFunction = common::Status (*)(RaceWriters& writers, const std::string& app_path, const PassData& pass,
                                              const RaceAtHand& race, DayTallies& tallies);
template <common::Status (RaceWriters::*Write)(const std::string&, const PassData&, const RaceAtHand&)>
common::Status CallWriter(RaceWriters& writers, const std::string& app_path, const PassData& pass,
                          const RaceAtHand& race, DayTallies& /*tallies*/) {
  return (writers.*Write)(app_path, pass, race);
}
template <common::Status (RaceWriters::*Write)(const std::string&, const PassData&, const RaceAtHand&, DayTallies&)>
common::Status CallTallyingWriter(RaceWriters& writers, const std::string& app_path, const PassData& pass,
                                  const RaceAtHand& race, DayTallies& tallies) {
  return (writers.*Write)(app_path, pass, race, tallies);
}

// The writers in their calling order, with the documents or files they write as the failure
// list names them, and whether they add to the day's tallies (the rate tables read them).
struct RaceWriterCall {
  std::string_view name;
  std::string_view written;
  RaceWriterFunction write;
  bool tallies = false;
};
inline constexpr std::array<RaceWriterCall, 11> kRaceWriterOrder = {{
    {"WriteShutsubahyoDocument", "出馬表（SHUTSUBAHYO）", &CallWriter<&RaceWriters::WriteShutsubahyoDocument>},
    {"WriteLupDocuments", "予想結果文書（TEKICHU …lup.txt）", &CallTallyingWriter<&RaceWriters::WriteLupDocuments>,
     true},
    {"WritePcDocuments", "フォーメーション文書（TEKICHU …lupPC.txt）",
     &CallTallyingWriter<&RaceWriters::WritePcDocuments>, true},
    {"WriteTwiDocument", "的中速報（TEKICHU …twi.txt）", &CallWriter<&RaceWriters::WriteTwiDocument>},
    {"WriteTanfukuCsv", "単複CSV（TANFUKU）", &CallWriter<&RaceWriters::WriteTanfukuCsv>},
    {"WriteTanfuku2Csv", "単複CSV（TANFUKU2）", &CallWriter<&RaceWriters::WriteTanfuku2Csv>},
    {"WriteTanshoCsv", "単勝買い目CSV（TANSHO）", &CallWriter<&RaceWriters::WriteTanshoCsv>},
    {"WriteYosouPage", "予想ページ（furlong_gate_yosou）", &CallWriter<&RaceWriters::WriteYosouPage>},
    {"WriteWpBlocks", "ブロックエディタ用ページ（furlong_gate_wp）", &CallWriter<&RaceWriters::WriteWpBlocks>},
    {"WritePdfPage", "印刷用ページ（furlong_gate_wp …_pdf.txt）", &CallWriter<&RaceWriters::WritePdfPage>},
    {"WriteSokudoDayCsv", "速度ファイル（SOKUDO）", &CallWriter<&RaceWriters::WriteSokudoDayCsv>},
}};

// Writers whose subsystems are not there yet: each writes nothing.
class NoRaceWriters final : public RaceWriters {
 public:
  using Pass = const PassData&;
  using Race = const RaceAtHand&;
  common::Status WriteShutsubahyoDocument(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteLupDocuments(const std::string&, Pass, Race, DayTallies&) override { return {}; }
  common::Status WritePcDocuments(const std::string&, Pass, Race, DayTallies&) override { return {}; }
  common::Status WriteTwiDocument(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteTanfukuCsv(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteTanfuku2Csv(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteTanshoCsv(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteYosouPage(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteWpBlocks(const std::string&, Pass, Race) override { return {}; }
  common::Status WritePdfPage(const std::string&, Pass, Race) override { return {}; }
  common::Status WriteSokudoDayCsv(const std::string&, Pass, Race) override { return {}; }
};

}  // namespace radadovur::results
