/*
 * Runs the command line's `dump` on files written into a fresh temporary folder and checks its
 * exit code and fragments of its standard output, file kind by file kind: record files of each
 * stored type, expanded records, a race's runner files, delivered lines, statistics and model
 * files. Later cases cover garbled, missing, empty and non-record input, a FIFO, and a write
 * stopped by a file-size limit. Each check uses `find`, so only the presence of a fragment is
 * tested, never its order. Exit 0 is a full dump, 1 a file dumped in part or refused, and 2 a call
 * with no file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/cp932.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "jvdata/layout_ks.h"
#include "jvdata/layout_ra.h"
#include "jvdata/layout_se.h"
#include "results/runner_record.h"
#include "support/record_builder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

using testing::MakeRecord;
using testing::RunCli;

// Every test gets its own folder from folder_, so files of one test never meet another's.
class DumpTest : public ::testing::Test {
 protected:
  // A failed write is recorded as a test failure, but the path is still returned, so the dump that
  // follows runs and reports as well.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, bytes).ok());
    return path;
  }
  // `dump FILE`: every line that is not a field (indented) is Japanese, whatever the file.
  testing::CliResult Dump(const std::string& path) {
    testing::CliResult r = RunCli("dump " + testing::ShellQuoted(path));
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      // Lines indented by two blanks are fields and may be plain ASCII; any other line needs a
      // byte of 0x80 or more, so an empty output line also fails this check.
      if (!line.starts_with("  ")) {
        EXPECT_TRUE(std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << "not Japanese: " << line;
      }
    }
    return r;
  }
  // dir_ is initialised from folder_, and members are built in declaration order, so folder_ must
  // stay declared above dir_.
  testing::TempFolder folder_{"rdv_dump_"};
  std::filesystem::path dir_ = folder_.path();
};

TEST_F(DumpTest, RecordFilesOfEachStoredType) {
  // Two copies of one RA record make a two-record file; the race name is stored in CP932 and is
  // expected back as readable text.
  const std::string ra = MakeRecord(
      jvdata::RecordType::RA, {{jvdata::ra::RaceName, common::ToCp932("日本ダービー")}, {jvdata::ra::Kyori, "2400"}});
  // KS is passed through StoredForm, the form the stored file keeps, and the dump must still find
  // 4161 bytes per record.
  const std::string ks =
      jvdata::StoredForm(jvdata::RecordType::KS,
                         MakeRecord(jvdata::RecordType::KS, {{jvdata::ks::KishuShortName, common::ToCp932("武豊")}}));
  // Each case gives the file name, its bytes and the fragments the output must hold; the header
  // fragment carries the record size the dump found.
  struct Case {
    std::string file;
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"RATHISWEEKN.dat",
       ra + ra,
       {"RA のレコードのファイル、1 レコード 1272 バイト、2 レコード", "レコード 2（RA）", "RaceName: [日本ダービー",
        "Kyori: [2400]", "改行: [\\r\\n]", "CornerPassing[3].PassingOrder: ["}},
      {"SETHISWEEKN.dat",
       MakeRecord(jvdata::RecordType::SE, {{jvdata::se::KettoNum, "2019104567"}}),
       {"SE のレコードのファイル、1 レコード 555 バイト、1 レコード", "KettoNum: [2019104567]",
        "PlacedHorses[2].HorseName", "予備3[1]: [", "  改行: [\\r\\n]"}},
      {"KSTHISWEEKN.dat",
       ks,
       {"KS のレコードのファイル、1 レコード 4161 バイト", "KishuShortName: [武豊",
        "YearRecords[2].DistancePlaces[35]"}},
      {"HRTHISWEEKN.dat",
       MakeRecord(jvdata::RecordType::HR, {}),
       {"HR のレコードのファイル、1 レコード 719 バイト", "SanrentanPayouts[5].Popularity"}},
      {"UMTHISWEEKN.dat",
       MakeRecord(jvdata::RecordType::UM, {}),
       {"UM のレコードのファイル、1 レコード 1609 バイト", "Pedigree[13].AncestorName"}},
  };
  for (const auto& c : cases) {
    const auto r = Dump(Write(c.file, c.bytes));
    EXPECT_EQ(r.exit_code, 0) << c.file;
    for (const auto& e : c.expected) EXPECT_NE(r.out.find(e), std::string::npos) << c.file << ": " << e;
  }
}

// Text fields are padded to their width ("55" shows as "[55  ]"), unset text shows as \0 bytes,
// and unset reals print as 0, as AgariFW[2] does.
TEST_F(DumpTest, ExpandedRecordsWithTheirRealsAsNumbers) {
  using engine::ExRecord;
  namespace ex = engine::ex;
  ExRecord run;
  run.SetText(ex::RecordSpec, "SE");
  run.SetText(ex::HorseName, common::ToCp932("サクラバクシンオー"));
  run.SetText(ex::Kyori, "1600");
  run.SetText(ex::SpeedCodes, "6260869", ex::kObservedAgariCode);
  run.SetFactorCode(4, "55");
  run.SetReal(ex::AgariFW, 1, 1.5f);
  run.SetReal(ex::PaceFW, 30, -20.5f);
  run.SetReal(ex::SpeedResults, ex::kCombinedSoha, 62.6f);
  run.SetText(ex::LineEnd, "\r\n");
  // Two copies give 2 records of 2603 bytes each.
  const std::string two = run.bytes() + run.bytes();
  const std::vector<std::string> expected = {"展開した記録のファイル、1 レコード 2603 バイト、2 レコード",
                                             "レコード 2（EX）",
                                             "HorseName: [サクラバクシンオー",
                                             "Kyori: [1600]",
                                             "Ancestor7.Name: [\\0",
                                             "SpeedCodes[0]: [6260869]",
                                             "FactorCode4: [55  ]",
                                             "FactorCategoryIndex[30]: [\\0\\0\\0\\0]",
                                             "AgariFW[1]: 1.5\n",
                                             "AgariFW[2]: 0\n",
                                             "PaceFW[30]: -20.5\n",
                                             "SpeedResults[6]: 62.6\n",
                                             "改行: [\\r\\n]"};
  // Known by its name, or by its records whatever the name.
  for (const std::string name : {"2019104567EX.dat", "copy.dat"}) {
    const auto r = Dump(Write(name, two));
    EXPECT_EQ(r.exit_code, 0) << name;
    for (const auto& e : expected) EXPECT_NE(r.out.find(e), std::string::npos) << name << ": " << e;
  }
  // Two trailing bytes after the second record give exit 1, yet both whole records are still shown
  // and the cut tail is named with its size.
  const auto partial = Dump(Write("2019104568EX.dat", two + "SE"));
  EXPECT_EQ(partial.exit_code, 1);
  EXPECT_NE(partial.out.find("2 レコード"), std::string::npos);
  EXPECT_NE(partial.out.find("レコード 2 の後の 2 バイトは途中で切れたレコードです"), std::string::npos);
}

// A race's runner file: record number = horse number, a horse number without a runner one line,
// the reals as numbers; known by its folder or by its records whatever the name, and a file cut
// short named.
TEST_F(DumpTest, RunnerFilesOfTheRaceFolder) {
  namespace rr = results::rr;
  // Record 1 stays empty and record 2 holds horse 02, so the record number equals the horse number
  // and record 1 is shown as a horse number without a runner.
  std::string runner = rr::EmptyRecord();
  rr::Put(runner, rr::Umaban, "02");
  rr::Put(runner, rr::KettoNum, "2019104567");
  rr::Put(runner, rr::HorseName, common::ToCp932("サクラバクシンオー"));
  rr::Put(runner, rr::Year, "2024", 1);
  // The reals are written as raw bytes at the offsets the layout gives, and are expected back as
  // numbers: RunAgariFW[3][1] as 1.5 and SpeedAdjust as -2.25.
  engine::PutReal(runner.data() + rr::RunAgariFW.At(3, 1), 1.5f);
  engine::PutReal(runner.data() + rr::SpeedAdjust.At(), -2.25f);
  rr::Put(runner, rr::LineEnd, "\r\n");
  const std::string file = rr::EmptyRecord() + runner;
  // The RACE folder is made first so the first name puts the file where a race's runner files
  // live.
  std::filesystem::create_directories(dir_ / "RACE");
  const std::vector<std::string> expected = {"レースの出走馬のファイル、1 レコード（馬番）24022 バイト、2 レコード",
                                             "レコード 1（RR）: 馬番 1 の出走馬はいません\n",
                                             "レコード 2（RR、馬番 2）\n",
                                             "  Umaban[0]: [02]\n",
                                             "  KettoNum[0]: [2019104567]\n",
                                             "  HorseName: [サクラバクシンオー",
                                             "  Year[1]: [2024]\n",
                                             "  RunAgariFW[3][1]: 1.5\n",
                                             "  RunSpeedResults[19][69]: 0\n",
                                             "  SpeedAdjust: -2.25\n",
                                             "  改行: [\\r\\n]\n"};
  for (const std::string name : {"RACE/202408030101.dat", "copy.dat"}) {
    const auto r = Dump(Write(name, file));
    EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.out.substr(0, 400);
    for (const auto& e : expected) EXPECT_NE(r.out.find(e), std::string::npos) << name << ": " << e;
  }
  // An extra "\r\n" is 2 bytes past record 2, which is a record cut short, so the exit is 1.
  const auto cut = Dump(Write("RACE/202408030102.dat", file + "\r\n"));
  EXPECT_EQ(cut.exit_code, 1);
  EXPECT_NE(cut.out.find("レコード 2 の後の 2 バイトは途中で切れたレコードです"), std::string::npos);
}

TEST_F(DumpTest, DeliveredLinesIncludingAFullTrifectaLine) {
  const std::string o6 = MakeRecord(jvdata::RecordType::O6, {});
  // The SE line is cut to its first 100 bytes and given its line end, so it is shown as 102 of 555
  // bytes, while the full O6 line gives 83285 of 83285; neither makes the exit non-zero.
  const std::string se_short = MakeRecord(jvdata::RecordType::SE, {}).substr(0, 100) + "\r\n";
  const auto r = Dump(Write("O6THISWEEKN.dat", o6 + se_short));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("1 行に 1 レコードの配信データのファイル、2 行"), std::string::npos);
  EXPECT_NE(r.out.find("1 行目（O6、83285 バイトのうち 83285 バイト）"), std::string::npos);
  EXPECT_NE(r.out.find("Entries[4895].Popularity"), std::string::npos);
  EXPECT_NE(r.out.find("2 行目（SE、555 バイトのうち 102 バイト）"), std::string::npos);
}

TEST_F(DumpTest, StatisticsFilesColumnByColumn) {
  // A 402-byte row of zeros, with the key at bytes 0 to 9, "000123" at bytes 34 to 39 and the line
  // end at bytes 400 and 401; the extra 100 bytes are named as a cut record, and the exit is still
  // expected to be 0.
  std::string stallion(402, '0');
  stallion.replace(0, 10, "1100001007").replace(34, 6, "000123").replace(400, 2, "\r\n");
  const auto r = Dump(Write("stallion.DAT", stallion + stallion.substr(0, 100)));
  EXPECT_EQ(r.exit_code, 0);
  for (const char* e : {"統計のファイル（StallionStatsRecord）、1 レコード 402 バイト、1 レコード",
                        "レコード 1\n  Key: [1100001007]", "A5: [000123]", "B4: [000000000]", "C53: [000000]",
                        "  改行: [\\r\\n]", "最後の 100 バイトは途中で切れたレコードです"})
    EXPECT_NE(r.out.find(e), std::string::npos) << e << "\n" << r.out.substr(0, 400);
}

TEST_F(DumpTest, ModelFilesByItemWithTheirCategoryCodes) {
  // The totals hold 30 values, one per item: item 1 has 2 categories, item 7 has 1, and every
  // other item has 0.
  std::string totals = "2";
  for (int i = 2; i <= 30; ++i) totals += i == 7 ? ",1" : ",0";
  Write("QA1SibaTotalData201801N2024.dat", totals + "\r\n");
  Write("SibaItemCategory201801N2024.dat", "\"2023     \",\"2024     \"\r\n\"13   \"\r\n");
  // The weights give 2 values for item 1's categories and 1 for item 7's, which is 3 in all; the
  // fourth value, 9, is reported as unread.
  const auto weights = Dump(Write("QA1SibaPaceWeightData201801N2024.dat", "60.25,60.5\r\n0.05\r\n9\r\n"));
  EXPECT_EQ(weights.exit_code, 0);
  for (const char* e : {"予想因子ウエイトのファイル（Siba）、値 4 個", "項目 1 YearFactor 年度（幅 9）: 区分 2 個",
                        "  2 [2024     ] 60.5", "項目 7 KishuFukushoFactor 騎手の複勝率（幅 5）: 区分 1 個",
                        "  1 [13   ] 0.05", "項目 30 BanusiArningFactor", "残りの値 1 個（読みません）"})
    EXPECT_NE(weights.out.find(e), std::string::npos) << e << "\n" << weights.out;
  // The totals file itself is shown item by item, with the same category heading.
  const auto total = Dump(dir_.string() + "/QA1SibaTotalData201801N2024.dat");
  EXPECT_NE(total.out.find("項目 7 KishuFukushoFactor 騎手の複勝率（幅 5）: 区分 1 個"), std::string::npos)
      << total.out;
  // Without the category counts beside it, a model file is listed value by value.
  const auto alone = Dump(Write("QA1DirtSohaWeightData201801N2024.dat", "59.5\r\n"));
  EXPECT_NE(alone.out.find("値をファイルの順に表示します\n  1: [59.5]"), std::string::npos) << alone.out;
}

TEST_F(DumpTest, BadInputIsReportedNotCrashedOn) {
  const auto garbled = Dump(Write("garbled.dat", "XX\x81\xFF\r\nRA\xA0\r\n"));
  EXPECT_EQ(garbled.exit_code, 1);
  EXPECT_NE(garbled.out.find("1 行目: レコード種別「XX」は知らない種別です"), std::string::npos);
  EXPECT_NE(garbled.out.find("RecordSpec: [RA]"), std::string::npos);
  EXPECT_NE(garbled.out.find("DataCategory: [\\xA0]"), std::string::npos);
  EXPECT_EQ(Dump((dir_ / "missing.dat").string()).exit_code, 1);
  // Run with no file argument, `dump` exits with 2, not with the 1 it gives for a file it cannot
  // dump.
  EXPECT_EQ(RunCli("dump").exit_code, 2);
  const auto empty = Dump(Write("empty.dat", ""));
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_NE(empty.out.find("空のファイルです"), std::string::npos);
  // A text of values (here a list of registration numbers) is named as no record file, once.
  const auto list = Dump(Write("KETTONUMTHISWEEKN.dat", "\"2015100013\"\r\n\"2015100026\"\r\n"));
  EXPECT_EQ(list.exit_code, 1);
  EXPECT_EQ(list.out, "radadovur-cli dump: 「" + (dir_ / "KETTONUMTHISWEEKN.dat").string() +
                          "」はレコードのファイルではありません（レコード種別で始まる行がありません）。\n");
}

// A stored record that was delivered short ends in blanks, not its line end: the file is still
// a record file. Anything but a regular file fails at once (a FIFO would wait for ever).
TEST_F(DumpTest, ShortStoredRecordsAndFilesThatAreNotFiles) {
  const std::string se = MakeRecord(jvdata::RecordType::SE, {{jvdata::se::KettoNum, "2000000001"}});
  // The first record is only 300 bytes of an SE record in stored form, yet it is counted as one of
  // 2 records of 555 bytes.
  const std::string path = Write("SE.dat", jvdata::StoredForm(jvdata::RecordType::SE, se.substr(0, 300)) + se);
  const auto out = Dump(path);
  EXPECT_EQ(out.exit_code, 0) << out.out;
  EXPECT_NE(out.out.find("SE のレコードのファイル、1 レコード 555 バイト、2 レコード"), std::string::npos) << out.out;

  const std::string fifo = (dir_ / "fifo").string();
  // Reading a FIFO with no writer would block, so the dump must refuse it by its file type before
  // it reads.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto refused = Dump(fifo);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.out.find("通常のファイルではありません"), std::string::npos) << refused.out;
}

// Under a file-size limit a step reports the failed write and exits non-zero instead of being
// killed by the signal.
TEST_F(DumpTest, AFileSizeLimitIsReportedNotFatal) {
  const auto made = RunCli("demo " + (dir_ / "week").string());
  ASSERT_EQ(made.exit_code, 0) << made.out;
  // `ulimit -f 2` caps the size of any file the download writes; going over the cap raises
  // SIGXFSZ, whose default action kills the process. Standard error joins the pipe so the message
  // can be searched.
  const std::string command = "ulimit -f 2; " + testing::WithinSeconds(testing::kCliDeadlineSeconds) + "'" +
                              std::string(RADADOVUR_CLI) + "' download " + (dir_ / "week").string() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  // fread returns 0 at end of file, which ends the loop once the command has closed its output.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  const int status = ::pclose(pipe);
  // A process killed by the signal does not count as exited, so this assertion catches a write
  // that was not handled.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal: " << out;
  // kTimedOut marks a run stopped by the deadline wrapper, which is kept apart from the expected
  // exit 1.
  ASSERT_NE(WEXITSTATUS(status), testing::kTimedOut)
      << "download did not end within " << testing::kCliDeadlineSeconds << " s";
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("ファイルが大きすぎます"), std::string::npos) << out;
}

}  // namespace
}  // namespace radadovur
