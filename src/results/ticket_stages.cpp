#include "results/ticket_stages.h"

#include "common/convert.h"
#include "common/names.h"
#include "common/text_file.h"
#include "jvdata/layout_hr.h"
#include "jvdata/race_key.h"
#include "results/bet_lists.h"
#include "results/pair_tickets.h"
#include "results/rate_tables.h"
#include "results/results_files.h"
#include "results/runner_figures.h"

namespace radadovur::results {
namespace {

using common::Status;

bool CurrentRaceKey(const ResultsWindowState& state, std::string& key, common::StepFailures& failures) {
  if (state.Race.RaceIndex < 1 || static_cast<size_t>(state.Race.RaceIndex) >= state.Pass.RaceKeyList.size()) {
    failures.Add(Status::InvalidArgument("RaceIndex",
                                         "レース位置 " + std::to_string(state.Race.RaceIndex) + " は一覧にありません"));
    return false;
  }
  key = state.Pass.RaceKeyList[static_cast<size_t>(state.Race.RaceIndex)];
  return true;
}

void WriteBetList(const std::string& app_path, BetKind kind, std::string_view race_key, const ResultsWindowState& state,
                  common::StepFailures& failures) {
  std::string name;
  Status status = BetListFileName(kind, race_key, state.Pass.Codes, name);
  if (status.ok()) status = WriteWholeFile(app_path, name, BetListText(kind, race_key, state));
  failures.Add(std::move(status));
}

// Rewrites one of the race's ticket sort files, named by `file_name`.
void WriteSortFile(const std::string& app_path, Status (*file_name)(std::string_view, std::string&),
                   std::string_view race_key, const std::string& text, common::StepFailures& failures) {
  std::string name;
  Status status = file_name(race_key, name);
  if (status.ok()) status = WriteWholeFile(app_path, name, text);
  failures.Add(std::move(status));
}

// Record `number` (from 1) of the payout file as the pass read it.
Status PayoutRecordAt(const std::string& app_path, const ResultsWindowState& state, int number, std::string& record) {
  if (!state.Pass.PayoutsRead.ok()) return state.Pass.PayoutsRead;
  if (number < 1 || static_cast<size_t>(number) > state.Pass.Payouts.count()) {
    const std::string path = app_path + std::string(common::names::kHrThisWeek);
    return Status::Corruption(path, "払戻 " + path + " にレコード " + std::to_string(number) + " がありません");
  }
  record = std::string(state.Pass.Payouts.Record(static_cast<size_t>(number) - 1));
  return Status::OK();
}

}  // namespace

void PairTicketsStage(const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(state, key, failures)) return;
  state.Race.PairCount = 0;
  state.Race.TripleCount = 0;
  if (Status check = CheckRunnerSpeeds(state.Race); !check.ok()) {
    failures.Add(std::move(check));
    WriteKaimeFile(app_path, state, failures);  // the runner lines alone
    return;
  }
  // The triples are formed here too, though the bet lists and sort files between them come in
  // the bet-list stage: their KaimeFile lines then join the runner lines and the pairs' in one
  // write of the file.
  state.Race.KaimeText += BuildPairs(key, state.Race);
  state.Race.KaimeText += BuildTriples(key, state.Race);
  WriteKaimeFile(app_path, state, failures);
  WriteSortFile(
      app_path, UmarenSortFileName, key,
      TicketSortFileText(key, kUmarenSortWord, state.Race.UmatanKaime, state.Race.PairScore, state.Race.PairCount),
      failures);
}

void BetListsAndSortFilesStage(const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(state, key, failures)) return;
  // Runner speeds that cannot carry tickets were named by the pairs stage; nothing to list.
  if (!CheckRunnerSpeeds(state.Race).ok()) return;

  WriteBetList(app_path, BetKind::kUmaren, key, state, failures);
  WriteBetList(app_path, BetKind::kWide, key, state, failures);

  ApplyExactaOrder(state.Race);
  WriteSortFile(
      app_path, UmatanSortFileName, key,
      TicketSortFileText(key, kUmatanSortWord, state.Race.UmatanKaime, state.Race.PairScore, state.Race.PairCount),
      failures);
  WriteBetList(app_path, BetKind::kUmatan, key, state, failures);

  WriteSortFile(app_path, SanrenSortFileName, key,
                TicketSortFileText(key, kSanrenSortWord, state.Race.SanrentanKaime, state.Race.TripleScore,
                                   state.Race.TripleCount),
                failures);
  WriteBetList(app_path, BetKind::kSanrenpuku, key, state, failures);

  ApplyTrifectaOrder(state.Race);
  WriteSortFile(app_path, SanrentanSortFileName, key,
                TicketSortFileText(key, kSanrentanSortWord, state.Race.SanrentanKaime, state.Race.TripleScore,
                                   state.Race.TripleCount),
                failures);
  WriteBetList(app_path, BetKind::kSanrentan, key, state, failures);
}

void RateTablesStage(const std::string& app_path, ResultsWindowState& state, common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(state, key, failures)) return;
  std::string payout;
  if (Status read = PayoutRecordAt(app_path, state, state.Race.RaceIndex, payout); !read.ok()) {
    failures.Add(std::move(read));
    return;
  }
  const std::string race_id = jvdata::RaceIdOf(payout);
  if (jvdata::RaceKey(payout) != key) {
    failures.Add(Status::Corruption(
        app_path + std::string(common::names::kHrThisWeek),
        "払戻レコード " + std::to_string(state.Race.RaceIndex) + " はレース " + key + " のものではありません"));
    return;
  }
  const std::optional<int64_t> race_number = common::WholeNumber(jvdata::hr::RaceNum.Of(payout));
  const std::string meeting_day_key = race_id.substr(0, 14);
  if (!race_number) {
    failures.Add(Status::InvalidArgument(
        "RaceNum",
        "レース " + key + ": レース番号 \"" + common::Shown(jvdata::hr::RaceNum.Of(payout)) + "\" が読めません"));
    return;
  }
  std::string table_name, pc_table_name;
  Status named = KaitekiTableName(meeting_day_key, table_name);
  if (named.ok()) named = KaitekiPcTableName(meeting_day_key, pc_table_name);
  if (!named.ok()) {
    failures.Add(std::move(named));
    return;
  }
  const auto r = static_cast<int32_t>(*race_number);
  ComputeDayRates(state.Tallies, r);
  const std::string day_races = key.substr(0, 10);  // the meeting day's date and racecourse
  failures.Add(state.RateTableFiles.Rewrite(app_path + table_name, day_races,
                                            KaitekiTableText(state.Tallies, race_id, state.Pass.Codes)));
  failures.Add(state.RateTableFiles.Rewrite(app_path + pc_table_name, day_races,
                                            KaitekiPcTableText(state.Tallies, race_id, r, state.Pass.Codes)));
}

}  // namespace radadovur::results
