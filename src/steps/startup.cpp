#include "steps/startup.h"

#include <optional>

#include "common/env.h"
#include "common/failure_report.h"
#include "common/file_date.h"
#include "common/names.h"
#include "common/package_path.h"
#include "common/step_writes.h"
#include "jvlink/recording.h"
#include "steps/gate.h"
#include "steps/model_package.h"
#include "steps/step_inputs.h"
#include "steps/week_record.h"

namespace radadovur::steps {
namespace {

using common::Status;
using common::StepFailures;
namespace names = common::names;

void CreateWorkingFolders(const common::Env& env, const std::string& app_path, common::StepFailures& failures) {
  for (auto name : common::names::kWorkingFolders) {
    const std::string path = app_path + std::string(name);
    const common::Status made = env.MakeFolder(path, 0777, "（作業フォルダ）を作れません");
    if (made.ok()) continue;
    // Something else by the folder's name: say what it is, not that the folder exists.
    if (const auto look = env.Look(path); look.ok() && !look->missing() && !look->folder()) {
      failures.Add(made.WithDetail("作業フォルダ " + common::Shown(path) +
                                   " を作れません（同じ名前でフォルダでないものがあります）"));
      continue;
    }
    failures.Add(made);
  }
}

// The package status and the package's age, from the package's date looked up before the run (nullopt:
// missing, which the window tells with the self-extractor's message).
void ShowPackage(const common::Env& env, const std::string& app_path, const std::optional<std::string>& date,
                 std::chrono::year_month_day today, const StepContext& ctx, common::StepFailures& failures) {
  if (!date) {
    ctx.events.Message(app_path + kPackageMissingMessage);
    ctx.events.SetStatus(StatusOf::kModelPackage, kPackageMissingCaption);
    return;
  }
  ShowPackageCaption(*date, ctx.events);
  const auto file_day = common::DatePartOf(*date);
  if (!file_day) {
    const std::string path = common::ResolvePackagePath(env, app_path, common::names::kKyosobaFile);
    failures.Add(common::Status::Corruption(
        path, common::Shown(path) + " の日付 \"" + common::Shown(*date) + "\" が読めません"));
    return;
  }
  if (common::DaysBetween(*file_day, today) > kPackageMaxAgeDays) ctx.events.Message(app_path + kPackageOldMessage);
}

// What the start-up needs to know of the folder's entries: whether it holds the model package's
// or the recordings' folder, and whether it holds anything else at all (a lock file that a
// refused run left makes no folder ours: the folder still counts as empty).
struct FolderLook {
  bool listed = false;  // the folder could be listed to its end
  bool empty = true;
  bool known = false;
  bool EmptyFolder() const { return listed && empty; }
};

FolderLook LookInto(const common::Env& env, const std::string& app_path) {
  FolderLook look;
  const auto entries = env.List(app_path);
  look.listed = entries.ok();
  for (const std::string& name : entries.value()) {
    if (name == common::kFolderLockFile) continue;
    look.empty = false;
    const bool known =
        common::SameIgnoringCase(name, names::kOptionFolder) || name == jvlink::recording::kDefaultFolder;
    // One that cannot be looked at is not taken for no folder.
    const auto there = env.Look(app_path + name);
    if (known && (!there.ok() || there->folder())) {
      look.known = true;
      return look;
    }
  }
  return look;
}

// The package looked up before anything is made or deleted. False when the start-up must not go
// on: a package that cannot be read, or (on the command line) a missing one; told once, with
// what to do.
bool PackageAllowsStartup(const std::string& app_path, PackageMissing missing, std::optional<std::string>& date,
                          const StepContext& ctx, common::StepFailures& failures) {
  const std::string not_done =
      std::string(kStartupStepName) + "は行いませんでした（作業フォルダは作らず、何も消していません）。";
  if (common::Status s = FindPackage(ctx.env, app_path, date); !s.ok()) {
    ctx.events.Message(PackageUnreadableMessage(app_path, s, not_done));
    failures.Add(std::move(s));
    return false;
  }
  if (date) {
    // A file of the package that is empty, cut or unreadable is no package to show a date of.
    common::StepFailures damaged = CheckPackageFiles(ctx.env, app_path);
    if (damaged.empty()) return true;
    date.reset();
    std::string named;
    for (const std::string& line : common::MakeFailureReport("", damaged).lines) named += "\n" + line;
    ctx.events.Message("予想因子ウエイト（モデルパッケージ）のファイルを使えません。" + not_done + named + "\n" +
                       PackageUnpackAdvice(app_path, "startup"));
    for (common::Status& s : damaged.items) failures.Add(std::move(s));
    return false;
  }
  if (missing == PackageMissing::kSelfExtractorMessage) return true;
  const std::string path = common::ResolvePackagePath(ctx.env, app_path, names::kKyosobaFile);
  const DemoAdvice demo = LookInto(ctx.env, app_path).EmptyFolder() ? DemoAdvice::kThisFolder : DemoAdvice::kAnyFolder;
  ctx.events.Message(std::string(kPackageMissingText) + not_done + "\n" +
                     PackageUnpackAdvice(app_path, "startup", demo));
  failures.Add(
      Status::NotFound(path, "予想因子ウエイトのファイル「" + common::Shown(path) + "」がありません。" + not_done));
  failures.refused = true;
  return false;
}

void DeleteRealtimeFiles(const common::Env& env, const std::string& app_path, common::StepFailures& failures) {
  for (auto name : common::names::kRealtimeFiles) {
    const std::string path = app_path + std::string(name);
    if (common::Status removed = env.Remove(path); !removed.IsNotFound()) failures.Add(std::move(removed));
  }
}

// The week's record is read by every step after ①: one that is cut, empty or not a file is
// told now, with what mends it, rather than at the next step. The start-up itself goes on.
void NameDamagedWeekRecord(const common::Env& env, const std::string& app_path, const StepContext& ctx,
                           common::StepFailures& failures) {
  WeekRecord record;
  const common::Status read = ReadWeekRecord(env, app_path, record);
  if (read.ok()) return;
  const common::Status named = read.WithDetail(read.ToString() + "。" + std::string(kDownloadStep.button) +
                                               "を実行すると新しく書き直されます（それまでほかの処理は行えません）");
  ctx.events.Message(named.ToString());
  failures.Add(named);
}

// Every file of the model package's folder as it is now, but the files the steps write there.
void KeepPackage(const common::Env& env, const std::string& app_path) {
  const std::string folder = common::ResolvePackagePath(env, app_path, names::kOptionFolder);
  const auto entries = env.List(folder);
  for (const std::string& name : entries.value())
    // An entry that cannot be looked at is left to the step's own reads, which name it.
    if (const auto look = env.Look(folder + "/" + name); look.ok() && look->regular())
      common::KeepAsItIs(env, folder + "/" + name);
}

}  // namespace

bool LooksLikeProgramFolder(const common::Env& env, const std::string& app_path) {
  const FolderLook look = LookInto(env, app_path);
  return look.known || look.EmptyFolder();
}

common::StepFailures RunStartup(const StepContext& ctx, std::chrono::year_month_day today, PackageMissing missing) {
  // The package is looked at before the folder's lock is taken and anything is made or deleted:
  // a start-up that cannot go on leaves the folder as it was, so that a demo week can still be
  // written into an empty one. A folder that cannot be used is the gate's to tell.
  std::optional<std::string> date;
  if (common::CheckProgramFolder(ctx.env, ctx.run).ok()) {
    common::StepFailures failures;
    if (!PackageAllowsStartup(ctx.run.AppPath, missing, date, ctx, failures)) return failures;
  }
  // The realtime files are not cleared under a step that reads or writes them.
  StepGate gate(ctx, kStartupStepName);
  if (!gate.Admit()) return std::move(gate.failures());
  return gate.Run([&](GateRun& run) {
    const common::Env& env = gate.context().env;
    CreateWorkingFolders(env, ctx.run.AppPath, run.failures);
    ShowPackage(env, ctx.run.AppPath, date, today, ctx, run.failures);
    // The package as it was checked whole: a later step refuses a file of it that changed since.
    if (date) KeepPackage(env, ctx.run.AppPath);
    DeleteRealtimeFiles(env, ctx.run.AppPath, run.failures);
    NameDamagedWeekRecord(env, ctx.run.AppPath, ctx, run.failures);
    ctx.events.SetStatus(StatusOf::kStartupReminder, kStartupReminder);
  });
}

}  // namespace radadovur::steps
