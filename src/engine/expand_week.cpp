/*
 * Runs the weekly expansion up to the calculation. It checks the shared inputs, reads the dam and
 * horse id lists, writes both statistics extracts, empties each listed horse's expanded-record
 * file and then passes the horse list to the builder. Every failure goes into one BuildReport.
 * Only failures that would leave the builder reading bad or old input set report.stopped and end
 * the step early; the others are recorded and the step goes on.
 */
#include "engine/expand_week.h"

#include "common/names.h"
#include "engine/ex_record.h"
#include "engine/expanded_builder.h"
#include "engine/prediction_inputs.h"
#include "engine/stats_extract.h"
#include "engine/week_files.h"

namespace radadovur::engine {
namespace {

std::vector<std::string> ReadList(const common::Env& env, const std::string& app_path, std::string_view name,
                                  IdList list, BuildReport& report) {
  std::vector<std::string> ids;
  // A list that cannot be read is recorded as a failure without stopping the step, and the ids
  // returned are whatever the read left behind.
  if (auto status = ReadIdList(env, app_path + std::string(name), list, ids); !status.ok()) report.Fail(status);
  return ids;
}

}  // namespace

void EmptyExpandedFiles(const common::Env& env, const std::string& app_path, const std::vector<std::string>& horses,
                        common::Progress& progress, BuildReport& report) {
  if (horses.empty()) return;
  // Start-up makes the folder; one deleted since is made again. One that cannot be made holds
  // no horse's file: the run stops before the calculation.
  if (common::Status made = env.MakeFolders(app_path + std::string(common::names::kUmagotoExFolder)); !made.ok()) {
    report.Fail(std::move(made));
    report.stopped = true;
    return;
  }
  const auto total = static_cast<int64_t>(horses.size());
  for (size_t h = 0; h < horses.size(); ++h) {
    const std::string& id = horses[h];
    std::string name;
    common::Status status = UmagotoExFileName(id, name);
    // Emptying is tried only when the id gives a file name. Either failure is charged to that
    // horse alone, and progress is still reported for every horse.
    if (status.ok()) status = env.Empty(app_path + name, "を空にできません");
    if (!status.ok()) report.FailHorse(id, std::move(status));
    progress.Report(common::Phase::kHorseIds, static_cast<int64_t>(h + 1), total, id);
  }
}

BuildReport ExpandThisWeek(const common::Env& env, const std::string& app_path, common::Progress& progress,
                           BuildOutput output, InputCheck check) {
  BuildReport report;

  // A damaged shared file stops the step before it writes anything.
  common::StepFailures checked =
      check == InputCheck::kHere ? CheckPredictionInputs(env, app_path) : common::StepFailures();
  for (auto& failure : checked.items) {
    report.Fail(std::move(failure));
    report.stopped = true;
  }
  if (report.stopped) return report;

  const std::vector<std::string> dams = ReadList(env, app_path, common::names::kDamNumList, IdList::kDams, report);
  for (size_t d = 0; d < dams.size(); ++d)
    progress.Report(common::Phase::kDamIds, static_cast<int64_t>(d + 1), static_cast<int64_t>(dams.size()), dams[d]);
  // This status is held until the horse files have been emptied, so a failed extract stops the
  // step only after every listed horse's old file has been emptied.
  common::Status dam_extract = WriteDamExtract(env, app_path, dams);

  report.horses = ReadList(env, app_path, common::names::kKettoNumList, IdList::kHorses, report);
  EmptyExpandedFiles(env, app_path, report.horses, progress, report);
  common::Status horse_extract = WriteHorseExtract(env, app_path, report.horses);
  // The coders would read an extract that is not this week's: nothing is calculated.
  for (common::Status* extract : {&dam_extract, &horse_extract}) {
    if (extract->ok()) continue;
    report.Fail(std::move(*extract));
    report.stopped = true;
  }
  if (report.stopped) return report;

  // Reporting zero done shows the build phase before the builder starts loading its tables.
  progress.Report(common::Phase::kBuild, 0, static_cast<int64_t>(report.horses.size()), {});
  BuildExpandedStructure(env, app_path, report.horses, progress, report, output);
  return report;
}

}  // namespace radadovur::engine
