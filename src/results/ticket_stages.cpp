/*
 * Runs the ticket stages for the current race. Each stage first turns RaceIndex into the race key,
 * and records a failure and does nothing more when the index is out of range. PairTicketsStage
 * builds the pairs and triples into race and writes the ticket-folder file and the umaren sort
 * file. BetListsAndSortFilesStage then reorders those same tickets for the exacta and trifecta
 * files and lists. RateTablesStage matches the payout record to the key and rewrites the day's two
 * rate tables. Failures are collected, not thrown.
 */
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

// Index 0 is refused, so the list's first entry never stands for a race. With a list of size 4,
// RaceIndex 3 gives entry 3; with size 3 it fails.
bool CurrentRaceKey(const PassData& pass, const RaceAtHand& race, std::string& key, common::StepFailures& failures) {
  if (race.RaceIndex < 1 || static_cast<size_t>(race.RaceIndex) >= pass.RaceKeyList.size()) {
    failures.Add(
        Status::InvalidArgument("RaceIndex", "レース位置 " + std::to_string(race.RaceIndex) + " は一覧にありません"));
    return false;
  }
  key = pass.RaceKeyList[static_cast<size_t>(race.RaceIndex)];
  return true;
}

// A name that cannot be made skips the write. The status is handed to failures either way.
void WriteBetList(const std::string& app_path, BetKind kind, std::string_view race_key, const PassData& pass,
                  const RaceAtHand& race, common::StepFailures& failures) {
  std::string name;
  Status status = BetListFileName(kind, race_key, pass.Codes, name);
  if (status.ok()) status = WriteWholeFile(pass.env, app_path, name, BetListText(kind, race_key, race));
  failures.Add(std::move(status));
}

// Rewrites one of the race's ticket sort files, named by `file_name`.
void WriteSortFile(const common::Env& env, const std::string& app_path,
                   Status (*file_name)(std::string_view, std::string&), std::string_view race_key,
                   const std::string& text, common::StepFailures& failures) {
  std::string name;
  Status status = file_name(race_key, name);
  if (status.ok()) status = WriteWholeFile(env, app_path, name, text);
  failures.Add(std::move(status));
}

// Record `number` (from 1) of the payout file as the pass read it.
Status PayoutRecordAt(const std::string& app_path, const PassData& pass, int number, std::string& record) {
  // The pass's own read failure is returned unchanged, rather than a missing-record message.
  if (!pass.PayoutsRead.ok()) return pass.PayoutsRead;
  // Numbers count from 1 and Record from 0. With 5 records, number 5 reads Record(4), and 6 is
  // corruption.
  if (number < 1 || static_cast<size_t>(number) > pass.Payouts.count()) {
    const std::string path = app_path + std::string(common::names::kHrThisWeek);
    return Status::Corruption(path, "払戻 " + path + " にレコード " + std::to_string(number) + " がありません");
  }
  record = std::string(pass.Payouts.Record(static_cast<size_t>(number) - 1));
  return Status::OK();
}

}  // namespace

void PairTicketsStage(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                      common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(pass, race, key, failures)) return;
  // The counts are reset before anything is built, so they describe only this race, even when the
  // speed check fails and nothing is built.
  race.PairCount = 0;
  race.TripleCount = 0;
  // When the speed check fails, the file is still written, but the pairs, the triples and the sort
  // file are skipped.
  if (Status check = CheckRunnerSpeeds(race); !check.ok()) {
    failures.Add(std::move(check));
    WriteKaimeFile(app_path, pass, race, failures);  // the runner lines alone
    return;
  }
  // The triples are formed here too, though the bet lists and sort files between them come in
  // the bet-list stage: their KaimeFile lines then join the runner lines and the pairs' in one
  // write of the file.
  race.KaimeText += BuildPairs(key, race);
  race.KaimeText += BuildTriples(key, race);
  WriteKaimeFile(app_path, pass, race, failures);
  // This sort file reads UmatanKaime and PairScore before ApplyExactaOrder reorders them in the
  // bet-list stage, so this stage must run first.
  WriteSortFile(pass.env, app_path, UmarenSortFileName, key,
                TicketSortFileText(key, kUmarenSortWord, race.UmatanKaime, race.PairScore, race.PairCount), failures);
}

void BetListsAndSortFilesStage(const std::string& app_path, const PassData& pass, RaceAtHand& race,
                               common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(pass, race, key, failures)) return;
  // Runner speeds that cannot carry tickets were named by the pairs stage; nothing to list.
  if (!CheckRunnerSpeeds(race).ok()) return;

  // These two lists are written while the pairs still have the pair stage's order.
  WriteBetList(app_path, BetKind::kUmaren, key, pass, race, failures);
  WriteBetList(app_path, BetKind::kWide, key, pass, race, failures);

  ApplyExactaOrder(race);
  WriteSortFile(pass.env, app_path, UmatanSortFileName, key,
                TicketSortFileText(key, kUmatanSortWord, race.UmatanKaime, race.PairScore, race.PairCount), failures);
  WriteBetList(app_path, BetKind::kUmatan, key, pass, race, failures);

  // SANRENSORT takes the triples as the pair stage built them. ApplyTrifectaOrder then reorders
  // the same arrays for SANRENTANSORT and the trifecta list.
  WriteSortFile(pass.env, app_path, SanrenSortFileName, key,
                TicketSortFileText(key, kSanrenSortWord, race.SanrentanKaime, race.TripleScore, race.TripleCount),
                failures);
  WriteBetList(app_path, BetKind::kSanrenpuku, key, pass, race, failures);

  ApplyTrifectaOrder(race);
  WriteSortFile(pass.env, app_path, SanrentanSortFileName, key,
                TicketSortFileText(key, kSanrentanSortWord, race.SanrentanKaime, race.TripleScore, race.TripleCount),
                failures);
  WriteBetList(app_path, BetKind::kSanrentan, key, pass, race, failures);
}

void RateTablesStage(const std::string& app_path, const PassData& pass, const RaceAtHand& race, DayTallies& tallies,
                     common::DayFiles& files, common::StepFailures& failures) {
  std::string key;
  if (!CurrentRaceKey(pass, race, key, failures)) return;
  std::string payout;
  // RaceIndex doubles as the payout record number, because the race list was built from that file.
  if (Status read = PayoutRecordAt(app_path, pass, race.RaceIndex, payout); !read.ok()) {
    failures.Add(std::move(read));
    return;
  }
  const std::string race_id = jvdata::RaceIdOf(payout);
  // A payout file that no longer lines up with the list would put another race's results in the
  // tables, so a mismatch stops the stage.
  if (jvdata::RaceKey(payout) != key) {
    failures.Add(Status::Corruption(
        app_path + std::string(common::names::kHrThisWeek),
        "払戻レコード " + std::to_string(race.RaceIndex) + " はレース " + key + " のものではありません"));
    return;
  }
  const std::optional<int64_t> race_number = common::WholeNumber(jvdata::hr::RaceNum.Of(payout));
  // The first 14 characters of the race id name the meeting day, and both table names are made
  // from it.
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
  // ComputeDayRates updates the rates in tallies for this race number before either table text is
  // built from them.
  const auto r = static_cast<int32_t>(*race_number);
  ComputeDayRates(tallies, r);
  const std::string day_races = key.substr(0, 10);  // the meeting day's date and racecourse
  failures.Add(files.Rewrite(app_path + table_name, day_races, KaitekiTableText(tallies, race_id, pass.Codes)));
  failures.Add(files.Rewrite(app_path + pc_table_name, day_races, KaitekiPcTableText(tallies, race_id, r, pass.Codes)));
}

}  // namespace radadovur::results
