#include "steps/cancellation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/record_file.h"
#include "common/text_file.h"
#include "demo/code_table.h"
#include "jvlink/replay_jv_link.h"
#include "steps/realtime_results_fetch.h"
#include "store/store_files.h"
#include "support/recording_host.h"
#include "support/scripted_jv_link.h"
#include "support/store_fixture.h"
#include "support/week_record.h"

namespace radadovur::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Read = ScriptedJvLink::Read;

const std::string kInit = "JVInit SA730215/SD918342/ZEDORADERIDEROZE/ver.2020.3.2";

class CancellationStep : public StoreFolder {
 protected:
  void SetUp() override {
    StoreFolder::SetUp();
    MarkStepsFinished(app_, steps::WeekStep::kStructure);
    // Two race days, Saturday's race 11 under categories "1" and "2".
    Put("RATHISWEEKNNEW.dat", {Race({"7", "20230601", "20230528", "05", "11", "past"}),
                               Race({"1", "20240801", "20240803", "05", "11", "sat-11-cat1"}),
                               Race({"2", "20240801", "20240803", "05", "11", "sat-11-cat2"}),
                               Race({"2", "20240801", "20240803", "05", "12", "sat-12"}),
                               Race({"2", "20240801", "20240804", "05", "05", "sun-05", "02"})});
    std::filesystem::copy_file(Path("RATHISWEEKNNEW.dat"), Path("RATHISWEEKNNEWd.dat"));
    Put("SETHISWEEKNNEW.dat", {Entry({"7", "20230601", "20230528", "05", "11", "01", kHorse, "past-run"}),
                               Entry({"2", "20240801", "20240804", "05", "05", "03", kHorse, "sunday-run", "02"}),
                               Entry({"2", "20240801", "20240804", "05", "05", "04", "2000000002", "other", "02"})});
    std::filesystem::copy_file(Path("SETHISWEEKNNEW.dat"), Path("SETHISWEEKNNEWd.dat"));
    ASSERT_TRUE(
        common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {kHorse, "2000000002"}).ok());
  }
  common::StepFailures Run() {
    return steps::RunCancellationProcessing({common::RunStateFor(app_), host_, common::SystemEnv()}, link_);
  }

  static constexpr const char* kHorse = "2000000001";
  ScriptedJvLink link_;
  RecordingHost host_;
};

TEST_F(CancellationStep, TakesCancelledRacesAndScratchedRunnersOutOfTheStoreAndTheEntryFiles) {
  link_.reads = {
      // Sunday, the newest date, first.
      ScriptedJvLink::Record(Entry({"9", "20240804", "20240804", "05", "05", "03", kHorse, "scratched", "02"})),
      ScriptedJvLink::Record(MakeRecord(jvdata::RecordType::O1, {})),  // not kept
      {jvlink::jvread::kFileBoundary, ""},
      {-501, ""},  // one read error, then the records go on
      ScriptedJvLink::Record(MakeRecord(jvdata::RecordType::HR, {})),
      {jvlink::jvread::kRealtimeEnd, ""},
      // Saturday.
      ScriptedJvLink::Record(Race({"9", "20240803", "20240803", "05", "11", "called-off"})),
      {jvlink::jvread::kRealtimeEnd, ""},
      // The race of 28 May last year.
      {jvlink::jvread::kEnd, ""},
  };
  EXPECT_THAT(Run().Texts(), IsEmpty());
  EXPECT_THAT(link_.calls, ElementsAre(kInit, "JVRTOpen 0B12 20240804", "JVClose", kInit, "JVRTOpen 0B12 20240803",
                                       "JVClose", kInit, "JVRTOpen 0B12 20230528", "JVClose"));
  EXPECT_THAT(EntryTags("SERIALTIME.dat"), ElementsAre("scratched"));
  EXPECT_THAT(RaceTags("RARIALTIME.dat"), ElementsAre("called-off"));
  EXPECT_EQ(Bytes("HRRIALTIME.dat").size(), jvdata::hr::kLength);

  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("past", "sat-12", "sun-05"));
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("past-run", "other"));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000001.dat"), ElementsAre("past-run"));
  EXPECT_THAT(EntryTags("UMAGOTOTHISWEEKN/2000000002.dat"), ElementsAre("other"));
  // What it took out: the race called off on Saturday, and the scratched runner (the folder has
  // no code table: the race by its key).
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kCancellation),
              ElementsAre(std::string(steps::kCancellationStartText), std::string(steps::kCancellationEndText)));
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kCancelledRaces),
              ElementsAre("中止で除いたもの: レース 1 件（202408030511）、出走馬 1 頭"));
  EXPECT_THAT(host_.Messages(), IsEmpty());
}

// The races taken out are named by date, racecourse and number from the code table; a table that
// is missing or cannot be used names them by their keys and fails nothing.
TEST_F(CancellationStep, NamesTheRacesItTookOutByRacecourseAndNumber) {
  const std::string table = demo::CodeTableCsv();
  const struct {
    const char* name;
    std::function<void(const std::string& path)> put;
    std::string races;
  } cases[] = {
      {"the table",
       [&](const std::string& path) { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, table).ok()); },
       "2024年08月03日 東京 11R、2024年08月04日 東京 05R"},
      {"no table", [](const std::string&) {}, "202408030511、202408040505"},
      {"a damaged table",
       [&](const std::string& path) {
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, "\"2001\",\"05\r\n" + table).ok());
       },
       "202408030511、202408040505"},
      {"a table that is a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "202408030511、202408040505"},
  };
  // Each run takes the same out again: the working copies keep what the realtime results called off.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(Path("JRACODE"));
    std::filesystem::create_directory(Path("JRACODE"));
    c.put(Path("JRACODE/CodeTable.csv"));
    ScriptedJvLink link;
    link.reads = {
        ScriptedJvLink::Record(Race({"9", "20240804", "20240804", "05", "05", "called-off", "02"})),
        ScriptedJvLink::Record(Entry({"9", "20240804", "20240804", "05", "05", "03", kHorse, "off", "02"})),
        ScriptedJvLink::Record(Entry({"9", "20240804", "20240804", "05", "05", "04", "2000000002", "off", "02"})),
        {jvlink::jvread::kRealtimeEnd, ""},
        ScriptedJvLink::Record(Race({"9", "20240803", "20240803", "05", "11", "called-off"})),
        {jvlink::jvread::kRealtimeEnd, ""},
        {jvlink::jvread::kEnd, ""}};
    RecordingHost host;
    EXPECT_THAT(steps::RunCancellationProcessing({common::RunStateFor(app_), host, common::SystemEnv()}, link).Texts(),
                IsEmpty());
    // Sunday's race and its two runners.
    EXPECT_THAT(host.TextsOf(steps::StatusOf::kCancelledRaces),
                ElementsAre("中止で除いたもの: レース 2 件（" + c.races + "）、出走馬 2 頭"));
    EXPECT_EQ(host.LastText(steps::StatusOf::kCancellation), std::string(steps::kCancellationEndText));
    EXPECT_THAT(host.Messages(), IsEmpty());
  }
}

// A processing whose files were not kept took nothing out, and does not say it did.
TEST_F(CancellationStep, FilesNotKeptAreNotSaidToBeTakenOut) {
  link_.reads = {ScriptedJvLink::Record(Race({"9", "20240803", "20240803", "05", "11", "called-off"})),
                 {jvlink::jvread::kRealtimeEnd, ""},
                 {jvlink::jvread::kEnd, ""}};
  // The entry files cannot be made: their folder is a file.
  std::filesystem::remove_all(Path("UMAGOTOTHISWEEKN"));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("UMAGOTOTHISWEEKN"), "").ok());
  const std::string races = Bytes("RATHISWEEKNNEW.dat");
  EXPECT_FALSE(Run().empty());
  EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), races);
  EXPECT_THAT(host_.TextsOf(steps::StatusOf::kCancelledRaces), IsEmpty());
  EXPECT_THAT(host_.LastText(steps::StatusOf::kCancellation), HasSubstr(std::string(steps::kCancellationFailedText)));
}

TEST_F(CancellationStep, JvLinkFailuresAreShownAndTheProcessingChangesNothing) {
  link_.init_rc = -101;
  link_.reads = {
      ScriptedJvLink::Record(Entry({"9", "20240804", "20240804", "05", "05", "03", kHorse, "scratched", "02"})),
  };
  // Then the same error for ever, as after a request that did not open.
  for (int i = 0; i < steps::kRealtimeReadTries; ++i) link_.reads.push_back({-113, ""});
  link_.reads.push_back({jvlink::jvread::kRealtimeEnd, ""});  // never reached for Sunday
  const common::StepFailures failures = Run();
  const auto messages = host_.Messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "JVInitエラー。RC=-101");
  EXPECT_THAT(messages[1], HasSubstr("JVReadエラー。 RC=-113"));
  EXPECT_THAT(messages[1], HasSubstr("20240804"));
  EXPECT_THAT(messages.back(), HasSubstr(std::string(steps::kCancellationFailedText)));
  EXPECT_THAT(messages.back(), HasSubstr("JVReadエラー。 RC=-113"));
  EXPECT_FALSE(failures.empty());
  // A day not read whole leaves the realtime files, and so the store, as they were.
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("past-run", "sunday-run", "other"));
  EXPECT_THAT(host_.LastText(steps::StatusOf::kCancellation), HasSubstr(std::string(steps::kCancellationFailedText)));
}

// A missing recording folder is its own cause, told once: not a read error per race day under
// advice to retry, and the store stays as it was.
TEST_F(CancellationStep, AMissingRecordingFolderIsNamedOnceAndChangesNothing) {
  jvlink::ReplayJvLink nowhere(common::SystemEnv(), app_ + "JVDATA");
  const std::string races = Bytes("RATHISWEEKNNEW.dat");
  const std::string entries = Bytes("SETHISWEEKNNEW.dat");
  const common::StepFailures failures =
      steps::RunCancellationProcessing({common::RunStateFor(app_), host_, common::SystemEnv()}, nowhere);
  ASSERT_EQ(failures.items.size(), 1u) << ::testing::PrintToString(failures.Texts());
  const std::string text = failures.Texts()[0];
  EXPECT_THAT(text, HasSubstr("JVRTOpenエラー。RC=-113"));
  EXPECT_THAT(text, HasSubstr("記録フォルダがありません"));
  EXPECT_THAT(text, HasSubstr(app_ + "JVDATA"));
  ASSERT_EQ(host_.Messages().size(), 1u);  // the failure report alone
  for (const char* never : {"RC=-101", "ディスク", "もう一度実行"})
    EXPECT_THAT(host_.Messages()[0], ::testing::Not(HasSubstr(never)));
  EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), races);
  EXPECT_EQ(Bytes("SETHISWEEKNNEW.dat"), entries);
}

TEST_F(CancellationStep, AFailingStoreFileEndsTheProcessingWithItsName) {
  std::filesystem::remove(Path("SETHISWEEKNNEWd.dat"));
  std::filesystem::create_directory(Path("SETHISWEEKNNEWd.dat"));
  const std::string entries = Bytes("SETHISWEEKNNEW.dat");
  const common::StepFailures failures = Run();
  // The failure, and that the fetch's appends to the realtime files were not kept either.
  ASSERT_EQ(failures.items.size(), 2u);
  EXPECT_EQ(failures.items[0].path(), Path("SETHISWEEKNNEWd.dat"));
  EXPECT_TRUE(failures.items[1].IsSkipped());
  EXPECT_EQ(Bytes("SETHISWEEKNNEW.dat"), entries);
  EXPECT_FALSE(common::FileExists(common::SystemEnv(),
                                  Path("UMAGOTOTHISWEEKN/2000000001.dat")));  // no rebuild after the failure
  EXPECT_THAT(host_.LastText(steps::StatusOf::kCancellation), HasSubstr("SETHISWEEKNNEWd.dat"));
  EXPECT_THAT(host_.Messages(), ElementsAre(HasSubstr("SETHISWEEKNNEWd.dat")));
}

TEST_F(CancellationStep, AnEmptyRaceFileFetchesNothing) {
  Put("RATHISWEEKNNEW.dat", {});
  std::vector<std::string> dates = {"x"};
  common::StepFailures failures;
  EXPECT_TRUE(steps::FetchRealtimeResults(app_, link_, {common::RunStateFor(app_), host_, common::SystemEnv()},
                                          failures, &dates)
                  .ok());
  EXPECT_THAT(dates, IsEmpty());
  EXPECT_THAT(link_.calls, IsEmpty());
  EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace radadovur::testing
