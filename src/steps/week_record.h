#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/names.h"
#include "common/status.h"
#include "steps/week_steps.h"

// The week's record of steps ("STEPSTHISWEEKN.txt" in the program folder): which steps finished,
// for which download, and which horses failed in ⑤. A step reads from the steps before it only
// when the record says they finished for the current download; it marks itself and every step
// that reads its output as not finished before it changes anything, and itself finished when it
// ends without a failure that stops it. A folder without the record (made before it existed)
// reads as a download with nothing finished after it, and one without the record and without ①'s
// race file as a folder where ① never ran. A damaged record is named; only ① runs on it. Every
// read and write goes through the Env it is given.
namespace radadovur::steps {

inline constexpr std::string_view kWeekRecordFile = common::names::kWeekRecord;

struct StepMark {
  bool present = false;   // absent: not run since the steps before it changed
  bool finished = false;  // false: running, interrupted, failed, or made due again
  uint64_t download = 0;  // the download it ran for
};

// A raw record file of ① with its size when ① finished for the current download, or when ②
// (which drops the category "1" runners from ①'s runner file) last finished after it.
struct StoreSize {
  std::string name;  // one of ①'s raw record files ("RATHISWEEKN.dat" ...)
  uint64_t bytes = 0;
  bool operator==(const StoreSize&) const = default;
};

struct WeekRecord {
  // ①'s identity of the current download; 0 is a download made before the record existed.
  uint64_t download = 0;
  // ①'s raw record files as the store was left for the current download; none in a record
  // written before the record kept them.
  std::vector<StoreSize> store_sizes;
  std::array<StepMark, kWeekStepCount> steps{};
  // The horses that failed in ⑤'s last run, in its order.
  std::vector<std::string> failed_horses;
  // The folder has a list of written files (common/written_files.h): set by every finished mark,
  // which a commit writes together with the list; false in a record of a build that kept none.
  bool list_kept = false;

  StepMark& Of(WeekStep step) { return steps[static_cast<size_t>(step)]; }
  const StepMark& Of(WeekStep step) const { return steps[static_cast<size_t>(step)]; }
  // Finished for the current download.
  bool Finished(WeekStep step) const;
};

// The record as a folder without one has it: ① finished for download 0, nothing after it.
WeekRecord RecordBeforeAnyStep();

// The record's text, and its reading (every line checked; anything else is Corruption naming
// `path`, and `record` is then RecordBeforeAnyStep()).
std::string WeekRecordText(const WeekRecord& record);
common::Status ParseWeekRecord(std::string_view text, const std::string& path, WeekRecord& record);

// Reads the program folder's record: a missing one is RecordBeforeAnyStep() and OK (without ①'s
// race file too, ① has not run: nothing is marked); a damaged or unreadable one is
// RecordBeforeAnyStep() with the failure naming the file.
common::Status ReadWeekRecord(const common::Env& env, const std::string& app_path, WeekRecord& record);

// Whether ①'s raw record files are as the record keeps them: a file whose size differs
// (emptied, cut, replaced) is Corruption naming it, for a refusal that sends the user to ①. (A ②
// that stopped after it dropped the category "1" runners leaves ①'s runner file shorter: ① then
// runs again too.) A missing file is left to the step's own look for its inputs; a record
// without sizes checks nothing.
common::Status CheckStoreSizes(const common::Env& env, const std::string& app_path, const WeekRecord& record);

// The size the record keeps for ①'s raw record file `name`, if any.
std::optional<uint64_t> KeptStoreSize(const WeekRecord& record, std::string_view name);

// The steps `step` reads from, directly or through others, in the week's order. The cancellation
// is among them where it may have run; it counts only when it did (see StepsBeforeFinished).
std::vector<WeekStep> StepsBefore(WeekStep step);

// Before `step` changes anything: `step` marked not finished and every step that reads its output
// cleared; ① also takes the next download identity. `download` receives the identity the step
// runs for. The record is rewritten through a temporary file; a failure to write it is returned
// and the step must not go on.
// With `due`, that step (one reading `step`) is marked as due: the steps after it wait for it.
common::Status MarkStepStarted(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t& download,
                               std::optional<WeekStep> due = std::nullopt);

// At the end of a run that wrote everything it should: `step` finished for `download`, the
// identity its start mark returned; for ⑤, `failed_horses` are its horses that failed; for ① and
// ②, the sizes of ①'s raw record files as they leave them. The record then says the folder has a
// list of written files: the step's commit writes one with it. Written
// only while the record still holds the step's own start mark for that download; otherwise the
// folder changed under the step (a run that took no lock) and the failure says so.
common::Status MarkStepFinished(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t download,
                                const std::vector<std::string>& failed_horses = {});

// The record's text before a step's start mark, to put back when the step changed nothing.
struct RecordBefore {
  bool read = false;     // it could be read (or there was none)
  bool existed = false;  // there was one
  std::string text;
};
common::Status ReadRecordBefore(const common::Env& env, const std::string& app_path, RecordBefore& before);
// Puts `before` back, when it could be read: the record as it was before the step, whose start
// mark is still there.
common::Status RestoreRecord(const common::Env& env, const std::string& app_path, WeekStep step, uint64_t download,
                             const RecordBefore& before);

}  // namespace radadovur::steps
