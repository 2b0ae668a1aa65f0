#include "results/results_pass.h"

#include <algorithm>
#include <map>
#include <memory>

#include "common/cp932.h"
#include "common/data_name.h"
#include "common/env.h"
#include "common/names.h"
#include "common/record_file.h"
#include "common/step_writes.h"
#include "common/text_file.h"
#include "jvdata/layout_hr.h"
#include "jvdata/layout_ra.h"
#include "jvdata/race_key.h"
#include "results/race_files.h"
#include "results/race_list.h"
#include "results/results_files.h"
#include "store/record_block.h"

namespace radadovur::results {
namespace {

using common::Status;
using common::StepFailures;

// `status` with the step (and race) that failed in front of its text.
common::Status InStep(const common::Status& status, std::string_view step, std::string_view race_key) {
  std::string text(step);
  if (!race_key.empty()) text += " レース " + common::Shown(race_key);
  text += ": " + status.ToString();
  return status.WithDetail(std::move(text));
}

// A stage wrote its files when nothing went wrong but a value it could not read and went past: a
// file it could not read or write leaves its output unfit for the passes that read it. The first
// such failure, or OK.
common::Status NotWritten(const common::StepFailures& stage) {
  for (const common::Status& status : stage.items)
    if (!status.ok() && !status.IsInvalidArgument()) return status;
  return common::Status::OK();
}

// What the runner-file stages found goes into the pass's data, which is still being built.
void AddFindings(RunnerFileFindings found, PassData& pass) {
  pass.UntrustedRaces.merge(found.UntrustedRaces);
  for (std::string& text : found.PredictLeftOutRaces) pass.PredictLeftOutRaces.push_back(std::move(text));
  pass.UnwrittenRunnerFiles.merge(found.UnwrittenRunnerFiles);
  pass.UnreadRaces.merge(found.UnreadRaces);
  for (const auto& [index, text] : found.WeatherGoing)
    if (index >= 1 && static_cast<size_t>(index) < pass.RaceTable.size())
      pass.RaceTable[static_cast<size_t>(index)][kColWeatherGoing] = text;
}

// Collects a stage's failures under its step and race.
class StepLog {
 public:
  explicit StepLog(common::StepFailures& out) : out_(out) {}
  void Add(const common::Status& status, std::string_view step, std::string_view race_key = {}) {
    if (!status.ok()) out_.Add(InStep(status, step, race_key));
  }
  void AddAll(const common::StepFailures& stage, std::string_view step, std::string_view race_key = {}) {
    for (const auto& s : stage.items) Add(s, step, race_key);
  }
  // Runs a stage that is there; its failures are named by `step`. Returns the failure that kept
  // the stage from writing its files (NotWritten), or OK.
  common::Status Run(const PassStage& stage, std::string_view step, std::string_view race_key,
                     const std::string& app_path, const PassData& pass, RaceAtHand& race) {
    if (!stage) return common::Status::OK();
    common::StepFailures stage_failures;
    stage(app_path, pass, race, stage_failures);
    AddAll(stage_failures, step, race_key);
    return NotWritten(stage_failures);
  }
  // The same for a stage over every race; what it found goes into the pass's data.
  void Run(const AllRacesStage& stage, std::string_view step, const std::string& app_path, PassData& pass) {
    if (!stage) return;
    common::StepFailures stage_failures;
    AddFindings(stage(app_path, pass, stage_failures), pass);
    AddAll(stage_failures, step);
  }

 private:
  common::StepFailures& out_;
};

// Records of the race's runner file: its length / 24022; a missing file has none.
common::Status CountRunners(const common::Env& env, const std::string& app_path, std::string_view race_key,
                            int32_t& count) {
  count = 0;
  std::string name;
  if (common::Status named = RaceRunnerFileName(race_key, name); !named.ok()) return named;
  const std::string path = app_path + name;
  const auto look = env.Look(path, common::Links::kFollow, "を開けません");
  if (!look.ok()) return look.status();
  count = static_cast<int32_t>(look->size / static_cast<int64_t>(kRaceRunnerRecordLength));
  return common::Status::OK();
}

constexpr std::string_view kRunnerFileStep = "出走馬ファイル（RACE）";
constexpr std::string_view kFiguresStep = "予想順位と組合せ";
constexpr std::string_view kBetListsStep = "買い目一覧";
constexpr std::string_view kRateTablesStep = "的中率表";
constexpr std::string_view kKeptText = "行いませんでした。それらのファイルは前回のままです";

// What a line of work left undone says of its files: only those an earlier run left are said to
// stay as they were, those it never made are said not made; where both may be (or which are
// there is not known), both are said.
std::string KeptOrNotMade(bool some_there, bool some_not_there) {
  if (!some_not_there) return std::string(kKeptText);
  if (!some_there) return "行いませんでした。それらのファイルは作りませんでした（前回のファイルがありません）";
  return "行いませんでした。それらのファイルは、あったものは前回のまま、なかったものは作りませんでした";
}
// Before the race list the pass cannot tell which of its files an earlier run left.
const std::string kKeptOrNotMadeText = KeptOrNotMade(true, true);

// The passes of a race from `first` on, as far as they run, in their order.
std::string PassesFrom(RacePass first, const RaceStepHooks& hooks, const RaceWriterList& writers,
                       const PassData& pass) {
  std::vector<std::string_view> names;
  if (first <= RacePass::kRunnerFile) names.push_back(kRunnerFileStep);
  if (first <= RacePass::kFigures && hooks.RunnerFiguresAndPairs) names.push_back(kFiguresStep);
  if (first <= RacePass::kBetLists && hooks.BetListsAndSortFiles) names.push_back(kBetListsStep);
  if (first <= RacePass::kWriters)
    for (const std::unique_ptr<RaceWriter>& writer : writers.writers) names.push_back(writer->Written());
  if (pass.ResultsFinal == 1 && hooks.RateTables) names.push_back(kRateTablesStep);
  std::string text;
  for (std::string_view name : names) text.append(text.empty() ? "" : "、").append(name);
  return text;
}

// The races whose files were not all written in this pass, with the first failure: their meeting
// days' files keep the earlier run's bytes.
using FailedRaces = std::map<std::string, common::Status>;

// The race's own files (paths) of the passes from `first` on, the writers' with them; the files
// of its meeting day are not among them. A name that cannot be made goes to `unnamed`.
std::vector<std::string> RaceFilesFrom(RacePass first, const std::string& app_path, std::string_view race_key,
                                       const CodeTable& codes, const RaceWriterList& writers,
                                       common::StepFailures& unnamed) {
  std::vector<std::string> paths;
  for (const RacePass of :
       {RacePass::kRunnerFile, RacePass::kFigures, RacePass::kBetLists, RacePass::kWriters, RacePass::kRateTables}) {
    if (of < first) continue;
    for (const std::string& name : RaceFileNames(of, race_key, codes, unnamed)) paths.push_back(app_path + name);
    if (of == RacePass::kWriters)
      for (const std::unique_ptr<RaceWriter>& writer : writers.writers)
        writer->AddRaceFiles(app_path, race_key, codes, paths);
  }
  return paths;
}

// What the race and its writers leave a pass that leaves the race out.
struct RaceOf {
  const std::string& app_path;
  std::string_view key;
  const RaceWriterList& writers;
};

// The passes of the race from `first` on read what a pass before them could not write
// (`because`, failing with `cause`): they are left out, listed apart, and their files keep the
// earlier run's bytes, or are not made where no earlier run made them; the files of the race's
// meeting day are told at the pass's end.
void LeaveOut(StepLog& log, const RaceOf& race, RacePass first, std::string_view because, const common::Status& cause,
              const RaceStepHooks& hooks, const PassData& pass, FailedRaces& failed) {
  failed.emplace(race.key, cause);
  const std::string passes = PassesFrom(first, hooks, race.writers, pass);
  if (passes.empty()) return;
  common::StepFailures unnamed;  // a name the race cannot make was named where it was written
  bool some_there = false, some_not_there = false;
  for (const std::string& path : RaceFilesFrom(first, race.app_path, race.key, pass.Codes, race.writers, unnamed)) {
    // A file in a folder that is missing or a plain file is not there; one that cannot be looked
    // at may be either. What this run staged is not there before its commit (a write cut short
    // by a full disk, which drops the staging, too).
    const auto look = common::EnvBeforeStep(pass.env).Look(path);
    const bool seen = look.ok() && !look->missing();
    const bool missing = common::NothingThere(look);
    if (!missing) some_there = true;
    if (!seen) some_not_there = true;
  }
  std::string text = std::string(because) + "ため";
  text += some_there || some_not_there ? KeptOrNotMade(some_there, some_not_there) : "行いませんでした";
  log.Add(common::Status::SkippedBecause(cause, text), passes, race.key);
}

// Everything before the race loop: the code table, the results check, the race list and the
// runner files. False when the race list could not be made: every later pass reads it.
bool Setup(const std::string& app_path, common::Progress& host, const RaceStepHooks& hooks,
           const RaceWriterList& writers, PassData& pass, ResultsPassOutcome& outcome, StepLog& log) {
  // The writers start the pass with empty day files and no memory of an earlier pass.
  for (common::DayFiles* files : writers.AllDayFiles()) *files = common::DayFiles(pass.env);
  for (const std::unique_ptr<RaceWriter>& writer : writers.writers) writer->BeginPass();

  const common::Status code_table = LoadCodeTable(pass.env, app_path, pass.Codes);
  if (!code_table.ok()) {
    host.Message(code_table.ToString());
    log.Add(code_table, "コード表");
  }
  // A table that is there but unusable would write every race without its names: nothing is
  // written (the step refuses it before the pass; this holds for any other caller).
  if (CodeTableUnusable(code_table)) {
    log.Add(common::Status::SkippedBecause(code_table, "コード表を使えないため" + kKeptOrNotMadeText),
            "レース一覧から後のすべての処理");
    return false;
  }

  log.Add(TestResultsFinal(pass.env, app_path, pass.ResultsFinal), "結果確定の確認");

  {
    common::StepFailures list_failures;
    outcome.RaceListItems = BuildRaceList(app_path, pass, list_failures);
    log.AddAll(list_failures, "レース一覧");
    // The race and payout records, and the detail file the race table is read from, are what the
    // later passes read of the list; the key and id lists are the viewer's and the speed file's.
    common::StepFailures read_later;
    for (const common::Status& failure : list_failures.items)
      if (!failure.path().starts_with(app_path + std::string(kRaceIdFile)) &&
          !failure.path().starts_with(app_path + std::string(kRaceListFile)))
        read_later.Add(failure);
    if (const common::Status cause = NotWritten(read_later); !cause.ok()) {
      log.Add(common::Status::SkippedBecause(cause, "レース一覧を作れなかったため" + kKeptOrNotMadeText),
              "出走馬ファイルから後のすべての処理");
      return false;
    }
  }

  // The race table before the runner files, which would otherwise be left with their entries
  // only when it cannot be read.
  {
    common::StepFailures table_failures;
    LoadRaceTable(app_path, pass, table_failures);
    log.AddAll(table_failures, "出走馬ファイル");
    if (const common::Status cause = NotWritten(table_failures); !cause.ok()) {
      log.Add(common::Status::SkippedBecause(cause, "レース一覧を読めなかったため" + kKeptOrNotMadeText),
              "出走馬ファイルから後のすべての処理");
      return false;
    }
  }
  log.Run(hooks.PutEntries, "出走馬ファイル", app_path, pass);
  log.Run(hooks.CopyRuns, "出走馬ファイル", app_path, pass);
  return true;
}

// What a race changes besides its files: the race at hand, which its stages build and its writers
// read, the day's tallies, which the hit checks add to and the writers and rate tables read, and
// the rate tables' day files.
struct RaceWork {
  RaceAtHand& race;
  DayTallies& tallies;
  common::DayFiles& rate_table_files;
};

// Race RaceIndex: its payout record, its stages and its writers. A pass runs only when every pass it reads from wrote
// its files for the race: the runner file, then the figures with their rankings and pairs, then the bet lists, then the
// hit checks and the documents, exports and pages, then (from the hit checks' tallies) the rate tables.
void RunRace(const std::string& app_path, common::Progress& host, const RaceStepHooks& hooks,
             const RaceWriterList& writers, const PassData& pass, const RaceWork& work, StepLog& log,
             FailedRaces& failed) {
  RaceAtHand& race = work.race;
  const store::RecordBlock& payouts = pass.Payouts;
  const std::string key = pass.RaceKeyList[race.RaceIndex];
  race.SdCell.clear();
  // A key that names no file leaves the race without files of its own: it is skipped, named.
  if (common::Status named = common::CheckDataName(common::DataName::kRaceKey, key); !named.ok()) {
    log.Add(named, "払戻", key);
    return;
  }

  // The payout record at the race's list position: in results mode the list follows the
  // payout file, so it is the race's own; before the results it may be missing, which is no fault.
  if (static_cast<size_t>(race.RaceIndex) <= payouts.count()) {
    race.CurrentPayoutRecord = std::string(payouts.Record(static_cast<size_t>(race.RaceIndex) - 1));
  } else {
    race.CurrentPayoutRecord.clear();
    if (pass.ResultsFinal == 1)
      log.Add(common::Status::Corruption(app_path + std::string(common::names::kHrThisWeek),
                                         "払戻 " + std::string(common::names::kHrThisWeek) + " にレコード " +
                                             std::to_string(race.RaceIndex) + " がありません"),
              "払戻", key);
  }

  // A meeting day starts at its race 01, with its tallies at zero.
  if (jvdata::hr::RaceNum.Of(race.CurrentPayoutRecord) == "01") RestartDayTallies(work.tallies);

  // A race the runs pass could not trust gets nothing written; it is named there once. What an
  // earlier pass wrote for it goes, so that it is not shown or published from those figures.
  if (pass.UntrustedRaces.count(key)) {
    common::StepFailures removed;
    for (const std::string& path : RaceFilesFrom(RacePass::kRunnerFile, app_path, key, pass.Codes, writers, removed))
      removed.Add(common::DeleteFile(pass.env, path));
    log.AddAll(removed, "前回のファイルの削除", key);
    return;
  }
  const RaceOf of{app_path, key, writers};
  if (const auto unwritten = pass.UnwrittenRunnerFiles.find(key); unwritten != pass.UnwrittenRunnerFiles.end()) {
    LeaveOut(log, of, RacePass::kFigures, "出走馬ファイル（RACE）を書けなかった", unwritten->second, hooks, pass,
             failed);
    return;
  }
  if (const auto unread = pass.UnreadRaces.find(key); unread != pass.UnreadRaces.end()) {
    LeaveOut(log, of, RacePass::kRunnerFile, "出走馬の拡大構造体を読めなかった", unread->second, hooks, pass, failed);
    return;
  }

  // The race's runner count, from the length of its runner file.
  if (common::Status count = CountRunners(pass.env, app_path, key, race.RunnerCount); !count.ok()) {
    log.Add(count, "出走馬", key);
    LeaveOut(log, of, RacePass::kFigures, "出走馬ファイル（RACE）を読めなかった", count, hooks, pass, failed);
    return;
  }
  if (race.RunnerCount == 0) {
    // Every document and page leaves the race out; the list says so. The key passed the name
    // guard above.
    std::string runner_file;
    (void)RaceRunnerFileName(key, runner_file);
    log.Add(common::Status::NotFound(app_path + runner_file,
                                     "出走馬のレコードがありません。このレースは文書とページに載せません"),
            "出走馬", key);
  }

  const common::Status figures = log.Run(hooks.RunnerFiguresAndPairs, kFiguresStep, key, app_path, pass, race);
  if (!figures.ok()) {
    LeaveOut(log, of, RacePass::kBetLists, "予想順位と組合せのファイル（KAIME）を書けなかった", figures, hooks, pass,
             failed);
    return;
  }

  // The race's progress text.
  host.Report(common::Phase::kRaces, race.RaceIndex - 1, pass.RaceCount, ProgressText(key, pass.Codes));

  if (const common::Status lists = log.Run(hooks.BetListsAndSortFiles, kBetListsStep, key, app_path, pass, race);
      !lists.ok()) {
    LeaveOut(log, of, RacePass::kWriters, "買い目一覧のファイルを書けなかった", lists, hooks, pass, failed);
    return;
  }

  // The race's hits into the day's tallies, then its documents, exports and pages, writer by writer, which only read
  // them. The rate tables count the hits that the result and formation documents show.
  for (const std::unique_ptr<HitCheck>& check : writers.checks) check->Count(pass, race, work.tallies);
  const DayTallies& tallied = work.tallies;
  common::Status untallied;
  for (const std::unique_ptr<RaceWriter>& writer : writers.writers) {
    const common::Status written = writer->Write(app_path, pass, race, tallied);
    log.Add(written, std::string(writer->Written()), key);
    if (!written.ok() && !written.IsInvalidArgument()) failed.emplace(key, written);
    if (writer->ShowsHits() && untallied.ok() && !written.ok() && !written.IsInvalidArgument()) untallied = written;
  }

  if (!untallied.ok())
    LeaveOut(log, of, RacePass::kRateTables, "予想結果文書かフォーメーション文書を書けなかった", untallied, hooks, pass,
             failed);
  else if (pass.ResultsFinal == 1 && hooks.RateTables) {
    common::StepFailures tables;  // logged; no pass reads them
    hooks.RateTables(app_path, pass, race, work.tallies, work.rate_table_files, tables);
    log.AddAll(tables, kRateTablesStep, key);
  }
}

constexpr std::string_view kDayFilesStep = "開催日のファイル";

// After race `index` of the list: the day files of each day that has no race after it are
// written, those of a day with a race that failed kept as they were.
void FinishDays(const PassData& pass, int index, const RaceWriterList& writers, common::DayFiles& rate_table_files,
                const FailedRaces& failed, StepLog& log) {
  const auto later = pass.RaceKeyList.begin() + std::min<ptrdiff_t>(index + 1, std::ssize(pass.RaceKeyList));
  const auto end = pass.RaceKeyList.begin() + std::min<ptrdiff_t>(pass.RaceCount + 1, std::ssize(pass.RaceKeyList));
  const auto day_over = [&](std::string_view races) {
    return std::none_of(later, std::max(later, end), [&](const std::string& key) { return key.starts_with(races); });
  };
  common::StepFailures unwritten;
  for (common::DayFiles* files : writers.AllDayFiles()) files->Finish(day_over, failed, unwritten);
  rate_table_files.Finish(day_over, failed, unwritten);
  log.AddAll(unwritten, kDayFilesStep);
}

// A meeting day's files hold all its races: where one of them failed, the day's files are not
// written and keep the earlier run's bytes, listed apart in one line (the first few by name).
void EndDays(const std::string& app_path, const RaceWriterList& writers, const FailedRaces& failed,
             common::DayFiles& rate_table_files, StepLog& log) {
  std::vector<common::KeptDayFile> kept;
  common::StepFailures unwritten;
  for (common::DayFiles* files : writers.AllDayFiles()) files->EndPass(failed, kept, unwritten);
  rate_table_files.EndPass(failed, kept, unwritten);
  log.AddAll(unwritten, kDayFilesStep);
  // Files that were there keep their earlier bytes; files the pass would have made are not made.
  constexpr size_t kFilesNamed = 8;
  for (const bool existed : {true, false}) {
    std::vector<std::string> paths;
    for (const common::KeptDayFile& file : kept)
      if (file.existed == existed) paths.push_back(file.path.substr(app_path.size()));
    if (paths.empty()) continue;
    std::string names;
    for (size_t i = 0; i < paths.size() && i < kFilesNamed; ++i) names.append(i ? "、" : "").append(paths[i]);
    if (paths.size() > kFilesNamed) names += " ほか " + std::to_string(paths.size() - kFilesNamed) + " 個";
    const std::string what = existed ? std::string(kKeptText) : std::string("作りませんでした");
    log.Add(common::Status::Skipped(std::string(kDayFilesStep),
                                    "その日のレースのファイルを書けなかったため" + what + "（" + names + "）"),
            "開催日のファイル " + std::to_string(paths.size()) + " 個");
  }
}

}  // namespace

common::Status TestResultsFinal(const common::Env& env, const std::string& app_path, int16_t& results_final) {
  results_final = 0;
  store::RecordBlock races;
  if (common::Status status = ReadStoreRecords(env, app_path, store::kRaNew, races); !status.ok()) return status;
  if (races.count() == 0) return common::Status::OK();
  if (jvdata::ra::DataCategory.Of(races.Record(races.count() - 1)) == "7") results_final = 1;
  return common::Status::OK();
}

std::string ProgressText(std::string_view race_key, const CodeTable& table) {
  const std::string_view date = race_key.substr(0, 8);
  const std::string_view venue = race_key.size() > 8 ? race_key.substr(8, 2) : std::string_view();
  const std::string_view race = race_key.size() > 10 ? race_key.substr(10, 2) : std::string_view();
  return common::DisplayText(std::string(date) + LookupCodeTable(table, kCodeVenue, venue, 4) + std::string(race)) +
         "R予想中";
}

ResultsPassOutcome RunResultsPass(const common::Env& env, const common::RunState& run, common::Progress& host,
                                  const RaceStepHooks& hooks, const RaceWriterList& writers,
                                  const std::set<std::string>& predict_failed_horses) {
  ResultsPassOutcome outcome;
  StepLog log(outcome.failures);
  const std::string& app_path = run.AppPath;

  PassData pass(env);
  pass.PredictFailedHorses = predict_failed_horses;
  if (!Setup(app_path, host, hooks, writers, pass, outcome, log) || pass.RaceCount == 0) return outcome;

  // Before the results the race list did not read the payouts: they are read here, once.
  if (pass.ResultsFinal != 1) {
    pass.PayoutsRead = ReadStoreRecords(pass.env, app_path, store::kHrThisWeek, pass.Payouts);
    log.Add(pass.PayoutsRead, "払戻");
  }
  // From here on the pass's data is only read.
  const PassData& built = pass;
  DayTallies tallies;
  common::DayFiles rate_table_files(env);
  FailedRaces failed;
  for (int index = 1; index <= built.RaceCount; ++index) {
    // The user may stop the pass between two races: every race written so far is whole.
    if (host.StopRequested()) {
      outcome.failures.stopped = true;
      break;
    }
    // Each race its own: nothing of an earlier race is left for its stages and writers to read.
    RaceAtHand race;
    race.RaceIndex = index;
    RunRace(app_path, host, hooks, writers, built, {race, tallies, rate_table_files}, log, failed);
    FinishDays(built, index, writers, rate_table_files, failed, log);
  }
  EndDays(app_path, writers, failed, rate_table_files, log);
  outcome.LeftOutRaces = built.PredictLeftOutRaces;
  return outcome;
}

}  // namespace radadovur::results
