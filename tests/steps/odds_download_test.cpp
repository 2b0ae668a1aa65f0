/*
 * Tests the odds fetches: this week's odds per button, where the pairs-and-trio button writes the
 * O2, O4 and O5 files and the trifecta button the O6 file, and the realtime odds, read race by
 * race from the race file step ② leaves. The fixture runs each fetch through a scripted or
 * replaying JV-Link and a recording host. It then keeps the result into the run state, and for
 * this week's fetch into the window state, as a front end would, so a later call or check sees
 * OddsSource, DownloadCount and DialogResult. Each test checks the files left behind, the calls
 * made to the link and the host's messages and status texts, above all that a failed fetch keeps
 * the earlier files.
 */
#include "steps/odds_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "common/names.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/layout_ra.h"
#include "jvlink/replay_jv_link.h"
#include "support/file_size_limit.h"
#include "support/odds_record.h"
#include "support/recording_host.h"
#include "support/scripted_jv_link.h"
#include "support/temp_folder.h"
#include "support/week_record.h"

namespace radadovur::testing {
namespace {

using jvdata::RecordType;
using Read = ScriptedJvLink::Read;
namespace names = common::names;

// Short stand-ins for delivered records of a type no fetch keeps: the type in front, a tag, CR LF.
std::string Rec(const char* spec, const std::string& tag) { return std::string(spec) + tag + "\r\n"; }
// A delivered record at its type's full length, the tag after the type (every fetch checks each
// record it keeps).
std::string Full(RecordType type, const std::string& tag) {
  // MakeRecord with no fields gives a record of the type; the tag overwrites the bytes from offset
  // 2, just after the two-character type, so Full(O2, "a") and Full(O2, "b") differ only there and
  // the file contents show which record went where.
  std::string record = MakeRecord(type, {});
  return record.replace(2, tag.size(), tag);
}

// The race id of record r of a test's race file: meeting r / 100, race r % 100.
std::string RaceIdOf(int r) {
  // 32 bytes hold the 16-character id and its terminator. Example: r = 150 gives "2024080305" +
  // "01" (150 / 100) + "01" + "50" (150 % 100), that is "2024080305010150".
  char id[32];
  std::snprintf(id, sizeof id, "2024080305%02d01%02d", r / 100 % 100, r % 100);
  return id;
}

// SetUp runs before each test, after the members are built in their declared order.
class OddsDownloadTest : public ::testing::Test {
 protected:
  // Step ② ran: the realtime odds read its race file.
  void SetUp() override { MarkStepsFinished(app_, steps::WeekStep::kStructure); }
  // A read failure gives "<missing>" rather than "", so a test can tell a file that was never made
  // from one that was emptied.
  std::string File(std::string_view name) {
    return common::ReadWholeFile(common::SystemEnv(), app_ + std::string(name)).value_or("<missing>");
  }
  // The fetches, with what they leave kept as their front ends keep it.
  common::StepFailures Week(steps::ThisWeekOdds which) {
    // The window state goes in and comes back in the result; storing it back lets the next Week
    // call and the checks see this call's DownloadCount and DialogResult.
    auto result = steps::RunThisWeekOdds(which, window_, link_, {state_, host_, common::SystemEnv()},
                                         std::chrono::milliseconds(0));
    steps::KeepOddsSource(result.value, state_);
    window_ = result.value.window;
    return std::move(result.failures);
  }
  // The link and host are parameters so a test can run a ReplayJvLink or a fresh host instead of
  // the fixture's own.
  common::StepFailures Realtime(jvlink::JvLink& link, RecordingHost& host) {
    auto result = steps::RunRealtimeOdds(link, {state_, host, common::SystemEnv()});
    steps::KeepOddsSource(result.value, state_);
    return std::move(result.failures);
  }
  // A sorted race file of n races, race r with race number r % 100 and day r / 100.
  void Races(int n) {
    // Each record's key fields are cut from RaceIdOf(r) at the offsets that build the id, so
    // writing r upward leaves the file in ascending id order.
    common::RecordFile races;
    ASSERT_TRUE(races.Open(common::SystemEnv(), app_ + std::string(names::kRaNew), jvdata::ra::kLength));
    for (int r = 1; r <= n; ++r) {
      const std::string id = RaceIdOf(r);
      ASSERT_TRUE(races.Append(MakeRecord(RecordType::RA, {{jvdata::ra::Year, id.substr(0, 4)},
                                                           {jvdata::ra::MonthDay, id.substr(4, 4)},
                                                           {jvdata::ra::VenueCode, id.substr(8, 2)},
                                                           {jvdata::ra::Kaiji, id.substr(10, 2)},
                                                           {jvdata::ra::Nichiji, id.substr(12, 2)},
                                                           {jvdata::ra::RaceNum, id.substr(14, 2)}})));
    }
    // Close is asserted as well, so a failed write stops the test here and not in a later, harder
    // to read check.
    ASSERT_TRUE(races.Close());
  }
  // Keeps, in call order, the race id after the 14-character prefix "JVRTOpen 0B30 " of each
  // realtime open; rfind at position 0 is a prefix test.
  std::vector<std::string> RealtimeKeys() const {
    std::vector<std::string> keys;
    for (const auto& c : link_.calls)
      if (c.rfind("JVRTOpen 0B30 ", 0) == 0) keys.push_back(c.substr(14));
    return keys;
  }

  // folder_ must be declared first: app_ and state_ are initialised from it.
  TempFolder folder_{"rdv_odds_download"};
  std::string app_ = folder_.app_path();
  common::RunState state_ = common::RunStateFor(folder_.path());
  steps::OddsWindowState window_;
  ScriptedJvLink link_;
  RecordingHost host_;
};

// Runs the pairs-and-trio button, then the trifecta button, on the same files, checking that each
// writes only its own types and leaves the other's files as they were.
TEST_F(OddsDownloadTest, EachButtonKeepsOnlyItsOwnTypesInDeliveryOrder) {
  ASSERT_TRUE(
      common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO6ThisWeek), "earlier O6\r\n").ok());
  // Set to 1 so the check after the fetch shows this week's fetch puts it back to 0.
  state_.OddsSource = 1;
  for (RecordType type : {RecordType::O1, RecordType::O2, RecordType::O4, RecordType::O5, RecordType::O6}) {
    link_.reads.push_back(ScriptedJvLink::Record(Full(type, "a")));
    // The short O3 record, of a type no fetch keeps, sits between kept records and must be passed
    // over without a failure.
    if (type == RecordType::O2) link_.reads.push_back(ScriptedJvLink::Record(Rec("O3", "a")));
  }
  // A second O2 after the O6 record shows records are appended in delivery order, "a" then "b".
  link_.reads.push_back(ScriptedJvLink::Record(Full(RecordType::O2, "b")));
  EXPECT_TRUE(Week(steps::ThisWeekOdds::kPairsAndTrio).empty());
  EXPECT_EQ(File(names::kO2ThisWeek), Full(RecordType::O2, "a") + Full(RecordType::O2, "b"));
  EXPECT_EQ(File(names::kO4ThisWeek), Full(RecordType::O4, "a"));
  EXPECT_EQ(File(names::kO5ThisWeek), Full(RecordType::O5, "a"));
  EXPECT_EQ(File(names::kO6ThisWeek), "earlier O6\r\n");  // the other button's file is left alone
  EXPECT_EQ(state_.OddsSource, 0);
  EXPECT_EQ(link_.calls.front(), "JVInit SA730215/SD918342/ZEDORADERIDEROZE/ver.2020.3.2");
  EXPECT_EQ(link_.calls[1], "JVOpen TOKURACETCOVRCOV 00000000000000 2");
  EXPECT_EQ(link_.calls.back(), "JVClose");
  EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "オッズ取得完了");

  // Cleared so front() below is the trifecta run's JVInit, and reads replaced so only O5 and O6
  // come.
  link_.calls.clear();
  link_.reads = {ScriptedJvLink::Record(Full(RecordType::O5, "c")), ScriptedJvLink::Record(Full(RecordType::O6, "c"))};
  EXPECT_TRUE(Week(steps::ThisWeekOdds::kTrifecta).empty());
  EXPECT_EQ(File(names::kO6ThisWeek), Full(RecordType::O6, "c"));
  EXPECT_EQ(File(names::kO5ThisWeek), Full(RecordType::O5, "a"));
  EXPECT_EQ(link_.calls.front(), "JVInit UNKNOWN");
  EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "3連単オッズ取得完了");
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(OddsDownloadTest, NothingToReadLeavesTheButtonsFilesEmpty) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO2ThisWeek), "old\r\n").ok());
  // An open whose read count is zero: nothing is read, and the host is told there is no data.
  link_.opens = {{0, 0, 0}};
  EXPECT_TRUE(Week(steps::ThisWeekOdds::kPairsAndTrio).empty());
  EXPECT_EQ(host_.Messages(), std::vector<std::string>{"該当するデータがありません。"});
  // The button's three files are written empty, while the other button's O6 file is never created.
  for (auto name : {names::kO2ThisWeek, names::kO4ThisWeek, names::kO5ThisWeek}) EXPECT_EQ(File(name), "") << name;
  EXPECT_EQ(File(names::kO6ThisWeek), "<missing>");
  EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "オッズ取得完了");
}

// A -403 read deletes that file, closes and reopens the request, then reading goes on; -402 ends
// the fetch as a read error.
TEST_F(OddsDownloadTest, OnlyMinus403IsABrokenFileToFetchAgain) {
  // The -403 is reported for 0002.jvd, so that is the name the recovery deletes.
  link_.reads = {ScriptedJvLink::Record(Full(RecordType::O2, "1"), "0001.jvd"),
                 {-403, "", "0002.jvd"},
                 ScriptedJvLink::Record(Full(RecordType::O2, "2"), "0002.jvd"),
                 {-402, "", "0003.jvd"},
                 ScriptedJvLink::Record(Full(RecordType::O2, "3"), "0003.jvd")};
  // The only earlier file, so the failure text later says O2 is kept and the other two were not
  // made.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO2ThisWeek), "earlier\r\n").ok());
  const common::StepFailures failures = Week(steps::ThisWeekOdds::kPairsAndTrio);
  // The read after -402 never comes, and the fetch, not read whole, keeps the earlier files.
  EXPECT_EQ(File(names::kO2ThisWeek), "earlier\r\n");
  EXPECT_EQ(File(names::kO4ThisWeek), "<missing>");
  // One message: the read error and the files it kept.
  ASSERT_EQ(host_.Messages().size(), 1u);
  // The message names the read error and, after it, the files the failure kept from being written.
  EXPECT_NE(host_.Messages()[0].find("\nJVReadエラー。 RC=-402\n前の失敗のため行わなかった処理: O2THISWEEKN.dat"),
            std::string::npos)
      << host_.Messages()[0];
  // The second item is the skipped file work that follows the read error.
  ASSERT_EQ(failures.items.size(), 2u);
  EXPECT_TRUE(failures.items[1].IsSkipped());
  // Only the file an earlier fetch made is said to be kept.
  EXPECT_NE(failures.Texts()[1].find("O2THISWEEKN.dat: 取得できなかったレコードがあるため書き換えませんでした。"
                                     "前回の取得のままです。O4THISWEEKN.dat、O5THISWEEKN.dat: "
                                     "取得できなかったレコードがあるため作りませんでした"),
            std::string::npos)
      << failures.Texts()[1];
  // The recovery must appear as this exact run of calls: delete, close, reopen.
  const std::vector<std::string> recovery = {"JVFiledelete 0002.jvd", "JVClose",
                                             "JVOpen TOKURACETCOVRCOV 00000000000000 2"};
  EXPECT_NE(std::search(link_.calls.begin(), link_.calls.end(), recovery.begin(), recovery.end()), link_.calls.end());
  EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "オッズ取得で失敗がありました。");
}

// The open asks for 2 files to download; the one status of 1 is short of that, so the stop from
// the host ends the dialog before any record is read.
TEST_F(OddsDownloadTest, ACancelledDownloadReadsNothingAndKeepsTheFiles) {
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO6ThisWeek), "earlier\r\n").ok());
  link_.opens = {{0, 3, 2}};
  link_.statuses = {1};
  link_.reads = {ScriptedJvLink::Record(Full(RecordType::O6, "x"))};
  host_.stop = true;
  Week(steps::ThisWeekOdds::kTrifecta);
  // Both come from window_, which Week updates from the result.
  EXPECT_EQ(window_.DownloadCount, 2);
  EXPECT_EQ(window_.DialogResult, common::kDownloadStopped);
  EXPECT_EQ(host_.ProgressTotals(), std::vector<std::string>{"2"});
  EXPECT_EQ(File(names::kO6ThisWeek), "earlier\r\n");
  EXPECT_EQ(link_.calls.back(), "JVClose");
}

// Cases: 40 races give ids from race 40 down to race 1 (40 opens); 150 races give race 150 down to
// race 54, 150 − 54 + 1 = 97 opens.
TEST_F(OddsDownloadTest, RealtimeVisitsTheLast97RacesFromTheHighestRecord) {
  const std::pair<int, std::vector<int>> cases[] = {{40, {40, 1}}, {150, {150, 54}}};
  for (const auto& [n, ends] : cases) {
    // Removed so each case writes its own race file with exactly n races.
    std::remove((app_ + std::string(names::kRaNew)).c_str());
    Races(n);
    link_.calls.clear();
    EXPECT_TRUE(Realtime(link_, host_).empty());
    const auto keys = RealtimeKeys();
    // ends[0] is the first race opened, ends[1] the last.
    ASSERT_EQ(keys.size(), static_cast<size_t>(ends[0] - ends[1] + 1)) << n;
    EXPECT_EQ(keys.front(), RaceIdOf(ends[0])) << n;
    EXPECT_EQ(keys.back(), RaceIdOf(ends[1])) << n;
  }
  EXPECT_EQ(host_.LastText(steps::StatusOf::kRealtime), "速報オッズ取得完了");

  // Without step ②'s race file the fetch is refused: no request, no file created or emptied.
  std::remove((app_ + std::string(names::kRaNew)).c_str());
  std::remove((app_ + std::string(names::kO2Realtime)).c_str());
  link_.calls.clear();
  // A fresh host, so its status texts and messages are only those of the refused call.
  RecordingHost refused;
  const common::StepFailures failures = Realtime(link_, refused);
  EXPECT_TRUE(failures.refused);
  EXPECT_EQ(link_.calls.size(), 0u);
  EXPECT_TRUE(refused.TextsOf(steps::StatusOf::kRealtime).empty());
  ASSERT_EQ(refused.Messages().size(), 1u);
  EXPECT_NE(refused.Messages()[0].find("先に②構造・中止処理を実行して下さい。"), std::string::npos);
  EXPECT_EQ(File(names::kO2Realtime), "<missing>");
  EXPECT_EQ(File(names::kRaNew), "<missing>");
}

TEST_F(OddsDownloadTest, RealtimeKeepsOnlyRecordsAndNeverTheBufferAfterAnError) {
  Races(1);
  // Set to 0 so the check after the fetch shows realtime sets it to 1.
  state_.OddsSource = 0;
  // Seven reads for one race: the fetch stops reading after six, leaving the late O3 record
  // unread.
  link_.reads = {ScriptedJvLink::Record(Full(RecordType::O1, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O2, "r")),
                 {-501, ""},  // the scripted link leaves the O2 record in the buffer
                 ScriptedJvLink::Record(Full(RecordType::O4, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O5, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O6, "r")),
                 ScriptedJvLink::Record(Rec("O3", "late"))};
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO2Realtime), "earlier\r\n").ok());
  const common::StepFailures failures = Realtime(link_, host_);
  // A race not read whole: every file keeps the last fetch's odds, and the message says so only of
  // the files an earlier fetch made.
  EXPECT_EQ(File(names::kO2Realtime), "earlier\r\n");
  EXPECT_EQ(File(names::kO4Realtime), "<missing>");
  EXPECT_EQ(link_.reads.size(), 1u);  // six reads per race
  EXPECT_EQ(state_.OddsSource, 1);
  // One race in the race file, so exactly one realtime open.
  EXPECT_EQ(link_.calls, (std::vector<std::string>{"JVInit SA730215/SD918342/VELTRAN/ver.2020.3.2",
                                                   "JVRTOpen 0B30 " + RaceIdOf(1), "JVClose"}));
  ASSERT_EQ(failures.items.size(), 2u);
  EXPECT_TRUE(failures.items[1].IsSkipped());
  // The race is named by its id and place; only O2 existed before, so only it is called kept, the
  // other three are said not to have been made.
  EXPECT_EQ(
      host_.Messages(),
      std::vector<std::string>{
          "速報オッズ取得で次のレースの取得に失敗しました。\n速報オッズ（0B30）: JVReadエラー。RC=-501（1 レース: " +
          RaceIdOf(1) +
          "）\n"
          "O2RIALTIME.dat: 取得できなかったレコードがあるため書き換えませんでした。前回の取得のままです。"
          "O6RIALTIME.dat、O5RIALTIME.dat、O4RIALTIME.dat: "
          "取得できなかったレコードがあるため作りませんでした（前回の取得がありません）"});
  const auto texts = host_.TextsOf(steps::StatusOf::kRealtime);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"速報オッズ取得を開始します。。。。。。", "速報オッズ取得で失敗がありました。"}));

  // Read whole, only the records go in, each to its type's file.
  link_.calls.clear();
  // The read with rc 0 in the error's place gives no record, so the race is read whole and each
  // full record goes to its type's file.
  link_.reads = {ScriptedJvLink::Record(Full(RecordType::O1, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O2, "r")),
                 {0, ""},
                 ScriptedJvLink::Record(Full(RecordType::O4, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O5, "r")),
                 ScriptedJvLink::Record(Full(RecordType::O6, "r")),
                 ScriptedJvLink::Record(Rec("O3", "late"))};
  EXPECT_TRUE(Realtime(link_, host_).empty());
  EXPECT_EQ(File(names::kO2Realtime), Full(RecordType::O2, "r"));
  EXPECT_EQ(File(names::kO4Realtime), Full(RecordType::O4, "r"));
  EXPECT_EQ(File(names::kO5Realtime), Full(RecordType::O5, "r"));
  EXPECT_EQ(File(names::kO6Realtime), Full(RecordType::O6, "r"));
}

TEST_F(OddsDownloadTest, AFileThatCannotBeWrittenEndsTheFetchNamingIt) {
  // Three races, so the check below shows every race is still opened before the failed write.
  Races(3);
  // A folder in the O4 realtime file's place cannot be replaced by the file.
  ASSERT_EQ(::mkdir((app_ + std::string(names::kO4Realtime)).c_str(), 0755), 0);
  const common::StepFailures failures = Realtime(link_, host_);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_NE(host_.Messages()[0].find("O4RIALTIME.dat"), std::string::npos);
  // One failure, and the fetch keeps nothing of its run (listed apart).
  EXPECT_EQ(failures.Failed(), 1u);
  // The files are written once every race was read; the first that fails ends it, named.
  EXPECT_EQ(RealtimeKeys().size(), 3u);
  EXPECT_EQ(host_.LastText(steps::StatusOf::kRealtime), "速報オッズ取得で失敗がありました。");

  // Cleared so at(0) is the week fetch's message and not the realtime one.
  host_.events.clear();
  // The same trick on this week's O5 file.
  ASSERT_EQ(::mkdir((app_ + std::string(names::kO5ThisWeek)).c_str(), 0755), 0);
  EXPECT_EQ(Week(steps::ThisWeekOdds::kPairsAndTrio).Failed(), 1u);
  EXPECT_NE(host_.Messages().at(0).find("O5THISWEEKN.dat"), std::string::npos);
  EXPECT_EQ(link_.calls.back(), "JVClose");
  EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "オッズ取得で失敗がありました。");
}

TEST_F(OddsDownloadTest, AFullDiskKeepsTheEarlierFileAndNoFinishedText) {
  const std::string record = Full(RecordType::O6, "x");
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO6ThisWeek), "earlier\r\n").ok());
  link_.reads.assign(5, ScriptedJvLink::Record(record));
  common::StepFailures failures;
  {
    // The size limit is half of what five records need, so writing the O6 file fails partway; the
    // block confines the limit to this one fetch.
    FileSizeLimit full(static_cast<rlim_t>(record.size() * 5 / 2));
    failures = Week(steps::ThisWeekOdds::kTrifecta);
  }
  // One failure item: the file write, with no skipped-work item after it.
  EXPECT_EQ(failures.items.size(), 1u);
  EXPECT_EQ(File(names::kO6ThisWeek), "earlier\r\n");
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_NE(host_.Messages()[0].find("O6THISWEEKN.dat"), std::string::npos);
  // Only the failed text: no started or finished text is left for this button.
  EXPECT_EQ(host_.TextsOf(steps::StatusOf::kWeekOdds), std::vector<std::string>{"3連単オッズ取得で失敗がありました。"});
}

// This week's fetch names a damaged record by its recording file and its place there, as the
// realtime fetches do, and keeps every file of the fetch before; the button ends with its failed
// text.
TEST_F(OddsDownloadTest, ThisWeeksFetchNamesADamagedRecordAndKeepsTheEarlierFiles) {
  // The damages below are made from this sound O2 record.
  const std::string sound = Full(RecordType::O2, "b");
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(names::kO2ThisWeek), "earlier\r\n").ok());
  // The CR LF case erases two bytes mid-record and appends "xx", so the length stays but the
  // record no longer ends in CR LF.
  const std::pair<const char*, std::string> damages[] = {
      {"a byte taken out", std::string(sound).erase(sound.size() / 2, 1)},
      {"a byte put in", std::string(sound).insert(sound.size() / 2, "x")},
      {"CR LF lost at the same length", std::string(sound).erase(sound.size() / 2, 2) + "xx"},
      {"cut short", sound.substr(0, sound.size() / 2)},
  };
  for (const auto& [what, damaged] : damages) {
    host_.events.clear();
    // The damaged record is the second in 0001.jvd, so it is named "2 件目"; the sound O2 before it
    // and the O4 after it are still not written.
    link_.reads = {ScriptedJvLink::Record(Full(RecordType::O2, "a"), "0001.jvd"),
                   ScriptedJvLink::Record(damaged, "0001.jvd"),
                   ScriptedJvLink::Record(Full(RecordType::O4, "c"), "0002.jvd")};
    const common::StepFailures failures = Week(steps::ThisWeekOdds::kPairsAndTrio);
    EXPECT_EQ(File(names::kO2ThisWeek), "earlier\r\n") << what;
    EXPECT_EQ(File(names::kO4ThisWeek), "<missing>") << what;
    ASSERT_EQ(failures.items.size(), 2u) << what;
    EXPECT_TRUE(failures.items[0].IsCorruption()) << what;
    EXPECT_NE(failures.Texts()[0].find("TOKURACETCOVRCOV/0001.jvd の 2 件目のレコード"), std::string::npos)
        << what << ": " << failures.Texts()[0];
    ASSERT_EQ(host_.Messages().size(), 1u) << what;
    EXPECT_EQ(host_.Messages()[0].rfind("今週オッズ取得で壊れたレコードを取り込みませんでした。\n", 0), 0u) << what;
    EXPECT_EQ(host_.LastText(steps::StatusOf::kWeekOdds), "オッズ取得で失敗がありました。") << what;
  }
}

// One race's realtime recording that cannot be read or is damaged, among races read fine (before
// and after it): every realtime odds file keeps the last fetch's bytes, and the failure names that
// race's recording, never the file of the race asked for last.
TEST_F(OddsDownloadTest, OneUnreadableRealtimeRecordingKeepsEveryFileAndIsNamed) {
  Races(3);
  // ReplayJvLink reads each race's recording as 0B30/<race id>.jvd under this folder.
  const std::string jvdata = folder_.path() + "/JVDATA";
  const auto recording = [&](int r) { return jvdata + "/0B30/" + RaceIdOf(r) + ".jvd"; };
  // Races 1 and 3 get this sound recording; race 2 gets each kind of damage in turn.
  const std::string odds = OddsRecordBuilder(RecordType::O2, RaceIdOf(1)).Build();
  const std::pair<const char*, std::function<void(const std::string&)>> kinds[] = {
      {"empty",
       [](const std::string& path) { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, "").ok()); }},
      {"a folder in its place", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"cut short",
       [&](const std::string& path) {
         ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, odds.substr(0, 100)).ok());
       }},
  };
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    // Cleared for each kind so no earlier kind's race-2 recording stays.
    std::filesystem::remove_all(jvdata);
    std::filesystem::create_directories(jvdata + "/0B30");
    for (int r : {1, 3}) ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), recording(r), odds).ok());
    make(recording(2));
    // Each realtime file holds a known earlier content, to show none is replaced.
    for (auto name : {names::kO2Realtime, names::kO4Realtime, names::kO5Realtime, names::kO6Realtime})
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_ + std::string(name), "last fetch\r\n").ok());
    jvlink::ReplayJvLink link(common::SystemEnv(), jvdata);
    RecordingHost host;
    const common::StepFailures failures = Realtime(link, host);
    EXPECT_FALSE(failures.empty());
    const std::string texts = ::testing::PrintToString(failures.Texts());
    EXPECT_NE(texts.find("0B30/" + RaceIdOf(2) + ".jvd"), std::string::npos) << texts;
    // Neither sound race's recording may be named.
    for (int r : {1, 3}) EXPECT_EQ(texts.find(RaceIdOf(r) + ".jvd"), std::string::npos) << texts;
    for (auto name : {names::kO2Realtime, names::kO4Realtime, names::kO5Realtime, names::kO6Realtime})
      EXPECT_EQ(File(name), "last fetch\r\n") << name;
    EXPECT_EQ(host.LastText(steps::StatusOf::kRealtime), "速報オッズ取得で失敗がありました。");
  }
}

}  // namespace
}  // namespace radadovur::testing
