#include "steps/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/file_date.h"
#include "common/names.h"
#include "common/package_path.h"
#include "jvlink/recording.h"
#include "steps/gate.h"
#include "steps/model_package.h"

namespace radadovur::steps {
namespace {

using common::Status;
using common::StatusSlot;
using common::StepFailures;
using common::StepHost;
namespace names = common::names;

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CreateWorkingFolders(const std::string& app_path, common::StepFailures& failures) {
  for (auto name : common::names::kWorkingFolders) {
    const std::string path = app_path + std::string(name);
    if (::mkdir(path.c_str(), 0777) == 0) continue;
    const int error = errno;
    if (error == EEXIST && IsDirectory(path)) continue;
    // Something else by the folder's name: say what it is, not that the folder exists.
    if (error == EEXIST) {
      failures.Add(common::Status::FromErrno("（作業フォルダ）を作れません", path, ENOTDIR)
                       .WithDetail("作業フォルダ " + common::Shown(path) +
                                   " を作れません（同じ名前でフォルダでないものがあります）"));
      continue;
    }
    failures.Add(common::Status::FromErrno("（作業フォルダ）を作れません", path, error));
  }
}

// Label1 and the package's age, from the package's date looked up before the run (nullopt:
// missing, which the window tells with the self-extractor's message).
void ShowPackage(const std::string& app_path, const std::optional<std::string>& date, std::chrono::year_month_day today,
                 common::StepHost& host, common::StepFailures& failures) {
  if (!date) {
    host.Message(app_path + kPackageMissingMessage);
    host.SetStatus(common::StatusSlot::kMainLabel1, kPackageMissingCaption);
    return;
  }
  ShowPackageCaption(*date, host);
  const auto file_day = common::DatePartOf(*date);
  if (!file_day) {
    const std::string path = common::ResolvePackagePath(app_path, common::names::kKyosobaFile);
    failures.Add(common::Status::Corruption(
        path, common::Shown(path) + " の日付 \"" + common::Shown(*date) + "\" が読めません"));
    return;
  }
  if (common::DaysBetween(*file_day, today) > kPackageMaxAgeDays) host.Message(app_path + kPackageOldMessage);
}

// The package looked up before anything is made or deleted. False when the start-up must not go
// on: a package that cannot be read, or (on the command line) a missing one; told once, with
// what to do.
bool PackageAllowsStartup(const std::string& app_path, PackageMissing missing, std::optional<std::string>& date,
                          common::StepHost& host, common::StepFailures& failures) {
  const std::string not_done =
      std::string(kStartupStepName) + "は行いませんでした（作業フォルダは作らず、何も消していません）。";
  if (common::Status s = FindPackage(app_path, date); !s.ok()) {
    host.Message("予想因子ウエイトを読めません。" + s.ToString() + "。" + not_done + "ファイルとフォルダ「" +
                 common::Shown(app_path + std::string(names::kOptionFolder)) + "」の許可を確かめて下さい。");
    failures.Add(std::move(s));
    return false;
  }
  if (date || missing == PackageMissing::kSelfExtractorMessage) return true;
  const std::string path = common::ResolvePackagePath(app_path, names::kKyosobaFile);
  std::error_code error;
  const DemoAdvice demo =
      std::filesystem::is_empty(app_path, error) && !error ? DemoAdvice::kThisFolder : DemoAdvice::kAnyFolder;
  host.Message(std::string(kPackageMissingText) + not_done + "\n" + PackageUnpackAdvice(app_path, "startup", demo));
  failures.Add(
      Status::NotFound(path, "予想因子ウエイトのファイル「" + common::Shown(path) + "」がありません。" + not_done));
  failures.refused = true;
  return false;
}

void DeleteRealtimeFiles(const std::string& app_path, common::StepFailures& failures) {
  for (auto name : common::names::kRealtimeFiles) {
    const std::string path = app_path + std::string(name);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
      failures.Add(common::Status::FromErrno("を削除できません", path, errno));
  }
}

}  // namespace

bool LooksLikeProgramFolder(const std::string& app_path) {
  std::error_code ec;
  std::filesystem::directory_iterator it(app_path, ec);
  bool empty = true;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == common::kFolderLockFile) continue;  // a refused run's lock file makes no folder ours
    empty = false;
    const bool known =
        common::SameIgnoringCase(name, names::kOptionFolder) || name == jvlink::recording::kDefaultFolder;
    std::error_code kind;
    if (known && it->is_directory(kind)) return true;
  }
  return !ec && empty;
}

common::StepFailures RunStartup(const common::RunState& state, std::chrono::year_month_day today,
                                common::StepHost& host, PackageMissing missing) {
  // The package is looked at before the folder's lock is taken and anything is made or deleted:
  // a start-up that cannot go on leaves the folder as it was, so that a demo week can still be
  // written into an empty one. A folder that cannot be used is the gate's to tell.
  std::optional<std::string> date;
  if (common::CheckProgramFolder(state).ok()) {
    common::StepFailures failures;
    if (!PackageAllowsStartup(state.AppPath, missing, date, host, failures)) return failures;
  }
  // The realtime files are not cleared under a step that reads or writes them.
  StepGate gate(state, host, kStartupStepName);
  if (!gate.Admit()) return std::move(gate.failures());
  return gate.Run([&](GateRun& run) {
    CreateWorkingFolders(state.AppPath, run.failures);
    ShowPackage(state.AppPath, date, today, host, run.failures);
    DeleteRealtimeFiles(state.AppPath, run.failures);
    host.SetStatus(common::StatusSlot::kMainText2, kStartupReminder);
  });
}

}  // namespace radadovur::steps
