#include "results/results_pass.h"

#include <filesystem>

#include "common/names.h"
#include "results/results_files.h"
#include "results_fixture.h"
#include "support/data_names.h"

namespace radadovur::results {
namespace {

using common::Status;
using testing::PayoutRec;
using testing::RaceRec;
using testing::RaceSpec;
using testing::Text5;

// Race `number` at 中山 on 2024-09-22.
std::string Race(const std::string& number, const std::string& category = "2") {
  RaceSpec spec;
  spec.race = number;
  spec.category = category;
  return RaceRec(spec);
}

// The writers of the pass as the failure list names them, in their order, with the two that show
// the hits.
struct WriterName {
  std::string_view name;
  std::string_view written;
  bool shows_hits = false;
};
constexpr WriterName kWriters[] = {
    {"WriteShutsubahyoDocument", "出馬表（SHUTSUBAHYO）"},
    {"WriteLupDocuments", "予想結果文書（TEKICHU …lup.txt）", true},
    {"WritePcDocuments", "フォーメーション文書（TEKICHU …lupPC.txt）", true},
    {"WriteTwiDocument", "的中速報（TEKICHU …twi.txt）"},
    {"WriteTanfukuCsv", "単複CSV（TANFUKU）"},
    {"WriteTanfuku2Csv", "単複CSV（TANFUKU2）"},
    {"WriteTanshoCsv", "単勝買い目CSV（TANSHO）"},
    {"WriteYosouPage", "予想ページ（furlong_gate_yosou）"},
    {"WriteWpBlocks", "ブロックエディタ用ページ（furlong_gate_wp）"},
    {"WritePdfPage", "印刷用ページ（furlong_gate_wp …_pdf.txt）"},
    {"WriteSokudoDayCsv", "速度ファイル（SOKUDO）"},
};

// What the logging writers share: they log their calls ("<name> <RaceIndex>") into the host's
// event list, fail where told and keep what they were given last; the pass's one hit check adds
// to the day's tallies as told.
struct WriterLog {
  explicit WriterLog(testing::RecordingHost& host) : host(host) {}
  testing::RecordingHost& host;
  std::string fail_writer;
  int fail_race = 0;
  std::function<void(DayTallies&)> count = [](DayTallies&) {};
  // The tallies as the last writer saw them.
  DayTallies tallies;
  int16_t results_final = -1;  // PassData::ResultsFinal as the last writer saw it
  RaceAtHand race;             // the race at hand as the last writer saw it
};

class LoggingWriter final : public RaceWriter {
 public:
  LoggingWriter(const WriterName& name, WriterLog& log) : name_(name), log_(log) {}
  std::string_view Written() const override { return name_.written; }
  bool ShowsHits() const override { return name_.shows_hits; }
  common::Status Write(const std::string&, const PassData& pass, const RaceAtHand& at_hand,
                       const DayTallies& tallies) override {
    testing::LogCall(log_.host, std::string(name_.name) + " " + std::to_string(at_hand.RaceIndex));
    log_.results_final = pass.ResultsFinal;
    log_.race = at_hand;
    log_.tallies = tallies;
    if (name_.name == log_.fail_writer && at_hand.RaceIndex == log_.fail_race)
      return common::Status::IoError("TEKICHU/x.txt", "cannot write TEKICHU/x.txt");
    return {};
  }

 private:
  const WriterName& name_;
  WriterLog& log_;
};

class TellingCheck final : public HitCheck {
 public:
  explicit TellingCheck(WriterLog& log) : log_(log) {}
  void Count(const PassData&, const RaceAtHand&, DayTallies& tallies) override { log_.count(tallies); }

 private:
  WriterLog& log_;
};

RaceWriterList LoggingWriters(WriterLog& log) {
  RaceWriterList list;
  list.AddCheck(std::make_unique<TellingCheck>(log));
  for (const WriterName& name : kWriters) list.Add(std::make_unique<LoggingWriter>(name, log));
  return list;
}

class ResultsPassTest : public testing::ResultsFolder {
 protected:
  void SetUp() override {
    ResultsFolder::SetUp();
    Put("JRACODE/CodeTable.csv", testing::SmallCodeTable());
  }
  // Hooks that log their stage and RaceIndex: "8" the runner files, "13" the figures and pairs
  // (with the runner count), "15" the bet lists, "17" the rate tables.
  RaceStepHooks LoggingHooks() {
    auto& host = host_;
    RaceStepHooks hooks;
    hooks.PutEntries = [&host](const std::string&, const PassData&, common::StepFailures&) {
      testing::LogCall(host, "8 entries");
      return RunnerFileFindings{};
    };
    hooks.CopyRuns = [&host](const std::string&, const PassData& pass, common::StepFailures&) {
      testing::LogCall(host, "8 runs " + std::to_string(pass.RaceTable.size()));
      return RunnerFileFindings{};
    };
    hooks.RunnerFiguresAndPairs = [&host](const std::string&, const PassData&, RaceAtHand& race,
                                          common::StepFailures&) {
      testing::LogCall(host, "13 " + std::to_string(race.RaceIndex) + " n=" + std::to_string(race.RunnerCount));
    };
    hooks.BetListsAndSortFiles = [&host](const std::string&, const PassData&, RaceAtHand& race, common::StepFailures&) {
      testing::LogCall(host, "15 " + std::to_string(race.RaceIndex));
    };
    hooks.RateTables = [&host](const std::string&, const PassData&, const RaceAtHand& race, DayTallies&,
                               common::DayFiles&, common::StepFailures&) {
      testing::LogCall(host, "17 " + std::to_string(race.RaceIndex));
    };
    return hooks;
  }
  ResultsPassOutcome Run(const RaceStepHooks& hooks) {
    return RunResultsPass(common::SystemEnv(), common::RunStateFor(dir_), host_, hooks, writer_list_);
  }
  std::vector<std::string> WriterCalls(int race) const {
    std::vector<std::string> calls;
    for (const WriterName& w : kWriters) calls.push_back(std::string(w.name) + " " + std::to_string(race));
    return calls;
  }

  testing::RecordingHost host_;
  WriterLog writers_{host_};
  RaceWriterList writer_list_ = LoggingWriters(writers_);
};

TEST_F(ResultsPassTest, ResultsModeRunsTheStepsOfARaceInOrder) {
  // The last race record decides: final.
  PutRecords(std::string(common::names::kRaNew), {Race("01"), Race("11", "7")});
  PutRecords(std::string(common::names::kHrThisWeek), {PayoutRec("20240922", "06", "11")});
  auto hooks = LoggingHooks();
  auto log_entries = hooks.PutEntries;
  hooks.PutEntries = [&](const std::string& app, const PassData& pass, common::StepFailures& f) {
    RunnerFileFindings found = log_entries(app, pass, f);
    Put(::radadovur::testing::NameOf(RaceRunnerFileName, "202409220611"), std::string(kRaceRunnerRecordLength, '\0'));
    return found;
  };

  const auto outcome = Run(hooks);
  EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.Texts().front();
  EXPECT_EQ(writers_.results_final, 1);
  EXPECT_EQ(outcome.RaceListItems,
            (std::vector<std::string>{"2024年09月22日06中山04回04日11R" + std::string(10, ' ') + "202409220611"}));
  std::vector<std::string> expected = {"8 entries", "8 runs 2", "13 1 n=1", Text5("20240922中山11R予想中"), "15 1"};
  for (const auto& call : WriterCalls(1)) expected.push_back(call);
  expected.push_back("17 1");
  EXPECT_EQ(testing::Timeline(host_), expected);
  EXPECT_EQ(writers_.race.CurrentPayoutRecord, PayoutRec("20240922", "06", "11"));
}

// A race without runner records is left out of every document and page; the failure list says
// so on the race's line, and the pass goes on.
TEST_F(ResultsPassTest, BeforeTheResultsTheRateTablesWaitAndMissingPayoutsAreNoFault) {
  PutRecords(std::string(common::names::kRaNew), {Race("01"), Race("02")});
  auto hooks = LoggingHooks();
  auto log_entries = hooks.PutEntries;
  // The entry pass gives race 01 two runners.
  hooks.PutEntries = [&](const std::string& app, const PassData& pass, common::StepFailures& f) {
    RunnerFileFindings found = log_entries(app, pass, f);
    Put(::radadovur::testing::NameOf(RaceRunnerFileName, "202409220601"),
        std::string(2 * kRaceRunnerRecordLength, '\0'));
    return found;
  };

  const auto outcome = Run(hooks);
  EXPECT_EQ(outcome.failures.Texts(),
            (std::vector<std::string>{
                "出走馬 レース 202409220602: 出走馬のレコードがありません。このレースは文書とページに載せません"}));
  EXPECT_EQ(writers_.results_final, 0);
  std::vector<std::string> steps;
  for (const auto& e : testing::Timeline(host_))
    if (e.rfind("1", 0) == 0) steps.push_back(e);
  EXPECT_EQ(steps, (std::vector<std::string>{"13 1 n=2", "15 1", "13 2 n=0", "15 2"}));
  EXPECT_EQ(writers_.race.CurrentPayoutRecord, "");
  EXPECT_EQ(writers_.race.RaceIndex, 2);
}

TEST_F(ResultsPassTest, TalliesRestartAtEachMeetingDaysFirstRace) {
  PutRecords(std::string(common::names::kRaNew), {Race("11", "7")});
  // Saturday's races 01 to 03, then Sunday's 01 and 02 at the same racecourse.
  PutRecords(std::string(common::names::kHrThisWeek),
             {PayoutRec("20240921", "06", "01", "04", "03"), PayoutRec("20240921", "06", "02", "04", "03"),
              PayoutRec("20240921", "06", "03", "04", "03"), PayoutRec("20240922", "06", "01", "04", "04"),
              PayoutRec("20240922", "06", "02", "04", "04")});
  // Every race hits: the hit check counts it, before the writers, which see it.
  writers_.count = [](DayTallies& tallies) {
    tallies.TierTally[kTierUmaren].Hits[0] += 1;
    tallies.TierTally[kTierUmaren].PayTotal[0] += 250;
    tallies.PcTally[kPcTansho1].HitRaces += 1;
    tallies.PcTally[kPcTansho1].HitText = "03";
    tallies.PcPoints[0].Points = 6;
    tallies.PcPoints[0].PointsTotal += 6;
  };
  std::vector<std::string> seen;
  RaceStepHooks hooks;
  hooks.PutEntries = [&](const std::string&, const PassData&, common::StepFailures&) {
    for (const char* key : {"202409210601", "202409210602", "202409210603", "202409220601", "202409220602"})
      Put(::radadovur::testing::NameOf(RaceRunnerFileName, key), std::string(kRaceRunnerRecordLength, '\0'));
    return RunnerFileFindings{};
  };
  hooks.RateTables = [&seen](const std::string&, const PassData&, const RaceAtHand&, DayTallies& tallies,
                             common::DayFiles&, common::StepFailures&) {
    const bool rate_kept =
        tallies.TierRate[kTierUmaren].HitRate[0].has_value() && tallies.PcTally[kPcTansho1].HitRate.has_value();
    seen.push_back(std::to_string(tallies.TierTally[kTierUmaren].Hits[0]) + " " +
                   std::to_string(tallies.TierTally[kTierUmaren].PayTotal[0]) + " " +
                   std::to_string(tallies.PcTally[kPcTansho1].HitRaces) + " " +
                   std::to_string(tallies.PcPoints[0].PointsTotal) + (rate_kept ? " rates" : ""));
    tallies.TierRate[kTierUmaren].HitRate[0] = 100.0;
    tallies.PcTally[kPcTansho1].HitRate = 100.0;
  };

  const auto outcome = Run(hooks);
  EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.Texts().front();
  EXPECT_EQ(seen, (std::vector<std::string>{"1 250 1 6", "2 500 2 12 rates", "3 750 3 18 rates", "1 250 1 6 rates",
                                            "2 500 2 12 rates"}));
  EXPECT_EQ(writers_.tallies.TierTally[kTierUmaren].Hits[0], 2);
  EXPECT_EQ(writers_.tallies.PcPoints[0].PointsTotal, 12);
}

// Each race starts with its own race at hand: a horse number above the runner count holds
// nothing of an earlier, larger race (a finishing mark left there would read as a dead heat).
TEST_F(ResultsPassTest, ARaceSeesNothingOfAnEarlierRace) {
  PutRecords(std::string(common::names::kRaNew), {Race("01"), Race("02")});
  auto hooks = LoggingHooks();
  hooks.PutEntries = [&](const std::string&, const PassData&, common::StepFailures&) {
    for (const char* key : {"202409220601", "202409220602"})
      Put(::radadovur::testing::NameOf(RaceRunnerFileName, key), std::string(kRaceRunnerRecordLength, '\0'));
    return RunnerFileFindings{};
  };
  hooks.RunnerFiguresAndPairs = [](const std::string&, const PassData&, RaceAtHand& race, common::StepFailures&) {
    if (race.RaceIndex == 1) race.PlaceMark[16] = race.ArrivalText[16] = race.PredRank[16] = "01";
  };
  const auto outcome = Run(hooks);
  EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.Texts().front();
  ASSERT_EQ(writers_.race.RaceIndex, 2);
  EXPECT_EQ(writers_.race.PlaceMark[16], "");
  EXPECT_EQ(writers_.race.ArrivalText[16], "");
  EXPECT_EQ(writers_.race.PredRank[16], "");
}

TEST_F(ResultsPassTest, FailuresAreNamedByStepAndRaceAndThePassGoesOn) {
  std::filesystem::remove(app_ + "JRACODE/CodeTable.csv");
  PutRecords(std::string(common::names::kRaNew), {Race("01"), Race("02")});
  auto hooks = LoggingHooks();
  hooks.RunnerFiguresAndPairs = [](const std::string&, const PassData&, RaceAtHand& race, common::StepFailures& f) {
    if (race.RaceIndex == 1) f.Add(common::Status::InvalidArgument("SpeedToTimeText", "speed 0"));
  };
  writers_.fail_writer = "WriteLupDocuments";
  writers_.fail_race = 2;
  hooks.PutEntries = [&](const std::string&, const PassData&, common::StepFailures&) {
    for (const char* key : {"202409220601", "202409220602"})
      Put(::radadovur::testing::NameOf(RaceRunnerFileName, key), std::string(kRaceRunnerRecordLength, '\0'));
    return RunnerFileFindings{};
  };

  const auto outcome = Run(hooks);
  const auto texts = outcome.failures.Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("コード表: コード表"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1], "予想順位と組合せ レース 202409220601: speed 0");
  // The failing writer is named by the document it writes.
  EXPECT_EQ(texts[2], "予想結果文書（TEKICHU …lup.txt） レース 202409220602: cannot write TEKICHU/x.txt");
  EXPECT_TRUE(outcome.failures.items[2].IsIoError());
  EXPECT_EQ(outcome.failures.Failed(), 3u);

  // The missing table was shown at once; the progress texts then carry no racecourse name.
  const auto log = testing::Timeline(host_);
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("message:コード表", 0), 0u) << log[0];
  const auto second_text = std::find(log.begin(), log.end(), Text5("2024092202R予想中"));
  ASSERT_NE(second_text, log.end());
  // The writers after the failing one ran for that race too.
  EXPECT_NE(std::find(second_text, log.end(), "WriteSokudoDayCsv 2"), log.end());
}

}  // namespace
}  // namespace radadovur::results
