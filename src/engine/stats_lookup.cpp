/*
 * Locates the package's statistics files and serves their records by key. StatsFileByName maps a
 * file name, ignoring case, to its layout and the fields that must be digits, and CheckStatsKeys
 * checks those fields in a whole file. StatsLookup::Find takes a file from bytes given by Provide,
 * from the checked_ table when holding, or else from Load. Load reads the file again only when its
 * identity, size, times or record length change. Find builds a per-key-width index of each key's
 * first record offset on first use.
 */
#include "engine/stats_lookup.h"

#include <cmath>

#include "common/convert.h"
#include "common/env.h"
#include "common/names.h"
#include "common/package_path.h"
#include "engine/stats_layout.h"

namespace radadovur::engine {
const StatsFileKind* StatsFileByName(std::string_view file_name) {
  namespace f = stats_files;
  static constexpr jvdata::Field kStallionKeys[] = {stallion_stats::Key};
  static constexpr jvdata::Field kKyosobaKeys[] = {kyosoba_stats::Key};
  static constexpr jvdata::Field kSeiseiKeys[] = {seisei_stats::Key};
  static constexpr jvdata::Field kHnskKeys[] = {hnsk::DamNum, hnsk::KettoNum};
  // The returned pointers point into this function-local static table and so stay valid for the
  // program's life. An unlisted name gives nullptr.
  static const StatsFileKind kKinds[] = {
      {f::kStallion, "StallionStatsRecord", stallion_stats::kLength, stallion_stats::kFields, kStallionKeys},
      {f::kHahauma, "StallionStatsRecord", stallion_stats::kLength, stallion_stats::kFields, kStallionKeys},
      {f::kHahaumaThisWeek, "StallionStatsRecord", stallion_stats::kLength, stallion_stats::kFields, kStallionKeys},
      {f::kKyosoba, "KyosobaStatsRecord", kyosoba_stats::kLength, kyosoba_stats::kFields, kKyosobaKeys},
      {f::kKyosobaThisWeek, "KyosobaStatsRecord", kyosoba_stats::kLength, kyosoba_stats::kFields, kKyosobaKeys},
      {f::kKishuSeisei, "SeiseiRecord", seisei_stats::kLength, seisei_stats::kFields, kSeiseiKeys},
      {f::kChokyoSeisei, "SeiseiRecord", seisei_stats::kLength, seisei_stats::kFields, kSeiseiKeys},
      {f::kHnsk, "HnskRecord", hnsk::kLength, hnsk::kFields, kHnskKeys},
  };
  for (const auto& kind : kKinds)
    if (common::SameIgnoringCase(kind.file_name, file_name)) return &kind;
  return nullptr;
}

std::string StatsFilePath(const common::Env& env, const std::string& app_path, std::string_view name) {
  return common::ResolvePackagePath(env, app_path, std::string(common::names::kOptionFolder) + "/" + std::string(name));
}

common::Status CheckStatsKeys(const std::string& path, std::string_view bytes, const StatsFileKind& kind) {
  const int64_t count = StatsRecordCount(static_cast<int64_t>(bytes.size()), kind.length);
  for (int64_t n = 0; n < count; ++n) {
    const std::string_view record = bytes.substr(static_cast<size_t>(n) * kind.length, kind.length);
    for (const jvdata::Field& key : kind.digit_keys) {
      const std::string_view value = key.Of(record);
      // Only ASCII digits pass, so a key padded with spaces fails.
      if (value.find_first_not_of("0123456789") == std::string_view::npos) continue;
      // Checking stops at the first bad key, and its record is numbered from 1.
      return common::Status::Corruption(path, path + " の " + std::to_string(n + 1) + " 件目のレコードのキー「" +
                                                  common::Shown(value) + "」が " + std::to_string(key.width) +
                                                  " 桁の数字ではありません");
    }
  }
  return common::Status::OK();
}

StatsLookup::Loaded& StatsLookup::Load(const std::string& path, size_t record_length) {
  // An entry is created on the first lookup of a path and kept for later calls.
  Loaded& file = files_[path];
  Signature now;
  // Missing, it has none; there but closed to the step or not a file, it is a failure of the run
  // (step ⑤ refuses such files before it runs).
  common::StatusOr<common::ReadableFile> opened = env_.OpenForReading(path);
  const auto fail = [this](const common::Status& status) {
    // Only the first failure is kept; later ones are dropped.
    if (failure_.ok()) failure_ = status;
  };
  // A file that is not found is not a failure: `now` stays default-constructed and is compared as
  // such below.
  if (opened.status().SystemFailure()) fail(opened.status());
  if (opened.ok()) {
    const common::PathInfo& info = opened->info();
    // Times are folded into nanoseconds (seconds × 1e9 + nanoseconds), so a change under one
    // second still changes the signature.
    now = {info.device, info.inode, static_cast<off_t>(info.size),
           info.modified.tv_sec * 1000000000LL + info.modified.tv_nsec,
           info.changed.tv_sec * 1000000000LL + info.changed.tv_nsec};
  }
  // A different signature or record length resets the entry, dropping its bytes and every key
  // index built on them.
  if (!(now == file.signature) || file.record_length != record_length) {
    file = Loaded{};
    file.signature = now;
    file.record_length = record_length;
    // A file that cannot be read counts as one without records; its signature is kept so that
    // the next lookup tries again once it changes.
    if (opened.ok() && now.size > 0)
      if (common::Status read = opened->ReadAll(file.bytes); !read.ok()) fail(read);
  }
  return file;
}

std::optional<std::string> StatsLookup::Find(std::string_view file_name, size_t record_length, size_t key_width,
                                             std::string_view key) {
  // A key must have exactly `key_width` characters; a zero record length finds nothing.
  if (record_length == 0 || key.size() != key_width) return std::nullopt;
  const auto given = provided_.find(file_name);
  // Bytes given through Provide keep their data, but an index built for another record length is
  // discarded.
  if (given != provided_.end() && given->second.record_length != record_length) {
    given->second.record_length = record_length;
    given->second.index.clear();
  }
  Loaded* held = nullptr;
  // When holding, a file already loaded for this name and length is reused without checking it
  // again on disk.
  if (given == provided_.end() && held_) {
    const auto checked = checked_.find(file_name);
    if (checked != checked_.end() && checked->second->record_length == record_length) held = checked->second;
  }
  Loaded& file = given != provided_.end() ? given->second
                 : held                   ? *held
                                          : Load(StatsFilePath(env_, app_path_, file_name), record_length);
  // Only files newly loaded while holding are remembered by name.
  if (held_ && given == provided_.end() && !held) checked_[std::string(file_name)] = &file;
  // There is one index per key width, built lazily from the current bytes.
  auto [it, fresh] = file.index.try_emplace(key_width);
  if (fresh) {
    const int64_t count = StatsRecordCount(static_cast<int64_t>(file.bytes.size()), record_length);
    const size_t width = std::min(key_width, record_length);
    for (int64_t n = 0; n < count; ++n) {
      const size_t at = static_cast<size_t>(n) * record_length;
      // try_emplace keeps the first record of a key. Later duplicates are never found.
      it->second.try_emplace(file.bytes.substr(at, width), at);  // the first record of a key stays
    }
  }
  const auto found = it->second.find(std::string(key));
  if (found == it->second.end()) return std::nullopt;
  return file.bytes.substr(found->second, record_length);
}

void StatsLookup::Provide(std::string_view file_name, std::string bytes) {
  Loaded& file = provided_[std::string(file_name)];
  // Giving bytes again replaces the whole entry, including any index.
  file = Loaded{};
  file.bytes = std::move(bytes);
}

bool IsNullKey(std::string_view key) {
  // A key of all zeros or all spaces is null; an empty key matches both tests.
  return key.find_first_not_of('0') == std::string_view::npos || key.find_first_not_of(' ') == std::string_view::npos;
}

double ColumnValue(std::string_view record, const jvdata::Field& column) {
  return common::TextValue(column.Of(record));
}

// The value is divided by 4000 and floored, for example 10000 gives 2. When FlooredWhole gives no
// value, the result is 0.
int64_t RatioFigure(double value) { return common::FlooredWhole(value / 4000.0).value_or(0); }

std::optional<int64_t> LogFigure(double x) {
  // This test also rejects NaN. x = 100 gives 20.
  if (!(x > 0)) return std::nullopt;
  return common::FlooredWhole(10.0 * std::log10(x));
}

}  // namespace radadovur::engine
