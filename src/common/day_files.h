#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

// The per-meeting-day documents of one results pass. A pass starts a day's file afresh (an
// earlier pass's file of that name is replaced) the first time it writes to it, and appends to it
// every later time, also when the day comes back after other days' races. The pass owns one
// DayFiles, empty at its start; every document writer goes through it.
//
// Every write replaces the file through a temporary file and rename, so that a failed or
// interrupted write leaves the file as it was before the block: never half a block. A day file
// holds every race of its day: when one of them could not write its files, the pass puts the
// day's files back as they were before it (KeepDaysOf).
namespace radadovur::common {

// <AppPath><folder><MeetingDayKey><suffix>, joined without separators ("TEKICHU/", "lupRCM.txt").
// The key comes from records: one that is not 14 digits gives a failure naming it and no path.
Status DayFilePath(std::string_view app_path, std::string_view folder, std::string_view meeting_day_key,
                   std::string_view suffix, std::string& path);

// A day file put back to its bytes from before the pass, because race `race_key` of its day
// failed with `cause`.
struct KeptDayFile {
  std::string path;
  std::string race_key;
  Status cause;
  bool existed = true;  // false: the file was not there before the pass, and is not there now
};

class DayFiles {
 public:
  // True when this pass has not written the file yet: its block must begin with the file's
  // header lines.
  bool Starts(const std::string& path) const { return started_.count(path) == 0; }

  // Writes one block: the pass's first block of `path` replaces the file, later ones are added at
  // its end. `races` is the start of the race keys of the races the file holds (the meeting day's
  // date and racecourse, or the date). On a failure the file keeps its earlier content, and a file
  // that was not started stays not started (the next block starts it, with its header lines).
  Status Write(const std::string& path, std::string_view races, std::string_view block);
  // The same for a file written whole at each race (a table of the day so far).
  Status Rewrite(const std::string& path, std::string_view races, std::string_view bytes);

  // Puts every file this pass wrote that holds a race of `failed` (race key -> why it failed)
  // back to its bytes from before the pass (a file that was not there is removed); those files
  // go to `kept`, a file that could not be put back to `failures`.
  void KeepDaysOf(const std::map<std::string, Status>& failed, std::vector<KeptDayFile>& kept, StepFailures& failures);

 private:
  struct Started {
    std::string races;
    std::optional<std::string> earlier;  // the file before the pass; nullopt when it was not there
  };
  Status Start(const std::string& path, std::string_view races, Started& started) const;

  std::map<std::string, Started> started_;
};

}  // namespace radadovur::common
