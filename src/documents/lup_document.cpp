/*
 * Writes a race's block into the meeting day's result document, and in results mode also its rows
 * in the day's hit table. LupDocumentWriter::Write finds the race and names the day files under
 * TEKICHU. It prepends the DY and PL head only when the file starts, then appends LupRaceBlock:
 * the RC race line, the RR labels, one HS line per ranked horse, the groups of five and the ticket
 * listings. In results mode, when the payout record belongs to the race, the hit-check lines and
 * the KK/KS payouts follow. Failures are collected, and writing carries on past them.
 */
#include "documents/lup_document.h"

#include <algorithm>
#include <span>

#include "common/cp932.h"
#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "documents/groups_of_five.h"
#include "documents/hit_table.h"
#include "documents/race_of_record.h"
#include "documents/ticket_listing.h"
#include "documents/tier_hit_check.h"
#include "jvdata/layout_hr.h"
#include "results/runner_figures.h"
#include "results/text_cut.h"

namespace radadovur::documents {
namespace {

using common::Status;
using common::TaggedLine;

constexpr std::string_view kFolder = "TEKICHU/";
// Horse numbers above 18 are not written.
constexpr int kMaxHorse = 18;

// Entry i of a per-runner list; the empty text past its end.
std::string_view At(const std::vector<std::string>& texts, int i) {
  // A negative or past-the-end index gives empty text, so a short per-runner list yields empty
  // items.
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? std::string_view(texts[static_cast<size_t>(i)])
                                                         : std::string_view();
}

// Formats a horse number from the loops below as two characters; the status is not checked.
std::string Two(int number) {
  std::string text;
  (void)TwoCharacterNumber(std::to_string(number), &text);
  return text;
}

}  // namespace

void AddLupRc(const results::PassData& pass, const results::RaceAtHand& current, std::string& out,
              common::StepFailures& failures) {
  // When the race table has no row for the race, the failure is recorded and RC is still written
  // with empty items.
  results::RaceTableRow row{};
  if (const std::optional<results::RaceTableRow> listed = results::RaceRowOf(pass, current)) {
    row = *listed;
  } else {
    failures.Add(
        Status::InvalidArgument("レース表", "レース表に " + std::to_string(current.RaceIndex) + " 行目がありません"));
  }
  using namespace results;
  // Used both as the name when the race has none and as its own column.
  const std::string type_and_condition = row[kColRaceType] + row[kColCondition];
  out += TaggedLine("RC")
             .Text(row[kColRaceNumber])
             .Text(row[kColPostTime])
             .Text(row[kColRaceNum])
             .Text("")
             .Text(row[kColRaceName].empty() ? type_and_condition : row[kColRaceName])
             .Text(type_and_condition)
             .Text(row[kColGrade])
             .Text(row[kColTrack])
             .Text(row[kColKyori])
             .Text(row[kColSdValue])
             .Text(row[kColWeatherGoing])
             .Str();
}

void AddRr(bool final, std::string_view track_code, std::string& out) {
  // Compared as two-character strings, so "23" counts as flat and gets the 上3F labels, while "51"
  // gets the 平1F labels.
  const bool flat = track_code >= "00" && track_code <= "49";
  TaggedLine line("RR");
  line.Text("n").Text("w").Label("馬").Label("予");
  // Popularity and arrival columns only once results are final, matching the HS items.
  if (final) line.Label("人").Label("入");
  line.Label("性").Label("齢").Label("馬名　　　　　　　").Label("負担").Label("騎手名　").Label("調教師名");
  line.Label("推定タイム");
  if (final) line.Label("実タイム");
  line.Label(flat ? "推定上3F" : "推定平1F");
  if (final) line.Label(flat ? "実上3F" : "実平1F");
  out += line.Str();
}

// Returns (rank, horse) pairs sorted so that horses sharing a rank follow horse number: horses 7
// and 3 both ranked 2 give (2,3), then (2,7). Gap numbers are skipped, unreadable ranks are
// recorded as failures, and ranks outside 1..runners are dropped.
std::vector<std::pair<long long, int>> RankedHorses(const results::RaceAtHand& current,
                                                    common::StepFailures& failures) {
  const int runners = std::min<int>(current.RunnerCount, kMaxHorse);
  // Recorded as a failure, yet the first 18 numbers are still ranked.
  if (current.RunnerCount > kMaxHorse)
    failures.Add(Status::InvalidArgument(
        "出走頭数", "出走頭数 " + std::to_string(current.RunnerCount) + " 頭のうち、馬番 1〜18 だけを書きました"));
  std::vector<std::pair<long long, int>> ranked;  // (rank, horse)
  for (int j = 1; j <= runners; ++j) {
    if (results::IsGapRunner(current, j)) continue;  // no horse runs under this number
    long long rank = 0;
    if (!ReadWhole(current.PredRank[static_cast<size_t>(j)], rank)) {
      failures.Add(Status::InvalidArgument("予想順位", "馬番 " + std::to_string(j) + " の予想順位 \"" +
                                                           common::Shown(current.PredRank[static_cast<size_t>(j)]) +
                                                           "\" は数字ではありません"));
      continue;
    }
    if (rank >= 1 && rank <= runners) ranked.emplace_back(rank, j);
  }
  std::sort(ranked.begin(), ranked.end());
  return ranked;
}

// HS lines: ranks up, horses of one rank by horse number.
void AddLupHs(const results::PassData& pass, const results::RaceAtHand& current, std::string& out,
              common::StepFailures& failures) {
  const bool final = pass.ResultsFinal == 1;
  for (const auto& [rank, j] : RankedHorses(current, failures)) {
    std::string age;
    // A horse whose age is not a number gets no HS line at all.
    if (!TwoCharacterNumber(At(current.AgeText, j), &age).ok()) {
      failures.Add(Status::InvalidArgument("馬齢", "馬番 " + std::to_string(j) + " の馬齢 \"" +
                                                       common::Shown(At(current.AgeText, j)) +
                                                       "\" は数字ではありません"));
      continue;
    }
    TaggedLine line("HS");
    line.Text(std::to_string(rank))
        .Text(At(current.WakuText, j))
        .Text(Two(j))
        .Text(current.PredRank[static_cast<size_t>(j)]);
    // Popularity and arrival go here only when final, in step with the RR labels.
    if (final)
      line.Text(current.PopularityText[static_cast<size_t>(j)]).Text(current.ArrivalText[static_cast<size_t>(j)]);
    line.Text(At(current.SexText, j))
        .Text(age)
        .Text(results::Cp932Left(At(current.HorseNameText, j), 9))
        .Text(At(current.FutanText, j))
        .Text(results::Cp932Left(At(current.KishuText, j), 4))
        .Text(results::Cp932Left(At(current.TrainerText, j), final ? 4 : 3))
        .Text(At(current.EstTimeText, j));
    if (final) line.Text(At(current.RealTimeText, j));
    line.Text(At(current.EstL3FText, j));
    if (final) line.Text(At(current.RealL3FText, j));
    out += line.Str();
  }
}

namespace {

// Entries 1..count of a list whose entry 0 is unused.
std::span<const std::string> FromOne(const std::vector<std::string>& list, int count) {
  // Skips entry 0 and stops at both count and list end; a list of size 10 with a count of 12 gives
  // entries 1..9.
  if (list.size() <= 1 || count <= 0) return {};
  return std::span<const std::string>(list).subspan(1, std::min<size_t>(list.size() - 1, static_cast<size_t>(count)));
}

}  // namespace

// KK and KS: the official payouts, entries from the first, two items each.
void AddLupPayouts(std::string_view record, std::string& out, common::StepFailures& failures) {
  namespace hr = jvdata::hr;
  using Format = Status (*)(std::string_view, std::string*);
  // One payout line kind: its tag and kind, the record fields, how many entries are printed and
  // how the combination is formatted.
  struct Block {
    const char* tag;
    const char* kind;
    const jvdata::Field& combination;
    const jvdata::Field& payout;
    uint32_t printed;
    Format format;
  };
  const Block blocks[] = {
      {"KK", "1", hr::TanshoPayouts_Combination, hr::TanshoPayouts_Payout, 2, FormatUmaban},
      {"KK", "2", hr::FukushoPayouts_Combination, hr::FukushoPayouts_Payout, 4, FormatUmaban},
      {"KK", "3", hr::WakurenPayouts_Combination, hr::WakurenPayouts_Payout, 2, FormatBracketPair},
      {"KK", "4", hr::UmarenPayouts_Combination, hr::UmarenPayouts_Payout, 2, FormatPair},
      {"KK", "5", hr::WidePayouts_Combination, hr::WidePayouts_Payout, 5, FormatPair},
      {"KS", "1", hr::UmatanPayouts_Combination, hr::UmatanPayouts_Payout, 6, FormatPairOrdered},
      {"KS", "2", hr::SanrenpukuPayouts_Combination, hr::SanrenpukuPayouts_Payout, 3, FormatTrio},
      {"KS", "3", hr::SanrentanPayouts_Combination, hr::SanrentanPayouts_Payout, 6, FormatTrioOrdered},
  };
  for (const Block& block : blocks) {
    // The 3連単 block is left out when its first combination reads as zero or blank, taken as no
    // result.
    if (std::string_view(block.tag) == "KS" && std::string_view(block.kind) == "3" &&
        !TrifectaHasResult(block.combination.Of(record, 0)))
      continue;
    TaggedLine line(block.tag);
    line.Text(block.kind);
    bool whole = true;
    // Stops at the first entry that fails, and the whole line is then dropped rather than written
    // in part.
    for (uint32_t i = 0; i < block.printed && whole; ++i) {
      std::string combination, payout;
      Status status = block.format(block.combination.Of(record, i), &combination);
      if (status.ok()) status = FormatPayout(block.payout.Of(record, i), &payout);
      if (!status.ok()) {
        failures.Add(Status::InvalidArgument(
            "払戻", "払戻 " + std::string(block.tag) + " " + block.kind + ": " + status.ToString()));
        whole = false;
      }
      line.Text(combination).Text(payout);
    }
    if (whole) out += line.Str();
  }
}

// For example " 0 0" gives false and "010203" gives true at the "1"; the scan stops at the first
// character that is neither blank nor digit.
bool TrifectaHasResult(std::string_view first_combination) {
  // Read as a number: leading digits, blanks passed over; none is 0.
  for (char c : first_combination) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    if (c != '0') return true;
  }
  return false;
}

std::string LupDayHead(const results::PassData& pass, const results::RaceAtHand& current,
                       common::StepFailures& failures) {
  const RaceOfRecord race = RaceOf(current.CurrentRunnerRecord);
  TaggedLine pl("PL");
  pl.Text("1").Text(WholeOrAsItStands(race.Kaiji(), "開催回", failures));
  pl.TextOrNothing(VenueNameOrNothing(pass.Codes, race.VenueCode()));
  pl.Text(WholeOrAsItStands(race.Nichiji(), "開催日目", failures)).Text("11");
  // The DY line carries year and month-day; PL follows it.
  return TaggedLine("DY").Text("1").Text(std::string(race.Year()) + std::string(race.MonthDay())).Str() + pl.Str();
}

std::string LupRaceBlock(const results::PassData& pass, const results::RaceAtHand& current, const TierHitCount& hits,
                         common::StepFailures& failures) {
  const RaceOfRecord race = RaceOf(current.CurrentRunnerRecord);
  const bool final = pass.ResultsFinal == 1;
  std::string out;
  AddLupRc(pass, current, out, failures);
  AddRr(final, race.track_code, out);
  AddLupHs(pass, current, out, failures);

  // The ranking list is cut at the same 18 as the HS lines.
  const int ranked = std::min<int>(current.RunnerCount, kMaxHorse);
  GroupsOfFiveInput groups{race.toroku_tosu, FromOne(current.RankOrder, ranked), final, current.PlaceMark};
  for (const std::string& line : GroupsOfFiveLines(groups, failures)) out += line;

  const ListingInput listing{
      race.toroku_tosu, race.RaceNum(),
      TicketLists{FromOne(current.UmarenKaime, current.PairCount), FromOne(current.UmatanKaime, current.PairCount),
                  FromOne(current.SanrenpukuKaime, current.TripleCount),
                  FromOne(current.SanrentanKaime, current.TripleCount)}};
  for (const std::string& line : CondensedTicketLines(listing, failures)) out += line;
  for (const std::string& line : TierTicketLines(listing, failures)) out += line;

  // Before results are final the block ends after the ticket listings.
  if (!final) return out;
  // The check ran before the writers (ShowsHits): its failures are listed here, after the lines above.
  if (PayoutIsOfRace(current.CurrentPayoutRecord, race)) {
    for (const std::string& line : hits.lines()) out += line;
    for (const common::Status& failure : hits.failures().items) failures.Add(failure);
    AddLupPayouts(current.CurrentPayoutRecord, out, failures);
  }
  return out;
}

void LupDocumentWriter::Write(const std::string& app_path, const results::PassData& pass,
                              const results::RaceAtHand& current, common::StepFailures& failures) {
  const std::optional<RaceOfRecord> at_hand = DocumentRace(pass, current);
  // Without a race nothing is written and no failure is added here.
  if (!at_hand) return;
  const RaceOfRecord& race = *at_hand;
  const std::string key(race.MeetingDayKey());
  const bool final = pass.ResultsFinal == 1;
  std::string lup;
  // Final and preliminary results go to different day files: lupRCM.txt and lup.txt.
  if (common::Status named = common::DayFilePath(app_path, kFolder, key, final ? "lupRCM.txt" : "lup.txt", lup);
      !named.ok()) {
    failures.Add(std::move(named));
    return;
  }

  // The DY/PL head is added only when files_.Starts reports this day file as starting.
  std::string block = files_.Starts(lup) ? LupDayHead(pass, current, failures) : std::string();
  block += LupRaceBlock(pass, current, hits_, failures);
  failures.Add(files_.Write(lup, race.DayRaces(), block));
  // The hit table is written only for final results.
  if (!final) return;

  std::string table;
  if (common::Status named = common::DayFilePath(app_path, kFolder, key, "tekichu.txt", table); !named.ok()) {
    failures.Add(std::move(named));
    return;
  }
  // The title and header likewise go in only at the start of the day's table file.
  std::string rows = files_.Starts(table) ? HitTableHead(race, pass.Codes, failures) : std::string();
  // The hit table of a race without a check shows no hits, never an earlier race's.
  rows += HitTableRows(race.RaceNum(), hits_.summary());
  failures.Add(files_.Write(table, race.DayRaces(), rows));
}

}  // namespace radadovur::documents
