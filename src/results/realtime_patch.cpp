/*
 * Patches realtime results into the per-race runner files already on disk. RunnerFilePatches loads
 * each race's file once, keeps the bytes as read beside the patched bytes, and records which horse
 * numbers it patched or skipped. The two patches feed it in order, entries first and win odds
 * second, so the odds overwrite the popularity and odds set by the entries. WriteBack runs after
 * both.
 */
#include "results/realtime_patch.h"

#include "common/convert.h"
#include "common/names.h"
#include "common/text_file.h"
#include "jvdata/layout_odds.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "results/results_files.h"
#include "results/runner_record.h"
#include "store/record_block.h"

namespace radadovur::results {
namespace {

namespace se = jvdata::se;
namespace o1 = jvdata::o1;

// Win odds entries per O1 line, read as k = 0..27.
constexpr uint32_t kWinEntries = 28;

}  // namespace

void PutRealtimeEntry(std::string_view entry, std::string& runner) {
  rr::Put(runner, rr::ArrivalOrder, se::ArrivalOrder.Of(entry), 0);
  rr::Put(runner, rr::RunTime, se::RunTime.Of(entry), 0);
  rr::Put(runner, rr::WinPopularity, se::WinPopularity.Of(entry), 0);
  rr::Put(runner, rr::WinOdds, se::WinOdds.Of(entry), 0);
  rr::Put(runner, rr::Last3F, se::Last3F.Of(entry), 0);
}

void PutRealtimeWinOdds(std::string_view win_odds, uint32_t k, std::string& runner) {
  rr::Put(runner, rr::WinPopularity, o1::WinOddsEntries_Popularity.Of(win_odds, k), 0);
  rr::Put(runner, rr::WinOdds, o1::WinOddsEntries_Odds.Of(win_odds, k), 0);
}

RunnerFilePatches::File& RunnerFilePatches::Load(const std::string& race_key, common::StepFailures& failures) {
  // try_emplace loads a race only once. Later calls return the same File, present or not, so a
  // missing file is looked up and reported once.
  auto [it, added] = files_.try_emplace(race_key);
  File& file = it->second;
  if (!added) return file;
  // A key from realtime data that names no file is named once, and its race has no runner file.
  std::string name;
  common::Status status = RaceRunnerFileName(race_key, name);
  if (status.ok()) status = common::ReadWholeFile(env_, app_path_ + name, file.bytes);
  // A damaged file is not patched: a shifted runner would take another runner's results.
  if (status.ok()) status = rr::CheckRunnerFile(app_path_ + name, file.bytes);
  file.present = status.ok();
  // A missing file is not a failure; its runners are counted through without_file_ instead.
  if (!status.ok() && !status.IsNotFound()) failures.Add(status);
  // Clearing the bytes and copying them to `before` leaves an absent or damaged file unchanged, so
  // WriteBack skips it.
  if (!file.present) file.bytes.clear();
  file.before = file.bytes;
  return file;
}

void RunnerFilePatches::Patch(const std::string& race_key, int64_t umaban,
                              const std::function<void(std::string&)>& edit, common::StepFailures& failures) {
  File& file = Load(race_key, failures);
  if (!file.present) {
    without_file_[race_key].insert(umaban);
    return;
  }
  // The record count comes from the file length. Horse n starts at offset (n − 1) × rr::kLength,
  // so horse 3 starts at 2 × kLength.
  const int64_t records = static_cast<int64_t>(file.bytes.size() / rr::kLength);
  if (umaban < 1 || umaban > records) {
    file.no_runner.insert(umaban);
    return;
  }
  const size_t at = static_cast<size_t>(umaban - 1) * rr::kLength;
  // The edit works on a copy, which then replaces the same span, so the other records' bytes stay
  // as they were.
  std::string record = file.bytes.substr(at, rr::kLength);
  if (rr::IsGap(record)) {  // a horse number without an entry: no runner to patch
    file.no_runner.insert(umaban);
    return;
  }
  edit(record);
  file.bytes.replace(at, rr::kLength, record);
  // The sets keep each horse number once, however many realtime records reach it.
  file.patched.insert(umaban);
}

RealtimePatchCounts RunnerFilePatches::Counts() const {
  RealtimePatchCounts counts;
  for (const auto& [key, file] : files_) {
    counts.patched += static_cast<int64_t>(file.patched.size());
    counts.no_runner += static_cast<int64_t>(file.no_runner.size());
    for (const int64_t umaban : file.patched) {
      const size_t at = static_cast<size_t>(umaban - 1) * rr::kLength;
      // A record patched to the bytes it already had counts as patched but not changed.
      if (file.bytes.compare(at, rr::kLength, file.before, at, rr::kLength) != 0) ++counts.changed;
    }
  }
  for (const auto& [key, runners] : without_file_) counts.no_runner_file += static_cast<int64_t>(runners.size());
  counts.races_without_file = static_cast<int64_t>(without_file_.size());
  return counts;
}

void RunnerFilePatches::WriteBack(common::StepFailures& failures) {
  for (auto& [key, file] : files_) {
    if (!file.present || file.bytes == file.before) continue;  // nothing changed: the file stays as it is
    std::string name;
    common::Status status = RaceRunnerFileName(key, name);
    // WriteWholeFile rewrites the file whole; its status, failed or not, is added.
    if (status.ok()) status = WriteWholeFile(env_, app_path_, name, file.bytes);
    failures.Add(std::move(status));
  }
}

void PatchRunnersFromRealtimeEntries(const common::Env& env, const std::string& app_path, RunnerFilePatches& files,
                                     common::StepFailures& failures) {
  store::RecordBlock entries;
  // A block that cannot be read stops this patch, but the odds patch still runs.
  if (common::Status status = store::ReadRecordBlockOrEmpty(env, app_path, store::kSeRealtime, entries); !status.ok()) {
    failures.Add(status);
    return;
  }
  for (size_t n = 0; n < entries.count(); ++n) {
    const std::string_view entry = entries.Record(n);
    const auto umaban = common::WholeNumber(se::Umaban.Of(entry));
    if (!umaban) {
      // Records are numbered from 1 in the message; the bad record is skipped and the rest go on.
      failures.Add(common::Status::InvalidArgument(std::string(common::names::kSeRealtime),
                                                   "レコード " + std::to_string(n + 1) + " の馬番 \"" +
                                                       common::Shown(se::Umaban.Str(entry)) +
                                                       "\" は番号ではありません"));
      continue;
    }
    // The edit runs inside Patch, while `entry` still views the loaded block.
    files.Patch(
        jvdata::RaceKey(entry), *umaban, [&](std::string& runner) { PutRealtimeEntry(entry, runner); }, failures);
  }
}

void PatchRunnersFromRealtimeWinOdds(const common::Env& env, const std::string& app_path, RunnerFilePatches& files,
                                     common::StepFailures& failures) {
  std::string text;
  if (common::Status status = common::ReadWholeFile(env, app_path + std::string(common::names::kO1Realtime), text);
      !status.ok()) {
    // An absent odds file only means there is no odds patch.
    if (!status.IsNotFound()) failures.Add(status);
    return;
  }
  for (const std::string& line : common::SplitLines(text)) {
    const std::string key = jvdata::RaceKey(line);
    for (uint32_t k = 0; k < kWinEntries; ++k) {
      const double umaban = common::TextValue(o1::WinOddsEntries_Umaban.Of(line, k));
      if (umaban == 0) continue;  // "00" or blank: no horse
      // A fraction or a number beyond any record names no runner.
      const int64_t number = umaban >= 1 && umaban <= 99 && umaban == static_cast<double>(static_cast<int64_t>(umaban))
                                 ? static_cast<int64_t>(umaban)
                                 : 0;
      // A value such as 2.5 or 120 becomes 0, which Patch counts as skipped: no runner, or no
      // runner file.
      files.Patch(
          key, number, [&](std::string& runner) { PutRealtimeWinOdds(line, k, runner); }, failures);
    }
  }
}

RealtimePatchCounts PatchRunnerFilesFromRealtime(const common::Env& env, const std::string& app_path,
                                                 common::StepFailures& failures) {
  RunnerFilePatches files(env, app_path);
  // Entries run before win odds, so the odds file's popularity and win odds replace the entries'
  // values.
  PatchRunnersFromRealtimeEntries(env, app_path, files, failures);
  PatchRunnersFromRealtimeWinOdds(env, app_path, files, failures);
  files.WriteBack(failures);
  return files.Counts();
}

}  // namespace radadovur::results
