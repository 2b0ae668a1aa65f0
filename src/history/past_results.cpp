/*
 * Builds the past day list and the speed export. ListPastDays takes keys from MeetingDaySearch,
 * reads each day's hit table for its title, and rewrites the day key list only when no day went
 * unread. WriteSpeedFiles reads each key's result document. There ReadSpeedRaces finds the RC
 * blocks and ReadRunner turns HS lines into slots through SpeedSlot, and the function writes the
 * race id list and one speed text per date. Both report into the caller's StepFailures, and
 * unread_keys carries ListPastDays' unread days on so the files of their dates are held back.
 */
#include "history/past_results.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "common/convert.h"
#include "common/cp932.h"
#include "common/day_files.h"
#include "common/text_file.h"
#include "history/items.h"
#include "history/meeting_day_search.h"
#include "history/result_document.h"

namespace radadovur::history {
namespace {

// A race's values read looking for "Q1" (the "HS" lines' own values not counted).
constexpr int kMaxRaceReads = 1000;

// Strips only spaces and tabs, so a value ending in a carriage return still fails StrictFloat.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole text as a decimal number (blanks around it allowed), else nullopt.
std::optional<float> StrictFloat(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int16_t> Distance(std::string_view text) {
  const auto value = common::WholeNumber(text);
  if (!value || *value < INT16_MIN || *value > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(*value);
}

void ReadRunner(ItemStream& doc, SpeedRace& race, std::optional<int16_t> distance) {
  // Each HS line is read as 13 items whatever its horse number, so the stream stays in step: two
  // skipped, horse, rank, eight skipped, time.
  doc.Skip(2);
  const auto horse = common::WholeNumber(doc.NextOr());
  const std::string rank(doc.NextOr());
  doc.Skip(8);
  const std::string time(doc.NextOr());
  // Horses 1 to 19 fit the 20 slots; slot 0 is never filled, and a repeated horse number
  // overwrites the earlier slot.
  if (!horse || *horse < 1 || *horse > 19) return;
  race.runners[static_cast<size_t>(*horse)] = SpeedSlot(distance, time, rank);
}

}  // namespace

std::string DayListText(const std::array<std::string, 6>& title, std::string_view key) {
  std::string text;
  for (const std::string& value : title) text += value;
  return text + std::string(18, ' ') + std::string(key);
}

std::vector<DayListItem> ListPastDays(const common::Env& env, const std::string& app_path,
                                      const std::function<void(std::string_view date)>& on_date,
                                      common::StepFailures& failures, std::vector<std::string>* unread_keys) {
  std::vector<DayListItem> days;
  std::string key_list;
  std::vector<std::string> keys;
  // A folder that cannot be listed would read as one without days.
  const common::Status listed = MeetingDaySearch(env, app_path, "tekichu.txt", on_date, keys);
  // Any unread day, this listing failure included, keeps the day key list from being rewritten.
  bool unread = !listed.ok();
  failures.Add(listed);
  // When these keys are passed on as WriteSpeedFiles' unread_keys, the empty entry makes its held
  // dates non-empty, so the race id list is kept too.
  if (unread && unread_keys) unread_keys->push_back(std::string());
  for (const std::string& key : keys) {
    std::string path;
    // A key with no usable path is a failure but not an unread day, so the day key list can still
    // be rewritten without it.
    if (common::Status named = common::DayFilePath(app_path, kTekichuFolder, key, "tekichu.txt", path); !named.ok()) {
      failures.Add(std::move(named));
      continue;
    }
    ItemStream table;
    if (common::Status s = ItemStream::Read(env, path, table); !s.ok()) {
      failures.Add(std::move(s));
      if (unread_keys) unread_keys->push_back(key);
      unread = true;
      continue;
    }
    std::array<std::string, 6> title;
    for (std::string& value : title) value = common::DisplayText(table.NextOr());
    // A table whose first value is empty, an empty file included, leaves the day out of both lists
    // with no failure.
    if (title[0].empty()) continue;
    days.push_back({DayListText(title, key), key});
    key_list += key + "\r\n";
  }
  // A list without an unread day would read as if that day had never been.
  if (!unread) failures.Add(common::WriteFileAtomic(env, app_path + std::string(kDayKeyList), key_list));
  return days;
}

std::optional<float> PredictedSeconds(std::string_view text) {
  if (text.size() < 5 || text[0] < '0' || text[0] > '9') return std::nullopt;
  // Only the first character and the last five are read; any characters between them go unchecked.
  const auto rest = StrictFloat(text.substr(text.size() - 5));
  if (!rest) return std::nullopt;
  const float seconds = static_cast<float>(text[0] - '0') * 60.0f + *rest;
  // Zero or below is refused, as "0.00.00", or "0-1.00", whose last five give -1.
  if (!(seconds > 0.0f)) return std::nullopt;
  return seconds;
}

std::optional<std::string> SpeedSlot(std::optional<int16_t> distance, std::string_view time_text,
                                     std::string_view rank_text) {
  const auto seconds = PredictedSeconds(time_text);
  const auto rank = common::WholeNumber(rank_text);
  if (!distance || !seconds || !rank || *rank < 0) return std::nullopt;
  const double metres = static_cast<double>(static_cast<float>(*distance));
  // Metres over seconds times 3600, floored: 2000 m in 121.5 s gives 59259.26, written 59259.
  const auto speed = static_cast<long long>(std::floor(3600.0 * metres / static_cast<double>(*seconds)));
  // Adding 100 and keeping the last two digits pads the rank: 3 gives "03", and 105 gives "05".
  const std::string hundred = std::to_string(100 + *rank);
  return std::to_string(speed) + "," + hundred.substr(hundred.size() - 2);
}

std::string SpeedLine(const SpeedRace& race) {
  std::string line = race.race_id;
  size_t n = 0;
  // A gap ends the line: with horse 3 empty, horses 4 and up are left out even if filled.
  for (size_t horse = 1; horse < race.runners.size() && race.runners[horse]; ++horse, ++n)
    line += "," + *race.runners[horse];
  return n == 0 ? std::string() : line + "\r\n";
}

std::vector<SpeedRace> ReadSpeedRaces(ItemStream& doc, std::string_view key) {
  std::vector<SpeedRace> races;
  std::string_view item;
  // RC is looked for anywhere in the stream; its block is two skipped items, the race number
  // joined to the key, five skipped items, then the distance.
  while (doc.Next(item)) {
    if (item != "RC") continue;
    SpeedRace race;
    doc.Skip(2);
    race.race_id = std::string(key) + std::string(doc.NextOr());
    doc.Skip(5);
    const std::optional<int16_t> distance = Distance(doc.NextOr());
    // A block without Q1 stops after kMaxRaceReads items, and the outer scan resumes from there.
    for (int reads = 0; reads < kMaxRaceReads && doc.Next(item); ++reads) {
      if (item == "Q1") break;
      if (item == "HS") ReadRunner(doc, race, distance);
    }
    // A race is kept even with no runner, so its id still goes to the race id list.
    races.push_back(std::move(race));
  }
  return races;
}

void WriteSpeedFiles(const common::Env& env, const std::string& app_path, const std::vector<std::string>& keys,
                     const std::function<void(std::string_view race_id)>& on_race, common::StepFailures& failures,
                     const std::vector<std::string>& unread_keys) {
  std::string race_ids;
  // Speed files by date in the order first met; a date met again starts its file afresh.
  std::vector<std::pair<std::string, std::string>> speed_files;
  // Dates with a day that could not be read keep their speed files.
  std::set<std::string> held_dates;
  for (const std::string& key : unread_keys) held_dates.insert(key.substr(0, 8));
  std::string date;
  for (const std::string& key : keys) {
    std::string path;
    if (common::Status named = common::DayFilePath(app_path, kTekichuFolder, key, "lupRCM.txt", path); !named.ok()) {
      failures.Add(std::move(named));
      continue;
    }
    ItemStream doc;
    // A listed day without a result document has no races; one that is there but cannot be read,
    // or is not whole, is a failure.
    if (common::Status s = ReadResultDocument(env, path, doc); !s.ok() && !s.IsNotFound()) {
      failures.Add(std::move(s));
      // Holding the date keeps its speed file, and any held date keeps the whole race id list.
      held_dates.insert(key.substr(0, 8));
      continue;
    }
    for (const SpeedRace& race : ReadSpeedRaces(doc, key)) {
      race_ids += race.race_id + "\r\n";
      if (on_race) on_race(race.race_id);
      // A new entry starts whenever the date differs from the previous race's; keys in search
      // order keep a date's races together.
      if (key.substr(0, 8) != date) {
        date = key.substr(0, 8);
        speed_files.emplace_back(date, std::string());
      }
      // A race without runner 1 adds nothing here but is still in race_ids.
      speed_files.back().second += SpeedLine(race);
    }
  }
  if (held_dates.empty()) failures.Add(common::WriteFileAtomic(env, app_path + std::string(kRaceIdList), race_ids));
  // Only the last file of a date counts, as appending to a truncated file would leave it.
  std::map<std::string, std::string> last;
  for (auto& [d, content] : speed_files) last[d] = std::move(content);
  for (const auto& [d, content] : last)
    if (!held_dates.count(d)) failures.Add(common::WriteFileAtomic(env, app_path + "SOKUDO/HR" + d + ".csv", content));
}

}  // namespace radadovur::history
