/*
 * Tests step ④: FixPreviousDayEntry rewrites a horse's last entry record with the day-before
 * values, and the DayBefore fixture drives ReadDayBeforeInputs then WriteDayBefore against a
 * temporary store folder. Tests build entry (SE), race (RA, with a patched weather field) and
 * payout (HR) records, write them with Put, and compare the files afterwards byte for byte.
 * Writing starts only when every input was read, so a read failure leaves the files as they were.
 * Several tests run the work a second time to check that it gives the same bytes again.
 */
#include "engine/day_before.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "jvdata/layout_hr.h"
#include "support/recording_host.h"
#include "support/store_fixture.h"

namespace radadovur::engine {
namespace {

using testing::Entry;
using testing::EntryAt;
using testing::FieldValue;
using testing::MakeRecord;
using testing::Race;
using testing::RaceAt;

// An entry record with the fields step ④ reads and writes.
struct DayRun {
  // Aggregate initialisation fills the members in this order, so `{"476"}` sets only the weight
  // and every other field keeps its default; only `weight` has no default.
  std::string weight, time_diff = "0012", kishu = "01111", kishu_name = "RIDER", kishu_before = "00000",
                      kishu_name_before = "", futan = "550", futan_before = "000";
};
// Every record is for horse 2019100001 with a weight change of "  4", which the tests check is
// never touched.
std::string EntryOf(const DayRun& r) {
  return MakeRecord(jvdata::RecordType::SE, {{jvdata::se::KettoNum, "2019100001"},
                                             {jvdata::se::Bataijuu, r.weight},
                                             {jvdata::se::BataijuuChange, "  4"},
                                             {jvdata::se::TimeDiff, r.time_diff},
                                             {jvdata::se::KishuCode, r.kishu},
                                             {jvdata::se::KishuName, r.kishu_name},
                                             {jvdata::se::KishuCodeBefore, r.kishu_before},
                                             {jvdata::se::KishuNameBefore, r.kishu_name_before},
                                             {jvdata::se::Futanjuryou, r.futan},
                                             {jvdata::se::FutanjuryouBefore, r.futan_before}});
}

// In the expected results the time difference always becomes "0000"; a nonzero earlier jockey code
// or burden replaces the current one, and a blank earlier field counts as zero, so the current
// value stays. Names come back space-padded to the field's width.
TEST(FixPreviousDayEntry, LastRecordTakesTheDayBeforeValues) {
  struct Case {
    const char* name;
    std::vector<DayRun> runs;
    // Expected last record: Bataijuu, KishuCode, KishuName, Futanjuryou.
    std::string weight, kishu, kishu_name, futan;
  } cases[] = {
      {"first start", {{"476"}}, "440", "01111", "RIDER   ", "550"},
      {"weight of the run before", {{"468"}, {"476"}}, "468", "01111", "RIDER   ", "550"},
      {"blank weight before stays blank", {{"   "}, {"476"}}, "   ", "01111", "RIDER   ", "550"},
      {"changed jockey and weight restored",
       {{"468"}, {"476", "0012", "01111", "RIDER", "02222", "BEFORE", "550", "570"}},
       "468",
       "02222",
       "BEFORE  ",
       "570"},
      {"blank before fields count as zero",
       {{"476", "0012", "01111", "RIDER", "     ", "BEFORE", "550", "   "}},
       "440",
       "01111",
       "RIDER   ",
       "550"},
  };
  // Each case's records are concatenated into one buffer, as in a horse's run file.
  for (const auto& c : cases) {
    std::string bytes;
    for (const auto& r : c.runs) bytes += EntryOf(r);
    const std::string before = bytes;
    FixPreviousDayEntry(bytes);
    ASSERT_EQ(bytes.size(), before.size()) << c.name;
    // Only the last record is checked; it is the one that takes the day-before values.
    const std::string_view last = std::string_view(bytes).substr(bytes.size() - jvdata::se::kLength);
    EXPECT_EQ(jvdata::se::Bataijuu.Of(last), c.weight) << c.name;
    EXPECT_EQ(jvdata::se::TimeDiff.Of(last), "0000") << c.name;
    EXPECT_EQ(jvdata::se::KishuCode.Of(last), c.kishu) << c.name;
    EXPECT_EQ(jvdata::se::KishuName.Of(last), c.kishu_name) << c.name;
    EXPECT_EQ(jvdata::se::Futanjuryou.Of(last), c.futan) << c.name;
    EXPECT_EQ(jvdata::se::BataijuuChange.Of(last), "  4") << c.name;
    // The "before" fields and every earlier record stay as they were.
    EXPECT_EQ(jvdata::se::KishuCodeBefore.Of(last),
              jvdata::se::KishuCodeBefore.Of(std::string_view(before).substr(bytes.size() - jvdata::se::kLength)));
    // Every record before the last must come out byte for byte unchanged.
    EXPECT_EQ(bytes.substr(0, bytes.size() - jvdata::se::kLength),
              before.substr(0, before.size() - jvdata::se::kLength))
        << c.name;
  }
  // An empty buffer holds no record and must stay empty.
  std::string none;
  FixPreviousDayEntry(none);
  EXPECT_EQ(none, "");
}

// Path, Put, Bytes and app_ come from StoreFolder, which gives each test its own folder.
class DayBefore : public testing::StoreFolder {
 protected:
  // The date is split as four year digits and four month-day digits, so "20240601" gives "2024"
  // and "0601".
  std::string Payout(const std::string& date, const std::string& venue, const std::string& race) {
    return MakeRecord(jvdata::RecordType::HR, {{jvdata::hr::DataCategory, "2"},
                                               {jvdata::hr::Year, date.substr(0, 4)},
                                               {jvdata::hr::MonthDay, date.substr(4, 4)},
                                               {jvdata::hr::VenueCode, venue},
                                               {jvdata::hr::RaceNum, race}});
  }
  // `record` counts from 1: record 1 starts at offset 0 and record 3 at twice the race record
  // length.
  std::string Weather(size_t record) {
    return std::string(jvdata::ra::TenkoBabaCodes.Of(
        std::string_view(Bytes("RATHISWEEKNNEW.dat")).substr((record - 1) * jvdata::ra::kLength, jvdata::ra::kLength)));
  }
  // Step ④'s work as the step does it: everything read, then written only when all of it could
  // be read. `horses_`: the ids of the horse list.
  common::Status DayBeforeWork() {
    // Inputs are read in full before anything is written, so a failed read returns its status
    // without writing.
    DayBeforeInputs inputs;
    common::Status status = ReadDayBeforeInputs(common::SystemEnv(), app_, inputs, damaged_);
    // Kept before the status check so a test can read the horse count even when reading failed.
    horses_ = inputs.horses;
    return status.ok() ? WriteDayBefore(common::SystemEnv(), app_, host_, inputs, damaged_) : status;
  }
  ::radadovur::testing::RecordingHost host_;
  // Filled by both the read and the write, and never cleared between two calls in one test.
  common::StepFailures damaged_;
  int64_t horses_ = 0;
};

// `weather` must be exactly three characters: it replaces the three bytes at the weather offset,
// so the record keeps its length.
std::string RaceWith(const RaceAt& at, const std::string& weather) {
  std::string r = Race(at);
  r.replace(jvdata::ra::TenkoBabaCodes.offset, 3, weather);
  return r;
}

// Four listed horses: one with a single run, one with two, one with an empty file and one with no
// file; all four are counted.
TEST_F(DayBefore, EntriesOfEveryListedHorseAndTheSameFilesOnASecondRun) {
  EXPECT_TRUE(common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"),
                                       {"2019100001", "2019100002", "2019100003", "2019100004"})
                  .ok());
  Put("UMAGOTOTHISWEEKN/2019100001.dat", {EntryOf({"476"})});
  // The second record names jockey 02222 and a burden of 570 as its earlier values, so the last
  // record takes weight 468 from the run before and burden 570.
  Put("UMAGOTOTHISWEEKN/2019100002.dat",
      {EntryOf({"468"}), EntryOf({"480", "0005", "01111", "R", "02222", "B", "550", "570"})});
  Put("UMAGOTOTHISWEEKN/2019100003.dat", {});  // no runs; 2019100004 has no file at all
  ASSERT_TRUE(DayBeforeWork().ok());
  EXPECT_EQ(horses_, 4);
  const std::string one = Bytes("UMAGOTOTHISWEEKN/2019100001.dat"), two = Bytes("UMAGOTOTHISWEEKN/2019100002.dat");
  EXPECT_EQ(jvdata::se::Bataijuu.Of(one), "440");
  EXPECT_EQ(jvdata::se::Bataijuu.Of(std::string_view(two).substr(jvdata::se::kLength)), "468");
  EXPECT_EQ(jvdata::se::Futanjuryou.Of(std::string_view(two).substr(jvdata::se::kLength)), "570");
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2019100003.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(Path("UMAGOTOTHISWEEKN/2019100004.dat")));

  // The second pass over the fixed files must leave them unchanged.
  ASSERT_TRUE(DayBeforeWork().ok());
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2019100001.dat"), one);
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2019100002.dat"), two);
}

TEST_F(DayBefore, AnEntryFileThatCannotBeReadStopsTheStep) {
  EXPECT_TRUE(
      common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {"2019100001", "2019100002"}).ok());
  // A folder where the file should be makes reading this horse fail.
  std::filesystem::create_directory(Path("UMAGOTOTHISWEEKN/2019100001.dat"));  // a folder in its place
  Put("UMAGOTOTHISWEEKN/2019100002.dat", {EntryOf({"476"})});
  Put("RATHISWEEKNNEW.dat", {RaceWith({"1", "20240601", "20240601", "05", "01", ""}, "   ")});
  const auto status = DayBeforeWork();
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.ToString().find("UMAGOTOTHISWEEKN/2019100001.dat"), std::string::npos) << status.ToString();
  // Nothing after the failure was written: not the next horse, not the races; that is listed apart.
  EXPECT_EQ(jvdata::se::Bataijuu.Of(Bytes("UMAGOTOTHISWEEKN/2019100002.dat")), "476");
  EXPECT_EQ(Weather(1), "   ");
  // The race file that was not fixed is listed as one skipped item, apart from the returned
  // status.
  ASSERT_EQ(damaged_.items.size(), 1u);
  EXPECT_TRUE(damaged_.items[0].IsSkipped());
  EXPECT_NE(damaged_.items[0].ToString().find("RATHISWEEKNNEW.dat"), std::string::npos) << damaged_.items[0].ToString();
}

// The last race record has category "1", so the results are not final: only category-1 races are
// set to "111", and no race list is written.
TEST_F(DayBefore, BeforeTheResultsOnlyRacesOfCategoryOneGetFineAndGood) {
  Put("RATHISWEEKNNEW.dat", {RaceWith({"2", "20240530", "20240601", "05", "01", ""}, "234"),
                             RaceWith({"1", "20240530", "20240601", "05", "02", ""}, "   "),
                             RaceWith({"1", "20240530", "20240602", "05", "01", ""}, "3 2")});
  ASSERT_TRUE(DayBeforeWork().ok());
  EXPECT_EQ(Weather(1), "234");
  EXPECT_EQ(Weather(2), "111");
  EXPECT_EQ(Weather(3), "111");
  EXPECT_FALSE(std::filesystem::exists(Path("RACETHISWEEKN.dat")));
  // Each race reported as it is set (the step starts the bar at 0).
  EXPECT_EQ(host_.ValuesOf(steps::ProgressOf::kDayBefore), (std::vector<int64_t>{33, 66, 100}));
}

// The last record has category "7", which makes the results final; the races with a payout then
// get "111" whatever their category.
TEST_F(DayBefore, OnceFinalTheRacesWithPayoutsAreListedAndFixedWhateverTheirCategory) {
  Put("RATHISWEEKNNEW.dat", {RaceWith({"2", "20240601", "20240601", "05", "01", ""}, "234"),
                             RaceWith({"1", "20240601", "20240601", "05", "02", ""}, "   "),
                             RaceWith({"7", "20240603", "20240602", "08", "11", ""}, "322"),  // paid, later day
                             RaceWith({"7", "20240603", "20240601", "05", "01", ""}, "234")});
  Put("HRTHISWEEKN.dat",
      {Payout("20240601", "05", "01"), Payout("20240602", "08", "11"), Payout("20240601", "05", "01")});
  Put("RACETHISWEEKN.dat", {"\"old\"\r\n"});
  ASSERT_TRUE(DayBeforeWork().ok());
  // The old list is replaced by one quoted id per payout, ending in CRLF, made of date, venue and
  // race number, in payout order and with the duplicate kept.
  EXPECT_EQ(Bytes("RACETHISWEEKN.dat"), "\"202406010501\"\r\n\"202406020811\"\r\n\"202406010501\"\r\n");
  EXPECT_EQ(Weather(1), "111");
  EXPECT_EQ(Weather(2), "   ");  // category "1" but no payout
  EXPECT_EQ(Weather(3), "111");
  EXPECT_EQ(Weather(4), "111");

  const std::string races = Bytes("RATHISWEEKNNEW.dat"), list = Bytes("RACETHISWEEKN.dat");
  // Running again over the fixed files must give the same race file and list.
  ASSERT_TRUE(DayBeforeWork().ok());
  EXPECT_EQ(Bytes("RATHISWEEKNNEW.dat"), races);
  EXPECT_EQ(Bytes("RACETHISWEEKN.dat"), list);
}

TEST(ResultsFinal, OnlyTheLastRaceRecordDecides) {
  const std::string final7 = Race({"7", "20240603", "20240602", "08", "11", ""});
  const std::string day1 = Race({"1", "20240601", "20240602", "08", "12", ""});
  // An empty buffer has no last record and so is not final.
  EXPECT_FALSE(ResultsFinal(""));
  EXPECT_TRUE(ResultsFinal(day1 + final7));
  EXPECT_FALSE(ResultsFinal(final7 + day1));
}

// One byte inserted into an entry file would put every default one byte off: that horse fails,
// named, its file as it was, and the other horses and the races are fixed.
TEST_F(DayBefore, AnEntryFileOfShiftedRecordsFailsItsHorseOnly) {
  EXPECT_TRUE(
      common::WriteQuotedLines(common::SystemEnv(), Path("KETTONUMTHISWEEKN.dat"), {"2019100001", "2019100002"}).ok());
  const std::string shifted = " " + EntryOf({"476"});
  // A leading space puts every record one byte off.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("UMAGOTOTHISWEEKN/2019100001.dat"), shifted).ok());
  Put("UMAGOTOTHISWEEKN/2019100002.dat", {EntryOf({"476"})});
  Put("RATHISWEEKNNEW.dat", {RaceWith({"1", "20240601", "20240601", "05", "01", ""}, "   ")});
  // This failure is listed in damaged_ rather than stopping the step, so the status is still ok.
  ASSERT_TRUE(DayBeforeWork().ok());
  ASSERT_EQ(damaged_.items.size(), 1u);
  EXPECT_NE(damaged_.Texts()[0].find("UMAGOTOTHISWEEKN/2019100001.dat"), std::string::npos) << damaged_.Texts()[0];
  EXPECT_EQ(Bytes("UMAGOTOTHISWEEKN/2019100001.dat"), shifted);
  EXPECT_EQ(jvdata::se::Bataijuu.Of(Bytes("UMAGOTOTHISWEEKN/2019100002.dat")), "440");
  // The race is fixed too, because its category is "1" and the results are not final.
  EXPECT_EQ(Weather(1), "111");
}

TEST_F(DayBefore, AMissingRaceFileChangesNothingAndAPayoutFileThatCannotBeReadStops) {
  // With no horse list and no race file, the step has nothing to read and succeeds.
  ASSERT_TRUE(DayBeforeWork().ok());  // no list, no race file: nothing to do
  Put("RATHISWEEKNNEW.dat", {RaceWith({"7", "20240603", "20240601", "05", "01", ""}, "234")});
  // The only race has category "7", so the results count as final and the payout file must be
  // read; a folder in its place makes reading fail.
  std::filesystem::create_directory(Path("HRTHISWEEKN.dat"));
  EXPECT_FALSE(DayBeforeWork().ok());
  EXPECT_EQ(Weather(1), "234");
  EXPECT_FALSE(std::filesystem::exists(Path("RACETHISWEEKN.dat")));
}

}  // namespace
}  // namespace radadovur::engine
