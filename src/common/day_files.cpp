/*
 * Builds a meeting day's file path and buffers the pass's bytes of each day file in started_,
 * keyed by path. The first Write or Rewrite of a path goes through Start. Finish writes each
 * finished day whole with WriteAtomic. EndPass finishes the rest and hands over the files held
 * back because a race of their day failed.
 */
#include "common/day_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/data_name.h"
#include "common/file_system.h"
#include "common/regular_file.h"
#include "common/text_file.h"

namespace radadovur::common {

Status DayFilePath(std::string_view app_path, std::string_view folder, std::string_view meeting_day_key,
                   std::string_view suffix, std::string& path) {
  path.clear();
  // The key is checked before anything is joined, so a bad key leaves path empty.
  if (Status status = CheckDataName(DataName::kMeetingDayKey, meeting_day_key); !status.ok()) return status;
  path.reserve(app_path.size() + folder.size() + meeting_day_key.size() + suffix.size());
  path += app_path;
  path += folder;
  path += meeting_day_key;
  path += suffix;
  return Status::OK();
}

Status DayFiles::Start(const std::string& path, std::string_view races) {
  Started started;
  started.races = std::string(races);
  struct stat info {};
  // A missing file is no failure, and existed stays false, which later fills KeptDayFile.existed.
  // Anything not regular in its place fails with ENXIO.
  if (env_.fs().Info(path, &info) == 0) {
    if (!S_ISREG(info.st_mode)) return Status::FromErrno("を読めません", path, ENXIO);
    started.existed = true;
  } else if (errno != ENOENT) {
    return Status::FromErrno("を調べられません", path, errno);
  }
  // The file is written at its day's end: a folder that takes no file is named now, by the race
  // whose block it is.
  int fd = -1;
  // Making a replacement file now proves the file can be replaced before any bytes are buffered.
  // On failure nothing is added to started_, so the path still Starts.
  if (Status made = CreateReplacementFile(env_.fs(), path, O_WRONLY, fd); !made.ok()) return made;
  env_.fs().Close(fd);
  // The probe file goes at once; WriteAtomic makes its own at Finish.
  env_.fs().Remove(ReplacementPathOf(path));
  started_.emplace(path, std::move(started));
  return Status::OK();
}

Status DayFiles::Write(const std::string& path, std::string_view races, std::string_view block) {
  if (Starts(path))
    if (Status status = Start(path, races); !status.ok()) return status;
  Started& started = started_.at(path);
  started.bytes += block;
  // Clearing written makes a later Finish write the whole file again when its day comes back after
  // already being written.
  started.written = false;
  return Status::OK();
}

Status DayFiles::Rewrite(const std::string& path, std::string_view races, std::string_view bytes) {
  if (Starts(path))
    if (Status status = Start(path, races); !status.ok()) return status;
  Started& started = started_.at(path);
  started.bytes = std::string(bytes);
  started.written = false;
  return Status::OK();
}

void DayFiles::Finish(const std::function<bool(std::string_view races)>& day_over,
                      const std::map<std::string, Status>& failed, StepFailures& failures) {
  for (auto it = started_.begin(); it != started_.end();) {
    Started& started = it->second;
    if (started.written || !day_over(started.races)) {
      ++it;
      continue;
    }
    const std::string& path = it->first;
    // failed is ordered by race key, so lower_bound on the day's prefix finds its first failed
    // race: "2024080301" matches "202408030101" but not "202408040101".
    const auto race = failed.lower_bound(started.races);
    if (race != failed.end() && race->first.starts_with(started.races)) {
      // Not written: the file keeps its bytes from before the pass, or stays missing.
      kept_.push_back({path, race->first, race->second, started.existed});
      // The buffered bytes are dropped; a later block of this path would start the file afresh.
      it = started_.erase(it);
      continue;
    }
    if (Status written = env_.WriteAtomic(path, started.bytes); !written.ok()) {
      failures.Add(std::move(written));
      it = started_.erase(it);
      continue;
    }
    // The entry stays, marked written, so later blocks of the day append to its bytes instead of
    // restarting it.
    started.written = true;
    ++it;
  }
}

void DayFiles::EndPass(const std::map<std::string, Status>& failed, std::vector<KeptDayFile>& kept,
                       StepFailures& failures) {
  Finish([](std::string_view) { return true; }, failed, failures);
  // A stable sort keeps a path's entries in the order they were kept.
  std::stable_sort(kept_.begin(), kept_.end(),
                   [](const KeptDayFile& a, const KeptDayFile& b) { return a.path < b.path; });
  kept.insert(kept.end(), kept_.begin(), kept_.end());
  kept_.clear();
}

}  // namespace radadovur::common
