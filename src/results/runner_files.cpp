#include "results/runner_files.h"

#include <algorithm>
#include <map>
#include <set>

#include "common/convert.h"
#include "common/env.h"
#include "common/names.h"
#include "common/record_file.h"
#include "common/regular_file.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "engine/this_weeks_runs.h"
#include "engine/week_files.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "jvdata/record.h"
#include "results/results_files.h"
#include "results/runner_record.h"
#include "store/record_block.h"

namespace radadovur::results {
namespace {

namespace se = jvdata::se;
namespace ex = engine::ex;

// The horse's expanded records. A missing file, or one of cut or shifted records (its fields
// would be read from the wrong offsets), is a failure of the horse.
common::Status ReadExRecords(const common::Env& env, const std::string& path, std::string& bytes, int32_t& count) {
  count = 0;
  common::Status status = common::ReadWholeFile(env, path, bytes);
  if (status.IsNotFound()) status = common::Status::NotFound(path, "拡大構造体 " + path + " がありません");
  if (status.ok())
    status = jvdata::CheckRecordFile(path, bytes, ex::kLength, [](std::string_view record) -> std::string {
      return ex::LineEnd.Of(record) == "\r\n" ? std::string() : std::string(jvdata::kNoLineEndReason);
    });
  if (!status.ok()) {
    bytes.clear();
    return status;
  }
  count = static_cast<int32_t>(bytes.size() / ex::kLength);
  return common::Status::OK();
}

// The first runner of a race whose expanded records cannot be opened now for a reason other than
// their absence (no permission, a read error, something not a file in its place), or OK. Missing
// or damaged records are the runs pass's to judge; this failure belongs to this run, and the race
// keeps every file it has.
common::Status FirstUnreadableRuns(const std::string& app_path, const PassData& pass,
                                   const std::vector<std::string>& horses) {
  for (const std::string& ketto : horses) {
    if (pass.PredictFailedHorses.count(ketto)) continue;  // left out by ⑤'s rule, unread
    std::string name;
    if (!engine::UmagotoExFileName(ketto, name).ok()) continue;  // named by the runs pass
    const common::Status opened = pass.env.OpenForReading(app_path + name).status();
    if (opened.ok()) continue;
    // Missing, or not as ⑤ wrote it: the runs pass's to judge.
    if (opened.IsNotFound() || opened.IsCorruption()) continue;
    // A folder of expanded records that cannot be read is named itself, with its reason.
    if (opened.NoPermission()) {
      const std::string folder = app_path + std::string(common::names::kUmagotoExFolder);
      const common::Status listed = pass.env.OpenForReading(folder).status();
      if (listed.error_number() == opened.error_number()) return listed;
    }
    return opened;
  }
  return common::Status::OK();
}

}  // namespace

std::optional<std::string> RunnerAgeText(std::string_view year, std::string_view birth_date) {
  const auto y = common::WholeNumber(year);
  const auto born = common::WholeNumber(birth_date.substr(0, 4));
  if (!y || !born) return std::nullopt;
  const std::string digits = std::to_string(*y + 100 - *born);
  return digits.size() > 2 ? digits.substr(digits.size() - 2) : digits;
}

void CopyRun(const engine::ExRecord& run, uint32_t e, std::string& runner) {
  const auto copy = [&](const jvdata::Field& to, const jvdata::Field& from) { rr::Put(runner, to, run.Text(from), e); };
  copy(rr::Year, ex::Year);
  copy(rr::MonthDay, ex::MonthDay);
  copy(rr::VenueCode, ex::VenueCode);
  copy(rr::Kaiji, ex::Kaiji);
  copy(rr::Nichiji, ex::Nichiji);
  copy(rr::RaceNum, ex::RaceNum);
  copy(rr::Wakuban, ex::Wakuban);
  copy(rr::Umaban, ex::Umaban);
  copy(rr::KettoNum, ex::KettoNum);
  copy(rr::KishuName, ex::KishuName);
  copy(rr::Kyori, ex::Kyori);
  copy(rr::TrackCode, ex::TrackCode);
  copy(rr::TorokuTosu, ex::TorokuTosu);
  copy(rr::ArrivalOrder, ex::ArrivalOrder);
  copy(rr::FinalOrder, ex::FinalOrder);
  copy(rr::RunTime, ex::RunTime);
  copy(rr::WinPopularity, ex::WinPopularity);
  copy(rr::WinOdds, ex::WinOdds);
  copy(rr::Last3F, ex::Last3F);
  copy(rr::TrainerName, ex::TrainerName);
  copy(rr::TenkoCode, ex::TenkoCode);
  copy(rr::TurfBabaCode, ex::TurfBabaCode);
  copy(rr::DirtBabaCode, ex::DirtBabaCode);

  if (e == 0) {
    const auto fixed = [&](const jvdata::Field& to, std::string_view bytes) { rr::Put(runner, to, bytes); };
    fixed(rr::BreederName, run.Text(ex::BreederName).substr(0, rr::BreederName.width));
    fixed(rr::SireName, run.Text(ex::SireName));
    if (auto age = RunnerAgeText(run.Text(ex::Year), run.Text(ex::BirthDate))) {
      age->resize(rr::RunnerAge.width, ' ');
      fixed(rr::RunnerAge, *age);
    }
    fixed(rr::SexCode, run.Text(ex::SexCode));
    fixed(rr::Futanjuryou, run.Text(ex::Futanjuryou));
    fixed(rr::Bataijuu, run.Text(ex::Bataijuu));
    fixed(rr::BataijuuChangeSign, run.Text(ex::BataijuuChangeSign));
    fixed(rr::BataijuuChange, run.Text(ex::BataijuuChange));
    fixed(rr::AbnormalityCode, run.Text(ex::AbnormalityCode));
    fixed(rr::PostTime, run.Text(ex::PostTime));
    constexpr uint32_t kCountOrder[rr::kSampleCounts] = {6, 8, 9, 10, 7};
    for (uint32_t k = 0; k < rr::kSampleCounts; ++k)
      rr::Put(runner, rr::RunnerSampleCounts, run.Text(ex::SpeedCodes, kCountOrder[k]), k);
  }

  // The reals as bytes: a copy never changes a value.
  const std::string& bytes = run.bytes();
  for (uint32_t k = 0; k < rr::kWeights; ++k) {
    rr::Put(runner, rr::RunAgariFW, std::string_view(bytes).substr(ex::AgariFW.At(k), 4), k, e);
    rr::Put(runner, rr::RunPaceFW, std::string_view(bytes).substr(ex::PaceFW.At(k), 4), k, e);
  }
  for (uint32_t k = 0; k < rr::kResults; ++k)
    rr::Put(runner, rr::RunSpeedResults, std::string_view(bytes).substr(ex::SpeedResults.At(k), 4), k, e);
}

std::string WeatherGoingText(std::string_view runner, const CodeTable& table) {
  const std::string track = rr::TrackCode.Str(runner, 0);
  const jvdata::Field& going = (track >= "23" && track <= "49") ? rr::DirtBabaCode : rr::TurfBabaCode;
  return LookupCodeTable(table, kCodeWeather, rr::TenkoCode.Of(runner, 0), 2) +
         LookupCodeTable(table, kCodeGoing, going.Of(runner, 0), 2);
}

RunnerFileFindings PutEntries(const std::string& app_path, const PassData& pass, RunnerFileDrafts& drafts,
                              common::StepFailures& failures) {
  drafts.clear();
  RunnerFileFindings found;
  std::set<std::string> listed;
  for (int i = 1; i <= pass.RaceCount && i < static_cast<int>(pass.RaceKeyList.size()); ++i)
    listed.insert(pass.RaceKeyList[static_cast<size_t>(i)]);
  store::RecordBlock entries;
  if (common::Status status = ReadStoreRecords(pass.env, app_path, store::kSeNew, entries); !status.ok()) {
    // Without the entries no runner file is written: each keeps the earlier pass's bytes.
    for (const std::string& key : listed) found.UnwrittenRunnerFiles.emplace(key, status);
    failures.Add(std::move(status));
    return found;
  }

  // Each race's file built whole in memory, written once by the runs pass; a race without
  // entries gets an empty one.
  std::map<std::string, std::string> files;
  std::map<std::string, std::vector<std::string>> horses;
  for (const std::string& key : listed) files[key];
  for (size_t n = 0; n < entries.count(); ++n) {
    const std::string_view entry = entries.Record(n);
    const std::string key = jvdata::RaceKey(entry);
    if (!listed.count(key)) continue;
    const auto number = common::WholeNumber(se::Umaban.Of(entry));
    if (!number || *number < 1) {
      failures.Add(common::Status::InvalidArgument(
          std::string(common::names::kSeNew), "出走馬 " + common::Shown(se::KettoNum.Str(entry)) + "（レース " +
                                                  common::Shown(key) + "）の馬番 \"" +
                                                  common::Shown(se::Umaban.Str(entry)) + "\" は番号ではありません"));
      continue;
    }
    horses[key].push_back(se::KettoNum.Str(entry));
    std::string& file = files[key];
    const size_t at = static_cast<size_t>(*number - 1) * rr::kLength;
    if (file.size() < at + rr::kLength) file.resize(at + rr::kLength, '\0');
    std::string record = rr::EmptyRecord();
    rr::Put(record, rr::Wakuban, se::Wakuban.Of(entry), 0);
    rr::Put(record, rr::Umaban, se::Umaban.Of(entry), 0);
    rr::Put(record, rr::KettoNum, se::KettoNum.Of(entry), 0);
    rr::Put(record, rr::HorseName, se::HorseName.Of(entry));
    rr::Put(record, rr::LineEnd, "\r\n");
    file.replace(at, rr::kLength, record);
  }
  for (const auto& [key, bytes] : files) {
    // A race whose runs cannot be read now is not touched: its earlier files stay as they are.
    if (common::Status unread = FirstUnreadableRuns(app_path, pass, horses[key]); !unread.ok()) {
      found.UnreadRaces.emplace(key, unread);
      failures.Add(std::move(unread));
      continue;
    }
    drafts.emplace(key, bytes);
  }
  return found;
}

namespace {

// Whether ② found no horse record for `ketto`: its horse list, read as ② left it, does not hold it.
// A list that cannot be read, or is missing or empty (no store to tell from), tells nothing.
bool WithoutHorseRecord(const common::Env& env, const std::string& app_path, const std::string& ketto) {
  std::vector<std::string> horses;
  if (!engine::ReadIdList(env, app_path + std::string(common::names::kKettoNumList), engine::IdList::kHorses, horses)
           .ok())
    return false;
  return !horses.empty() && std::find(horses.begin(), horses.end(), ketto) == horses.end();
}

// Why the runs of runner `ketto` cannot be trusted; empty when they can. `runs` and `count` get
// the horse's expanded records.
// `unread`: a read the system refused (not the file's data): the pass's failure, kept with its cause.
// `no_horse_record`: set when the cause is a horse ② had no horse record for, which ⑤ cannot mend.
std::string DistrustOf(const std::string& app_path, const PassData& pass, const std::string& ketto,
                       std::string_view race_key, std::string& runs, int32_t& count, common::Status& unread,
                       bool& no_horse_record) {
  runs.clear();
  count = 0;
  no_horse_record = false;
  if (pass.PredictFailedHorses.count(ketto)) return "⑤計算で処理できなかった馬です";
  std::string ex_name;
  if (common::Status named = engine::UmagotoExFileName(ketto, ex_name); !named.ok()) return named.ToString();
  auto failed = [&](const common::Status& status) {
    if (status.IsIoError() && status.error_number() != 0 && unread.ok()) unread = status;
    // The race's line names the step that mends it once, for every horse.
    return status.Reason();
  };
  if (common::Status status = ReadExRecords(pass.env, app_path + ex_name, runs, count); !status.ok()) {
    if (status.IsNotFound() && WithoutHorseRecord(pass.env, app_path, ketto)) {
      no_horse_record = true;
      return "馬のレコードが " + std::string(common::names::kUmThisWeek) + " にありません";
    }
    return failed(status);
  }
  // An empty file is what step ⑤ leaves for a horse it failed or did not finish; records of an
  // earlier week would put another race in entry 0, and the writers would write that race's files.
  if (count == 0) return "拡大構造体 " + app_path + ex_name + " にレコードがありません";
  const common::StatusOr<bool> this_weeks = engine::IsThisWeeksNewestRun(
      pass.env, app_path, ketto, race_key,
      std::string_view(runs).substr(static_cast<size_t>(count - 1) * ex::kLength, ex::kLength));
  if (!this_weeks.ok()) return failed(this_weeks.status());
  if (!*this_weeks) return ex_name + " は今週の拡大構造体ではありません";
  return {};
}

}  // namespace

RunnerFileFindings CopyRuns(const std::string& app_path, const PassData& pass, RunnerFileDrafts& drafts,
                            common::StepFailures& failures) {
  RunnerFileFindings found;
  for (int i = 1; i <= pass.RaceCount && i < static_cast<int>(pass.RaceKeyList.size()); ++i) {
    const std::string& key = pass.RaceKeyList[static_cast<size_t>(i)];
    const auto draft = drafts.find(key);
    if (draft == drafts.end()) continue;  // named by the entry pass
    std::string file = std::move(draft->second);
    drafts.erase(draft);
    std::string name;
    if (common::Status named = RaceRunnerFileName(key, name); !named.ok()) {
      found.UnwrittenRunnerFiles.emplace(key, named);
      failures.Add(std::move(named));
      continue;
    }
    const auto runners = static_cast<int32_t>(file.size() / rr::kLength);
    std::optional<std::string> weather_going;
    // A race with a runner whose runs cannot be trusted would be ranked and published with that
    // horse blank or from another race: it gets nothing, and is named once with every such horse.
    std::string distrust;
    bool only_failed_in_predict = true;
    bool only_refused = true;               // every such horse's records refused by the system: named as that
    bool only_without_horse_record = true;  // mended by a download that brings their records, not by ⑤
    for (int32_t r = 1; r <= runners; ++r) {
      const size_t at = static_cast<size_t>(r - 1) * rr::kLength;
      std::string runner = file.substr(at, rr::kLength);
      if (rr::IsGap(runner)) continue;  // no entry: no horse whose runs it could take

      const std::string ketto = rr::KettoNum.Str(runner, 0);
      std::string runs;
      common::Status unread;
      int32_t ex_count = 0;
      bool no_horse_record = false;
      if (const std::string why = DistrustOf(app_path, pass, ketto, key, runs, ex_count, unread, no_horse_record);
          !why.empty()) {
        only_refused = only_refused && unread.SystemFailure();
        only_without_horse_record = only_without_horse_record && no_horse_record;
        failures.Add(std::move(unread));
        distrust += (distrust.empty() ? "" : "。") + std::string("馬番 ") + std::to_string(r) + " 出走馬 " +
                    common::Shown(ketto) + ": " + why;
        only_failed_in_predict = only_failed_in_predict && pass.PredictFailedHorses.count(ketto);
        continue;
      }
      if (!distrust.empty()) continue;
      for (int32_t j = ex_count; j >= 1; --j) {
        const auto e = static_cast<uint32_t>(ex_count - j);
        if (e >= rr::kRuns) break;
        auto run = engine::ExRecord::FromBytes(
            std::string_view(runs).substr(static_cast<size_t>(j - 1) * ex::kLength, ex::kLength));
        CopyRun(*run, e, runner);
      }
      if (ex_count > 0) weather_going = WeatherGoingText(runner, pass.Codes);
      rr::Put(runner, rr::SpeedAdjust, std::string(4, '\0'));
      file.replace(at, rr::kLength, runner);
    }
    if (!distrust.empty()) {
      if (found.UntrustedRaces.insert(key).second) {
        const std::string text =
            "レース " + common::Shown(key) + " は予想も馬券も文書も書きませんでした（" + distrust + "）";
        const common::Status untrusted =
            only_without_horse_record
                ? common::Status::NotFound(app_path + name, text)
                      .WithRemedy(std::string(kRedoDownloadStep), common::Status::Redo::kFromStep)
                : common::Status::Corruption(app_path + name, text).WithRemedy(std::string(kRedoPredictStep));
        // ⑤ named its failed horses already and the week goes on without their races; a horse
        // whose records are damaged behind ⑤'s back is a failure of this pass.
        // A read the system refused is named as such, and the pass keeps nothing: ⑤ is no remedy.
        if (only_failed_in_predict) found.PredictLeftOutRaces.push_back(untrusted.ToString());
        else if (!only_refused) failures.Add(untrusted);
      }
      failures.Add(common::DeleteFile(pass.env, app_path + name));
      continue;
    }
    if (weather_going) found.WeatherGoing[i] = *weather_going;
    if (common::Status written = WriteWholeFile(pass.env, app_path, name, file); !written.ok()) {
      found.UnwrittenRunnerFiles.emplace(key, written);
      failures.Add(std::move(written));
    }
  }
  return found;
}

bool NeedsPredictAgain(const common::Status& failure) {
  return failure.IsCorruption() && failure.remedy() == kRedoPredictStep;
}

bool NeedsHorseRecord(const common::Status& failure) {
  return failure.IsNotFound() && failure.remedy() == kRedoDownloadStep;
}

}  // namespace radadovur::results
