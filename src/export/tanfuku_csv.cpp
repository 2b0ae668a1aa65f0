/*
 * Builds and writes the win and place exports of a meeting day. Write gates the race with
 * RaceAtHand and picks the day file from the meeting-day key and from whether the results are
 * final. A file the pass starts gets the title and header lines first. Then comes one data line
 * per runner whose predicted rank is the kind's rank, with its payouts looked up once the results
 * are final. Texts are turned into code page 932 and joined through TaggedLine, and every problem
 * goes into the caller's StepFailures.
 */
#include "export/tanfuku_csv.h"

#include "common/cp932.h"
#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "export/export_race.h"
#include "jvdata/layout_hr.h"
#include "results/results_files.h"
#include "results/text_cut.h"

namespace radadovur::exports {
namespace {

using common::Status;
using common::ToCp932;

// Entry i of a per-runner list; the empty text past its end.
std::string_view At(const std::vector<std::string>& texts, int i) {
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? std::string_view(texts[static_cast<size_t>(i)])
                                                         : std::string_view();
}

}  // namespace

std::string TanfukuTitleLine(const TanfukuKind& kind, const documents::RaceOfRecord& race,
                             const results::CodeTable& table, common::StepFailures& failures) {
  std::string title = ToCp932(kind.title);
  // MonthDay holds the month and then the day: "0922" gives "09月22日".
  title += std::string(race.Year()) + ToCp932("年") + std::string(race.MonthDay().substr(0, 2)) + ToCp932("月") +
           std::string(race.MonthDay().substr(2, 2)) + ToCp932("日");
  title += ToCp932(" 第") + documents::WholeOrAsItStands(race.Kaiji(), "開催回", failures) + ToCp932("回 ");
  title += results::LookupCodeTable(table, results::kCodeVenue, race.VenueCode(), 4);
  title += ToCp932(" 第") + documents::WholeOrAsItStands(race.Nichiji(), "開催日目", failures) + ToCp932("日");
  return common::TaggedLine(title).Str();
}

std::string TanfukuHeaderLine(bool final) {
  common::TaggedLine line(ToCp932("発走時刻"));
  line.Label("R番号").Label("枠番").Label("馬番");
  // The final form puts popularity and arrival between the horse number and the name, matching the
  // two extra items of TanfukuDataLine.
  if (final) line.Label("人気").Label("入線");
  line.Label("馬名").Label("単勝配当").Label("複勝配当").Label("騎手名").Label("調教師名");
  return line.Str();
}

std::optional<std::string> TanfukuDataLine(const results::PassData& pass, const results::RaceAtHand& current, int horse,
                                           bool final, std::string_view win, std::string_view place,
                                           common::StepFailures& failures) {
  // The race table row is read first because it supplies the post time, the race number and the
  // race conditions of the line.
  const std::optional<results::RaceTableRow> listed = results::RaceRowOf(pass, current);
  if (!listed) {
    failures.Add(
        Status::InvalidArgument("レース表", "レース表に " + std::to_string(current.RaceIndex) + " 行目がありません"));
    return std::nullopt;
  }
  const results::RaceTableRow& row = *listed;
  std::string age;
  if (!documents::TwoCharacterNumber(At(current.AgeText, horse), &age).ok()) {
    failures.Add(Status::InvalidArgument("馬齢", "馬番 " + std::to_string(horse) + " の馬齢 \"" +
                                                     common::Shown(At(current.AgeText, horse)) +
                                                     "\" は数字ではありません"));
    return std::nullopt;
  }
  std::string number;
  (void)documents::TwoCharacterNumber(std::to_string(horse), &number);

  using namespace results;
  common::TaggedLine line(row[kColPostTime]);
  line.Text(ToCp932("第") + row[kColRaceNum] + "R").Text(At(current.WakuText, horse)).Text(number);
  if (final)
    line.Text(current.PopularityText[static_cast<size_t>(horse)]).Text(current.ArrivalText[static_cast<size_t>(horse)]);
  // Both forms keep the win and place items in the same place so later items do not shift. The
  // name is cut to 9 by Cp932Left, the jockey to 4, and the trainer to 4 once the results are
  // final and to 3 before.
  line.Text(Cp932Left(At(current.HorseNameText, horse), 9))
      .Text(final ? win : std::string_view())
      .Text(final ? place : std::string_view())
      .Text(Cp932Left(At(current.KishuText, horse), 4))
      .Text(Cp932Left(At(current.TrainerText, horse), final ? 4 : 3))
      .Text(At(current.SexText, horse))
      .Text(age + ToCp932("歳"))
      .Text(row[kColRaceName])
      .Text(row[kColRaceType])
      .Text(row[kColCondition])
      .Text(row[kColGrade])
      .Text(row[kColTrack])
      .Text(row[kColKyori] + ToCp932("ｍ"));
  return line.Str();
}

void LookUpTanfukuPayouts(const store::RecordBlock& payouts, const documents::RaceOfRecord& race, int horse,
                          std::string& win, std::string& place) {
  namespace hr = jvdata::hr;
  // Both texts are cleared first so that values from an earlier horse or race never carry over.
  win.clear();
  place.clear();
  // Combinations are compared as two-digit texts: horse 7 looks for "07".
  const std::string number = TwoDigits(horse);
  // Matched by horse number, not by arrival: entries need not follow the arrival order, and a
  // dead heat pays each horse its own amount.
  auto entry_of = [&number](std::string_view record, const jvdata::Field& combination, const jvdata::Field& payout,
                            uint32_t entries) {
    for (uint32_t i = 0; i < entries; ++i)
      if (combination.Of(record, i) == number) return payout.Str(record, i);
    return std::string();
  };
  for (size_t i = 0; i < payouts.count(); ++i) {
    const std::string_view record = payouts.Record(i);
    if (!documents::PayoutIsOfRace(record, race)) continue;
    // The last record of the race gives the texts.
    win =
        entry_of(record, hr::TanshoPayouts_Combination, hr::TanshoPayouts_Payout, hr::TanshoPayouts_Combination.count);
    place = entry_of(record, hr::FukushoPayouts_Combination, hr::FukushoPayouts_Payout,
                     hr::FukushoPayouts_Combination.count);
  }
}

void TanfukuCsvWriter::Write(const std::string& app_path, const results::PassData& pass,
                             const results::RaceAtHand& current, common::StepFailures& failures) {
  documents::RaceOfRecord race;
  if (!RaceAtHand(pass, current, race, failures)) return;
  // Only a ResultsFinal of exactly 1 counts as final. It decides the suffix, the header form, the
  // data-line form and whether payouts are read.
  const bool final = pass.ResultsFinal == 1;
  const std::string key(race.MeetingDayKey());
  std::string path;
  // A key that DayFilePath cannot turn into a path stops the race before any line is built.
  if (common::Status named =
          common::DayFilePath(app_path, kind_.folder, key, final ? kind_.final_suffix : kind_.suffix, path);
      !named.ok()) {
    failures.Add(std::move(named));
    return;
  }

  std::string block;
  if (files_.Starts(path)) block = TanfukuTitleLine(kind_, race, pass.Codes, failures) + TanfukuHeaderLine(final);

  bool payouts_named = false;
  // Horses that share the kind's rank each get a line. Horses whose rank is unreadable were
  // reported by RankedHorses and are left out.
  for (const auto& [horse, rank] : RankedHorses(current, failures)) {
    if (rank != kind_.rank) continue;
    std::string win, place;
    if (final) {
      // Without the payout file the line would show no payouts where there are some.
      if (!pass.PayoutsRead.ok()) {
        // The local flag reports the unread payout file once per race instead of once per horse of
        // the rank.
        if (!payouts_named) failures.Add(pass.PayoutsRead);
        payouts_named = true;
        continue;
      }
      LookUpTanfukuPayouts(pass.Payouts, race, horse, win, place);
    }
    // A line that cannot be built is reported and left out, while the other lines still go into
    // the block.
    if (auto line = TanfukuDataLine(pass, current, horse, final, win, place, failures)) block += *line;
  }

  failures.Add(files_.Write(path, race.DayRaces(), block));
}

}  // namespace radadovur::exports
