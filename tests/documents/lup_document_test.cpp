/*
 * Checks the lup documents written for each meeting day: lup.txt before the results are final, and
 * lupRCM.txt plus tekichu.txt after, compared byte for byte with CP932 text built by FileOf from
 * the hand-made Week. Each test loads a race with Race01 or Race02, counts its hits with
 * TierHitCount into the week's tallies, then writes through LupDocumentWriter, directly or inside
 * a DayFileWriter, and closes the pass with EndPass. Further tests cover a day file started once
 * per writer and restarted by a new one, lines that fail being left out, the order of failure
 * texts, the name shown for a race without one, and which trifecta combinations count as a result.
 */
#include "documents/lup_document.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/cp932.h"
#include "common/text_file.h"
#include "documents/hand_made_week.h"
#include "jvdata/layout_hr.h"
#include "results/race_writer.h"
#include "support/end_pass.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::documents {
namespace {

namespace hr = jvdata::hr;
using common::ToCp932;
using hand_made::FileOf;
using hand_made::Week;

// Race 01's listing after its runner lines, shared by lup.txt and lupRCM.txt: three umaren tickets
// leave MUH4 to MUH6 and PUH4 to PUH6 empty, and one trio leaves MSH2 to MSH4 and PSH2 to PSH4
// empty. It starts with the Q1 line so lupRCM's expected text can be split at "MUH1" to put ATQ1
// between them.
const std::string kListing01 = FileOf({
    R"("Q1"," 2"," 3"," 1")",
    R"("MUH1","1"," 2- 3")",
    R"("MUH2","2"," 2- 1")",
    R"("MUH3","3"," 3- 1")",
    R"("MUH4","4","")",
    R"("MUH5","5","")",
    R"("MUH6","6","")",
    R"("MSH1","1"," 2- 3- 1")",
    R"("MSH2","2","")",
    R"("MSH3","3","")",
    R"("MSH4","4","")",
    R"("PUH1","1"," 2- 3"," 2→ 3"," 3→ 2")",
    R"("PUH2","2"," 1- 2"," 2→ 1"," 1→ 2")",
    R"("PUH3","3"," 1- 3"," 3→ 1"," 1→ 3")",
    R"("PUH4","4","","","")",
    R"("PUH5","5","","","")",
    R"("PUH6","6","","","")",
    R"("PSH1","1"," 1- 2- 3"," 2→ 3→ 1"," 2→ 1→ 3"," 3→ 2→ 1"," 3→ 1→ 2"," 1→ 2→ 3"," 1→ 3→ 2")",
    R"("PSH2","2","","","","","","","")",
    R"("PSH3","3","","","","","","","")",
    R"("PSH4","4","","","","","","","")",
});
// Race 02's listing has every row filled from its six pair and four triple tickets; its Q1 line is
// written with the runner lines instead, ahead of ATQ1 in lupRCM.txt.
const std::string kListing02 = FileOf({
    R"("MUH1","1"," 4- 1")",
    R"("MUH2","2"," 4- 3")",
    R"("MUH3","3"," 1- 3")",
    R"("MUH4","4"," 4- 2")",
    R"("MUH5","5"," 1- 2")",
    R"("MUH6","6"," 3- 2")",
    R"("MSH1","1"," 4- 1- 3")",
    R"("MSH2","2"," 4- 1- 2")",
    R"("MSH3","3"," 4- 3- 2")",
    R"("MSH4","4"," 1- 3- 2")",
    R"("PUH1","1"," 1- 4"," 4→ 1"," 1→ 4")",
    R"("PUH2","2"," 3- 4"," 4→ 3"," 3→ 4")",
    R"("PUH3","3"," 1- 3"," 1→ 3"," 3→ 1")",
    R"("PUH4","4"," 2- 4"," 4→ 2"," 2→ 4")",
    R"("PUH5","5"," 1- 2"," 1→ 2"," 2→ 1")",
    R"("PUH6","6"," 2- 3"," 3→ 2"," 2→ 3")",
    R"("PSH1","1"," 1- 3- 4"," 4→ 1→ 3"," 4→ 3→ 1"," 1→ 4→ 3"," 1→ 3→ 4"," 3→ 4→ 1"," 3→ 1→ 4")",
    R"("PSH2","2"," 1- 2- 4"," 4→ 1→ 2"," 4→ 2→ 1"," 1→ 4→ 2"," 1→ 2→ 4"," 2→ 4→ 1"," 2→ 1→ 4")",
    R"("PSH3","3"," 2- 3- 4"," 4→ 3→ 2"," 4→ 2→ 3"," 3→ 4→ 2"," 3→ 2→ 4"," 2→ 4→ 3"," 2→ 3→ 4")",
    R"("PSH4","4"," 1- 2- 3"," 1→ 3→ 2"," 1→ 2→ 3"," 3→ 1→ 2"," 3→ 2→ 1"," 2→ 1→ 3"," 2→ 3→ 1")",
});
// The day header must open each day file once; kRc01 shows race 01's empty race name replaced by
// its type and condition.
const std::string kHead = FileOf({R"("DY","1","20240922")", R"("PL","1","4","中山","4","11")"});
const std::string kRc01 =
    FileOf({R"("RC","1","1000","01","","サラ系２歳未勝利","サラ系２歳未勝利","","芝右","1200"," 5","晴良")"});
const std::string kRc02 =
    FileOf({R"("RC","2","1030","02","","テスト特別","障害４歳以上オープン","","障芝","3000","12","晴良")"});

TEST(LupDocumentTest, AMeetingDayByteForByte) {
  testing::TempFolder folder("rdv_lup");
  std::filesystem::create_directories(folder.path() + "/TEKICHU");
  // The day file's stem is the runner record's race id without its race number: 2024092206040401
  // gives 20240922060404.
  const std::string day = folder.app_path() + "TEKICHU/20240922060404";

  // Before the results: lup.txt.
  {
    // Without ResultsFinal only lup.txt is written, and tekichu.txt must not appear.
    Week week;
    TierHitCount hits;
    results::DayFileWriter<LupDocumentWriter> writers{"lup", common::SystemEnv(), hits};
    week.Race01();
    hits.Count(week.pass, week.current, week.tallies);
    ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
    week.Race02();
    hits.Count(week.pass, week.current, week.tallies);
    ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
    common::StepFailures ended;
    ::radadovur::testing::EndPass({&writers}, ended);
    EXPECT_TRUE(ended.empty());
    // Names are cut to fixed widths: サンプルホースアルファ to nine characters, 騎手太郎次 to four and 調教師花子 to
    // three; race 02, on 障芝, heads its last column 推定平1F instead of 推定上3F.
    const std::string expected =
        kHead + kRc01 +
        FileOf(
            {R"("RR","n","w","馬","予","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","推定上3F")",
             R"("HS","1","2"," 2"," 1","牡"," 3","ベータ2","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("HS","2","3"," 3"," 2","牡"," 3","ベータ3","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("HS","3","1"," 1"," 3","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師","1.35.20","34.50")"}) +
        kListing01 + kRc02 +
        FileOf(
            {R"("RR","n","w","馬","予","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","推定平1F")",
             R"("HS","1","4"," 4"," 1","牡"," 3","ベータ4","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("HS","2","1"," 1"," 2","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("HS","3","3"," 3"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("HS","4","2"," 2"," 4","牡"," 3","ベータ2","55.0","騎手太郎","調教師","1.35.20","34.50")",
             R"("Q1"," 4"," 1"," 3"," 2")"}) +
        kListing02;
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "lup.txt").value_or(""), expected);
    EXPECT_FALSE(std::filesystem::exists(day + "tekichu.txt"));
  }

  // Once the results are final: lupRCM.txt and the hit table.
  Week week;
  week.pass.ResultsFinal = 1;
  TierHitCount hits;
  results::DayFileWriter<LupDocumentWriter> writers{"lup", common::SystemEnv(), hits};
  week.Race01();
  hits.Count(week.pass, week.current, week.tallies);
  ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
  // After race 01 alone the wide tier holds three hits paying 120 + 200 + 150 = 470.
  EXPECT_EQ(week.tallies.TierTally[results::kTierWide].Hits[0], 3);
  EXPECT_EQ(week.tallies.TierTally[results::kTierWide].PayTotal[0], 470);
  week.Race02();
  hits.Count(week.pass, week.current, week.tallies);
  ASSERT_TRUE(writers.Write(folder.app_path(), week.pass, week.current, week.tallies).ok());
  common::StepFailures ended;
  ::radadovur::testing::EndPass({&writers}, ended);
  EXPECT_TRUE(ended.empty());

  // ATQ1 lists each horse's place mark in predicted rank: race 01's order 2, 3, 1 with marks 02,
  // 01, 03 by horse number gives 01, 03, 02, and race 02's gives 03, 02, 01, **. The AT lines give
  // each hit's place among the tickets, umaren 0102 being race 01's second ticket; race 02 gets no
  // AT or KK lines, and trainer names here keep four characters.
  const std::string lup_rcm =
      kHead + kRc01 +
      FileOf(
          {R"("RR","n","w","馬","予","人","入","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","実タイム","推定上3F","実上3F")",
           R"("HS","1","2"," 2"," 1"," 2"," 2","牡"," 3","ベータ2","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","2","3"," 3"," 2"," 1"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","3","1"," 1"," 3"," 3"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")"}) +
      kListing01.substr(0, kListing01.find("\"MUH1\"")) + FileOf({R"("ATQ1","01","03","02")"}) +
      kListing01.substr(kListing01.find("\"MUH1\"")) +
      FileOf({R"("AT","1","1","本線2点目 的中"," 1- 2","350")", R"("AT","2","2","本線1点目 的中"," 2- 3","150")",
              R"("AT","3","3","本線2点目 的中"," 1- 2","120")", R"("AT","4","4","本線3点目 的中"," 1- 3","200")",
              R"("AT","5","5","本線2正順 的中"," 2→ 1","560")", R"("AT","6","6","本線1点目 的中"," 1- 2- 3","400")",
              R"("KK","1"," 2","250","","")", R"("KK","2"," 2","110"," 1","130","","","","")",
              R"("KK","3","","","","")", R"("KK","4"," 1- 2","350","","")",
              R"("KK","5"," 1- 2","120"," 1- 3","200"," 2- 3","150","","","","")",
              R"("KS","1"," 2→ 1","560","","","","","","","","","","")", R"("KS","2"," 1- 2- 3","400","","","","")"}) +
      kRc02 +
      FileOf(
          {R"("RR","n","w","馬","予","人","入","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","実タイム","推定平1F","実平1F")",
           R"("HS","1","4"," 4"," 1"," 1"," 4","牡"," 3","ベータ4","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","2","1"," 1"," 2"," 4"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","3","3"," 3"," 3"," 2"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","4","2"," 2"," 4"," 3"," 2","牡"," 3","ベータ2","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("Q1"," 4"," 1"," 3"," 2")", R"("ATQ1","03","02","01","**")"}) +
      kListing02;
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "lupRCM.txt").value_or(""), lup_rcm);

  // A column without a hit holds ten blanks; race 01's 3連単 column is blank because its trifecta
  // combination is 000000, and every column of race 02 is blank.
  const std::string blanks = "\"          \"";
  const std::string tekichu = FileOf({
      R"("2024年","09月","22日","4回","中山","4日目")",
      R"("R番号","馬連","馬単","3連複","3連単","ワイド1","ワイド2","ワイド3")",
      R"("01R 的中","本線2点目","本線2点目表","本線1点目","          ","本線1点目","本線2点目","本線3点目")",
      R"("    当目"," 1- 2"," 2→ 1"," 1- 2- 3",""," 2- 3"," 1- 2"," 1- 3")",
      R"("    配当","350","560","400","","150","120","200")",
      R"("    予人","2 1","3 2","1 1","","1 2","2 1","3 3")",
      "\"02R 的中\"," + blanks + "," + blanks + "," + blanks + "," + blanks + "," + blanks + "," + blanks + "," +
          blanks,
      R"("    当目","","","","","","","")",
      R"("    配当","","","","","","","")",
      R"("    予人","","","","","","","")",
  });
  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "tekichu.txt").value_or(""), tekichu);
}

TEST(LupDocumentTest, ADayIsStartedOncePerPassAndAppendedToWhenItComesBack) {
  testing::TempFolder folder("rdv_lup");
  std::filesystem::create_directories(folder.path() + "/TEKICHU");
  const std::string day = folder.app_path() + "TEKICHU/20240922060404lup.txt";
  // A file left by an earlier pass must be replaced, not appended to.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), day, "an earlier pass\r\n").ok());

  Week week;
  TierHitCount hits;
  LupDocumentWriter writer{common::SystemEnv(), hits};
  common::StepFailures failures;
  week.Race01();
  hits.Count(week.pass, week.current, week.tallies);
  writer.Write(folder.app_path(), week.pass, week.current, failures);
  // Another racecourse's race in between, then the first day again.
  week.current.RaceIndex = 3;
  week.current.CurrentRunnerRecord = Week::RunnerRecord("2024092209030205", "17", "03");
  hits.Count(week.pass, week.current, week.tallies);
  writer.Write(folder.app_path(), week.pass, week.current, failures);
  week.Race02();
  hits.Count(week.pass, week.current, week.tallies);
  writer.Write(folder.app_path(), week.pass, week.current, failures);
  testing::EndPass({&writer.day_files()}, failures);
  EXPECT_TRUE(failures.empty()) << failures.Texts().front();

  const std::string text = common::ReadWholeFile(common::SystemEnv(), day).value_or("");
  // A single DY line at the start and both race blocks show that the day was started once and
  // appended to when race 02 came back.
  EXPECT_EQ(text.rfind("\"DY\"", 0), 0u);
  EXPECT_EQ(text.find("an earlier pass"), std::string::npos);
  EXPECT_NE(text.find(kRc01), std::string::npos);
  EXPECT_NE(text.find(kRc02), std::string::npos);
  EXPECT_EQ(text.find("\"DY\"", 1), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder.app_path() + "TEKICHU/20240922090302lup.txt"));

  // A new pass starts the day afresh.
  LupDocumentWriter next{common::SystemEnv(), hits};
  week.Race02();
  hits.Count(week.pass, week.current, week.tallies);
  next.Write(folder.app_path(), week.pass, week.current, failures);
  testing::EndPass({&next.day_files()}, failures);
  const std::string again = common::ReadWholeFile(common::SystemEnv(), day).value_or("");
  EXPECT_EQ(again.rfind("\"DY\"", 0), 0u);
  EXPECT_EQ(again.find(kRc01), std::string::npos);
}

TEST(LupDocumentTest, LinesThatCannotBeMadeAreLeftOutAndTheRestIsWritten) {
  Week week;
  week.pass.ResultsFinal = 1;
  week.Race01();
  // Two of the three damaged fields become failures; the toroku value 00 changes the output
  // without adding one.
  week.current.AgeText[3] = "x";                                                             // HS of horse 3 fails
  week.current.CurrentPayoutRecord.replace(hr::TanshoPayouts_Payout.At(0), 9, "00000A250");  // KK "1" fails
  week.current.CurrentRunnerRecord.replace(2831, 2, "00");                                   // no groups by the count
  common::StepFailures failures;
  TierHitCount hits;
  hits.Count(week.pass, week.current, week.tallies);
  // LupRaceBlock returns CP932 bytes, decoded here so the searches can use UTF-8 text.
  const std::string block = common::DecodeCp932Lossy(LupRaceBlock(week.pass, week.current, hits, failures));
  EXPECT_EQ(failures.items.size(), 2u);
  // Horse 3 is row 2, so its HS line is missing while row 3 keeps its number; the other lines, KK
  // 2 and AT 6 among them, are still written.
  EXPECT_EQ(block.find("\"HS\",\"2\",\"3\""), std::string::npos);
  EXPECT_NE(block.find("\"HS\",\"3\",\"1\""), std::string::npos);
  // Q1 still follows the runner lines, taken from the runners.
  EXPECT_NE(block.find("\"34.8\"\r\n\"Q1\",\" 2\",\" 3\",\" 1\"\r\n\"ATQ1\""), std::string::npos);
  EXPECT_EQ(block.find("\"KK\",\"1\""), std::string::npos);
  EXPECT_NE(block.find("\"KK\",\"2\""), std::string::npos);
  EXPECT_NE(block.find("\"AT\",\"6\""), std::string::npos);
}

// A race whose result document fails lists its failures in the order the document meets them:
// its lines before the hit check, the check's, the payout lines', then the document's own file;
// its hits are counted all the same.
TEST(LupDocumentTest, TheFailuresOfARaceKeepTheirOrder) {
  testing::TempFolder folder("rdv_lup_order");
  std::filesystem::create_directories(folder.path() + "/TEKICHU");
  ::radadovur::testing::FaultFileSystem faults(common::SystemFileSystem());
  // Opening lupRCM.txt fails with EIO through the fault file system, which adds the document's own
  // file failure last.
  faults.ArmPath("Open", "lupRCM.txt", EIO);
  const common::Env env(faults);
  TierHitCount hits;
  results::DayFileWriter<LupDocumentWriter> writer{"lup", env, hits};

  Week week;
  week.pass.ResultsFinal = 1;
  week.Race01();
  week.current.AgeText[3] = "x";                                                             // HS of horse 3
  // One broken umaren payout fails both the hit check for combination 0102 and the KK 4 line.
  week.current.CurrentPayoutRecord.replace(hr::UmarenPayouts_Payout.At(0), 9, "00000A350");  // the check, KK "2"
  hits.Count(week.pass, week.current, week.tallies);
  const common::Status written = writer.Write(folder.app_path(), week.pass, week.current, week.tallies);
  // Four texts, each naming what failed, in this order.
  const std::string texts = written.ToString();
  // Each name is searched from where the previous one was found, so the texts must appear in this
  // order, and no further separator may follow the last one.
  size_t from = 0;
  for (const char* name :
       {"の馬齢 \"x\"", "; 段の的中確認: 組番 0102", "; 払戻 KK 4", "; ", "lupRCM.txt に書き込めません"}) {
    from = texts.find(name, from);
    ASSERT_NE(from, std::string::npos) << name << " in order in " << texts;
  }
  EXPECT_EQ(texts.find("; ", from + 1), std::string::npos) << texts;
  // Hits are counted by TierHitCount before the writer runs, so the wide tier keeps its three hits
  // despite the failures.
  EXPECT_EQ(week.tallies.TierTally[results::kTierWide].Hits[0], 3);
}

// The race line names the race by the race table's name column: a race whose record named it
// with twelve ideographic spaces has an empty column and gets its type and condition; blanks of
// another kind are a name like any other, kept as they stand.
TEST(LupDocumentTest, ARaceWithoutANameIsNamedByItsTypeAndCondition) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"", "サラ系２歳未勝利"},
      {std::string(12, ' '), std::string(12, ' ')},
      {"菖蒲特別　　　　　　　　", "菖蒲特別　　　　　　　　"},
  };
  for (const auto& c : cases) {
    Week week;
    week.Race01();
    // Only the name column of race 01's row is replaced; the RC line, up to its first CR LF, must
    // show the expected name in its sixth field.
    week.pass.RaceTable[1][results::kColRaceName] = ToCp932(c.name);
    common::StepFailures failures;
    TierHitCount hits;
    hits.Count(week.pass, week.current, week.tallies);
    const std::string block = common::DecodeCp932Lossy(LupRaceBlock(week.pass, week.current, hits, failures));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(block.substr(0, block.find("\r\n")),
              R"("RC","1","1000","01","",")" + c.shown + R"(","サラ系２歳未勝利","","芝右","1200"," 5","晴良")")
        << c.name;
  }
}

TEST(LupDocumentTest, TrifectaResultDecidesKs3) {
  struct Case {
    const char* first;
    bool written;
  };
  // Blank and all-zero combinations count as no result; any other, even one with a leading blank,
  // does.
  for (const Case& c : {Case{"      ", false}, Case{"000000", false}, Case{"010203", true}, Case{" 00001", true}})
    EXPECT_EQ(TrifectaHasResult(c.first), c.written) << c.first;
}

}  // namespace
}  // namespace radadovur::documents
