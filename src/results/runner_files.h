#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "engine/ex_record.h"
#include "results/code_table.h"
#include "results/pass_data.h"
#include "results/race_steps.h"

// The per-race runner files "RACE/<RaceKey>.dat" (before the results pass's race loop): first every
// listed race's entries of this week, one record per horse number, then every runner's runs
// copied from the horse's expanded records, this week's race in entry 0 and up to 64 past runs
// newest first. The entries are kept in memory (RunnerFileDrafts) until the runs are in; each
// file is then written once, whole, through a temporary file.
namespace radadovur::results {

// The runner files the entry pass made, by race key, for the runs pass to complete and write.
using RunnerFileDrafts = std::map<std::string, std::string>;

// The entry pass: every entry of "SETHISWEEKNNEW.dat" whose race is listed goes into its race's
// runner file in `drafts` at record number = horse number (bracket, horse number, registration number,
// name and the line end; zero bytes elsewhere). A horse number without an entry leaves a record
// of zero bytes; of two entries with one horse number the later stays. A race without entries
// gets an empty file. An entry whose horse number is not a number from 1 up is skipped and named
// in `failures`. When the entries cannot be read every race goes into UnwrittenRunnerFiles of the
// findings and keeps its earlier file; a race with a runner whose expanded records cannot be read
// now (no permission, a read error; not a missing file) goes into their UnreadRaces, named, gets
// no draft and keeps every earlier file.
RunnerFileFindings PutEntries(const std::string& app_path, const PassData& pass, RunnerFileDrafts& drafts,
                              common::StepFailures& failures);

// The runs pass: for every listed race with a draft, every runner's expanded records copied into
// its runner record, newest first, at most 65; SpeedAdjust 0; the findings' WeatherGoing the weather
// and going of the race's last runner that has records (RaceTable column 11). A record without an
// entry stays zero bytes. A race with a runner that cannot be trusted (in PredictFailedHorses, or
// its expanded-record file missing, empty, not whole records or not this week's:
// engine::IsThisWeeksNewestRun) gets no runner file (the one the entry pass wrote is removed; no
// expanded-record file is made), goes into the findings' UntrustedRaces and is named once with
// every such horse and the remedy: in their PredictLeftOutRaces when every such horse failed in ⑤,
// else in `failures`. Every other race's runner file is written once; one that cannot be written
// goes into their UnwrittenRunnerFiles. The drafts are used up.
RunnerFileFindings CopyRuns(const std::string& app_path, const PassData& pass, RunnerFileDrafts& drafts,
                            common::StepFailures& failures);

// The step that mends a failure of the runs pass: only ⑤ writes the expanded records anew.
inline constexpr std::string_view kRedoPredictStep = "⑤計算";
// The advice over a failure list whose first failure is such a race.
inline constexpr std::string_view kRedoPredictAdvice =
    "見つからないか壊れた展開レコードがあります。⑤計算をやり直してから、もう一度実行して下さい。";
static_assert(kRedoPredictAdvice.find(kRedoPredictStep) != std::string_view::npos, "the advice names the race's step");
// Whether `failure` is a race the runs pass left out for its expanded records.
bool NeedsPredictAgain(const common::Status& failure);
// A runner whose horse has no horse record (②'s horse list does not hold it) has no expanded
// records for ⑤ to write: only a download that brings the record mends it, with every step after.
inline constexpr std::string_view kRedoDownloadStep = "①今週開催取得";
inline constexpr std::string_view kNoHorseRecordAdvice =
    "馬のレコードのない出走馬がいます。①今週開催取得からやり直して下さい。";
static_assert(kNoHorseRecordAdvice.find(kRedoDownloadStep) != std::string_view::npos, "the advice names the step");
// Whether `failure` is such a runner (named by ②) or a race left out for one (named by ⑥).
bool NeedsHorseRecord(const common::Status& failure);

// Copies expanded record `run` into entry e (0..64) of `runner`; entry 0 also takes the horse's
// fixed data (breeder, sire, age, sex, weights, abnormality, post time, sample counts).
void CopyRun(const engine::ExRecord& run, uint32_t e, std::string& runner);

// The age in this week's race: the last two digits of year + 100 - birth year; nullopt when
// either is not a number.
std::optional<std::string> RunnerAgeText(std::string_view year, std::string_view birth_date);

// The weather name and the going name of entry 0 from the code table: the turf going on tracks
// "00" to "22" and above "49", the dirt going on "23" to "49".
std::string WeatherGoingText(std::string_view runner, const CodeTable& table);

}  // namespace radadovur::results
