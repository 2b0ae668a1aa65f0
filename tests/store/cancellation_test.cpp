/*
 * Checks the cancellation pass of the store against files in a temporary folder.
 * ApplyCancellations takes race and runner records from the realtime files and writes them over
 * the matching records of the working week files, the names ending in "d". It then writes the
 * final week files from those working copies, leaving out categories "1" and "9", and can fill a
 * CancelledRecords with what it took out. The race file is handled before the runner file, and a
 * failure on any file ends the pass with a status naming that path. CollectRealtimeDates reads the
 * final race file, and AppendRealtimeRecords extends the realtime files.
 */
#include "store/cancellation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "store/realtime_files.h"
#include "support/store_fixture.h"

namespace radadovur::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Cancellation = StoreFolder;

// Saturday's race 05-11 stands under categories "1" and "2"; the realtime results call it off.
TEST_F(Cancellation, ACancelledRaceReplacesEveryVersionOfItAndLeavesTheRaceFile) {
  // Only the first and fourth records share the realtime record's date, place "05" and race "11",
  // so only those two are replaced; sun-11-cat2 has the same place and race on another date and
  // stays, as does the category "9" record already stored.
  Put("RATHISWEEKNNEWd.dat", {
                                 Race({"1", "20240801", "20240803", "05", "11", "sat-11-cat1"}),
                                 Race({"2", "20240801", "20240803", "05", "12", "sat-12-cat2"}),
                                 Race({"9", "20240802", "20240803", "06", "01", "stored-cat9"}),
                                 Race({"2", "20240801", "20240803", "05", "11", "sat-11-cat2"}),
                                 Race({"2", "20240801", "20240804", "05", "11", "sun-11-cat2", "02"}),
                                 Race({"7", "20240805", "20240804", "06", "11", "sun-06-11-cat7", "02"}),
                             });
  // The final race file is rewritten whole from the working copy, so this earlier record is gone
  // afterwards.
  Put("RATHISWEEKNNEW.dat", {Race({"2", "20240801", "20240803", "05", "01", "old"})});
  // The runner working copy exists but holds no record, so no runner can be taken out.
  Put("SETHISWEEKNNEWd.dat", {});
  // A category "9" realtime record marks a cancelled race; the category "7" one leaves the stored
  // records alone, as the expectations below show.
  Put("RARIALTIME.dat", {
                            Race({"9", "20240803", "20240803", "05", "11", "rt-cancelled"}),
                            Race({"7", "20240803", "20240803", "05", "12", "rt-final"}),  // not a cancellation
                        });
  store::CancelledRecords taken;
  {
    // Passing &taken asks the pass to report what it removed; the other tests leave this argument
    // out.
    const auto s = store::ApplyCancellations(common::SystemEnv(), app_, &taken);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }
  // Each race left out as cancelled is named once, whatever the number of its records.
  EXPECT_THAT(taken.races, ElementsAre("202408030511", "202408030601"));
  // No runner record changes here, so the runner count stays at zero.
  EXPECT_EQ(taken.runners, 0u);
  // Both records of the cancelled race now hold the realtime record in the places the originals
  // had, and every other record keeps its position.
  EXPECT_THAT(RaceTags("RATHISWEEKNNEWd.dat"), ElementsAre("rt-cancelled", "sat-12-cat2", "stored-cat9", "rt-cancelled",
                                                           "sun-11-cat2", "sun-06-11-cat7"));
  // Neither version of the cancelled race is left, nor any record of category "1" or "9".
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("sat-12-cat2", "sun-11-cat2", "sun-06-11-cat7"));
}

// The realtime entry differs from the stored ones in category and date; the records replaced are
// exactly those carrying its horse id, while next-day and last-year share place, race and horse
// number "03" but not the id, and stay.
TEST_F(Cancellation, AScratchedRunnerReplacesItsRunWhateverItsDateAndCategory) {
  const std::string horse = "2000000001";
  Put("SETHISWEEKNNEWd.dat",
      {
          Entry({"1", "20240801", "20240803", "05", "05", "03", horse, "cat1"}),
          Entry({"2", "20240801", "20240803", "05", "05", "03", horse, "cat2"}),
          Entry({"2", "20240801", "20240803", "05", "05", "04", "2000000002", "other-horse"}),
          Entry({"2", "20240801", "20240804", "05", "05", "03", "2000000003", "next-day", "02"}),
          Entry({"7", "20230601", "20230528", "05", "05", "03", "2000000004", "last-year", "01"}),
      });
  // Only the runner side gets realtime records here, and the race working copy is empty, so no
  // race is reported.
  Put("SERIALTIME.dat", {Entry({"9", "20240803", "20240807", "05", "05", "03", horse, "scratched"})});
  Put("RATHISWEEKNNEWd.dat", {});
  store::CancelledRecords taken;
  {
    const auto s = store::ApplyCancellations(common::SystemEnv(), app_, &taken);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }
  // Both records of the horse take the scratched record's content and keep their positions.
  EXPECT_THAT(EntryTags("SETHISWEEKNNEWd.dat"),
              ElementsAre("scratched", "scratched", "other-horse", "next-day", "last-year"));
  // One runner taken out, though two of its records were.
  EXPECT_EQ(taken.runners, 1u);
  EXPECT_THAT(taken.races, IsEmpty());
  // The two replaced records now carry category "9", so the final runner file leaves them out.
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("other-horse", "next-day", "last-year"));
}

// No realtime race record has category "9", so the working copies stay as they are and the final
// files are only filtered: races a and c and entry x drop out.
TEST_F(Cancellation, WithoutCancellationsTheFilesAreTheWorkingCopiesWithoutOneAndNine) {
  Put("RATHISWEEKNNEWd.dat",
      {Race({"1", "20240801", "20240803", "05", "01", "a"}), Race({"2", "20240801", "20240803", "05", "02", "b"}),
       Race({"9", "20240801", "20240803", "05", "03", "c"}), Race({"5", "20240801", "20240803", "05", "04", "d"})});
  Put("SETHISWEEKNNEWd.dat", {Entry({"9", "20240801", "20240803", "05", "01", "01", "2000000001", "x"}),
                              Entry({"2", "20240801", "20240803", "05", "02", "01", "2000000001", "y"})});
  Put("RARIALTIME.dat", {Race({"7", "20240803", "20240803", "05", "02", "final"})});
  // Kept to show the working race file comes through byte for byte unchanged.
  const std::string working = Bytes("RATHISWEEKNNEWd.dat");
  {
    const auto s = store::ApplyCancellations(common::SystemEnv(), app_);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }
  EXPECT_EQ(Bytes("RATHISWEEKNNEWd.dat"), working);
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("b", "d"));
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("y"));
  // Run again on its own output: nothing changes.
  const auto files = FolderFiles();
  const std::string races = Bytes("RATHISWEEKNNEW.dat");
  {
    const auto s = store::ApplyCancellations(common::SystemEnv(), app_);
    ASSERT_TRUE(s.ok()) << s.ToString();
  }
  EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), races);
  EXPECT_EQ(FolderFiles(), files);  // no temporary file left behind
}

TEST_F(Cancellation, AFailingFileEndsThePassAndLeavesTheWeekFileAsItWas) {
  Put("RATHISWEEKNNEWd.dat",
      {Race({"1", "20240801", "20240803", "05", "01", "a"}), Race({"2", "20240801", "20240803", "05", "02", "b"})});
  Put("SETHISWEEKNNEW.dat", {Entry({"1", "20240801", "20240803", "05", "01", "01", "2000000001", "before"})});
  // Reading the runner working copy fails after the race file has already been written, which
  // shows the order of the pass.
  std::filesystem::create_directory(Path("SETHISWEEKNNEWd.dat"));  // cannot be read
  const common::Status s = store::ApplyCancellations(common::SystemEnv(), app_);
  EXPECT_FALSE(s.ok());
  // The failing status carries the path of the file it failed on.
  EXPECT_EQ(s.path(), Path("SETHISWEEKNNEWd.dat"));
  EXPECT_THAT(RaceTags("RATHISWEEKNNEW.dat"), ElementsAre("b"));        // done before it
  // The failed read leaves the old final runner file in place rather than an empty or missing one.
  EXPECT_THAT(EntryTags("SETHISWEEKNNEW.dat"), ElementsAre("before"));  // not deleted first
}

// The date list: Year and MonthDay of the race file's last record, then each older date met
// going back over at most 97 neighbouring pairs, three dates at most.
TEST_F(Cancellation, RealtimeDates) {
  // Builds n records of category "2" for each date in turn, so the last pair's date is the date of
  // the last record.
  const auto races = [](std::initializer_list<std::pair<const char*, int>> runs) {
    std::vector<std::string> records;
    for (const auto& [date, n] : runs)
      for (int i = 0; i < n; ++i) records.push_back(Race({"2", "20240801", date, "05", "01", ""}));
    return records;
  };
  struct Case {
    const char* name;
    std::vector<std::string> records;
    std::vector<std::string> dates;
  };
  // In the beyond-97 case there are 99 records; stepping back from the pair (97, 98), the pair (0,
  // 1) holding the older date is the 98th, past the limit. With one record fewer it is the 97th,
  // so its date is collected.
  const std::vector<Case> cases = {
      {"empty race file", {}, {}},
      {"one record", races({{"20240804", 1}}), {"20240804"}},
      {"last two of D1, then D2, then D3 and D4",
       races({{"20240720", 1}, {"20240727", 2}, {"20240728", 3}, {"20240804", 2}}),
       {"20240804", "20240728", "20240727"}},
      {"the last record alone of its date", races({{"20240803", 4}, {"20240804", 1}}), {"20240804", "20240803"}},
      {"fewer dates than three", races({{"20240803", 5}, {"20240804", 5}}), {"20240804", "20240803"}},
      {"an older date beyond 97 pairs",
       races({{"20240727", 1}, {"20240803", 97}, {"20240804", 1}}),
       {"20240804", "20240803"}},
      {"an older date at the 97th pair",
       races({{"20240727", 1}, {"20240803", 96}, {"20240804", 1}}),
       {"20240804", "20240803", "20240727"}},
  };
  for (const auto& c : cases) {
    Put("RATHISWEEKNNEW.dat", c.records);
    // The seeded value shows the call replaces the list rather than appending to it, so the empty
    // race file gives an empty list.
    std::vector<std::string> dates = {"left over"};
    ASSERT_TRUE(store::CollectRealtimeDates(common::SystemEnv(), app_, dates).ok()) << c.name;
    EXPECT_EQ(dates, c.dates) << c.name;
  }
}

// Appending keeps the file's earlier record first and adds the new ones in the order given,
// duplicates included.
TEST_F(Cancellation, RealtimeRecordsFollowThoseOfEarlierFetches) {
  const std::string a = Race({"9", "20240803", "20240803", "05", "01", "a"});
  const std::string b = Race({"7", "20240803", "20240803", "05", "02", "b"});
  Put("RARIALTIME.dat", {a});
  store::RealtimeRecords records;
  records.races = {b, a};
  ASSERT_TRUE(store::AppendRealtimeRecords(common::SystemEnv(), app_, records).ok());
  EXPECT_THAT(RaceTags("RARIALTIME.dat"), ElementsAre("a", "b", "a"));
  EXPECT_EQ(Bytes("SERIALTIME.dat"), "<missing>");  // nothing fetched, nothing written

  // A record too short to be a race record makes the call fail, and the check after it shows
  // nothing of that call was appended.
  records.races = {"RA short"};
  EXPECT_FALSE(store::AppendRealtimeRecords(common::SystemEnv(), app_, records).ok());
  EXPECT_THAT(RaceTags("RARIALTIME.dat"), ElementsAre("a", "b", "a"));
}

}  // namespace
}  // namespace radadovur::testing
