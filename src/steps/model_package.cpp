/*
 * Builds the texts the main window and the commands show about the model package, and looks the
 * package up. FindPackage finds the KYOSOBA.dat path through the Env, checks that the file is
 * there, opens it to confirm it can be read, and gives its file date text. ShowPackagePresent adds
 * the green caption to that lookup. CheckPackageFiles gathers one failure per package file that is
 * present but unusable. The advice texts name the folder the way a user would type it in a
 * command.
 */
#include "steps/model_package.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/env.h"
#include "common/file_date.h"
#include "common/names.h"
#include "common/package_path.h"
#include "common/status.h"
#include "engine/prediction_inputs.h"
#include "engine/weight_model.h"

namespace radadovur::steps {

std::string PackagePresentCaption(const std::string& date_time_text, PackageCaption kind) {
  std::string caption =
      "予想因子ウエイトは展開されています。作成日は " + date_time_text +
      " です。これより新しい日付の予想因子ウエイトがあれば展開して上書きして下さい。無ければそのまま続行して下さい。";
  // Only kFull adds the closing support-site sentence.
  if (kind == PackageCaption::kFull)
    caption += "新しい日付のバージョンまたは最新因子ウエイトはサポートサイトよりダウンロードして下さい。";
  return caption;
}

namespace {

// The folder as the user types it in a command: without the folder's closing "/", and in single
// quotes when it holds more than letters, digits and "._-/+", so that the line can be typed as
// it reads.
std::string FolderToType(const std::string& app_path) {
  // Only a trailing "/" is dropped, and only when more than one character is left, so "/" stays
  // "/" while "/home/a/" becomes "/home/a".
  std::string folder =
      app_path.size() > 1 && app_path.ends_with('/') ? app_path.substr(0, app_path.size() - 1) : app_path;
  folder = common::Shown(folder);
  // An empty folder is never plain, so it comes out as the quoted empty string "''".
  const bool plain = !folder.empty() && std::all_of(folder.begin(), folder.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("._-/+", c) != nullptr;
  });
  if (plain) return folder;
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: "it's" becomes
  // 'it'\''s'.
  for (const char c : folder) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string PackageUnpackAdvice(const std::string& app_path, std::string_view again, DemoAdvice demo) {
  const std::string option = app_path + std::string(common::names::kOptionFolder);
  std::string text =
      "パッケージの中身（KYOSOBA.dat、STALLION.dat など）をフォルダ「" + common::Shown(option) + "」に展開して";
  // With no `again` the text ends at the request to unpack, and no command is named.
  text += again.empty() ? "下さい。" : "から、もう一度 " + std::string(again) + " を実行して下さい。";
  if (demo == DemoAdvice::kThisFolder)
    return text + "試すだけなら radadovur-cli demo " + FolderToType(app_path) +
           " でこのフォルダに予想因子ウエイトのあるデモの週を作れます。";
  return text + "試すだけなら radadovur-cli demo で予想因子ウエイトのあるデモのフォルダを作れます。";
}

std::string PackageSetupMessage(const std::string& app_path) {
  return std::string(kPackageMissingText) + PackageUnpackAdvice(app_path);
}

common::Status FindPackage(const common::Env& env, const std::string& app_path, std::optional<std::string>& date) {
  date.reset();
  // Unpacked on Windows, the package may come as "option1n/kyosoba.dat".
  const std::string path = common::ResolvePackagePath(env, app_path, common::names::kKyosobaFile);
  const auto look = env.Look(path);
  // A failed look returns its failure. A missing file returns the look's status, with `date` still
  // empty from the reset above.
  if (!look.ok() || look->missing()) return look.status();
  // Opening catches a file that exists but cannot be read, such as one blocked by a permission.
  if (common::Status s = env.OpenForReading(path).status(); !s.ok()) return s;
  auto text = common::FileDateTimeText(env, path);
  if (!text.ok()) return text.status();
  date = std::move(text).value();
  return common::Status::OK();
}

common::StepFailures CheckPackageFiles(const common::Env& env, const std::string& app_path) {
  common::StepFailures failures;
  engine::CheckPackageStatistics(env, app_path, failures);
  // Each surface's weight files are read whole, value by value; one of them missing is the
  // prediction's to name, as for a package never unpacked whole.
  for (const engine::ModelSurface surface : engine::kModelSurfaces) {
    engine::SurfaceModel model;
    // Not-found results are skipped because naming missing weight files is left to the prediction.
    if (const common::Status loaded = engine::LoadSurfaceModel(env, app_path, surface, engine::kModelAll, model);
        !loaded.IsNotFound())
      failures.Add(loaded);
  }
  return failures;
}

void ShowPackageCaption(const std::string& date_time_text, StepEvents& events, PackageCaption kind) {
  events.SetBackColour(StatusOf::kModelPackage, kPackagePresentColour);
  events.SetStatus(StatusOf::kModelPackage, PackagePresentCaption(date_time_text, kind));
}

common::Status ShowPackagePresent(const common::Env& env, const std::string& app_path, StepEvents& events,
                                  std::optional<std::string>& date, PackageCaption kind) {
  common::Status s = FindPackage(env, app_path, date);
  // `date` is tested as well, because an OK status alone can mean the package is missing.
  if (s.ok() && date) ShowPackageCaption(*date, events, kind);
  return s;
}

std::string PackageUnreadableMessage(const std::string& app_path, const common::Status& unread,
                                     const std::string& not_done) {
  return "予想因子ウエイトを読めません。" + unread.ToString() + "。" + not_done + "ファイルとフォルダ「" +
         common::Shown(app_path + std::string(common::names::kOptionFolder)) + "」の許可を確かめて下さい。";
}

}  // namespace radadovur::steps
