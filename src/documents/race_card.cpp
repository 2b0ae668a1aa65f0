/*
 * Builds one race's block of the race card and appends it to the meeting day's file under
 * SHUTSUBAHYO/. ShutsubahyoDocumentWriter::Write first confirms through DocumentRace that the
 * runner record is the listed race's. It names the day file from the meeting-day key, puts the
 * day's DY and PL head (LupDayHead) in front when the file is being started, and then appends
 * ShutsubahyoRaceBlock. The block runs RC, three K tier lines of pair tickets, then in results
 * mode with a matching payout record the payout and hit lines of race_card_hits. After those come
 * the HS runner lines and three S tier lines of triples. A line that fails is reported in
 * `failures` and dropped, while the other lines are still written.
 */
#include "documents/race_card.h"

#include <algorithm>
#include <cmath>

#include "common/convert.h"
#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "documents/lup_document.h"
#include "documents/race_card_hits.h"
#include "documents/race_of_record.h"
#include "documents/ticket_listing.h"
#include "results/runner_figures.h"
#include "results/text_cut.h"

namespace radadovur::documents {
namespace {

using common::Status;
using common::TaggedLine;

constexpr std::string_view kFolder = "SHUTSUBAHYO/";
// HS lines stop at horse number 18; a larger RunnerCount is reported, and the runners past 18 get
// no line.
constexpr int kMaxHorse = 18;
// K and S each get this many tier lines.
constexpr int kTiers = 3;
// An empty ticket slot shows this text instead of a ticket; the pair form is shorter than the
// triple form below.
constexpr std::string_view kPairPlaceholder = "  -  ";
constexpr std::string_view kTriplePlaceholder = "  -  -  ";

// Entry i of a per-runner list; the empty text past its end.
template <typename T>
T At(const std::vector<T>& values, int i) {
  // A negative or too-large index gives a default-constructed T, so for ReliabilityMarks every
  // mark is empty.
  return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : T();
}

// The RC line is written even when the race table has no row for RaceIndex: that failure is
// reported and every item stays empty.
void AddRc(const results::PassData& pass, const results::RaceAtHand& current, std::string& out,
           common::StepFailures& failures) {
  results::RaceTableRow row{};
  if (const std::optional<results::RaceTableRow> listed = results::RaceRowOf(pass, current)) {
    row = *listed;
  } else {
    failures.Add(Status::InvalidArgument(
        "レース表", "出馬表: レース表に " + std::to_string(current.RaceIndex) + " 行目がありません"));
  }
  TaggedLine line("RC");
  for (int column = results::kColRaceNumber; column <= results::kColWeatherGoing; ++column)
    line.Text(row[static_cast<size_t>(column)]);
  // Results mode adds one empty item at the end of the RC line.
  if (pass.ResultsFinal == 1) line.Text("");
  out += line.Str();
}

// One tier line of tickets: positions first..first+size-1 of `list` (entry 0 unused), listed up
// to `listed`; a position past it, or without a ticket, gets the placeholder. A ticket that does
// not read as horse numbers loses the line, which is reported.
void AddTierLine(const std::string& tag, const std::vector<std::string>& list, int count, int first, int size,
                 int listed, Status (*format)(std::string_view, std::string*), std::string_view placeholder,
                 std::string& out, common::StepFailures& failures) {
  TaggedLine line(tag);
  line.Text("1");
  // For K tiers first is 6t−5 (1, 7, 13) with size 6, which covers positions 1 to 18. For S tiers
  // first is 7t−6 (1, 8, 15) with size 7, which covers 1 to 21.
  for (int p = first; p < first + size; ++p) {
    // A position needs all four checks to hold: it is within the listed count, within the ticket
    // count, inside the vector, and holds non-empty text.
    const bool has_ticket =
        p <= listed && p <= count && static_cast<size_t>(p) < list.size() && !list[static_cast<size_t>(p)].empty();
    if (!has_ticket) {
      line.Text(placeholder);
      continue;
    }
    std::string text;
    if (Status status = format(list[static_cast<size_t>(p)], &text); !status.ok()) {
      failures.Add(Status::InvalidArgument(
          "出馬表", "出馬表 " + tag + " の " + std::to_string(p) + " 番目: " + status.ToString()));
      // One bad ticket drops the whole tier line, not only its slot.
      return;
    }
    line.Text(text);
  }
  out += line.Str();
}

void AddHs(const results::PassData& pass, const results::RaceAtHand& current, std::string& out,
           common::StepFailures& failures) {
  const bool final = pass.ResultsFinal == 1;
  const int runners = std::min<int>(current.RunnerCount, kMaxHorse);
  if (current.RunnerCount > kMaxHorse)
    failures.Add(Status::InvalidArgument("出走頭数", "出馬表: 出走頭数 " + std::to_string(current.RunnerCount) +
                                                         " 頭のうち、馬番 1〜18 だけを書きました"));
  for (int i = 1; i <= runners; ++i) {
    if (results::IsGapRunner(current, i)) continue;  // no horse runs under this number
    const size_t h = static_cast<size_t>(i);
    std::string number, age;
    (void)TwoCharacterNumber(std::to_string(i), &number);
    // An age that is not a number drops this runner's whole HS line; the other runners are still
    // written.
    if (!TwoCharacterNumber(At(current.AgeText, i), &age).ok()) {
      failures.Add(Status::InvalidArgument("馬齢", "出馬表: 馬番 " + std::to_string(i) + " の馬齢 \"" +
                                                       common::Shown(At(current.AgeText, i)) +
                                                       "\" は数字ではありません"));
      continue;
    }
    const std::array<std::string, 5> marks = At(current.ReliabilityMarks, i);
    TaggedLine line("HS");
    line.Text(std::to_string(i)).Text(At(current.WakuText, i)).Text(number).Text(current.PredRank[h]);
    // In results mode the arrival sits right after the predicted rank, so every later item moves
    // one place to the right.
    if (final) line.Text(current.ArrivalText[h]);
    line.Text(At(current.SexText, i))
        .Text(age)
        .Text(results::Cp932Left(At(current.HorseNameText, i), 9))
        .Text(At(current.FutanText, i));
    // Only the first four of the five reliability marks are shown.
    for (size_t column = 0; column < 4; ++column) line.Text(marks[column]);
    line.Text(results::Cp932Left(At(current.KishuText, i), 4)).Text(At(current.EstTimeText, i));
    if (final) line.Text(At(current.RealTimeText, i));
    line.Text(SpeedFigure(At(current.PredSpeed, i)));
    if (final) line.Text(SpeedFigure(At(current.ObservedSpeed, i)));
    out += line.Str();
  }
}

}  // namespace

std::string SpeedFigure(float kmh) {
  // A speed that is no number (a damaged expanded record) shows as no speed.
  const std::string text = " " + std::to_string(common::FlooredWhole(static_cast<double>(kmh) * 16.666).value_or(0));
  // The cut keeps the last four characters, so a figure of five digits loses its first digit. For
  // example, 700 km/h gives 11666, which becomes " 11666" and is cut to "1666".
  return text.size() > 4 ? text.substr(text.size() - 4) : text;
}

std::array<std::string, 7> SanrenpukuTop7(const results::RaceAtHand& current) {
  std::array<std::string, 7> top;
  // Slot k−1 takes entry k, because entry 0 of SanrenpukuKaime is unused. A slot past TripleCount
  // or past the vector stays empty.
  for (size_t k = 1; k <= top.size(); ++k)
    if (static_cast<int>(k) <= current.TripleCount && k < current.SanrenpukuKaime.size())
      top[k - 1] = current.SanrenpukuKaime[k];
  return top;
}

std::string ShutsubahyoRaceBlock(const results::PassData& pass, const results::RaceAtHand& current,
                                 common::StepFailures& failures) {
  // The registered runner count in the runner record limits how many pair and triple positions are
  // listed.
  const RaceOfRecord race = RaceOf(current.CurrentRunnerRecord);
  const bool final = pass.ResultsFinal == 1;
  std::string out;
  AddRc(pass, current, out, failures);

  const int pairs = ListedPairCount(race.toroku_tosu);
  for (int t = 1; t <= kTiers; ++t)
    AddTierLine("K" + std::to_string(t), current.UmatanKaime, current.PairCount, 6 * t - 5, 6, pairs, FormatPair,
                kPairPlaceholder, out, failures);

  // Payout and hit lines appear only when the payout record carries the same year, day, venue and
  // race number as the runner record.
  if (final && PayoutIsOfRace(current.CurrentPayoutRecord, race)) {
    out += RaceCardPayoutAndHitLines(current, failures);
    out += TrifectaHitLines(current, failures);
  }

  AddHs(pass, current, out, failures);

  // Results mode shows the 3連複 tickets, prediction mode the same triples in predicted order.
  const std::vector<std::string>& triples = final ? current.SanrenpukuKaime : current.SanrentanKaime;
  const int listed = ListedTripleCount(race.toroku_tosu);
  for (int t = 1; t <= kTiers; ++t)
    AddTierLine("S" + std::to_string(t), triples, current.TripleCount, 7 * t - 6, 7, listed, FormatTrio,
                kTriplePlaceholder, out, failures);
  return out;
}

void ShutsubahyoDocumentWriter::Write(const std::string& app_path, const results::PassData& pass,
                                      const results::RaceAtHand& current, common::StepFailures& failures) {
  // Without runner records the lists at hand would be an earlier race's too.
  const std::optional<RaceOfRecord> at_hand = DocumentRace(pass, current);
  // A race that is not at hand writes nothing and reports nothing.
  if (!at_hand) return;
  const RaceOfRecord& race = *at_hand;
  const std::string key(race.MeetingDayKey());
  std::string path;
  // If the day's path cannot be named, that failure is reported and the race writes nothing.
  if (common::Status named =
          common::DayFilePath(app_path, kFolder, key, pass.ResultsFinal == 1 ? "mmkRCM.txt" : "mmk.txt", path);
      !named.ok()) {
    failures.Add(std::move(named));
    return;
  }
  // Only the pass's first race of this day starts the file, so only that race gets the DY and PL
  // head.
  std::string block = files_.Starts(path) ? LupDayHead(pass, current, failures) : std::string();
  block += ShutsubahyoRaceBlock(pass, current, failures);
  // The write's status joins the line failures, and the day's races are handed to the day files.
  failures.Add(files_.Write(path, race.DayRaces(), block));
}

}  // namespace radadovur::documents
