/*
 * Drives ReplayJvLink, which answers the JV-Link style calls (JVInit, JVOpen, JVRTOpen, JVStatus,
 * JVRead, JVFiledelete, JVCancel, JVClose) from .jvd recording files kept in one folder per
 * dataspec under a recording folder. Each test writes recordings, and sometimes a faults.txt,
 * through RecordingFixture, then builds an instance on folder_ and checks the sequence of results.
 * ReadAll and ReadOne render a record as its type and payload and any other result as its number.
 * The expected order is open, then status polls and reads, then close, and the tests pin what each
 * call returns when that order is broken.
 */
#include "jvlink/replay_jv_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/recording_fixture.h"

namespace radadovur::testing {
namespace {

using ::testing::ElementsAre;

// Both dataspecs are used as folder names under the recording folder; kOdds has no files until a
// test writes some, so it serves as the empty-dataspec case.
constexpr const char* kWeek = "TOKURACETCVNRCVN";
constexpr const char* kOdds = "TOKURACETCOVRCOV";

class ReplayJvLinkTest : public RecordingFixture {
 protected:
  // Three download files of the week: mixed types, one file without records.
  void WriteWeek() {
    // Record counts of 4, 2 and 1 give the event list used throughout: seven records, a -1 after
    // each file and a final 0, eleven results in all.
    Write("TOKURACETCVNRCVN/0001.jvd", Join({Rec(jvdata::RecordType::RA, "a1"), Rec(jvdata::RecordType::SE, "a2"),
                                             Rec(jvdata::RecordType::SE, "a3"), Rec(jvdata::RecordType::UM, "a4")}));
    Write("TOKURACETCVNRCVN/0002.jvd", Join({Rec(jvdata::RecordType::KS, "b1"), Rec(jvdata::RecordType::HR, "b2")}));
    Write("TOKURACETCVNRCVN/0003.jvd", Join({Rec(jvdata::RecordType::RA, "c1")}));
  }
  int32_t Open(jvlink::JvLink& link, const std::string& dataspec = kWeek) {
    return link.JVOpen(dataspec, "00000000000000", 2, read_count_, download_count_, timestamp_);
  }
  // Both counts start at -99 so a test can see whether JVOpen wrote them; a refused open is
  // expected to set both to 0, not leave them untouched.
  int32_t read_count_ = -99;
  int32_t download_count_ = -99;
  std::string timestamp_;
};

TEST_F(ReplayJvLinkTest, ReplaysFilesInOrderWithBoundariesAndEnd) {
  WriteWeek();
  // A non-recording file beside the recordings must not be counted, so read_count stays 3.
  Write("TOKURACETCVNRCVN/notes.txt", "not a download file");
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(link.JVInit("SA730215/SD918342/VELTRAN/ver.2020.7.21"), 0);
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(read_count_, 3);
  EXPECT_EQ(download_count_, 3);
  // -1 follows the last record of each file, and 0 marks the end of the whole delivery.
  EXPECT_THAT(ReadAll(link),
              ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1", "KS b1", "HR b2", "-1", "RA c1", "-1", "0"));
  EXPECT_EQ(ReadOne(link), "0");  // stays at the end

  // The buffer holds exactly the record, CR LF included; the file name is the recording file's.
  ASSERT_EQ(Open(link), 0);
  // The buffer starts full-sized and filled with NULs, so it can only equal the record afterwards
  // if JVRead replaces its contents rather than writing into it.
  std::string buffer(jvlink::kJvReadBufferSize, '\0');
  int32_t size = jvlink::kJvReadBufferSize;
  std::string name;
  const std::string expected = Rec(jvdata::RecordType::RA, "a1");
  EXPECT_EQ(link.JVRead(buffer, size, name), static_cast<int32_t>(expected.size()));
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(name, "0001.jvd");
  // size is passed by reference and must come back unchanged when the record fits.
  EXPECT_EQ(size, jvlink::kJvReadBufferSize);
  EXPECT_EQ(link.JVClose(), 0);
}

TEST_F(ReplayJvLinkTest, DownloadsOncePerInstanceAndAgainWhenAFileChanges) {
  WriteWeek();
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(download_count_, 3);
  std::vector<int32_t> status;
  // Each JVStatus call completes one more download: 1, 2, 3, then it stays at the total of 3.
  for (int i = 0; i < 5; ++i) status.push_back(link.JVStatus());
  EXPECT_THAT(status, ElementsAre(1, 2, 3, 3, 3));
  link.JVClose();

  ASSERT_EQ(Open(link), 0);
  // The same instance remembers what it has already downloaded, so reopening unchanged files
  // downloads nothing and status is 0 at once.
  EXPECT_EQ(download_count_, 0);
  EXPECT_EQ(link.JVStatus(), 0);
  link.JVClose();

  // Rewriting 0002.jvd with fewer records makes it count as changed: one download, but all three
  // files are still read.
  Write("TOKURACETCVNRCVN/0002.jvd", Join({Rec(jvdata::RecordType::KS, "b1")}));
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(download_count_, 1);
  EXPECT_EQ(read_count_, 3);

  // Another window's instance downloads everything itself.
  jvlink::ReplayJvLink other(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(other), 0);
  EXPECT_EQ(download_count_, 3);
  // Reading without polling the status waits for each file's download.
  EXPECT_EQ(ReadAll(other).back(), "0");
  // Reading has already completed every download, so the first status call reports all 3.
  EXPECT_EQ(other.JVStatus(), 3);
}

// Errors and empty results of opening, and the JVInit switch.
TEST_F(ReplayJvLinkTest, OpenResults) {
  // rc and read_count are the expected results; folder_suffix points the instance at a subpath,
  // such as /absent for a folder that does not exist.
  struct Case {
    const char* name;
    bool week;           // write the three week files
    std::string faults;  // faults.txt, when not empty
    std::string folder_suffix;
    std::string dataspec;
    int32_t rc;
    int32_t read_count;
  };
  // An existing but empty folder_ (week false) is refused like a missing one. kOdds, whose folder
  // is absent while the week's is present, opens with zero files.
  const std::vector<Case> cases = {
      {"week", true, "", "", kWeek, 0, 3},
      {"odds dataspec without a folder", true, "", "", kOdds, 0, 0},
      {"recording folder without data-type folders", false, "", "", kWeek, jvlink::jvreplay::kNoRecordingFolder, 0},
      {"unknown dataspec", true, "", "", "RACEDIFFYSNG", jvlink::jvreplay::kUnknownDataspec, 0},
      {"realtime dataspec in JVOpen", true, "", "", "0B12", jvlink::jvreplay::kUnknownDataspec, 0},
      {"missing recording folder", true, "", "/absent", kWeek, jvlink::jvreplay::kNoRecordingFolder, 0},
      {"open_error switch", true, "open_error=-1234\n", "", kWeek, -1234, 0},
      {"nothing_to_read switch", true, "nothing_to_read=1\n", "", kWeek, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds folder_ from empty, so no files or faults.txt from one case reach the
    // next.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    if (c.week) WriteWeek();
    if (!c.faults.empty()) WriteFaults(c.faults);
    jvlink::ReplayJvLink link(common::SystemEnv(), folder_ + c.folder_suffix);
    EXPECT_EQ(Open(link, c.dataspec), c.rc);
    EXPECT_EQ(read_count_, c.read_count);
    if (c.read_count == 0) {
      EXPECT_EQ(download_count_, 0);
      // Nothing to read (or no request): reads end or fail, never deliver.
      std::string first = ReadOne(link);
      // A successful open with nothing to read ends at once with 0. A refused open leaves no
      // request, so the read gets kNotOpen.
      EXPECT_EQ(first, c.rc == 0 ? "0" : std::to_string(jvlink::jvreplay::kNotOpen));
    }
  }
}

// A recording folder that holds recordings, only not of this data type or not of this week: the
// delivery's "nothing to read", which is not a refusal.
TEST_F(ReplayJvLinkTest, ADataTypeFolderWithoutFilesHasNothingToRead) {
  // An empty kWeek folder alone is enough to make folder_ a recording folder; kOdds then has no
  // folder, yet it still opens with zero files.
  std::filesystem::create_directories(folder_ + "/" + kWeek);
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  EXPECT_EQ(Open(link), 0);
  EXPECT_EQ(read_count_, 0);
  EXPECT_EQ(Open(link, kOdds), 0);
  EXPECT_EQ(read_count_, 0);
  // A 0B12 request with no day file opens fine. Its first read gives -203, the result a 0B12 day
  // also gives after its records in RealtimeRequests.
  EXPECT_EQ(link.JVRTOpen("0B12", "20240805"), 0);
  EXPECT_EQ(ReadOne(link), "-203");
}

// Every request on recordings that cannot be read is refused, naming what cannot be read with the
// system's reason; never "nothing to read". The kinds that need no permission change (mode 000 is
// tried by the command-line tests as a user without privileges).
TEST_F(ReplayJvLinkTest, RecordingsThatCannotBeReadAreRefusedNeverEmpty) {
  namespace fs = std::filesystem;
  struct Kind {
    const char* what;
    std::function<void(const std::string& path)> make;  // puts it at `path`
    bool file;                                          // in a recording file's place, not a folder's
    const char* reason;
  };
  // The first two kinds take the place of the data-type folder itself. The other four take the
  // place of the recording file inside an existing folder. reason is a fragment the error text
  // must contain.
  const Kind kinds[] = {
      {"a link to itself", [](const std::string& p) { fs::create_symlink(p, p); }, false, "リンク"},
      {"a file", [](const std::string& p) { ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), p, "x").ok()); },
       false, "フォルダでない"},
      {"a link to itself", [](const std::string& p) { fs::create_symlink(p, p); }, true, "リンク"},
      {"a link going nowhere", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, true, "ありません"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true,
       "通常のファイルではありません"},
      {"a folder", [](const std::string& p) { fs::create_directories(p); }, true, "通常のファイルではありません"},
  };
  struct Request {
    const char* dataspec;
    const char* key;  // realtime
    const char* file;
  };
  const Request requests[] = {{kWeek, "", "0001.jvd"},
                              {kOdds, "", "0001.jvd"},
                              {"0B30", "2024080505030612", "2024080505030612.jvd"},
                              {"0B12", "20240805", "20240805.jvd"}};
  // Every kind is tried against all four requests: two JVOpen dataspecs, a race key for 0B30 and a
  // day key for 0B12, each at the file name that request would read.
  for (const Kind& kind : kinds) {
    for (const Request& request : requests) {
      SCOPED_TRACE(std::string(kind.what) + (kind.file ? " as the recording of " : " as the folder ") +
                   request.dataspec);
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      const std::string dir = folder_ + "/" + request.dataspec;
      if (kind.file) fs::create_directories(dir);
      const std::string broken = kind.file ? dir + "/" + request.file : dir;
      // For a folder kind, broken is the data-type folder path; for a file kind, it is the one
      // recording file inside that folder.
      kind.make(broken);
      jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
      int32_t rc = 0;
      // An empty key selects JVOpen, and a refused JVOpen must also report no files to read.
      if (*request.key == '\0') {
        rc = Open(link, request.dataspec);
        EXPECT_EQ(read_count_, 0);
      } else {
        rc = link.JVRTOpen(request.dataspec, request.key);
        // A realtime recording is read when the request reads it.
        if (rc == 0) rc = std::stoi(ReadOne(link));
      }
      // Both refusal codes are accepted, so the test does not pin which of them each kind and
      // request combination yields.
      ASSERT_TRUE(rc == jvlink::jvreplay::kUnreadableDataspecFolder || rc == jvlink::jvreplay::kUnreadableFile) << rc;
      const std::string text = link.ErrorText(rc);
      // The text must contain the exact broken path and the system's reason, not just a generic
      // failure.
      EXPECT_NE(text.find(broken), std::string::npos) << text;
      EXPECT_NE(text.find(kind.reason), std::string::npos) << text;
      // After kUnreadableFile, the next read returns that same code again. After
      // kUnreadableDataspecFolder no request remains, so reads get kNotOpen.
      EXPECT_EQ(ReadOne(link), rc == jvlink::jvreplay::kUnreadableFile ? std::to_string(rc)
                                                                       : std::to_string(jvlink::jvreplay::kNotOpen));
    }
  }
}

// A folder that holds none of the data-type folders (a wrong path, a drive not mounted) is not a
// recording folder: refused like a missing one, saying where recordings are looked for.
TEST_F(ReplayJvLinkTest, AFolderWithoutRecordingsIsRefusedLikeAMissingOne) {
  Write("letter.txt", "x");
  // A folder named 0B31 holds a recording but does not make folder_ a recording folder;
  // RealtimeRequests shows that JVRTOpen refuses 0B31 as kUnknownDataspec.
  Write("0B31/2024080505030612.jvd", Rec(jvdata::RecordType::O1, "w"));
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  // All four requests, JVOpen and JVRTOpen alike, get the same refusal. Each also gets the same
  // text, naming folder_ and the default JVDATA location.
  for (int32_t rc :
       {Open(link), Open(link, kOdds), link.JVRTOpen("0B30", "2024080505030612"), link.JVRTOpen("0B12", "20240805")}) {
    EXPECT_EQ(rc, jvlink::jvreplay::kNoRecordingFolder);
    const std::string text = link.ErrorText(rc);
    EXPECT_NE(text.find(folder_ + " に記録がありません（データ種別のフォルダがひとつもありません）"), std::string::npos)
        << text;
    EXPECT_NE(text.find("プログラムのフォルダの JVDATA"), std::string::npos) << text;
  }
  // None of the refused requests leaves a request open.
  EXPECT_EQ(ReadOne(link), std::to_string(jvlink::jvreplay::kNotOpen));
}

TEST_F(ReplayJvLinkTest, InitSwitchOnlyChangesTheResult) {
  WriteWeek();
  WriteFaults("# JVInit fails\ninit_error = -301\n");
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  // init_error only changes what JVInit returns, even for an argument it does not recognise; the
  // open after it still succeeds with all three files.
  EXPECT_EQ(link.JVInit("UNKNOWN"), -301);
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(read_count_, 3);
}

// The caller's recovery: JVFiledelete of the broken file, JVClose, JVOpen with the same
// arguments, read on. Every record arrives once, in order.
TEST_F(ReplayJvLinkTest, BrokenFileIsRepairedAndDeliveryGoesOnWithoutRepeats) {
  for (int32_t code : {jvlink::jvread::kBrokenFile403, jvlink::jvread::kBrokenFile402}) {
    SCOPED_TRACE(code);
    WriteWeek();
    // Each pass rewrites the week and marks 0002.jvd broken with the code under test, -403 or
    // -402.
    WriteFaults("broken_file=TOKURACETCVNRCVN/0002.jvd\nbroken_code=" + std::to_string(code) + "\n");
    jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
    ASSERT_EQ(Open(link), 0);
    // Polls JVStatus, at most 10 times, until it reports download_count files, so every download
    // is complete before reading starts.
    for (int i = 0; i < 10 && link.JVStatus() < download_count_; ++i) {}
    std::vector<std::string> events;
    for (int i = 0; i < 50; ++i) {
      std::string name;
      events.push_back(ReadOne(link, &name));
      if (events.back() == "0") break;
      // The recovery path: the broken read names 0002.jvd, which is deleted, and the request is
      // then closed and reopened with the same arguments.
      if (events.back() == std::to_string(code)) {
        EXPECT_EQ(name, "0002.jvd");
        EXPECT_EQ(link.JVFiledelete(name), 0);
        link.JVClose();
        ASSERT_EQ(Open(link), 0);
        // The reopened request resumes at the deleted file. 0002 and 0003 remain to read, and only
        // 0002 is downloaded again.
        EXPECT_EQ(read_count_, 2);
        EXPECT_EQ(download_count_, 1);  // the deleted file comes again
      }
    }
    // The a-records appear once, and the broken code sits between the first file's -1 and b1, so
    // the reopened delivery starts exactly where the broken one stopped.
    EXPECT_THAT(events, ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1", std::to_string(code), "KS b1", "HR b2",
                                    "-1", "RA c1", "-1", "0"));

    // Repaired for good: the next fetch of this window gets the whole week.
    EXPECT_EQ(link.JVInit("x"), 0);
    ASSERT_EQ(Open(link), 0);
    EXPECT_EQ(read_count_, 3);
    EXPECT_EQ(ReadAll(link).size(), 11u);
  }
}

TEST_F(ReplayJvLinkTest, BrokenFileStaysBrokenUntilDeleted) {
  WriteWeek();
  WriteFaults("broken_file=TOKURACETCVNRCVN/0001.jvd\n");
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  // 0001.jvd is broken from the start, so the very first read fails and nothing is delivered; the
  // same code repeats on every later read.
  EXPECT_THAT(ReadAll(link), ElementsAre("-403"));
  EXPECT_EQ(ReadOne(link), "-403");
  link.JVClose();
  ASSERT_EQ(Open(link), 0);
  // Closing and reopening without JVFiledelete still lists 3 files, and 0001.jvd is still broken.
  EXPECT_EQ(read_count_, 3);
  EXPECT_EQ(ReadOne(link), "-403");
  // Deleting a name that is not part of this request fails with kUnknownFile.
  EXPECT_EQ(link.JVFiledelete("0009.jvd"), jvlink::jvreplay::kUnknownFile);
  // Another dataspec is not affected.
  Write("TOKURACETCOVRCOV/0001.jvd", Rec(jvdata::RecordType::O2, "o1"));
  // The kOdds request has its own 0001.jvd, which is not broken because the switch names the kWeek
  // path.
  ASSERT_EQ(Open(link, kOdds), 0);
  EXPECT_THAT(ReadAll(link), ElementsAre("O2 o1", "-1", "0"));
}

TEST_F(ReplayJvLinkTest, ReadErrorAtRecordKThenThatRecord) {
  WriteWeek();
  WriteFaults("read_error_at=5\nread_error_code=-777\n");
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  // read_error_at counts records across files. a1 to a4 are records 1 to 4, so the error takes the
  // place of the fifth, b1, and the -1 ending the first file still arrives before it.
  EXPECT_THAT(ReadAll(link), ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1", "-777"));
  // The next read delivers the record the error stood in for, and the rest follow without loss.
  EXPECT_THAT(ReadAll(link), ElementsAre("KS b1", "HR b2", "-1", "RA c1", "-1", "0"));
  // Every request has it again.
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(ReadAll(link).back(), "-777");
}

TEST_F(ReplayJvLinkTest, JVCancelStopsTheDownload) {
  WriteWeek();
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  // One status poll downloads only 0001.jvd before the cancel.
  EXPECT_EQ(link.JVStatus(), 1);
  EXPECT_EQ(link.JVCancel(), 0);
  // Once cancelled, status keeps answering kDownloadStopped instead of counting further.
  EXPECT_EQ(link.JVStatus(), jvlink::jvreplay::kDownloadStopped);
  EXPECT_EQ(link.JVStatus(), jvlink::jvreplay::kDownloadStopped);
  // The file downloaded before JVCancel can be read; the next one never arrived.
  EXPECT_THAT(ReadAll(link),
              ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1", std::to_string(jvlink::jvreplay::kNotDownloaded)));
  link.JVClose();
  ASSERT_EQ(Open(link), 0);
  // The new open downloads the 2 files that never arrived; 0001.jvd is kept from before the
  // cancel.
  EXPECT_EQ(download_count_, 2);
}

TEST_F(ReplayJvLinkTest, StatusFailureAfterKFiles) {
  WriteWeek();
  // status_error_after=1 lets one download succeed. No status_error_code is set, so the failure
  // returns kDefaultStatusErrorCode.
  WriteFaults("status_error_after=1\n");
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  EXPECT_EQ(link.JVStatus(), 1);
  EXPECT_EQ(link.JVStatus(), jvlink::jvreplay::kDefaultStatusErrorCode);
  EXPECT_EQ(link.JVStatus(), jvlink::jvreplay::kDefaultStatusErrorCode);
  // As after a cancel, reading reaches the file that was never downloaded and gets kNotDownloaded.
  EXPECT_THAT(ReadAll(link),
              ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1", std::to_string(jvlink::jvreplay::kNotDownloaded)));
}

TEST_F(ReplayJvLinkTest, RealtimeRequests) {
  const std::string race = "2024080505030612";
  // A 0B30 recording is named by a 16-character key and a 0B12 recording by an 8-character key;
  // each is one .jvd file in its data-type folder.
  Write("0B30/" + race + ".jvd",
        Join({Rec(jvdata::RecordType::O1, "w"), Rec(jvdata::RecordType::O2, "q"), Rec(jvdata::RecordType::O6, "t")}));
  Write("0B12/20240805.jvd",
        Join({Rec(jvdata::RecordType::RA, "r"), Rec(jvdata::RecordType::SE, "s"), Rec(jvdata::RecordType::HR, "h")}));
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);

  EXPECT_EQ(link.JVRTOpen("0B30", race), 0);
  // A 0B30 request ends like a JVOpen delivery: -1 after the file, then 0.
  EXPECT_THAT(ReadAll(link), ElementsAre("O1 w", "O2 q", "O6 t", "-1", "0"));
  EXPECT_EQ(link.JVRTOpen("0B30", "2024080505030699"), 0);
  // A key with no recording still opens, and its first read is -1 with no records before it.
  EXPECT_EQ(ReadOne(link), "-1");

  EXPECT_EQ(link.JVRTOpen("0B12", "20240805"), 0);
  // A 0B12 request gives neither -1 nor 0. After its records it returns -203 and keeps returning
  // it, and a day with no file gives -203 at once.
  EXPECT_THAT(ReadAll(link), ElementsAre("RA r", "SE s", "HR h", "-203"));
  EXPECT_EQ(ReadOne(link), "-203");
  EXPECT_EQ(link.JVRTOpen("0B12", "20240806"), 0);
  EXPECT_EQ(ReadOne(link), "-203");

  // After a non-record result the buffer holds no record type.
  std::string buffer = "O1 left over";
  int32_t size = jvlink::kJvReadBufferSize;
  std::string name;
  // The buffer is emptied on a non-record result, so left-over text such as an old O1 line cannot
  // pass for a record.
  EXPECT_EQ(link.JVRead(buffer, size, name), jvlink::jvread::kRealtimeEnd);
  EXPECT_TRUE(buffer.empty());

  // A key of the wrong length for 0B30 and a key containing a relative path are both refused with
  // kBadKey.
  EXPECT_EQ(link.JVRTOpen("0B30", "20240805"), jvlink::jvreplay::kBadKey);
  EXPECT_EQ(link.JVRTOpen("0B12", "../../x"), jvlink::jvreplay::kBadKey);
  EXPECT_EQ(link.JVRTOpen("0B31", race), jvlink::jvreplay::kUnknownDataspec);
  // The refused JVRTOpen also ends the earlier 0B12 request, so reads get kNotOpen.
  EXPECT_EQ(ReadOne(link), std::to_string(jvlink::jvreplay::kNotOpen));
  jvlink::ReplayJvLink nowhere(common::SystemEnv(), folder_ + "/absent");
  // A missing recording folder is refused by JVRTOpen itself, before any read.
  EXPECT_EQ(nowhere.JVRTOpen("0B12", "20240805"), jvlink::jvreplay::kNoRecordingFolder);
}

TEST_F(ReplayJvLinkTest, TruncatedAndOddFiles) {
  const std::string full = Rec(jvdata::RecordType::SE, "x1");
  // This is the SE record without its last two bytes, the CR LF.
  const std::string no_line_end = Rec(jvdata::RecordType::SE, "x2").substr(0, full.size() - 2);
  const std::string cut_short = Rec(jvdata::RecordType::SE, "x3").substr(0, 100);
  Write("TOKURACETCVNRCVN/0001.jvd", full + "\r\n" + no_line_end);  // an empty line in between
  Write("TOKURACETCVNRCVN/0002.jvd", "\r\n");                       // a file of empty lines
  Write("TOKURACETCVNRCVN/0003.jvd", cut_short);
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  std::vector<int32_t> lengths;
  std::string buffer;
  std::string name;
  // Up to 20 reads, stopping at the end result 0; every positive result must equal the buffer's
  // length.
  for (int i = 0; i < 20; ++i) {
    int32_t size = jvlink::kJvReadBufferSize;
    int32_t rc = link.JVRead(buffer, size, name);
    lengths.push_back(rc);
    if (rc > 0) {
      EXPECT_EQ(buffer.size(), static_cast<size_t>(rc));
    }
    if (rc == 0) break;
  }
  // The empty line in 0001.jvd yields nothing, and the last record arrives without its CR LF. The
  // file holding only CR LF gives just its -1, and the 100-byte fragment is delivered as a
  // 100-byte record.
  EXPECT_THAT(lengths, ElementsAre(static_cast<int32_t>(full.size()), static_cast<int32_t>(no_line_end.size()), -1, -1,
                                   100, -1, 0));
}

// An empty recording file is damage, never "no records": the request that would deliver it is
// refused naming it, and a file emptied after its request opened fails the read that reaches it.
TEST_F(ReplayJvLinkTest, AnEmptyRecordingIsDamagedNeverNoRecords) {
  const std::string race = "2024080305010101";
  struct Case {
    const char* what;
    std::string file;
    std::function<int32_t(jvlink::ReplayJvLink&)> open;
  };
  const Case cases[] = {
      {"the week's records", std::string(kWeek) + "/0002.jvd", [this](auto& link) { return Open(link); }},
      {"the week's odds", std::string(kOdds) + "/0001.jvd", [this](auto& link) { return Open(link, kOdds); }},
      {"a race's realtime odds", "0B30/" + race + ".jvd", [&](auto& link) { return link.JVRTOpen("0B30", race); }},
      {"a day's realtime results", "0B12/20240803.jvd", [](auto& link) { return link.JVRTOpen("0B12", "20240803"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    WriteWeek();
    // A second odds file puts a good file beside an emptied odds 0001.jvd, so that case fails on
    // the empty file, not on an empty folder.
    Write(std::string(kOdds) + "/0002.jvd", Rec(jvdata::RecordType::O2, "o2"));
    Write(c.file, "");
    jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
    // An empty file refuses the whole request at open, for JVRTOpen too, rather than delivering
    // the other files' records; no request remains afterwards.
    EXPECT_EQ(c.open(link), jvlink::jvreplay::kDamagedRecording);
    EXPECT_THAT(link.ErrorText(jvlink::jvreplay::kDamagedRecording), ::testing::HasSubstr(c.file + " が壊れています"));
    // The text names the damaged file and states its size as 0 bytes.
    EXPECT_THAT(link.ErrorText(jvlink::jvreplay::kDamagedRecording), ::testing::HasSubstr("0 バイト"));
    EXPECT_EQ(ReadOne(link), std::to_string(jvlink::jvreplay::kNotOpen));
  }

  // Emptied after the request opened: the records before it come, then the read fails.
  std::filesystem::remove_all(folder_);
  WriteWeek();
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  // 0002.jvd emptied after the open is found only when reading reaches it, so the first file's
  // records and its -1 come first.
  Write("TOKURACETCVNRCVN/0002.jvd", "");
  EXPECT_THAT(ReadAll(link), ElementsAre("RA a1", "SE a2", "SE a3", "UM a4", "-1",
                                         std::to_string(jvlink::jvreplay::kDamagedRecording)));
  EXPECT_THAT(link.ErrorText(jvlink::jvreplay::kDamagedRecording), ::testing::HasSubstr("0002.jvd が壊れています"));
}

TEST_F(ReplayJvLinkTest, CallsWithoutARequestFailCleanly) {
  WriteWeek();
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  EXPECT_EQ(ReadOne(link), std::to_string(jvlink::jvreplay::kNotOpen));
  EXPECT_EQ(link.JVStatus(), jvlink::jvreplay::kNotOpen);
  EXPECT_EQ(link.JVFiledelete("0001.jvd"), jvlink::jvreplay::kNotOpen);
  EXPECT_EQ(link.JVCancel(), jvlink::jvreplay::kNotOpen);
  // With no request open, only JVClose succeeds; every other call returns kNotOpen.
  EXPECT_EQ(link.JVClose(), 0);
  ASSERT_EQ(Open(link), 0);
  link.JVClose();
  // A close removes the request, so reads get kNotOpen again.
  EXPECT_EQ(ReadOne(link), std::to_string(jvlink::jvreplay::kNotOpen));
}

TEST_F(ReplayJvLinkTest, ShortBufferKeepsTheRecord) {
  WriteWeek();
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  ASSERT_EQ(Open(link), 0);
  std::string buffer;
  int32_t size = 100;
  std::string name;
  // A size of 100 is too small for the first record, so the read fails with kBufferTooSmall
  // without consuming it, and the next ReadOne still returns RA a1.
  EXPECT_EQ(link.JVRead(buffer, size, name), jvlink::jvreplay::kBufferTooSmall);
  EXPECT_EQ(ReadOne(link), "RA a1");
}

TEST_F(ReplayJvLinkTest, SettingsDialogHook) {
  jvlink::ReplayJvLink link(common::SystemEnv(), folder_);
  EXPECT_EQ(link.JVSetUIProperties(), 0);  // no dialog installed
  EXPECT_EQ(link.recording_folder(), folder_);

  std::string shown;
  // The dialog receives the current folder by reference and may change it; a result of 0 makes the
  // changed value the instance's recording folder.
  link.SetSettingsDialog([&](std::string& folder) {
    shown = folder;
    folder = "/elsewhere";
    return 0;
  });
  EXPECT_EQ(link.JVSetUIProperties(), 0);
  EXPECT_EQ(shown, folder_);
  EXPECT_EQ(link.recording_folder(), "/elsewhere");

  link.SetSettingsDialog([](std::string& folder) {
    folder = "/not/saved";
    return -1;
  });
  // A non-zero result is passed back by JVSetUIProperties, and the edited folder is discarded.
  EXPECT_EQ(link.JVSetUIProperties(), -1);
  EXPECT_EQ(link.recording_folder(), "/elsewhere");
}

}  // namespace
}  // namespace radadovur::testing
