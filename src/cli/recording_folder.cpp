/*
 * Picks the folder that a downloading command's ReplayJvLink replays from. It uses the
 * --recordings value when given, otherwise the folder named in the JV-Link settings file,
 * otherwise the program folder plus kDefaultFolder, and it prints the choice and its reason before
 * returning.
 */
#include "cli/recording_folder.h"

#include <cstdio>
#include <string>

#include "common/status.h"
#include "jvlink/jvlink_settings.h"

namespace radadovur::cli {

std::unique_ptr<jvlink::ReplayJvLink> CommandJvLink(const common::Env& env, const common::RunState& state,
                                                    const Arguments& args) {
  std::string folder;
  const char* why = "";
  if (auto given = args.Value(kRecordingsOption)) {
    folder = *given;
    why = "--recordings の指定";
  } else {
    const std::string settings = jvlink::DefaultJvLinkSettingsFile();
    const auto chosen = jvlink::LoadRecordingFolderSetting(env, settings, state.AppPath);
    if (!chosen.ok()) {
      // The step fails at its first request, naming the settings file, as the windows do.
      std::printf("[JV-Link] 記録フォルダ: %s\n", chosen.status().ToString().c_str());
      std::fflush(stdout);
      const common::Status unread = chosen.status();
      // The failed status is captured by value, so the replayer gets a SettingsFolder that returns
      // that same failure whenever it is asked.
      return std::make_unique<jvlink::ReplayJvLink>(
          env, jvlink::ReplayJvLink::SettingsFolder{[unread]() -> common::StatusOr<std::string> { return unread; }});
    }
    // An empty setting means no folder is named, so the default under state.AppPath is used.
    folder = chosen->empty() ? state.AppPath + std::string(jvlink::recording::kDefaultFolder) : *chosen;
    why = chosen->empty() ? "プログラムのフォルダの JVDATA" : "JV-Link の設定";
  }
  std::printf("JV-Link の記録フォルダ: %s（%s）\n", common::Shown(folder).c_str(), why);
  std::fflush(stdout);
  return std::make_unique<jvlink::ReplayJvLink>(env, folder);
}

}  // namespace radadovur::cli
