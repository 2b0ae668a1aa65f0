#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/env.h"
#include "common/status.h"
#include "steps/step_context.h"

// The model package under "OPTION1N" as the main window reports it: present (with the date of
// "OPTION1N/KYOSOBA.dat") or missing.
namespace radadovur::steps {

inline constexpr uint32_t kPackagePresentColour = 0x80FF80;  // light green, 0xBBGGRR

inline constexpr const char* kPackageMissingCaption =
    "まだ、予想因子ウエイトが展開されていません。自己解凍EXEにある展開先の指定をクリックして起動させて下さい。";
// Shown after the program folder.
inline constexpr const char* kPackageMissingMessage =
    "自己解凍EXEにある展開先の指定をクリックして予想因子パラメータをセットして下さい。";
inline constexpr const char* kPackageOldMessage =
    "予想因子ウエイトが最新ではありません。さらに高精度の予想を望まれる場合、最新予想ウエイトを取得して下さい。";
inline constexpr const char* kPackageMissingEndMessage =
    "に参照場所(展開フォルダ）に初回予想因子ウエイトが有りませんので、ソフトを終了します。";

// A package older than this many days gets the warning.
inline constexpr int kPackageMaxAgeDays = 1000;

// Where the model package goes and how to get one: its files unpacked into the program folder's
// "OPTION1N", or a demo folder to try the program with. `again`: the command to run once it is
// unpacked (empty: none is named). `demo`: kThisFolder for an empty folder, which the demo command can
// take: it is named with it.
enum class DemoAdvice { kAnyFolder, kThisFolder };
std::string PackageUnpackAdvice(const std::string& app_path, std::string_view again = {},
                                DemoAdvice demo = DemoAdvice::kAnyFolder);

// The download's and the structure processing's message when "OPTION1N/STALLION.dat" /
// "OPTION1N/KYOSOBA.dat" is missing (there is no self-extractor to start here), and the package status's
// caption meanwhile.
std::string PackageSetupMessage(const std::string& app_path);
// How every message that the package is missing begins.
inline constexpr std::string_view kPackageMissingText = "予想因子ウエイト（モデルパッケージ）がありません。";
inline constexpr const char* kPackageSetupCaption =
    "まだ、予想因子ウエイトが展開されていません。予想因子ウエイトをフォルダ「OPTION1N」に展開して下さい。";

// The package status's caption for a package whose file is dated `date_time_text`; the structure
// processing shows it without the closing sentence about the support site.
enum class PackageCaption { kFull, kWithoutSupportSite };
std::string PackagePresentCaption(const std::string& date_time_text, PackageCaption kind = PackageCaption::kFull);

// Looks up the package file "OPTION1N/KYOSOBA.dat" below `app_path`: `date` receives its date
// text, or nullopt when the package is missing. A file that is there but cannot be read (a
// permission on it or on its folder, a folder in its place) is a failure naming it. Looked at
// through `env`.
common::Status FindPackage(const common::Env& env, const std::string& app_path, std::optional<std::string>& date);

// The package's files as far as their formats tell (the statistics files whole records with
// their keys, the weight files every value of their layouts): one failure per file that is there
// but cannot be read, is empty or is cut. Missing files are not named here.
common::StepFailures CheckPackageFiles(const common::Env& env, const std::string& app_path);

// The package status in green with the caption of a package dated `date_time_text`.
void ShowPackageCaption(const std::string& date_time_text, StepEvents& events,
                        PackageCaption kind = PackageCaption::kFull);

// Looks up the package file below `app_path` (FindPackage). When it is there, paints the package status
// green, sets its caption and gives the file's date text in `date`; when it is missing, `date` is
// nullopt and nothing is shown. A file that is there but cannot be read is a failure naming it.
common::Status ShowPackagePresent(const common::Env& env, const std::string& app_path, StepEvents& events,
                                  std::optional<std::string>& date, PackageCaption kind = PackageCaption::kFull);

// The message of a package that is there but cannot be read (`unread`, from FindPackage):
// `not_done` says what was not done because of it.
std::string PackageUnreadableMessage(const std::string& app_path, const common::Status& unread,
                                     const std::string& not_done);

}  // namespace radadovur::steps
