#pragma once
#include <chrono>
#include <string_view>

#include "common/run_state.h"
#include "common/status.h"
#include "steps/step_context.h"

// Start-up of the program (the main window's load): working folders, the model-package check
// and its age, the realtime files of the previous run, the reminder. The package is looked up
// first: one that cannot be read (a permission, a folder in its place) stops the start-up before
// it makes or deletes anything, told in a message. After that it never stops: a failing item is
// skipped and returned; the window shows nothing more for it.
namespace radadovur::steps {

// The start-up's name for a run that the folder's lock refuses.
inline constexpr std::string_view kStartupStepName = "起動時の処理";

inline constexpr const char* kStartupReminder = "今週の結果は必ず前に今週の予想の3つの操作を行って下さい。";
// The heading of the list of what the start-up could not do, where a front end lists it.
inline constexpr std::string_view kStartupFailureHeading = "起動時の処理で次の処理ができませんでした。";

// What the start-up says when the model package is missing. The window points at the package's
// self-extracting installer, as the user of the windows knows it; the command line, where no
// installer runs, names the folder to unpack the package into and refuses the start-up: nothing
// is made or deleted (no working folders, no lock file), so that the folder can still take a
// demo week.
enum class PackageMissing { kSelfExtractorMessage, kUnpackIntoFailure };

// A folder the start-up may fill with its working folders: one holding the model package's
// folder "OPTION1N" (in any case of letters) or the recordings' "JVDATA", or an empty one. Any
// other folder (a home folder, a mistyped neighbour) is not taken for a program folder.
bool LooksLikeProgramFolder(const common::Env& env, const std::string& app_path);

// `today` is the local date the package's age is counted to.
[[nodiscard]] common::StepFailures RunStartup(const StepContext& ctx, std::chrono::year_month_day today,
                                              PackageMissing missing = PackageMissing::kSelfExtractorMessage);

}  // namespace radadovur::steps
