/*
 * Writes a meeting day's short hit report, one race block per call. TwiDocumentWriter::Write finds
 * the race of record and names the day file, twiRCM.txt when the pass's results are final and
 * twi.txt otherwise. It then builds the block in a fixed order: the day head (only when the file
 * starts with this race), RC, this file's own RR headings, and HS. Once final, and only if the
 * payout record at hand is this race's, it adds CheckTwiHits' AT lines and the payout lines. The
 * finished block goes to the shared day files, and each step's failures are collected rather than
 * stopping the race.
 */
#include "formation/twi_document.h"

#include "common/tagged_line.h"
#include "documents/formatters.h"
#include "documents/lup_document.h"
#include "documents/race_of_record.h"
#include "documents/ticket_matches.h"
#include "documents/tier_hit_check.h"

namespace radadovur::formation {
namespace {

using common::Status;
using common::TaggedLine;

constexpr std::string_view kFolder = "TEKICHU/";

// A kind outside the five named here gets an empty bet name.
const char* BetName(documents::TicketKind kind) {
  switch (kind) {
    case documents::TicketKind::kUmaren: return "馬連";
    case documents::TicketKind::kWide: return "ワイド";
    case documents::TicketKind::kUmatan: return "馬単";
    case documents::TicketKind::kSanrenpuku: return "3連複";
    case documents::TicketKind::kSanrentan: return "3連単";
  }
  return "";
}

std::string RrLine(bool final, std::string_view track_code) {
  // The track code is compared as text: "00" to "49" picks the 上3F headings (e.g. "23"), and any
  // other code, such as "51", the 平1F ones.
  const bool flat = track_code >= "00" && track_code <= "49";
  TaggedLine line("RR");
  line.Label("連番").Label("枠番").Label("馬番").Label("予順");
  // Final documents put 人気 and 入線 between 予順 and 性, and later add the 実タイム and actual 3F/1F
  // columns.
  if (final) line.Label("人気").Label("入線");
  line.Label("性").Label("齢").Label("馬名　　　　　　　").Label("負担").Label("騎手名　").Label("調教師名");
  line.Label("推定タイム");
  if (final) line.Label("実タイム");
  line.Label(flat ? "推定上3F" : "推定平1F");
  if (final) line.Label(flat ? "実上3F" : "実平1F");
  return line.Str();
}

}  // namespace

void CheckTwiHits(const results::RaceAtHand& current, std::vector<std::string>& lines, common::StepFailures& failures) {
  // Counts every match the walk yields, tiered or not, so AT numbers can skip: if the first match
  // has no tier and the second has one, the first AT line is numbered 2.
  int hit_number = 0;
  using documents::TicketKind;
  const auto kinds = {TicketKind::kUmaren, TicketKind::kWide, TicketKind::kUmatan, TicketKind::kSanrenpuku,
                      TicketKind::kSanrentan};
  documents::WalkTicketMatches(current, kinds, [&](const documents::TicketMatch& m) {
    ++hit_number;
    if (!m.tier) return;
    std::string combination, payout;
    Status status = documents::FormatMatchCombination(m, &combination);
    // The payout is formatted only if the combination was. A failure in either one reports the
    // match and drops its line, but its number stays used.
    if (status.ok()) status = documents::FormatPayout(m.payout, &payout);
    if (!status.ok()) {
      failures.Add(Status::InvalidArgument(
          "的中速報", "的中速報: 組番 " + common::Shown(m.combination) + ": " + status.ToString()));
      return;
    }
    lines.push_back(TaggedLine("AT")
                        .Text(std::to_string(hit_number))
                        .Label(BetName(m.kind))
                        .Label(documents::TierHitLabel(m))
                        .Text(combination)
                        .Text(payout)
                        .Str());
  });
}

void TwiDocumentWriter::Write(const std::string& app_path, const results::PassData& pass,
                              const results::RaceAtHand& current, common::StepFailures& failures) {
  const std::optional<documents::RaceOfRecord> at_hand = documents::DocumentRace(pass, current);
  if (!at_hand) return;
  const documents::RaceOfRecord& race = *at_hand;
  const std::string key(race.MeetingDayKey());
  // Only a ResultsFinal of exactly 1 counts as final.
  const bool final = pass.ResultsFinal == 1;
  std::string doc;
  // A day file that cannot be named drops the whole race's block.
  if (common::Status named = common::DayFilePath(app_path, kFolder, key, final ? "twiRCM.txt" : "twi.txt", doc);
      !named.ok()) {
    failures.Add(std::move(named));
    return;
  }

  // The day head must come before this race's RC, and only in the race that starts the file, so
  // later races only append.
  std::string block = files_.Starts(doc) ? documents::LupDayHead(pass, current, failures) : std::string();
  documents::AddLupRc(pass, current, block, failures);
  block += RrLine(final, race.track_code);
  documents::AddLupHs(pass, current, block, failures);
  // Without the race's own payout record at hand, a final block ends after the HS lines.
  if (final && documents::PayoutIsOfRace(current.CurrentPayoutRecord, race)) {
    std::vector<std::string> hits;
    CheckTwiHits(current, hits, failures);
    for (const std::string& line : hits) block += line;
    documents::AddLupPayouts(current.CurrentPayoutRecord, block, failures);
  }
  failures.Add(files_.Write(doc, race.DayRaces(), block));
}

}  // namespace radadovur::formation
