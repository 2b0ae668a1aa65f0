/*
 * Reads a race's identity from fixed places in the runner record and checks it against the pass's
 * race list and the payout record. RaceOf cuts out the race id, track code and registered runner
 * count. DocumentRace accepts a race only when it has runners, a full-width id and a match with
 * the pass's list. ShowsHits adds three more conditions: results mode, a meeting-day key that can
 * name a file, and a payout record of the same race. The remaining helpers read whole numbers from
 * blank-padded fields and look up venue names.
 */
#include "documents/race_of_record.h"

#include "common/data_name.h"
#include "jvdata/layout_hr.h"
#include "results/runner_record.h"

namespace radadovur::documents {
namespace {

// Element 0 of the runner record's run arrays: the race id runs from Year to RaceNum.
constexpr size_t kRaceIdAt = results::rr::Year.At(0);
// The width runs from the start of Year to the end of RaceNum; the static_assert fixes it at 16.
constexpr size_t kRaceIdWidth = results::rr::RaceNum.At(0) + results::rr::RaceNum.width - kRaceIdAt;
constexpr size_t kTrackCodeAt = results::rr::TrackCode.At(0);
constexpr size_t kTorokuTosuAt = results::rr::TorokuTosu.At(0);
static_assert(kRaceIdWidth == 16);

// A start past the end gives an empty view, and substr shortens the width when the record runs
// short. That is why callers check the id's size.
std::string_view Cut(std::string_view record, size_t at, size_t width) {
  return at < record.size() ? record.substr(at, width) : std::string_view();
}

}  // namespace

RaceOfRecord RaceOf(std::string_view runner_record) {
  return {Cut(runner_record, kRaceIdAt, kRaceIdWidth), Cut(runner_record, kTrackCodeAt, 2),
          Cut(runner_record, kTorokuTosuAt, 2)};
}

bool IsListedRace(const results::PassData& pass, const results::RaceAtHand& current, const RaceOfRecord& race) {
  // An index that the list does not cover is not compared, and the race counts as listed.
  if (current.RaceIndex < 1 || static_cast<size_t>(current.RaceIndex) >= pass.RaceKeyList.size()) return true;
  const std::string& listed = pass.RaceKeyList[static_cast<size_t>(current.RaceIndex)];
  // For example, year, month-day, venue and race number are joined in that order and must equal
  // the list entry exactly.
  return std::string(race.Year()) + std::string(race.MonthDay()) + std::string(race.VenueCode()) +
             std::string(race.RaceNum()) ==
         listed;
}

std::optional<RaceOfRecord> DocumentRace(const results::PassData& pass, const results::RaceAtHand& current) {
  const RaceOfRecord race = RaceOf(current.CurrentRunnerRecord);
  if (current.RunnerCount <= 0 || race.race_id.size() < kRaceIdWidth || !IsListedRace(pass, current, race))
    return std::nullopt;
  return race;
}

bool ShowsHits(const results::PassData& pass, const results::RaceAtHand& current) {
  const std::optional<RaceOfRecord> race = DocumentRace(pass, current);
  // The key is the one part of the documents' paths a race may leave unnamable (common::DayFilePath).
  return race && pass.ResultsFinal == 1 &&
         common::CheckDataName(common::DataName::kMeetingDayKey, race->MeetingDayKey()).ok() &&
         PayoutIsOfRace(current.CurrentPayoutRecord, *race);
}

bool PayoutIsOfRace(std::string_view payout_record, const RaceOfRecord& race) {
  // A payout record shorter than the layout, or a short race id, never matches.
  if (payout_record.size() < jvdata::hr::kLength || race.race_id.size() < kRaceIdWidth) return false;
  return jvdata::hr::Year.Of(payout_record) == race.Year() &&
         jvdata::hr::MonthDay.Of(payout_record) == race.MonthDay() &&
         jvdata::hr::VenueCode.Of(payout_record) == race.VenueCode() &&
         jvdata::hr::RaceNum.Of(payout_record) == race.RaceNum();
}

bool ReadWhole(std::string_view text, long long& value) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  // Blanks are trimmed from both ends. An empty field or one with more than 18 digits is refused,
  // which keeps the value within long long. A sign or any other non-digit also fails.
  if (i == end || end - i > 18) return false;
  long long v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = v;
  return true;
}

std::string WholeOrAsItStands(std::string_view field, std::string_view what, common::StepFailures& failures) {
  long long value = 0;
  // Leading zeros are dropped, so " 0012" becomes "12". A field that is not a number is reported
  // and returned as it stands.
  if (ReadWhole(field, value)) return std::to_string(value);
  failures.Add(common::Status::InvalidArgument(
      std::string(what), std::string(what) + " \"" + common::Shown(field) + "\" は数字ではありません"));
  return std::string(field);
}

std::optional<std::string> VenueNameOrNothing(const results::CodeTable& table, std::string_view venue_code) {
  // The lookup runs only when the table has a venue row with exactly this code; otherwise the
  // result is empty.
  for (const auto& row : table.cells)
    if (row[0] == results::kCodeVenue && row[1] == venue_code)
      return results::LookupCodeTable(table, results::kCodeVenue, venue_code, 4);
  return std::nullopt;
}

}  // namespace radadovur::documents
