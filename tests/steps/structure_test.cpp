/*
 * Exercises step ② against a scratch store folder: each test puts raw race (RATHISWEEKN), runner
 * (SETHISWEEKN) and horse (UMTHISWEEKN) files in place, runs the step through the fixture's Run,
 * and checks the outputs and what the host recorded. The outputs are the sorted race file with its
 * copy, the rewritten runner file with its copy, the horse and dam lists, the deduplicated horse
 * file and one entry file per horse under UMAGOTOTHISWEEKN. Run may be called more than once in a
 * test, and the files left by one call are the existing store for the next. One host serves every
 * call in a test, so checks read the last message or last text. The failure tests confirm that
 * missing, damaged or unwritable files are named and that earlier outputs stay as they were.
 */
#include "steps/structure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/time.h>

#include <algorithm>
#include <ctime>

#include "steps/model_package.h"
#include "support/fault_file_system.h"
#include "support/file_size_limit.h"
#include "support/recording_host.h"
#include "support/store_fixture.h"
#include "support/week_record.h"

namespace radadovur::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

class Structure : public StoreFolder {
 protected:
  // The Env parameter lets a test pass a file system that injects faults. The run state is rebuilt
  // from the folder on every call.
  common::StepFailures Run(const common::Env& env = common::SystemEnv()) {
    return steps::RunStructureProcessing({common::RunStateFor(app_), host_, env});
  }
  RecordingHost host_;
};

// The expected order is date, then category, then course and race. Saturday's cat1 and cat2 for
// 05-01 come before cat9 at 06-02. On Sunday, cat7 at 05-11 comes after both cat2 records,
// although its course and race sort lower.
TEST_F(Structure, RaceFileOneRecordPerKeyCategoriesApartInKeyOrder) {
  Put("RATHISWEEKN.dat", {
                             Race({"2", "20240801", "20240803", "05", "01", "sat-05-01-cat2"}),
                             Race({"7", "20240805", "20240804", "05", "11", "sun-05-11-cat7"}),
                             Race({"1", "20240801", "20240803", "05", "01", "sat-05-01-cat1"}),
                             Race({"9", "20240802", "20240803", "06", "02", "sat-06-02-cat9"}),
                             Race({"2", "20240802", "20240804", "08", "12", "sun-08-12-cat2"}),
                             Race({"2", "20240802", "20240804", "05", "12", "sun-05-12-cat2"}),
                         });
  EXPECT_THAT(Run().Texts(), IsEmpty());
  // Within a date all category "1" records come first, then "2" ..., course and race after.
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("sat-05-01-cat1", "sat-05-01-cat2", "sat-06-02-cat9",
                                                          "sun-05-12-cat2", "sun-08-12-cat2", "sun-05-11-cat7"));
  // The d file must be a byte-for-byte copy of the sorted race file.
  EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), Bytes("RATHISWEEKNNEWd.dat"));
}

// Only one of the equal keys survives, and which one depends on where the sort puts it, not on
// input order: r1 of two, r2 of four. A change of sort can change these expectations.
TEST_F(Structure, EqualRaceKeysKeepTheRecordTheSortPlacesLast) {
  const auto race = [](const std::string& tag) { return Race({"2", "20240801", "20240803", "05", "01", tag}); };
  Put("RATHISWEEKN.dat", {race("r1"), race("r2")});
  Run();
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("r1"));
  Put("RATHISWEEKN.dat", {race("r1"), race("r2"), race("r3"), race("r4")});
  // Rewriting the raw race file changes its size from the one recorded for ①. Marking the download
  // finished again records it as ①'s file, so the second run is not refused.
  MarkStepsFinished(app_, steps::WeekStep::kDownload);  // a new download, put in place by hand
  Run();
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("r2"));
  EXPECT_THAT(RaceTags("RATHISWEEKNNEWd.dat"), ElementsAre("r2"));
}

// Category "1" runners are removed from the raw runner file itself, which keeps the order of the
// rest (b, a). The NEW file and the entry file are sorted, so the 20240526 run "a" comes first.
TEST_F(Structure, CategoryOneRunnersLeaveTheStore) {
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001")});
  Put("SETHISWEEKN.dat", {
                             Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "b"}),
                             Entry({"1", "20240801", "20240803", "05", "01", "03", "2000000001", "cat1"}),
                             Entry({"7", "20240601", "20240526", "05", "11", "07", "2000000001", "a"}),
                         });
  // The expanded-record step leaves a longer scratch file of the same name behind.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("TEMPORARY"), std::string(2603 * 3, 'x')).ok());
  // The leftover TEMPORARY is longer than anything this run writes; the last check requires that
  // it is gone afterwards.
  EXPECT_THAT(Run().Texts(), IsEmpty());
  EXPECT_THAT(EntryTags("SETHISWEEKN.dat"), ElementsAre("b", "a"));
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("a", "b"));
  EXPECT_EQ(Bytes("SETHISWEEKNNEW.dat"), Bytes("SETHISWEEKNNEWd.dat"));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("a", "b"));
  EXPECT_FALSE(common::FileExists(common::SystemEnv(), Path("TEMPORARY")));
}

// Nothing is put, so every raw file is empty. Each output must then exist and be empty, not be
// missing.
TEST_F(Structure, EmptyRawFilesGiveEmptyOutputsAndTheEndText) {
  EXPECT_THAT(Run().Texts(), IsEmpty());
  for (const char* name : {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat", "SETHISWEEKNNEW.dat", "SETHISWEEKNNEWd.dat",
                           "UMTHISWEEKNNEW.dat", "KETTONUMTHISWEEKN.dat", "HAHAHANNUMTHISWEEKN.dat"})
    EXPECT_EQ(Bytes(name), "") << name;
  EXPECT_THAT(FolderFiles("UMAGOTOTHISWEEKN"), IsEmpty());
  // The start text is followed by the end text, whose count is 0 because no records were read.
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kStructure),
              ElementsAre(std::string(steps::kStructureStartText), "構造体処理終了  0"));
  // The package is missing: one message, naming the folder it belongs in; Label1 untouched.
  ASSERT_THAT(host_.Messages(), ElementsAre(HasSubstr("OPTION1N")));
  EXPECT_EQ(host_.Messages()[0], steps::PackageSetupMessage(app_));
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kModelPackage), IsEmpty());
}

// A package that is there but cannot be read (its folder shut) is no missing one: the message
// names the file and why, and asks to look at the folder's permissions.
TEST_F(Structure, AnUnreadablePackageIsNamedWithItsReason) {
  // The package exists but sits in a folder the fault file system shuts, so reading fails for a
  // reason other than absence. The message must name the file and permissions, not ask for setup.
  std::filesystem::create_directory(Path("OPTION1N"));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("OPTION1N/KYOSOBA.dat"), "x").ok());
  testing::FaultFileSystem fs(common::SystemFileSystem());
  fs.ArmShutFolder("OPTION1N");
  Run(common::Env(fs));
  ASSERT_THAT(host_.Messages(), ElementsAre(StartsWith("予想因子ウエイトを読めません。")));
  EXPECT_THAT(host_.Messages()[0], HasSubstr("KYOSOBA.dat"));
  EXPECT_THAT(host_.Messages()[0], HasSubstr("許可"));
  EXPECT_THAT(host_.Messages()[0], Not(HasSubstr(steps::PackageSetupMessage(app_))));
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kModelPackage), IsEmpty());
}

// Without any horse record, the runner for 2000000001 gets no entry file, and the lists are empty
// but written.
TEST_F(Structure, EmptyHorseFileGivesNoEntryFiles) {
  Put("UMTHISWEEKN.dat", {});
  Put("SETHISWEEKN.dat", {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "b"})});
  Run();
  EXPECT_EQ(Bytes("KETTONUMTHISWEEKN.dat"), "");
  EXPECT_EQ(Bytes("HAHAHANNUMTHISWEEKN.dat"), "");
  EXPECT_THAT(FolderFiles("UMAGOTOTHISWEEKN"), IsEmpty());
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStructure), "構造体処理終了  0");
}

// 2000000003 appears twice and the second horse has no dam. The lists hold each id once,
// ascending, quoted, with CRLF line ends. The missing dam becomes a quoted blank of ten spaces,
// which sorts first.
TEST_F(Structure, HorseAndDamListsDistinctAscending) {
  Put("UMTHISWEEKN.dat", {Horse("2000000003", "3000000002", "c-old"), Horse("2000000001", ""),
                          Horse("2000000003", "3000000001", "c-new"), Horse("2000000002", "3000000002")});
  Run();
  EXPECT_EQ(Bytes("KETTONUMTHISWEEKN.dat"), "\"2000000001\"\r\n\"2000000002\"\r\n\"2000000003\"\r\n");
  EXPECT_EQ(Bytes("HAHAHANNUMTHISWEEKN.dat"), "\"          \"\r\n\"3000000001\"\r\n\"3000000002\"\r\n");
  EXPECT_THAT(Tags("UMTHISWEEKNNEW.dat", jvdata::um::kLength, jvdata::um::KettoNum),
              ElementsAre("2000000001", "2000000002", "2000000003"));
  // The count is 4 because the text counts records read; deduplication leaves three horses.
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStructure), "構造体処理終了  4");  // records read, not horses
  // One entry file per listed horse, empty without runner records.
  EXPECT_THAT(FolderFiles("UMAGOTOTHISWEEKN"),
              ElementsAre("UMAGOTOTHISWEEKN/2000000001.dat", "UMAGOTOTHISWEEKN/2000000002.dat",
                          "UMAGOTOTHISWEEKN/2000000003.dat"));
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2000000002.dat"), "");
}

// Horse 1's race has four versions. The newest creation date (20240805) is shared by cat5 and
// cat7, and the higher category, cat7, is kept. The cat9 version is dropped because its creation
// date is older. The past run sorts first by date.
TEST_F(Structure, EntryFilesMergeVersionsOfARun) {
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001"), Horse("2000000002", "3000000001")});
  const auto run = [](const std::string& category, const std::string& created, const std::string& date,
                      const std::string& ketto, const std::string& tag) {
    return Entry({category, created, date, "05", "11", "07", ketto, tag});
  };
  Put("SETHISWEEKN.dat", {
                             // horse 1: a past run, then this week's run in three versions
                             run("2", "20240801", "20240803", "2000000001", "week-cat2"),
                             run("5", "20240805", "20240803", "2000000001", "week-cat5-newer"),
                             run("7", "20240805", "20240803", "2000000001", "week-cat7-same-day"),
                             run("9", "20240730", "20240803", "2000000001", "week-cat9-older"),
                             run("7", "20240601", "20240526", "2000000001", "past"),
                             // no horse master record: in no entry file
                             run("2", "20240801", "20240803", "2000000009", "stranger"),
                         });
  // Files left from an earlier run are rewritten, also when only their contents differ.
  Put("UMAGOTOTHISWEEKN/2000000001.dat", {run("2", "20240801", "20240803", "2000000001", "stale"),
                                          run("2", "20240801", "20240803", "2000000001", "stale")});
  // Horse 2 has no runs this time, so its stale file must come back empty rather than be left as
  // it was.
  Put("UMAGOTOTHISWEEKN/2000000002.dat", {run("2", "20240801", "20240803", "2000000002", "stale")});
  // The stranger is named by its race, number and name, once.
  EXPECT_THAT(Run().Texts(), ElementsAre(StartsWith("出走馬 202408030511 馬番 7 stranger（血統登録番号 2000000009）: "
                                                    "馬のレコードが UMTHISWEEKN.dat にありません。")));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("past", "week-cat7-same-day"));
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2000000002.dat"), "");
  EXPECT_FALSE(common::FileExists(common::SystemEnv(), Path("UMAGOTOTHISWEEKN/2000000009.dat")));
}

// "final" ends the file although "card" has the higher course and race on the same date. The
// category is compared first, so cat7 follows cat2.
TEST_F(Structure, LastRaceRecordIsTheNewestDatesHighestCategory) {
  Put("RATHISWEEKN.dat", {Race({"7", "20240805", "20240804", "05", "01", "final"}),
                          Race({"2", "20240802", "20240804", "08", "12", "card"}),
                          Race({"7", "20240730", "20240728", "09", "12", "last-week"})});
  Run();
  EXPECT_EQ(RaceTags("RATHISWEEKNNEW.dat").back(), "final");
}

// One output that cannot be written: the other passes run and are reported on, and the step
// keeps nothing of its run (said apart).
TEST_F(Structure, AFailedOutputIsReportedAndNothingIsKept) {
  // A directory at RATHISWEEKNNEW.dat makes that single write fail. The other passes still run, so
  // only one failure is counted.
  Put("RATHISWEEKN.dat", {Race({"2", "20240801", "20240803", "05", "01", "r"})});
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001")});
  std::filesystem::create_directory(Path("RATHISWEEKNNEW.dat"));  // cannot be replaced by a file
  const common::StepFailures failures = Run();
  ASSERT_EQ(failures.Failed(), 1u);
  EXPECT_THAT(failures.Texts().front(), HasSubstr("RATHISWEEKNNEW.dat"));
  EXPECT_THAT(host_.Messages().back(), HasSubstr("RATHISWEEKNNEW.dat"));
  EXPECT_THAT(host_.Messages().back(), HasSubstr("構造体処理のファイルはどれも書き換えませんでした"));
  // The horse pass ran, yet neither the race copy nor its list is present: a failed run keeps none
  // of its outputs.
  EXPECT_FALSE(common::FileExists(common::SystemEnv(), Path("RATHISWEEKNNEWd.dat")));
  EXPECT_FALSE(common::FileExists(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat")));
  // A run with a failure ends with its failure text, never the finished one.
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStructure), "構造体処理で失敗がありました。");
  // No file with "~" may remain, so temporary files must be removed on failure too.
  for (const auto& f : FolderFiles()) EXPECT_THAT(f, ::testing::Not(HasSubstr("~"))) << "temporary file left";
}

// The first run fills the entry file. The second run cannot read back the runner output it needs,
// so the entry pass must not rewrite the file with nothing.
TEST_F(Structure, UnreadableRunnerFileLeavesTheEntryFilesAlone) {
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001")});
  Put("SETHISWEEKN.dat", {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "run"})});
  Run();
  std::filesystem::remove(Path("SETHISWEEKNNEW.dat"));
  std::filesystem::create_directory(Path("SETHISWEEKNNEW.dat"));
  EXPECT_THAT(Run().Texts(), Contains(HasSubstr("SETHISWEEKNNEW.dat")));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("run"));  // not emptied
}

TEST_F(Structure, PresentPackageTurnsTheLabelGreenWithItsDate) {
  std::filesystem::create_directory(Path("OPTION1N"));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("OPTION1N/KYOSOBA.dat"), "x").ok());
  // July is month 6 because tm_mon counts from 0. tm_isdst -1 lets mktime choose daylight time, so
  // the file's time reads back as 9:05:03 local. The message prints the hour without a leading
  // zero.
  struct tm local {};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 6;
  local.tm_mday = 29;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  local.tm_isdst = -1;
  const struct timeval times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimes(Path("OPTION1N/KYOSOBA.dat").c_str(), times), 0);
  Run();
  EXPECT_THAT(host_.Messages(), IsEmpty());
  // The first thing shown (the inputs are read first).
  const auto first = host_.events.begin();
  ASSERT_NE(first, host_.events.end());
  ASSERT_EQ(first->kind, "colour");
  EXPECT_EQ(first->slot, steps::StatusOf::kModelPackage);
  EXPECT_EQ(first->text, std::to_string(0x80FF80));
  EXPECT_EQ(host_.LastText(steps::StatusOf::kModelPackage),
            "予想因子ウエイトは展開されています。作成日は 2024/07/29 9:05:03 です。"
            "これより新しい日付の予想因子ウエイトがあれば展開して上書きして下さい。無ければそのまま続行して下さい。");
}

// RADADOVUR_CLI is the built command-line program, and its output is redirected to out.txt. The
// end count is 1 from the single horse record.
TEST_F(Structure, CommandLineRunsTheStepAndExitsNonZeroOnFailure) {
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001")});
  const std::string command = std::string(RADADOVUR_CLI) + " structure " + dir_ + " > " + dir_ + "/out.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string out = common::ReadWholeFile(common::SystemEnv(), dir_ + "/out.txt").value_or("");
  EXPECT_THAT(out, HasSubstr("②構造体処理: 構造体処理終了  1"));
  // No cancellation follows without --cancel: the window's note about its wait is not printed.
  EXPECT_THAT(out, Not(HasSubstr(std::string(steps::kStructureWindowText))));
  EXPECT_TRUE(common::FileExists(common::SystemEnv(), Path("UMAGOTOTHISWEEKN/2000000001.dat")));

  // Replacing the runner output with a directory makes the same command fail, which must show in
  // the exit status and in the printed failure.
  std::filesystem::remove(Path("SETHISWEEKNNEW.dat"));
  std::filesystem::create_directory(Path("SETHISWEEKNNEW.dat"));
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_THAT(common::ReadWholeFile(common::SystemEnv(), dir_ + "/out.txt").value_or(""), HasSubstr("失敗 "));
}

}  // namespace
}  // namespace radadovur::testing

namespace radadovur::testing {
namespace {

// Step ② without step ①'s files: refused, the store as it was.
TEST_F(Structure, MissingRawFilesAreRefusedAndTheStoreStays) {
  // Outputs from an earlier run are present while both raw files are missing. The refusal names
  // both files, asks for ① first, and leaves the listing, the outputs and the structure status
  // texts untouched.
  Put("RATHISWEEKNNEW.dat", {Race({"2", "20240801", "20240803", "05", "01", "kept"})});
  Put("UMAGOTOTHISWEEKN/2000000001.dat",
      {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "kept"})});
  std::filesystem::remove(Path("RATHISWEEKN.dat"));
  std::filesystem::remove(Path("SETHISWEEKN.dat"));
  const auto before = FolderFiles();
  EXPECT_THAT(Run().Texts(), ElementsAre(HasSubstr("RATHISWEEKN.dat"), HasSubstr("SETHISWEEKN.dat")));
  EXPECT_THAT(host_.Messages().back(), HasSubstr("①今週開催取得を実行して下さい"));
  EXPECT_EQ(FolderFiles(), before);
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("kept"));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("kept"));
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kStructure), IsEmpty());
}

// A damaged raw file stops ②, named with its first bad record, before any output is written.
TEST_F(Structure, DamagedRawFilesStopTheStepAndLeaveItsOutputs) {
  // Each case starts from the same valid inputs and "old" outputs, then damages one raw file. The
  // race case inserts "x" at offset 5, so record 1 no longer ends where its newline should be. The
  // runner case appends a copy missing its first byte, so record 2 is cut short. Another writes a
  // race record into the runner file, and the horse case overwrites the line end.
  const std::string race = Race({"2", "20240801", "20240803", "05", "01", "new"});
  const std::string entry = Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "new"});
  const std::string horse = Horse("2000000001", "3000000001", "new");
  struct Case {
    const char* file;
    std::string bytes;
    const char* text;
    std::vector<const char*> kept;  // outputs that must hold the old records (the others too)
  };
  const Case cases[] = {
      {"RATHISWEEKN.dat",
       race.substr(0, 5) + "x" + race.substr(5) + race,
       "RATHISWEEKN.dat のレコード 1 が改行で終わっていません",
       {"RATHISWEEKNNEW.dat", "RATHISWEEKNNEWd.dat"}},
      {"SETHISWEEKN.dat",
       entry + entry.substr(1),
       "SETHISWEEKN.dat のレコード 2 が途中で切れています",
       {"SETHISWEEKNNEW.dat", "UMAGOTOTHISWEEKN/2000000001.dat"}},
      {"SETHISWEEKN.dat",
       race,
       "SETHISWEEKN.dat のレコード 1 が \"SE\" で始まっていません",
       {"SETHISWEEKNNEW.dat", "UMAGOTOTHISWEEKN/2000000001.dat"}},
      {"UMTHISWEEKN.dat",
       horse.substr(0, horse.size() - 2) + "xx",
       "UMTHISWEEKN.dat のレコード 1 が改行で終わっていません",
       {"UMAGOTOTHISWEEKN/2000000001.dat"}},
  };
  for (const auto& c : cases) {
    Put("RATHISWEEKN.dat", {race});
    Put("SETHISWEEKN.dat", {entry});
    Put("UMTHISWEEKN.dat", {horse});
    Put("RATHISWEEKNNEW.dat", {Race({"2", "20240801", "20240803", "05", "01", "old"})});
    Put("RATHISWEEKNNEWd.dat", {Race({"2", "20240801", "20240803", "05", "01", "old"})});
    Put("SETHISWEEKNNEW.dat", {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "old"})});
    Put("UMAGOTOTHISWEEKN/2000000001.dat",
        {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "old"})});
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path(c.file), c.bytes).ok());
    EXPECT_THAT(Run().Texts(), Contains(HasSubstr(c.text))) << c.text;
    EXPECT_THAT(host_.Messages().back(), HasSubstr(c.text));
    for (const char* out : c.kept) {
      // Race outputs start with "RA" and are read with the race reader; every other kept output is
      // read as runner records.
      const auto tags = std::string(out).starts_with("RA") ? RaceTags(out) : EntryTags(out);
      EXPECT_THAT(tags, ElementsAre("old")) << c.text << ": " << out;
    }
  }
}

// The disk fills while ② rewrites the runner file: the passes that read it stop, the others
// run, the end message says what was left as it was, and the step keeps nothing of its run.
TEST_F(Structure, AFullDiskStopsThePassesThatReadTheFailedOutput) {
  // Four runner records are written, but the size limit allows only three record lengths, so
  // rewriting the raw runner file fails with four records unwritten.
  Put("UMTHISWEEKN.dat", {Horse("2000000001", "3000000001")});
  std::vector<std::string> entries;
  for (const char* race : {"01", "02", "03", "04"})
    entries.push_back(Entry({"2", "20240801", "20240803", "05", race, "03", "2000000001", "new"}));
  Put("SETHISWEEKN.dat", entries);
  Put("UMAGOTOTHISWEEKN/2000000001.dat", {Entry({"2", "20240801", "20240803", "05", "01", "03", "2000000001", "old"})});
  common::StepFailures failures;
  {
    // The limit lasts only for this block, so the checks below can read and list the folder
    // without it.
    FileSizeLimit full(3 * jvdata::se::kLength);
    failures = Run();
  }
  EXPECT_THAT(
      failures.Texts(),
      Contains(HasSubstr("SETHISWEEKN.dat に書き込めません（ファイルが大きすぎます）（4 件のレコードを書かず")));
  EXPECT_THAT(host_.Messages().back(),
              HasSubstr("前の失敗のため行わなかった処理: UMAGOTOTHISWEEKN/*.dat は元のままです"));
  // The horse pass does not read the failed file and ran, but its list was discarded with the rest
  // of the run.
  EXPECT_FALSE(
      common::FileExists(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat")));  // the horse pass ran, and was not kept
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("old"));
  for (const auto& f : FolderFiles()) EXPECT_THAT(f, ::testing::Not(HasSubstr("~"))) << "temporary file left";
}

// An id that is not ten digits names no horse: a quote in it would give another horse's file.
TEST_F(Structure, IdsThatAreNotTenDigitsAreRejected) {
  // One horse has quotes in both its id and its dam's id, and another has a slash. Each bad id is
  // named, while the blank dam of the slash horse still gives the blank line.
  Put("UMTHISWEEKN.dat",
      {Horse("2000000001", "3000000001"), Horse("200000\"001", "3000000\"01"), Horse("20000/0001", "")});
  Put("SETHISWEEKN.dat", {Entry({"2", "20240801", "20240803", "05", "01", "03", "200000\"001", "quoted"}),
                          Entry({"2", "20240801", "20240803", "05", "01", "04", "2000000001", "good"})});
  const auto texts = Run().Texts();
  EXPECT_THAT(texts, Contains(HasSubstr("血統登録番号 \"200000\"001\" は10桁の数字ではない")));
  EXPECT_THAT(texts, Contains(HasSubstr("血統登録番号 \"20000/0001\" は10桁の数字ではない")));
  EXPECT_THAT(texts, Contains(HasSubstr("母の繁殖登録番号 \"3000000\"01\" は10桁の数字ではない")));
  // Only the ten-digit horse reaches the lists and gets an entry file. The quoted runner is left
  // out of it, so no quote ever forms a file name.
  EXPECT_EQ(Bytes("KETTONUMTHISWEEKN.dat"), "\"2000000001\"\r\n");
  EXPECT_EQ(Bytes("HAHAHANNUMTHISWEEKN.dat"), "\"          \"\r\n\"3000000001\"\r\n");
  EXPECT_THAT(FolderFiles("UMAGOTOTHISWEEKN"), ElementsAre("UMAGOTOTHISWEEKN/2000000001.dat"));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("good"));
}

}  // namespace
}  // namespace radadovur::testing
