/*
 * Keeps the three realtime record files, which hold race, runner and payout records, and works out
 * the race dates a realtime fetch asks for. New records are appended by reading the whole existing
 * file, checking each record's length and rewriting the file atomically. IsDamagedRealtimeFile
 * lets the record-block reader attach its remedy text to a corruption failure of these files.
 */
#include "store/realtime_files.h"

#include "common/text_file.h"
#include "jvdata/layout_ra.h"
#include "store/record_block.h"
#include "store/store_files.h"

namespace radadovur::store {
namespace {

// The date is Year followed by MonthDay, which is 8 characters.
std::string RaceDateOf(std::string_view race) {
  return std::string(jvdata::ra::Year.Of(race)) + std::string(jvdata::ra::MonthDay.Of(race));
}

common::Status Append(const common::Env& env, const std::string& app_path, const StoreFile& file,
                      const std::vector<std::string>& records) {
  // An empty list neither reads nor rewrites the file.
  if (records.empty()) return common::Status::OK();
  RecordBlock block;
  if (common::Status s = ReadRecordBlockOrEmpty(env, app_path, file, block); !s.ok()) return s;
  for (const auto& r : records) {
    // A single record of the wrong length returns before any write, so the file keeps all its old
    // records.
    if (r.size() != file.record_length)
      return common::Status::InvalidArgument(
          std::string(file.name),
          std::string(file.name) + ": " + std::to_string(r.size()) + " バイトの長さの合わないレコードです");
    block.bytes += r;
  }
  return common::WriteFileAtomic(env, PathOf(app_path, file), block.bytes);
}

}  // namespace

bool IsDamagedRealtimeFile(const common::Status& status) {
  if (!status.IsCorruption()) return false;
  const std::string& path = status.path();
  for (const StoreFile* file : {&kRaRealtime, &kSeRealtime, &kHrRealtime}) {
    if (!path.ends_with(file->name)) continue;
    const size_t before = path.size() - file->name.size();
    // The name must be the whole path or follow a '/'. This way "x/CAB" does not match a file
    // named "AB".
    if (before == 0 || path[before - 1] == '/') return true;
  }
  return false;
}

common::Status CollectRealtimeDates(const common::Env& env, const std::string& app_path,
                                    std::vector<std::string>& dates) {
  dates.clear();
  RecordBlock races;
  if (common::Status s = ReadRecordBlock(env, app_path, kRaNew, races); !s.ok()) return s;
  std::vector<std::string_view> records;
  for (size_t i = 0; i < races.count(); ++i) records.push_back(races.Record(i));
  dates = RealtimeDatesOf(records);
  return common::Status::OK();
}

std::vector<std::string> RealtimeDatesOf(const std::vector<std::string_view>& races) {
  std::vector<std::string> dates;
  const auto n = static_cast<int64_t>(races.size());
  if (n == 0) return dates;
  // Record numbers count from 1.
  auto date = [&](int64_t record) { return RaceDateOf(races[static_cast<size_t>(record - 1)]); };
  dates.push_back(date(n));
  // For races dated D1 D1 D2 D2 D3 (records 1 to 5), the list starts [D3]. Comparing 5 with 4 adds
  // D2, 4 with 3 adds nothing, and 3 with 2 adds D1, which stops the scan at three dates.
  for (int64_t i = n; i > n - kRealtimeRaceWindow && i > 1 && dates.size() < kRealtimeDays; --i) {
    if (date(i) != date(i - 1)) dates.push_back(date(i - 1));
  }
  return dates;
}

common::Status AppendRealtimeRecords(const common::Env& env, const std::string& app_path,
                                     const RealtimeRecords& records) {
  // The files are appended in order. A failure stops the later files, but the files already
  // appended keep their new records.
  if (common::Status s = Append(env, app_path, kRaRealtime, records.races); !s.ok()) return s;
  if (common::Status s = Append(env, app_path, kSeRealtime, records.entries); !s.ok()) return s;
  return Append(env, app_path, kHrRealtime, records.payouts);
}

}  // namespace radadovur::store
