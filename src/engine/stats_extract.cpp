/*
 * Builds this week's dam and horse statistics extracts. WriteStatsExtract reads the whole source
 * file, keeps the records whose key is a listed id through ExtractRecords, and replaces the
 * extract file. The two wrappers fix the source name, extract name, record length and key width
 * for their layouts.
 */
#include "engine/stats_extract.h"

#include <unordered_map>

#include "common/record_file.h"
#include "engine/stats_layout.h"
#include "engine/stats_lookup.h"
#include "engine/week_files.h"

namespace radadovur::engine {
std::string ExtractRecords(std::string_view source, size_t record_length, size_t key_width,
                           const std::vector<std::string>& ids) {
  // Counting listings keeps repeats. The views point into `ids`, which outlives the map.
  std::unordered_map<std::string_view, int> listed;  // id -> times listed
  for (const auto& id : ids)
    if (id.size() == key_width) ++listed[id];  // an id of another width equals no key
  std::string extract;
  // A zero length would never advance the loop below, and a key wider than a record cannot be cut
  // from it.
  if (record_length == 0 || key_width > record_length) return extract;
  // A trailing partial record is ignored: 850 bytes of 402-byte records give two records, and 46
  // bytes are dropped.
  for (size_t at = 0; at + record_length <= source.size(); at += record_length) {
    auto it = listed.find(source.substr(at, key_width));
    if (it == listed.end()) continue;
    for (int k = 0; k < it->second; ++k) extract.append(source.substr(at, record_length));
  }
  return extract;
}

common::Status WriteStatsExtract(const common::Env& env, const std::string& app_path, std::string_view source_name,
                                 std::string_view extract_name, size_t record_length, size_t key_width,
                                 const std::vector<std::string>& ids) {
  std::string source;
  const auto read = ReadFileBytes(env, StatsFilePath(env, app_path, source_name), source);
  // A failed read still writes an empty extract.
  const std::string extract = read.ok() ? ExtractRecords(source, record_length, key_width, ids) : std::string();
  const std::string path = StatsFilePath(env, app_path, extract_name);
  auto written = ReplaceFile(env, path, extract);
  // The old extract holds another week's records: it goes, so that nothing reads it as this week's.
  if (!written.ok()) {
    if (const auto removed = common::DeleteFile(env, path); !removed.ok())
      written = written.WithDetail(written.ToString() + "; " + removed.ToString());
  }
  // A read failure is reported in preference to the write's result.
  return read.ok() ? written : read;
}

common::Status WriteDamExtract(const common::Env& env, const std::string& app_path,
                               const std::vector<std::string>& dam_ids) {
  return WriteStatsExtract(env, app_path, stats_files::kHahauma, stats_files::kHahaumaThisWeek, stallion_stats::kLength,
                           stallion_stats::kKeyWidth, dam_ids);
}

common::Status WriteHorseExtract(const common::Env& env, const std::string& app_path,
                                 const std::vector<std::string>& horse_ids) {
  return WriteStatsExtract(env, app_path, stats_files::kKyosoba, stats_files::kKyosobaThisWeek, kyosoba_stats::kLength,
                           kyosoba_stats::kKeyWidth, horse_ids);
}

}  // namespace radadovur::engine
