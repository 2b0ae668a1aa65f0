#include "steps/structure.h"

#include <optional>

#include "common/convert.h"
#include "common/cp932.h"
#include "common/failure_report.h"
#include "common/names.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "results/code_table.h"
#include "results/race_list.h"
#include "results/runner_files.h"
#include "steps/gate.h"
#include "steps/model_package.h"
#include "steps/week_record.h"
#include "store/store_files.h"
#include "store/structure.h"
#include "store/umagoto_rebuild.h"

namespace radadovur::steps {
namespace {

using common::StepFailures;

// The model package comes as a separate download that the user unpacks into "OPTION1N".
// One that is there but cannot be read is named with its reason.
void CheckModelPackage(const std::string& app_path, const StepContext& ctx) {
  std::optional<std::string> date;
  if (const common::Status s =
          ShowPackagePresent(ctx.env, app_path, ctx.events, date, PackageCaption::kWithoutSupportSite);
      !s.ok())
    ctx.events.Message(PackageUnreadableMessage(app_path, s, ""));
  else if (!date) ctx.events.Message(PackageSetupMessage(app_path));
}

common::Status LeftAsTheyWere(const std::string& outputs) {
  return common::Status::Skipped(outputs, outputs + " は元のままです");
}

// A runner's name as the race card shows it, without the field's padding.
std::string HorseNameOf(std::string_view entry) {
  std::string name = common::DecodeCp932Lossy(jvdata::se::HorseName.Of(entry));
  for (const std::string_view pad : {std::string_view(" "), std::string_view("　")})
    while (name.ends_with(pad)) name.resize(name.size() - pad.size());
  return name;
}

// Each runner whose horse has no horse record, by its race, number and name: the download did not
// bring the record, so only a new download can. The races are named from the code table; one that
// is missing or cannot be used names them by their keys.
void NameRunnersWithoutHorse(const common::Env& env, const std::string& app_path,
                             const std::vector<std::string>& runners, common::StepFailures& failures) {
  if (runners.empty()) return;
  results::CodeTable table;
  if (results::CodeTableUnusable(results::LoadCodeTable(env, app_path, table))) table = results::CodeTable{};
  const std::string horses = app_path + std::string(store::kUmThisWeek.name);
  for (const std::string& r : runners) {
    const std::string_view number = jvdata::se::Umaban.Of(r);
    failures.Add(
        common::Status::NotFound(horses, "出走馬 " + results::RaceLabel(jvdata::RaceKey(r), table) + " 馬番 " +
                                             common::Shown(number.starts_with('0') ? number.substr(1) : number) + " " +
                                             common::Shown(HorseNameOf(r)) + "（血統登録番号 " +
                                             common::Shown(jvdata::se::KettoNum.Of(r)) + "）: 馬のレコードが " +
                                             std::string(store::kUmThisWeek.name) +
                                             " にありません。この馬の出るレースは予想できません")
            .WithRemedy(std::string(results::kRedoDownloadStep), common::Status::Redo::kFromStep));
  }
}

}  // namespace

common::StepFailures RunStructureProcessing(const StepContext& ctx) {
  const std::string& app_path = ctx.run.AppPath;
  StepGate gate(ctx, WeekStep::kStructure);
  // Without step ①'s race and runner files there is nothing to process: emptying the store
  // from them would lose it.
  if (!gate.Admit()) return std::move(gate.failures());
  int64_t horse_records = 0;
  const auto report = [&](GateRun& run) {
    if (run.failures.stopped) return;  // kept nothing: no end text
    ctx.events.SetStatus(StatusOf::kStructure,
                         run.failures.empty() || run.finished
                             ? std::string(kStructureEndText) + " " + common::SignedText(horse_records)
                             : std::string(kStructureFailedText));
    if (!run.failures.empty())
      ctx.events.FailureMessage(common::MakeFailureReport(
          "構造体処理で次の処理ができませんでした。", run.failures,
          results::NeedsHorseRecord(run.failures.items.front()) ? results::kNoHorseRecordAdvice : std::string_view()));
  };
  // Every raw file is read before anything is written: one that cannot be read leaves the whole
  // store, the entry files and the week's record as they were (④ may have changed them since).
  store::StructureInputs inputs;
  if (common::StepFailures unread; !store::ReadStructureInputs(gate.context().env, app_path, inputs, unread)) {
    unread.Add(LeftAsTheyWere(std::string(common::names::kRaNew) + "、" + std::string(common::names::kSeNew) + "、" +
                              std::string(common::names::kUmagotoFolder) + "/*.dat ほか構造体処理のファイル"));
    return gate.NotStarted(std::move(unread), report);
  }
  const auto work = [&](GateRun& run) {
    common::StepFailures& failures = run.failures;
    const common::Env& env = gate.context().env;
    CheckModelPackage(app_path, gate.context());
    ctx.events.SetStatus(StatusOf::kStructure, std::string(kStructureStartText));

    store::BuildRaceFiles(env, app_path, inputs.races, failures);
    inputs.races = {};  // a large week's files are held no longer than their pass needs them
    bool entries_written = false;
    std::vector<std::string> without_horse;
    {
      std::vector<std::string_view> entries;
      const bool dropped = store::DropCategoryOne(env, app_path, inputs.entries, entries, failures);
      if (dropped) entries_written = store::BuildEntryFiles(env, app_path, entries, failures);
      without_horse = store::RunnersWithoutHorse(entries, inputs.horses);
      if (!dropped) failures.Add(LeftAsTheyWere("SETHISWEEKNNEW.dat, SETHISWEEKNNEWd.dat"));
      inputs.entries = {};
    }
    const bool horses_written = store::BuildHorseFiles(env, app_path, inputs.horses, horse_records, failures);
    // The entry files are built from the new runner file and the horse list: from stale ones
    // they would be wrong, so they stay as they were.
    if (entries_written && horses_written) store::RebuildUmagotoFiles(env, app_path, failures);
    else failures.Add(LeftAsTheyWere(std::string(common::names::kUmagotoFolder) + "/*.dat"));
    // The store is whole without them: the week goes on, and their races are named again by ⑥.
    const size_t before = failures.items.size();
    NameRunnersWithoutHorse(env, app_path, without_horse, failures);
    run.finished_despite_failures = before == 0 && !without_horse.empty();
  };
  // With the cancellation chosen it is due from now on: ④ waits for it.
  return gate.Run(work, report,
                  ctx.run.CancellationOption ? std::optional<WeekStep>(WeekStep::kCancellation) : std::nullopt);
}

}  // namespace radadovur::steps
