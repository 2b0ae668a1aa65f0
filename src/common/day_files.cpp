#include "common/day_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/data_name.h"
#include "common/file_system.h"
#include "common/record_file.h"
#include "common/text_file.h"

namespace radadovur::common {
namespace {

// The file's bytes as they are; nullopt when it is not there. A file that cannot be read could
// not be put back: it is not replaced.
Status ReadIfThere(const std::string& path, std::optional<std::string>& bytes) {
  bytes.reset();
  struct stat info {};
  if (Fs().Info(path, &info) != 0) {
    if (errno == ENOENT) return Status::OK();
    return Status::FromErrno("を調べられません", path, errno);
  }
  if (!S_ISREG(info.st_mode))
    return Status::IoError(path, Shown(path) + " を読めません（通常のファイルではありません）");
  std::string read;
  if (Status status = ReadWholeFile(path, read); !status.ok()) return status;
  bytes = std::move(read);
  return Status::OK();
}

}  // namespace

Status DayFilePath(std::string_view app_path, std::string_view folder, std::string_view meeting_day_key,
                   std::string_view suffix, std::string& path) {
  path.clear();
  if (Status status = CheckDataName(DataName::kMeetingDayKey, meeting_day_key); !status.ok()) return status;
  path.reserve(app_path.size() + folder.size() + meeting_day_key.size() + suffix.size());
  path += app_path;
  path += folder;
  path += meeting_day_key;
  path += suffix;
  return Status::OK();
}

Status DayFiles::Start(const std::string& path, std::string_view races, Started& started) const {
  started.races = std::string(races);
  return ReadIfThere(path, started.earlier);
}

Status DayFiles::Write(const std::string& path, std::string_view races, std::string_view block) {
  std::string bytes;
  Started fresh;
  if (Starts(path)) {
    if (Status status = Start(path, races, fresh); !status.ok()) return status;
  } else {
    // A started file we cannot read back must not be replaced by its last block alone.
    std::optional<std::string> now;
    if (Status status = ReadIfThere(path, now); !status.ok()) return status;
    if (now) bytes = std::move(*now);
  }
  bytes += block;
  if (Status status = WriteFileAtomic(path, bytes); !status.ok()) return status;
  if (Starts(path)) started_.emplace(path, std::move(fresh));
  return Status::OK();
}

Status DayFiles::Rewrite(const std::string& path, std::string_view races, std::string_view bytes) {
  Started fresh;
  if (Starts(path))
    if (Status status = Start(path, races, fresh); !status.ok()) return status;
  if (Status status = WriteFileAtomic(path, bytes); !status.ok()) return status;
  if (Starts(path)) started_.emplace(path, std::move(fresh));
  return Status::OK();
}

void DayFiles::KeepDaysOf(const std::map<std::string, Status>& failed, std::vector<KeptDayFile>& kept,
                          StepFailures& failures) {
  for (auto it = started_.begin(); it != started_.end();) {
    const Started& started = it->second;
    const auto race = failed.lower_bound(started.races);
    if (race == failed.end() || !race->first.starts_with(started.races)) {
      ++it;
      continue;
    }
    const std::string& path = it->first;
    Status put_back = started.earlier ? WriteFileAtomic(path, *started.earlier) : DeleteFile(path);
    if (put_back.ok()) kept.push_back({path, race->first, race->second, started.earlier.has_value()});
    else failures.Add(std::move(put_back));
    it = started_.erase(it);
  }
}

}  // namespace radadovur::common
