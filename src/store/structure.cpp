/*
 * Builds the sorted, deduplicated store files from this week's raw race, runner and horse files,
 * and writes the lists of horse and dam ids. It also finds runners whose horse has no horse
 * record. Every step adds its failures to one shared StepFailures and returns a flag instead of
 * stopping, so a single run names every file that failed. Records are passed as views into the
 * RecordBlocks that ReadStructureInputs fills, so those blocks must outlive every list built from
 * them. SortAndCollapse, with the keys from store_keys, decides which one record is kept for each
 * key.
 */
#include "store/structure.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "common/convert.h"
#include "common/data_name.h"
#include "common/names.h"
#include "common/text_file.h"
#include "jvdata/layout_se.h"
#include "jvdata/layout_um.h"
#include "store/sort_keys.h"
#include "store/store_files.h"
#include "store/store_keys.h"

namespace radadovur::store {
namespace {

using common::Status;
using common::StepFailures;

bool Read(const common::Env& env, const std::string& app_path, const StoreFile& file, RecordBlock& block,
          common::StepFailures& failures) {
  common::Status status = ReadRecordBlock(env, app_path, file, block);
  const bool ok = status.ok();
  failures.Add(std::move(status));
  return ok;
}

bool Write(const common::Env& env, const std::string& app_path, const StoreFile& file,
           const std::vector<std::string_view>& records, common::StepFailures& failures) {
  common::Status status = WriteRecords(env, PathOf(app_path, file), file.record_length, records);
  if (status.ok()) return true;
  // The detail adds how many records went unwritten and that the old file remains.
  failures.Add(status.WithDetail(status.ToString() + "（" + std::to_string(records.size()) +
                                 " 件のレコードを書かず、ファイルは元のままです）"));
  return false;
}

bool WriteList(const common::Env& env, const std::string& app_path, std::string_view name,
               const std::vector<std::string>& values, common::StepFailures& failures) {
  common::Status status = common::WriteQuotedLines(env, app_path + std::string(name), values);
  const bool ok = status.ok();
  failures.Add(std::move(status));
  return ok;
}

// Leaves out of a list the ids that are not what their field holds, each reported once.
std::vector<std::string> Valid(std::vector<std::string> ids, std::string_view list, std::string_view field,
                               bool blank_allowed, common::StepFailures& failures) {
  std::vector<std::string> kept;
  for (auto& id : ids) {
    // An empty id also counts as blank, because find_first_not_of finds nothing in it.
    const bool blank = id.find_first_not_of(' ') == std::string::npos;
    // Both lists are checked against the KettoNum form, and a blank id passes only where it is
    // allowed.
    if (common::IsDataName(common::DataName::kKettoNum, id) || (blank_allowed && blank)) {
      kept.push_back(std::move(id));
      continue;
    }
    failures.Add(common::Status::InvalidArgument(std::string(list), std::string(list) + ": " + std::string(field) +
                                                                        " \"" + common::Shown(id) +
                                                                        "\" は10桁の数字ではないため除きました"));
  }
  return kept;
}

// Sorts the records by key and keeps one per key: the one the sort placed last. `kept_keys`
// receives the key of each kept record.
std::vector<std::string_view> SortAndCollapse(const std::vector<std::string_view>& records,
                                              const std::function<std::string(std::string_view)>& key_of,
                                              std::vector<std::string>* kept_keys = nullptr) {
  const size_t n = records.size();
  std::vector<std::string> keys(n);
  std::vector<int64_t> items(n);
  for (size_t i = 0; i < n; ++i) {
    keys[i] = key_of(records[i]);
    items[i] = static_cast<int64_t>(i);
  }
  // Keys and original indexes are sorted together, so items[p] still points at the record that
  // produced keys[p]. With no records the upper index is -1.
  SortKeysAscending(keys, items, 0, static_cast<int64_t>(n) - 1);
  std::vector<std::string_view> kept;
  for (size_t p : LastOfEachKey(keys)) {
    kept.push_back(records[static_cast<size_t>(items[p])]);
    if (kept_keys) kept_keys->push_back(keys[p]);
  }
  return kept;
}

std::vector<std::string_view> RecordsOf(const RecordBlock& block) {
  std::vector<std::string_view> records(block.count());
  for (size_t i = 0; i < records.size(); ++i) records[i] = block.Record(i);
  return records;
}

// The runner's race date as a day number.
std::optional<int64_t> DayOf(std::string_view entry) {
  // The result is empty when Year and MonthDay do not make a valid day, and such runners are left
  // out below.
  return common::DayNumber(std::string(jvdata::se::Year.Of(entry)) + std::string(jvdata::se::MonthDay.Of(entry)));
}

}  // namespace

bool ReadStructureInputs(const common::Env& env, const std::string& app_path, StructureInputs& inputs,
                         common::StepFailures& failures) {
  // Each is read, so that every file that cannot be is named at once.
  const bool races = Read(env, app_path, kRaThisWeek, inputs.races, failures);
  const bool entries = Read(env, app_path, kSeThisWeek, inputs.entries, failures);
  const bool horses = Read(env, app_path, kUmThisWeek, inputs.horses, failures);
  // True only when all three files were read.
  return races && entries && horses;
}

std::vector<std::string_view> StoredRaces(const RecordBlock& races) {
  return SortAndCollapse(RecordsOf(races), RaceSortKey);
}

bool BuildRaceFiles(const common::Env& env, const std::string& app_path, const RecordBlock& races,
                    common::StepFailures& failures) {
  const auto kept = StoredRaces(races);
  // The same kept list goes to both race files. The second write is tried even when the first
  // fails, so both failures get named.
  const bool written = Write(env, app_path, kRaNew, kept, failures);
  return Write(env, app_path, kRaNewD, kept, failures) && written;
}

bool DropCategoryOne(const common::Env& env, const std::string& app_path, const RecordBlock& raw,
                     std::vector<std::string_view>& kept, common::StepFailures& failures) {
  for (size_t i = 0; i < raw.count(); ++i)
    if (jvdata::se::DataCategory.Of(raw.Record(i)) != "1") kept.push_back(raw.Record(i));
  const bool written = Write(env, app_path, kSeThisWeek, kept, failures);
  // The scratch file is deleted whether or not the write succeeded, and its delete status goes
  // into the failures.
  failures.Add(common::DeleteFile(env, PathOf(app_path, kTemporary)));  // an older scratch file must not stay behind
  return written;
}

bool BuildEntryFiles(const common::Env& env, const std::string& app_path, const std::vector<std::string_view>& entries,
                     common::StepFailures& failures) {
  const auto kept = SortAndCollapse(entries, EntrySortKey);
  const bool written = Write(env, app_path, kSeNew, kept, failures);
  return Write(env, app_path, kSeNewD, kept, failures) && written;
}

bool BuildHorseFiles(const common::Env& env, const std::string& app_path, const RecordBlock& horses,
                     int64_t& horse_records, common::StepFailures& failures) {
  // This counts the raw horse records, before duplicates are merged.
  horse_records = static_cast<int64_t>(horses.count());
  std::vector<std::string> ketto_nums;
  const auto records = RecordsOf(horses);
  const auto kept = SortAndCollapse(
      records, [](std::string_view r) { return jvdata::um::KettoNum.Str(r); }, &ketto_nums);
  bool written = Write(env, app_path, kUmNew, kept, failures);
  // Ids that fail the check are left out of the list only; the horse file written above still
  // holds their records.
  ketto_nums = Valid(std::move(ketto_nums), common::names::kKettoNumList, "血統登録番号", false, failures);
  written = WriteList(env, app_path, common::names::kKettoNumList, ketto_nums, failures) && written;

  std::vector<std::string> dam_nums;
  // The records are collapsed by DamNum only to collect each dam number once; the returned records
  // are not used.
  SortAndCollapse(
      records, [](std::string_view r) { return jvdata::um::DamNum.Str(r); }, &dam_nums);
  dam_nums = Valid(std::move(dam_nums), common::names::kDamNumList, "母の繁殖登録番号", true, failures);
  return WriteList(env, app_path, common::names::kDamNumList, dam_nums, failures) && written;
}

std::vector<std::string> RunnersWithoutHorse(const std::vector<std::string_view>& entries, const RecordBlock& horses) {
  std::set<std::string_view> known;
  // These are the horses with a horse record, and their runners are skipped.
  for (size_t i = 0; i < horses.count(); ++i) known.insert(jvdata::um::KettoNum.Of(horses.Record(i)));
  std::optional<int64_t> last_day;
  for (const std::string_view r : entries)
    if (const auto day = DayOf(r); day && (!last_day || *day > *last_day)) last_day = day;
  // When no runner has a valid date, there is no window and the result is empty.
  if (!last_day) return {};
  // Per horse its newest run of the week (the greatest EntrySortKey), and the order horses came in.
  std::map<std::string_view, std::pair<std::string, std::string_view>> newest;
  std::vector<std::string_view> order;
  for (const std::string_view r : entries) {
    const std::string_view ketto = jvdata::se::KettoNum.Of(r);
    if (known.count(ketto)) continue;
    const auto day = DayOf(r);
    // The window spans seven days up to the last day. If the last day is 100, days 94 to 100 are
    // kept.
    if (!day || *day < *last_day - 6) continue;
    std::string key = EntrySortKey(r);
    const auto [it, added] = newest.try_emplace(ketto, key, r);
    if (added) order.push_back(ketto);
    else if (key > it->second.first) it->second = {std::move(key), r};
  }
  std::vector<std::string> runners;
  // Each horse appears once, in the order it first appeared, as a copy of its newest runner
  // record.
  for (const std::string_view ketto : order) runners.emplace_back(newest.at(ketto).second);
  return runners;
}

}  // namespace radadovur::store
