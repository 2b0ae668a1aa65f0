#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/status.h"

// The per-meeting-day documents of one results pass. A pass starts a day's file afresh (an
// earlier pass's file of that name is replaced) the first time it writes to it, and appends to it
// every later time, also when the day comes back after other days' races. The pass owns one
// DayFiles, empty at its start; every document writer goes through it.
//
// The blocks of a day's file are kept in memory while the day's races run, and the file is
// written once, whole, through a temporary file and rename, when its day is over (Finish). A day
// file holds every race of its day: when one of them could not write its files, the day's files
// are not written at all and keep the bytes they had before the pass.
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
  // The pass's files go through `env` (the step's).
  explicit DayFiles(const Env& env) : env_(env) {}

  // True when this pass has not written the file yet: its block must begin with the file's
  // header lines.
  bool Starts(const std::string& path) const { return started_.count(path) == 0; }

  // Adds one block: the pass's first block of `path` begins the file's new bytes, later ones are
  // added at their end. `races` is the start of the race keys of the races the file holds (the
  // meeting day's date and racecourse, or the date). The first block checks that the file can be
  // replaced (its place holds no folder, a temporary file can be made beside it): on a failure
  // the file stays not started (the next block starts it, with its header lines).
  Status Write(const std::string& path, std::string_view races, std::string_view block);
  // The same for a file whose bytes are made whole at each race (a table of the day so far).
  Status Rewrite(const std::string& path, std::string_view races, std::string_view bytes);

  // Writes, once, every started file whose day is over (`day_over(races)`), unless it holds a
  // race of `failed` (race key -> why it failed): such a file is not written and keeps its bytes
  // from before the pass (EndPass lists it). A file that could not be written goes to `failures`.
  void Finish(const std::function<bool(std::string_view races)>& day_over, const std::map<std::string, Status>& failed,
              StepFailures& failures);
  // The pass's end: every file not written yet is finished as by Finish; `kept` gets every file
  // of the pass that keeps its earlier bytes, in path order.
  void EndPass(const std::map<std::string, Status>& failed, std::vector<KeptDayFile>& kept, StepFailures& failures);

 private:
  struct Started {
    std::string races;
    bool existed = false;  // the file was there before the pass
    bool written = false;  // finished: the file holds `bytes`
    std::string bytes;     // the pass's bytes of the file
  };
  Status Start(const std::string& path, std::string_view races);

  Env env_;
  std::map<std::string, Started> started_;
  std::vector<KeptDayFile> kept_;
};

}  // namespace radadovur::common
