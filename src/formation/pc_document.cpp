/*
 * Writes one race's block of the formation document and, once results are final, its rows of the
 * day's formation hit table. The block is the day head when the file starts, then the RC race
 * line, the RR labels, one HS line per ranked horse and the ticket lines of FormationLines. RR and
 * HS gain popularity, arrival and real time fields only when final. The table rows read the texts
 * and points that the hit check put into the tallies, so that check must run for the race first.
 */
#include "formation/pc_document.h"

#include "common/cp932.h"
#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "documents/hit_table.h"
#include "documents/lup_document.h"
#include "documents/race_of_record.h"
#include "formation/formation_hit_check.h"
#include "formation/formation_lines.h"
#include "results/text_cut.h"

namespace radadovur::formation {
namespace {

using common::Status;
using common::TaggedLine;

constexpr std::string_view kFolder = "TEKICHU/";

// The table's columns in file order.
constexpr results::PcColumn kFileOrder[] = {
    results::kPcTansho1,     results::kPcFukusho1,    results::kPcTansho2,     results::kPcFukusho2,
    results::kPcUmarenF,     results::kPcUmarenB,     results::kPcUmatanF,     results::kPcSanrenpukuB,
    results::kPcSanrentan12, results::kPcSanrentan23, results::kPcSanrentan13,
};

// An out-of-range or negative index yields an empty text, so a horse past a per-horse list writes
// a blank field.
std::string_view At(const std::vector<std::string>& texts, int i) {
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? std::string_view(texts[static_cast<size_t>(i)])
                                                         : std::string_view();
}

// A number TwoCharacterNumber rejects becomes an empty field, its status dropped.
std::string Two(long long number) {
  std::string text;
  (void)documents::TwoCharacterNumber(std::to_string(number), &text);
  return text;
}

// RC: the race table's columns 1 to 11, and an empty text once final.
std::string RcLine(const results::PassData& pass, const results::RaceAtHand& current, common::StepFailures& failures) {
  // Without a row the RC line is still written, every column empty, after the missing row is
  // reported.
  results::RaceTableRow row{};
  if (const std::optional<results::RaceTableRow> listed = results::RaceRowOf(pass, current)) row = *listed;
  else
    failures.Add(
        Status::InvalidArgument("レース表", "レース表に " + std::to_string(current.RaceIndex) + " 行目がありません"));
  TaggedLine line("RC");
  for (int column = results::kColRaceNumber; column <= results::kColWeatherGoing; ++column)
    line.Text(row[static_cast<size_t>(column)]);
  if (pass.ResultsFinal == 1) line.Text("");
  return line.Str();
}

std::string RrLine(bool final) {
  TaggedLine line("RR");
  line.Text("n").Text("w").Label("馬").Label("予");
  // Labels follow HsLines' field order; 人, 入 and 実タイム appear exactly when HsLines writes
  // popularity, arrival and real time.
  if (final) line.Label("人").Label("入");
  line.Label("性").Label("齢").Label("馬名　　　　　　　").Label("負担").Label("騎手名　").Label("推定タイム");
  if (final) line.Label("実タイム");
  return line.Str();
}

std::string HsLines(const results::PassData& pass, const results::RaceAtHand& current, common::StepFailures& failures) {
  const bool final = pass.ResultsFinal == 1;
  std::string out;
  for (const auto& [rank, j] : documents::RankedHorses(current, failures)) {
    long long age = 0;
    // An age that does not read drops that horse's whole line after a report; the other horses
    // keep theirs.
    if (!documents::ReadWhole(At(current.AgeText, j), age)) {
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
    if (final)
      line.Text(current.PopularityText[static_cast<size_t>(j)]).Text(current.ArrivalText[static_cast<size_t>(j)]);
    line.Text(At(current.SexText, j))
        .Text(Two(age))
        .Text(results::Cp932Left(At(current.HorseNameText, j), 9))
        .Text(At(current.FutanText, j))
        .Text(results::Cp932Left(At(current.KishuText, j), 4))
        .Text(At(current.EstTimeText, j));
    if (final) line.Text(At(current.RealTimeText, j));
    out += line.Str();
  }
  return out;
}

std::string TableHead(const documents::RaceOfRecord& race, const results::CodeTable& codes,
                      common::StepFailures& failures) {
  TaggedLine header(common::ToCp932(" R番号"));
  for (const char* column : {"単勝1", "複勝1", "単勝2", "複勝2", "馬連F", "馬連B", "馬単F", "  3連複B", "  3連単12",
                             "  3連単23", "  3連単13"})
    header.Label(column);
  return documents::HitTableTitle(race, codes, failures) + header.Str();
}

}  // namespace

std::string PcTableRows(const results::DayTallies& tallies, std::string_view race_num) {
  TaggedLine points(std::string(race_num) + common::ToCp932("R点数  "));
  // The formation columns' ticket counts follow in PcPoints order.
  points.Text("1").Text("1").Text("1").Text("1");
  for (const results::PcPointsBlock& block : tallies.PcPoints) points.Whole(block.Points);
  TaggedLine hits(common::ToCp932("  的中目"));
  TaggedLine pays(common::ToCp932("  配当"));
  // Hits and payouts follow kFileOrder, the same order as the header's labels.
  for (results::PcColumn column : kFileOrder) {
    hits.Text(tallies.PcTally[static_cast<size_t>(column)].HitText);
    pays.Text(tallies.PcTally[static_cast<size_t>(column)].PayText);
  }
  return points.Str() + hits.Str() + pays.Str();
}

void PcDocumentWriter::Write(const std::string& app_path, const results::PassData& pass,
                             const results::RaceAtHand& current, const results::DayTallies& tallies,
                             common::StepFailures& failures) {
  const std::optional<documents::RaceOfRecord> at_hand = documents::DocumentRace(pass, current);
  // A race with no document race is passed over without a failure.
  if (!at_hand) return;
  const documents::RaceOfRecord& race = *at_hand;
  const std::string key(race.MeetingDayKey());
  const bool final = pass.ResultsFinal == 1;
  std::string doc;
  if (common::Status named = common::DayFilePath(app_path, kFolder, key, final ? "lupRCMPC.txt" : "lupPC.txt", doc);
      !named.ok()) {
    failures.Add(std::move(named));
    return;
  }

  std::string block = files_.Starts(doc) ? documents::LupDayHead(pass, current, failures) : std::string();
  block += RcLine(pass, current, failures);
  block += RrLine(final);
  block += HsLines(pass, current, failures);
  block += FormationLines(pass, current, failures);
  failures.Add(files_.Write(doc, race.DayRaces(), block));
  // Before results are final only the document is written; the hit table needs the paid results.
  if (!final) return;

  std::string table;
  if (common::Status named = common::DayFilePath(app_path, kFolder, key, "tekichuPC.txt", table); !named.ok()) {
    failures.Add(std::move(named));
    return;
  }
  std::string rows = files_.Starts(table) ? TableHead(race, pass.Codes, failures) : std::string();
  // The check ran before the writers (documents::ShowsHits): its failures are listed here, after
  // the table's head.
  if (documents::PayoutIsOfRace(current.CurrentPayoutRecord, race)) {
    for (const common::Status& failure : hits_.failures().items) failures.Add(failure);
    rows += PcTableRows(tallies, race.RaceNum());
  }
  // Nothing is written when there is neither a head nor rows.
  if (!rows.empty()) failures.Add(files_.Write(table, race.DayRaces(), rows));
}

}  // namespace radadovur::formation
