/*
 * Reads the tail of a horse's record files to decide whether its newest expanded record is this
 * week's. ReadLastRecords keeps only whole records from the end of a file and treats a missing
 * file as empty. IsThisWeeksNewestRun first compares the newest record with the race key, then
 * falls back to the entry file's last two records.
 */
#include "engine/this_weeks_runs.h"

#include "common/convert.h"
#include "common/data_name.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "store/store_files.h"

namespace radadovur::engine {
namespace {

// The last `count` whole records of a file of `length`-byte records (fewer when it holds fewer);
// nothing when the file does not exist.
common::Status ReadLastRecords(const common::Env& env, const std::string& path, size_t length, size_t count,
                               std::string& bytes) {
  // A missing file yields no bytes and OK; any other read error is returned with `bytes` emptied.
  common::Status status = common::ReadWholeFile(env, path, bytes);
  if (!status.ok()) {
    bytes.clear();
    return status.IsNotFound() ? common::Status::OK() : status;
  }
  // Integer division drops a trailing partial record: with 3 whole records plus 10 bytes and count
  // 2, the kept bytes start at 1*length and span 2*length.
  const size_t records = bytes.size() / length;
  const size_t take = records < count ? records : count;
  bytes = bytes.substr((records - take) * length, take * length);
  return common::Status::OK();
}

}  // namespace

std::optional<bool> DropsStaleLastEntry(std::string_view last, std::string_view before) {
  const auto last_date = common::WholeNumber(jvdata::se::CreatedDate.Of(last));
  const auto before_date = common::WholeNumber(jvdata::se::CreatedDate.Of(before));
  if (!last_date || !before_date) return std::nullopt;
  // Strictly smaller, so equal dates keep the last entry.
  return *last_date < *before_date;
}

common::Status ReadNewestRun(const common::Env& env, const std::string& app_path, std::string_view ketto_num,
                             std::string& newest) {
  newest.clear();
  std::string name;
  if (common::Status s = UmagotoExFileName(ketto_num, name); !s.ok()) return s;
  return ReadLastRecords(env, app_path + name, ex::kLength, 1, newest);
}

common::StatusOr<bool> IsThisWeeksNewestRun(const common::Env& env, const std::string& app_path,
                                            std::string_view ketto_num, std::string_view race_key,
                                            std::string_view newest) {
  // No file or no whole record means not this week's.
  if (newest.size() < ex::kLength) return false;
  if (jvdata::RaceKey(newest) == race_key) return true;
  // The stale rule may have dropped the entry of this week's race: then the run before it is newest.
  std::string name, entries;
  // A number that yields no entry-file name counts as not this week's, not as a failure.
  if (!store::UmagotoFileName(ketto_num, name).ok()) return false;
  if (common::Status read = ReadLastRecords(env, app_path + name, jvdata::se::kLength, 2, entries); !read.ok())
    return read;
  if (entries.size() != 2 * jvdata::se::kLength) return false;
  const std::string_view before = std::string_view(entries).substr(0, jvdata::se::kLength);
  const std::string_view last = std::string_view(entries).substr(jvdata::se::kLength);
  // The last entry must be this race, the stale rule must drop it (an unreadable date counts as
  // not dropped), and `newest` must be the run just before it.
  return jvdata::RaceKey(last) == race_key && DropsStaleLastEntry(last, before).value_or(false) &&
         jvdata::RaceIdOf(before) == jvdata::RaceIdOf(newest);
}

}  // namespace radadovur::engine
