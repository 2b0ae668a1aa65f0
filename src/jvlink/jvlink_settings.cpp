/*
 * Keeps one recording folder per program folder in a tab-separated settings file.
 * DefaultJvLinkSettingsFile finds the file from the environment, and FolderKey turns the program
 * folder into an absolute key. Loading returns the folder on the first line with that key. Saving
 * rewrites the whole file without the key's old lines and appends the new one.
 * RecordingFolderFromSettings falls back to the program folder's default, and MakeReplayJvLink
 * gives ReplayJvLink a closure that repeats that lookup.
 */
#include "jvlink/jvlink_settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/env.h"
#include "common/text_file.h"

namespace radadovur::jvlink {

using common::Status;

namespace {
constexpr const char* kSettingsFolder = "radadovur-jvlink";
constexpr const char* kSettingsFileName = "recordings";
}  // namespace

std::string DefaultJvLinkSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A set but empty XDG_CONFIG_HOME counts as unset.
  if (config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    // An empty path tells Load to report no saved folder and Save to fail.
    return {};
  }
  // For example, HOME=/home/u without XDG_CONFIG_HOME gives
  // "/home/u/.config/radadovur-jvlink/recordings".
  return base + "/" + kSettingsFolder + "/" + kSettingsFileName;
}

namespace {

// The key of a program folder's line: its absolute path without the trailing "/", so that
// "week", "./week/" and "/home/u/week" name the same folder. Made from the path's text alone
// (and the working folder), never by a look into the file system.
std::string FolderKey(const std::string& app_path) {
  std::filesystem::path path(app_path);
  std::error_code ec;
  // If the working folder cannot be read, the path stays relative and keys only against the same
  // text.
  if (path.is_relative())
    if (const std::filesystem::path here = std::filesystem::current_path(ec); !ec) path = here / path;
  std::string key = path.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

}  // namespace

common::StatusOr<std::string> LoadRecordingFolderSetting(const common::Env& env, const std::string& settings_file,
                                                         const std::string& app_path) {
  if (settings_file.empty()) return std::string();
  std::string text;
  if (common::Status s = common::ReadFileOrEmpty(env, settings_file, text); !s.ok()) return s;
  const std::string key = FolderKey(app_path);
  for (const std::string& line : common::SplitLines(text)) {
    const size_t tab = line.find('\t');
    // Lines with no tab, or with nothing after it, hold no folder and are skipped.
    if (tab == std::string::npos || tab + 1 == line.size()) continue;
    // Requiring the tab at key.size() stops "/a/week" from matching a line for "/a/week2". The
    // first matching line wins.
    if (line.compare(0, tab, key) == 0 && tab == key.size()) return line.substr(tab + 1);
  }
  return std::string();
}

common::Status SaveRecordingFolderSetting(const common::Env& env, const std::string& settings_file,
                                          const std::string& app_path, const std::string& folder) {
  if (settings_file.empty())
    return common::Status::InvalidArgument(
        "設定ファイル", "設定を置くフォルダがありません（XDG_CONFIG_HOME も HOME も設定されていません）");
  // A line end would split the line, a tab would move the folder.
  const std::string key = FolderKey(app_path);
  if (folder.find_first_of("\r\n\t") != std::string::npos || key.find_first_of("\r\n\t") != std::string::npos)
    return common::Status::InvalidArgument("フォルダ", "改行やタブを含むフォルダ名は保存できません");
  // The folder is made before the read, so a first save has somewhere to write.
  if (common::Status made = env.MakeFolders(std::filesystem::path(settings_file).parent_path().string()); !made.ok())
    return common::Status::IoError(settings_file, common::Shown(settings_file) + " の設定フォルダを作れません（" +
                                                      common::ErrnoText(made.error_number()) + "）");
  std::string text;
  if (common::Status s = common::ReadFileOrEmpty(env, settings_file, text); !s.ok()) return s;
  std::string kept;
  {
    for (const std::string& line : common::SplitLines(text)) {
      const size_t tab = line.find('\t');
      // Blank lines and every line for this key are dropped, so duplicates collapse into the one
      // line appended below.
      if (line.empty() || (tab == key.size() && line.compare(0, tab, key) == 0)) continue;
      kept += line + "\n";
    }
  }
  // An empty folder appends nothing, which removes the key's line.
  if (!folder.empty()) kept += key + "\t" + folder + "\n";
  // The file is rewritten whole through WriteFileAtomic.
  return common::WriteFileAtomic(env, settings_file, kept);
}

common::StatusOr<std::string> RecordingFolderFromSettings(const common::Env& env, const std::string& app_path,
                                                          const std::string& settings_file) {
  auto folder = LoadRecordingFolderSetting(env, settings_file, app_path);
  // A read failure or a saved folder returns as it is; only an empty result falls back.
  if (!folder.ok() || !folder->empty()) return folder;
  // The default folder name is appended to app_path as given, with no separator added.
  return app_path + std::string(recording::kDefaultFolder);
}

std::unique_ptr<ReplayJvLink> MakeReplayJvLink(const common::Env& env, const std::string& app_path,
                                               std::string settings_file) {
  // The closure runs RecordingFolderFromSettings on every call, so a setting saved between
  // requests applies to the next one.
  return std::make_unique<ReplayJvLink>(env, ReplayJvLink::SettingsFolder{[env, app_path, settings_file] {
                                          return RecordingFolderFromSettings(env, app_path, settings_file);
                                        }});
}

}  // namespace radadovur::jvlink
