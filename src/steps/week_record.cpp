/*
 * Keeps the week's record of steps as a CRLF text file and moves it through a step's life. A step
 * calls MarkStepStarted before it changes anything, then either MarkStepFinished at the end of a
 * good run or, with the text saved by ReadRecordBefore, RestoreRecord when it changed nothing.
 * Both of those first re-read the record through StillOwnStart to check that the step's own start
 * mark is still there. ParseLines and WeekRecordText define the same line format, and the step
 * graph is taken from the table in week_steps.h.
 */
#include "steps/week_record.h"

#include <algorithm>

#include "common/data_name.h"
#include "common/env.h"
#include "common/names.h"
#include "common/text_file.h"
#include "common/written_files.h"

namespace radadovur::steps {
namespace {

constexpr std::string_view kHeader = "RADADOVUR STEPS 1";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kFailedKey = "failed";
constexpr std::string_view kFinished = "done";
constexpr std::string_view kDue = "due";
constexpr std::string_view kSizeKey = "size";
// ①'s raw record files, whose sizes the record keeps.
constexpr std::string_view kStoreFiles[] = {common::names::kRaThisWeek, common::names::kSeThisWeek,
                                            common::names::kUmThisWeek, common::names::kKsThisWeek,
                                            common::names::kHrThisWeek};
// Eighteen digits stay below 10^18, so the decimal build in ParseId cannot overflow a uint64_t.
constexpr size_t kMaxIdDigits = 18;  // fits in uint64_t

// The steps each step reads from directly.
std::vector<WeekStep> DirectlyBefore(WeekStep step) {
  const WeekStepRow& row = RowOf(step);
  return std::vector<WeekStep>(row.reads.begin(), row.reads.begin() + static_cast<std::ptrdiff_t>(row.reads_count));
}

// True when `earlier` is anywhere in the closure of `later`'s reads, not only a direct read.
bool Reads(WeekStep later, WeekStep earlier) {
  for (WeekStep s : StepsBefore(later))
    if (s == earlier) return true;
  return false;
}

// Only plain decimal digits are accepted: no sign, no spaces, and no empty text. For example,
// "042" gives 42, while "4a" fails with `id` left untouched.
bool ParseId(std::string_view text, uint64_t& id) {
  if (text.empty() || text.size() > kMaxIdDigits) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  id = value;
  return true;
}

// Splits on every single space without merging runs, so "a  b" gives three words "a", "", "b" and
// an empty line gives one empty word; a wrong count then fails the line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at <= line.size()) {
    const size_t space = line.find(' ', at);
    const size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(at, end - at));
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  return words;
}

common::Status Damaged(const std::string& path, size_t line, std::string_view why) {
  return common::Status::Corruption(
      path, path + " の " + std::to_string(line) + " 行目: " + std::string(why) + "（工程の記録が壊れています）");
}

common::Status ParseLines(std::string_view text, const std::string& path, WeekRecord& record) {
  // Every line ends in CR LF, the last one too: a cut record is never taken for a whole one.
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    // Text after the last CR LF with no CR LF of its own is a cut record, reported on the line
    // after the last whole one.
    if (end == std::string_view::npos) return Damaged(path, lines.size() + 1, "行の終わりがありません");
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  if (lines.empty() || lines[0] != kHeader) return Damaged(path, 1, "見出しがありません");
  // Header and end lines are required, but a bare "header, end" record still fails below because
  // it has no ① line.
  if (lines.back() != kEnd) return Damaged(path, lines.size(), "終わりの行がありません");
  size_t next_key = 0;  // steps come in the week's order, each once
  bool download_seen = false;
  size_t first = 1;
  // Right after the header, when the folder has a list of written files.
  if (lines.size() > 2 && lines[1] == common::kListKeptLine) {
    record.list_kept = true;
    first = 2;
  }
  // Runs over every line between the header (or the list-kept line) and the final end line, which
  // is excluded by n + 1 < size.
  for (size_t n = first; n + 1 < lines.size(); ++n) {
    const std::vector<std::string_view> words = Words(lines[n]);
    if (words.size() == 3 && words[0] == kSizeKey) {
      // Right after ①'s line, each of ①'s files once.
      if (next_key != static_cast<size_t>(WeekStep::kDownload) + 1)
        return Damaged(path, n + 1, "大きさの行の場所が正しくありません");
      // A name outside kStoreFiles or a name already kept is rejected, so each file appears at
      // most once.
      if (std::find(std::begin(kStoreFiles), std::end(kStoreFiles), words[1]) == std::end(kStoreFiles) ||
          KeptStoreSize(record, words[1]))
        return Damaged(path, n + 1, "ファイルの名前が正しくありません");
      uint64_t bytes = 0;
      if (!ParseId(words[2], bytes)) return Damaged(path, n + 1, "ファイルの大きさが正しくありません");
      record.store_sizes.push_back({std::string(words[1]), bytes});
      continue;
    }
    // Failed-horse lines are accepted at any position; the writer places them after ⑤'s line.
    if (words.size() == 2 && words[0] == kFailedKey) {
      if (!common::IsDataName(common::DataName::kKettoNum, words[1]))
        return Damaged(path, n + 1, "馬の番号が正しくありません");
      record.failed_horses.emplace_back(words[1]);
      continue;
    }
    if (words.size() != 3) return Damaged(path, n + 1, "項目の数が正しくありません");
    size_t key = next_key;
    while (key < kWeekStepCount && kWeekSteps[key].key != words[0]) ++key;
    if (key == kWeekStepCount) return Damaged(path, n + 1, "工程の名前が正しくないか、順が違います");
    next_key = key + 1;
    StepMark& mark = record.steps[key];
    mark.present = true;
    if (!ParseId(words[1], mark.download)) return Damaged(path, n + 1, "取得の番号が正しくありません");
    if (words[2] != kFinished && words[2] != kDue) return Damaged(path, n + 1, "終わったかどうかが正しくありません");
    mark.finished = words[2] == kFinished;
    if (key == static_cast<size_t>(WeekStep::kDownload)) {
      record.download = mark.download;
      download_seen = true;
    }
  }
  if (!download_seen) return Damaged(path, lines.size(), "①今週開催取得の行がありません");
  return common::Status::OK();
}

}  // namespace

// A mark left from an earlier download does not count: after ① restarts, record.download moves on
// and the old marks no longer match.
bool WeekRecord::Finished(WeekStep step) const {
  const StepMark& mark = Of(step);
  return mark.present && mark.finished && mark.download == download;
}

WeekRecord RecordBeforeAnyStep() {
  WeekRecord record;
  record.Of(WeekStep::kDownload) = StepMark{true, true, 0};
  return record;
}

std::optional<uint64_t> KeptStoreSize(const WeekRecord& record, std::string_view name) {
  for (const StoreSize& size : record.store_sizes)
    if (size.name == name) return size.bytes;
  return std::nullopt;
}

// Returns at the first file whose size differs; a record with no sizes passes. A failed Look is
// skipped like a missing file.
common::Status CheckStoreSizes(const common::Env& env, const std::string& app_path, const WeekRecord& record) {
  for (const StoreSize& kept : record.store_sizes) {
    const std::string path = app_path + kept.name;
    // A missing file is named by the step's own look at its inputs; anything but a file in its
    // place is no store file.
    const auto look = env.Look(path);
    if (!look.ok() || look->missing()) continue;
    if (!look->regular())
      return common::Status::Corruption(path, common::Shown(path) + " がファイルではないものに置き換わっています")
          .WithRemedy(std::string(RowOf(WeekStep::kDownload).producer.button), common::Status::Redo::kFromStep);
    const auto now = static_cast<uint64_t>(look->size);
    if (now == kept.bytes) continue;
    return common::Status::Corruption(
        path, common::Shown(path) + " の大きさが①今週開催取得で取り込んだときと違います（今 " + std::to_string(now) +
                  " バイト、取り込んだとき " + std::to_string(kept.bytes) + " バイト）");
  }
  return common::Status::OK();
}

// Depth-first walk over the direct reads with a visited array, returned in enum order. For ⑤:
// day-before, then structure and cancellation, then download, giving {download, structure,
// cancellation, daybefore}.
std::vector<WeekStep> StepsBefore(WeekStep step) {
  std::array<bool, kWeekStepCount> before{};
  std::vector<WeekStep> todo = DirectlyBefore(step);
  while (!todo.empty()) {
    const WeekStep s = todo.back();
    todo.pop_back();
    if (before[static_cast<size_t>(s)]) continue;
    before[static_cast<size_t>(s)] = true;
    for (WeekStep t : DirectlyBefore(s)) todo.push_back(t);
  }
  std::vector<WeekStep> steps;
  for (size_t s = 0; s < kWeekStepCount; ++s)
    if (before[s]) steps.push_back(static_cast<WeekStep>(s));
  return steps;
}

// Writes the layout ParseLines accepts: size lines right after ①'s line, failed lines after ⑤'s.
// Failed horses are therefore dropped when ⑤ has no mark.
std::string WeekRecordText(const WeekRecord& record) {
  std::string text = std::string(kHeader) + "\r\n";
  if (record.list_kept) text += std::string(common::kListKeptLine) + "\r\n";
  for (size_t s = 0; s < kWeekStepCount; ++s) {
    const StepMark& mark = record.steps[s];
    if (!mark.present) continue;
    text += std::string(kWeekSteps[s].key) + " " + std::to_string(mark.download) + " " +
            std::string(mark.finished ? kFinished : kDue) + "\r\n";
    if (static_cast<WeekStep>(s) == WeekStep::kDownload)
      for (const StoreSize& size : record.store_sizes)
        text += std::string(kSizeKey) + " " + size.name + " " + std::to_string(size.bytes) + "\r\n";
    if (static_cast<WeekStep>(s) == WeekStep::kPredict)
      for (const std::string& horse : record.failed_horses) text += std::string(kFailedKey) + " " + horse + "\r\n";
  }
  return text + std::string(kEnd) + "\r\n";
}

common::Status ParseWeekRecord(std::string_view text, const std::string& path, WeekRecord& record) {
  // Reset first so nothing from the caller's record survives a partial parse.
  record = WeekRecord{};
  common::Status status = ParseLines(text, path, record);
  if (!status.ok()) record = RecordBeforeAnyStep();
  return status;
}

common::Status ReadWeekRecord(const common::Env& env, const std::string& app_path, WeekRecord& record) {
  const std::string path = app_path + std::string(kWeekRecordFile);
  std::string text;
  common::Status status = common::ReadWholeFile(env, path, text);
  if (status.IsNotFound()) {
    // A folder made before the record existed has ①'s race file; a new folder has nothing.
    const auto race_file = env.Look(app_path + std::string(common::names::kRaThisWeek), common::Links::kNoFollow);
    // A failed Look also counts as downloaded, which gives the more cautious record. kNoFollow
    // makes a link in the race file's place count as present.
    const bool downloaded = !race_file.ok() || !race_file->missing();
    record = downloaded ? RecordBeforeAnyStep() : WeekRecord{};
    return common::Status::OK();
  }
  if (!status.ok()) {
    record = RecordBeforeAnyStep();
    return status;
  }
  return ParseWeekRecord(text, path, record);
}

common::Status MarkStepStarted(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t& download,
                               std::optional<WeekStep> due) {
  WeekRecord record;
  (void)ReadWeekRecord(env, app_path, record);  // a damaged record is replaced: nothing in it is trusted
  if (step == WeekStep::kDownload) {
    ++record.download;
    record.store_sizes.clear();  // kept once the new download has finished
  }
  for (size_t s = 0; s < kWeekStepCount; ++s)
    if (Reads(static_cast<WeekStep>(s), step)) record.steps[s] = StepMark{};
  // ⑤'s failed horses belong to a run that a restart of ⑤ or of anything before it makes stale.
  if (step == WeekStep::kPredict || Reads(WeekStep::kPredict, step)) record.failed_horses.clear();
  record.Of(step) = StepMark{true, false, record.download};
  if (due) record.Of(*due) = StepMark{true, false, record.download};
  download = record.download;
  return common::WriteFileAtomic(env, app_path + std::string(kWeekRecordFile), WeekRecordText(record));
}

namespace {

// Only regular files are listed, so a missing file gets no size and CheckStoreSizes will not check
// it later.
std::vector<StoreSize> StoreSizesNow(const common::Env& env, const std::string& app_path) {
  std::vector<StoreSize> sizes;
  for (std::string_view name : kStoreFiles) {
    const auto look = env.Look(app_path + std::string(name));
    if (look.ok() && look->regular()) sizes.push_back({std::string(name), static_cast<uint64_t>(look->size)});
  }
  return sizes;
}

// The record still holds `step`'s own start mark for `download`.
common::Status StillOwnStart(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t download,
                             WeekRecord& record) {
  const common::Status read = ReadWeekRecord(env, app_path, record);
  const StepMark& mark = record.Of(step);
  // Both the step's mark and record.download must match, so a ① started meanwhile, which raised
  // the download, also fails here.
  if (read.ok() && mark.present && !mark.finished && mark.download == download && record.download == download)
    return common::Status::OK();
  const std::string path = app_path + std::string(kWeekRecordFile);
  return common::Status::IoError(
             path, std::string(RowOf(step).name) +
                       "の実行中にフォルダが変わりました（別の処理が同じフォルダで動いたか、" + common::Shown(path) +
                       " が書き換えられました）。終わった印は付けませんでした。もう一度実行して下さい")
      .OfTheSystem();  // the folder changed under the step: nothing of its run is kept
}

}  // namespace

common::Status MarkStepFinished(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t download,
                                const std::vector<std::string>& failed_horses) {
  WeekRecord record;
  if (common::Status s = StillOwnStart(env, app_path, step, download, record); !s.ok()) return s;
  record.Of(step) = StepMark{true, true, download};
  record.list_kept = true;
  // ② rewrites ①'s runner file, so its finish records fresh sizes just as ①'s does.
  if (step == WeekStep::kDownload || step == WeekStep::kStructure) record.store_sizes = StoreSizesNow(env, app_path);
  if (step == WeekStep::kPredict) {
    // An id that is no horse number names no file either: nothing of it can be taken.
    record.failed_horses.clear();
    for (const std::string& horse : failed_horses)
      if (common::IsDataName(common::DataName::kKettoNum, horse)) record.failed_horses.push_back(horse);
  }
  return common::WriteFileAtomic(env, app_path + std::string(kWeekRecordFile), WeekRecordText(record));
}

common::Status ReadRecordBefore(const common::Env& env, const std::string& app_path, RecordBefore& before) {
  before = RecordBefore{};
  const common::Status s = common::ReadWholeFile(env, app_path + std::string(kWeekRecordFile), before.text);
  // `read` is false only for a real read failure, which is returned; a missing record reads as OK
  // with `existed` false.
  before.read = s.ok() || s.IsNotFound();
  before.existed = s.ok();
  return s.IsNotFound() ? common::Status::OK() : s;
}

common::Status RestoreRecord(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t download,
                             const RecordBefore& before) {
  // With no readable earlier text there is nothing to put back, and the start mark stays.
  if (!before.read) return common::Status::OK();
  WeekRecord record;
  if (common::Status s = StillOwnStart(env, app_path, step, download, record); !s.ok()) return s;
  const std::string path = app_path + std::string(kWeekRecordFile);
  if (before.existed) return common::WriteFileAtomic(env, path, before.text);
  const common::Status removed = env.Remove(path);
  // A record already gone counts as removed.
  return removed.IsNotFound() ? common::Status::OK() : removed;
}

}  // namespace radadovur::steps
