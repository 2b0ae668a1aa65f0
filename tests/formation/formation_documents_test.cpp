/*
 * Checks the formation documents written for a hand-made meeting day. Before the results are final
 * the writers produce lupPC.txt and twi.txt; once they are final they produce lupRCMPC.txt,
 * tekichuPC.txt and twiRCM.txt. Week drives the pc and twi DayFileWriters race by race, counting
 * hits before each race's writes and closing the day through EndPass, and the expected files,
 * built from FileOf rows, are compared byte for byte. Further tests check the order of failures
 * when one results file cannot be opened, the 馬単 and 3連単 hit lines of CheckTwiHits, and the first
 * points row PcTableRows gives for nine runners.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/cp932.h"
#include "common/text_file.h"
#include "documents/formatters.h"
#include "documents/hand_made_week.h"
#include "formation/formation_fixture.h"
#include "formation/formation_hit_check.h"
#include "formation/pc_document.h"
#include "formation/twi_document.h"
#include "results/race_writer.h"
#include "support/end_pass.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::formation {
namespace {

namespace hr = jvdata::hr;
using common::ToCp932;

// The documents' hand-made meeting day (race 01 of three runners, horse 2 winning before 1 and 3,
// its payouts at hand, here with a 3連単 payout; race 02 of four, a jump race, whose payout record
// at hand is race 03's), through the formation writers in the pass's order.
struct Week : documents::hand_made::Week {
  // ResultsFinal chooses which documents the writers produce: 0 gives the prediction files and 1
  // the results files, as the two meeting-day tests show.
  explicit Week(int16_t final) { pass.ResultsFinal = final; }

  // For each race the hits are counted first, because the pc writer shares the FormationHitCount
  // and both writers read the tallies it fills; then pc is written before twi.
  void Run(const std::string& app_path) {
    FormationHitCount hits;
    results::DayFileWriter<PcDocumentWriter> pc{"pc", common::SystemEnv(), hits};
    results::DayFileWriter<TwiDocumentWriter> twi{"twi", common::SystemEnv()};
    Race01();
    // Race 01 gets a 3連単 payout: six digits of combination and nine of yen, so "020103" is 2→1→3
    // and "000002400" is 2400 yen, the " 2→ 1→ 3" and "2400" seen in tekichuPC.txt and twiRCM.txt.
    current.CurrentPayoutRecord.replace(hr::SanrentanPayouts_Combination.At(0, 0), 6, "020103");
    current.CurrentPayoutRecord.replace(hr::SanrentanPayouts_Payout.At(0, 0), 9, "000002400");
    hits.Count(pass, current, tallies);
    ASSERT_TRUE(pc.Write(app_path, pass, current, tallies).ok());
    ASSERT_TRUE(twi.Write(app_path, pass, current, tallies).ok());
    Race02();
    hits.Count(pass, current, tallies);
    ASSERT_TRUE(pc.Write(app_path, pass, current, tallies).ok());
    ASSERT_TRUE(twi.Write(app_path, pass, current, tallies).ok());
    // EndPass closes both writers at the day's end; whatever fails there is gathered in failures,
    // which must stay empty.
    common::StepFailures failures;
    ::radadovur::testing::EndPass({&pc, &twi}, failures);
    EXPECT_TRUE(failures.empty());
  }
};

// A race whose formation document fails lists its failures in the order the document meets them:
// its lines, the document's file, the hit check's, then the hit table's file; its hits are counted
// whichever of its files failed.
TEST(FormationDocumentsTest, TheFailuresOfARaceKeepTheirOrder) {
  // For each file made to fail, the texts expected in order: the age failure of the HS line comes
  // first, then the document's own failures in the order it meets them.
  const struct {
    const char* failing;
    std::vector<const char*> names;
  } cases[] = {
      {"tekichuPC.txt",
       {"の馬齢 \"x\"", "; フォーメーションの的中確認 単勝1", "; フォーメーションの的中確認 3連単12", "; ",
        "tekichuPC.txt に書き込めません"}},
      {"lupRCMPC.txt",
       {"の馬齢 \"x\"", "; ", "lupRCMPC.txt に書き込めません", "; フォーメーションの的中確認 単勝1",
        "; フォーメーションの的中確認 3連単12"}},
  };
  for (const auto& c : cases) {
    ::radadovur::testing::TempFolder folder("rdv_pc_order");
    std::filesystem::create_directories(folder.path() + "/TEKICHU");
    ::radadovur::testing::FaultFileSystem faults(common::SystemFileSystem());
    // Only an Open whose path has this name fails, with EIO; the other results file and the
    // TEKICHU folder are left as they are.
    faults.ArmPath("Open", c.failing, EIO);
    const common::Env env(faults);
    FormationHitCount hits;
    results::DayFileWriter<PcDocumentWriter> writer{"pc", env, hits};

    Week week(1);
    week.Race01();
    // A non-numeric age on horse 3 makes its HS line fail, the first text in both cases.
    week.current.AgeText[3] = "x";                                                             // HS of horse 3
    // A letter in the win payout makes the check of 単勝1 fail, so 単勝1 counts no hit race, while 複勝1
    // still counts one in both cases.
    week.current.CurrentPayoutRecord.replace(hr::TanshoPayouts_Payout.At(0), 9, "00000A250");  // 単勝1
    hits.Count(week.pass, week.current, week.tallies);
    // ToString joins the race's failures with "; " between them, the separator the searches below
    // match.
    const std::string texts = writer.Write(folder.app_path(), week.pass, week.current, week.tallies).ToString();
    size_t from = 0;
    // Each name is searched from where the previous one was found, so a name out of order is not
    // found and the test stops there.
    for (const char* name : c.names) {
      from = texts.find(name, from);
      ASSERT_NE(from, std::string::npos) << name << " in order in " << texts;
    }
    // No "; " after the last match means no failure beyond those listed.
    EXPECT_EQ(texts.find("; ", from + 1), std::string::npos) << texts;
    EXPECT_EQ(week.tallies.PcTally[results::kPcFukusho1].HitRaces, 1) << c.failing;
    EXPECT_EQ(week.tallies.PcTally[results::kPcTansho1].HitRaces, 0) << c.failing;
  }
}

using documents::hand_made::FileOf;

// The day's head rows that open every document; each race's rows follow.
const std::string kHead = FileOf({R"("DY","1","20240922")", R"("PL","1","4","中山","4","11")"});
// The formation rows of race 01, which follow its horses in lupPC.txt and lupRCMPC.txt with the
// same bytes before and after the results.
const std::string kLines01 = FileOf({
    R"("TF1"," 2")",
    R"("TF2"," 3")",
    R"("UF1"," 2"," 3"," 1")",
    R"("UF2"," 2"," 3"," 1")",
    R"("UBX"," 2"," 3"," 1")",
    R"("S11"," 2")",
    R"("S12"," 3")",
    R"("S1A"," 1")",
    R"("S21"," 3")",
    R"("S22"," 1")",
    R"("S2A")",
    R"("S31"," 2")",
    R"("S32"," 1")",
    R"("S3A")",
    R"("SBX"," 2"," 3"," 1")",
});
// The formation rows of race 02, whose four runners give longer lists than race 01's three.
const std::string kLines02 = FileOf({
    R"("TF1"," 4")",
    R"("TF2"," 1")",
    R"("UF1"," 4"," 1"," 3")",
    R"("UF2"," 4"," 1"," 3"," 2")",
    R"("UBX"," 4"," 1"," 3"," 2")",
    R"("S11"," 4")",
    R"("S12"," 1")",
    R"("S1A"," 3"," 2")",
    R"("S21"," 1")",
    R"("S22"," 3")",
    R"("S2A"," 2")",
    R"("S31"," 4")",
    R"("S32"," 3")",
    R"("S3A"," 2")",
    R"("SBX"," 4"," 1"," 3"," 2")",
});

// With ResultsFinal 0 only the prediction files are written, and no hit or point is counted.
TEST(FormationDocumentsTest, AMeetingDayBeforeTheResults) {
  radadovur::testing::TempFolder folder("rdv_pc");
  std::filesystem::create_directories(folder.path() + "/TEKICHU");
  // Every file of the day shares this prefix under TEKICHU; each test appends a file name to it.
  const std::string day = folder.app_path() + "TEKICHU/20240922060404";
  Week week(0);
  week.Run(folder.app_path());

  EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "lupPC.txt").value_or(""),
            kHead +
                FileOf({R"("RC","1","1000","01","","サラ系２歳","未勝利","","芝右","1200"," 5","晴良")",
                        R"("RR","n","w","馬","予","性","齢","馬名　　　　　　　","負担","騎手名　","推定タイム")",
                        R"("HS","1","2"," 2"," 1","牡"," 3","ベータ2","55.0","騎手太郎","1.35.20")",
                        R"("HS","2","3"," 3"," 2","牡"," 3","ベータ3","55.0","騎手太郎","1.35.20")",
                        R"("HS","3","1"," 1"," 3","牡"," 3","サンプルホースアル","55.0","騎手太郎","1.35.20")"}) +
                kLines01 +
                FileOf({R"("RC","2","1030","02","テスト特別","障害４歳以上","オープン","","障芝","3000","12","晴良")",
                        R"("RR","n","w","馬","予","性","齢","馬名　　　　　　　","負担","騎手名　","推定タイム")",
                        R"("HS","1","4"," 4"," 1","牡"," 3","ベータ4","55.0","騎手太郎","1.35.20")",
                        R"("HS","2","1"," 1"," 2","牡"," 3","サンプルホースアル","55.0","騎手太郎","1.35.20")",
                        R"("HS","3","3"," 3"," 3","牡"," 3","ベータ3","55.0","騎手太郎","1.35.20")",
                        R"("HS","4","2"," 2"," 4","牡"," 3","ベータ2","55.0","騎手太郎","1.35.20")"}) +
                kLines02);
  // In twi.txt the class and condition of race 01 are joined in two columns, and for the jump race
  // 02 the last column is named 推定平1F where race 01 has 推定上3F.
  EXPECT_EQ(
      common::ReadWholeFile(common::SystemEnv(), day + "twi.txt").value_or(""),
      kHead +
          FileOf(
              {R"("RC","1","1000","01","","サラ系２歳未勝利","サラ系２歳未勝利","","芝右","1200"," 5","晴良")",
               R"("RR","連番","枠番","馬番","予順","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","推定上3F")",
               R"("HS","1","2"," 2"," 1","牡"," 3","ベータ2","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("HS","2","3"," 3"," 2","牡"," 3","ベータ3","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("HS","3","1"," 1"," 3","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("RC","2","1030","02","","テスト特別","障害４歳以上オープン","","障芝","3000","12","晴良")",
               R"("RR","連番","枠番","馬番","予順","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","推定平1F")",
               R"("HS","1","4"," 4"," 1","牡"," 3","ベータ4","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("HS","2","1"," 1"," 2","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("HS","3","3"," 3"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師","1.35.20","34.50")",
               R"("HS","4","2"," 2"," 4","牡"," 3","ベータ2","55.0","騎手太郎","調教師","1.35.20","34.50")"}));
  // Before the results neither results file may exist.
  EXPECT_FALSE(std::filesystem::exists(day + "tekichuPC.txt"));
  EXPECT_FALSE(std::filesystem::exists(day + "lupRCMPC.txt"));
  EXPECT_EQ(week.tallies.PcPoints[0].PointsTotal, 0) << "nothing is counted before the results";
}

// With ResultsFinal 1 the results files are written; the loop runs the whole day twice to show
// that a second pass rewrites each file to the same bytes and does not append to it.
TEST(FormationDocumentsTest, AMeetingDayOnceFinal) {
  radadovur::testing::TempFolder folder("rdv_pc");
  std::filesystem::create_directories(folder.path() + "/TEKICHU");
  const std::string day = folder.app_path() + "TEKICHU/20240922060404";
  // Race 02's horses with their popularity and finishing columns; its header row rr is shared with
  // race 01.
  const std::string hs02 =
      FileOf({R"("HS","1","4"," 4"," 1"," 1"," 4","牡"," 3","ベータ4","55.0","騎手太郎","1.35.20","1.35.4")",
              R"("HS","2","1"," 1"," 2"," 4"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","1.35.20","1.35.4")",
              R"("HS","3","3"," 3"," 3"," 2"," 3","牡"," 3","ベータ3","55.0","騎手太郎","1.35.20","1.35.4")",
              R"("HS","4","2"," 2"," 4"," 3"," 2","牡"," 3","ベータ2","55.0","騎手太郎","1.35.20","1.35.4")"});
  const std::string rr = FileOf(
      {R"("RR","n","w","馬","予","人","入","性","齢","馬名　　　　　　　","負担","騎手名　","推定タイム","実タイム")"});
  const std::string lup_pc =
      kHead + FileOf({R"("RC","1","1000","01","","サラ系２歳","未勝利","","芝右","1200"," 5","晴良","")"}) + rr +
      FileOf(
          {R"("HS","1","2"," 2"," 1"," 2"," 2","牡"," 3","ベータ2","55.0","騎手太郎","1.35.20","1.35.4")",
           R"("HS","2","3"," 3"," 2"," 1"," 3","牡"," 3","ベータ3","55.0","騎手太郎","1.35.20","1.35.4")",
           R"("HS","3","1"," 1"," 3"," 3"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","1.35.20","1.35.4")"}) +
      kLines01 +
      FileOf({R"("RC","2","1030","02","テスト特別","障害４歳以上","オープン","","障芝","3000","12","晴良","")"}) + rr +
      hs02 + kLines02;
  // tekichuPC.txt holds a row for race 01 only. Its points 3, 3, 6, 1, 6, 0, 0 are those of three
  // runners in the hit check's table, and its 3連単12 hit " 2→ 1→ 3" for 2400 comes from the payout
  // patched in Run.
  const std::string tekichu_pc = FileOf({
      R"("2024年","09月","22日","4回","中山","4日目")",
      R"(" R番号","単勝1","複勝1","単勝2","複勝2","馬連F","馬連B","馬単F","  3連複B","  3連単12","  3連単23","  3連単13")",
      R"("01R点数  ","1","1","1","1",3,3,6,1,6,0,0)",
      R"("  的中目","02","02","",""," 1- 2"," 1- 2"," 2→ 1"," 1- 2- 3"," 2→ 1→ 3","","")",
      R"("  配当","250","110","","","350","350","560","400","2400","","")",
  });
  // twiRCM.txt gives race 01 its AT hit lines and its KK and KS rows of paid tickets, while race
  // 02 gets none: its payout record is race 03's, so it is not counted.
  const std::string twi_rcm =
      kHead +
      FileOf(
          {R"("RC","1","1000","01","","サラ系２歳未勝利","サラ系２歳未勝利","","芝右","1200"," 5","晴良")",
           R"("RR","連番","枠番","馬番","予順","人気","入線","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","実タイム","推定上3F","実上3F")",
           R"("HS","1","2"," 2"," 1"," 2"," 2","牡"," 3","ベータ2","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","2","3"," 3"," 2"," 1"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","3","1"," 1"," 3"," 3"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("AT","1","馬連","本線2点目 的中"," 1- 2","350")",
           R"("AT","2","ワイド","本線1点目 的中"," 2- 3","150")",
           R"("AT","3","ワイド","本線2点目 的中"," 1- 2","120")",
           R"("AT","4","ワイド","本線3点目 的中"," 1- 3","200")",
           R"("AT","5","馬単","本線2正順 的中"," 2→ 1","560")",
           R"("AT","6","3連複","本線1点目 的中"," 1- 2- 3","400")",
           R"("AT","7","3連単","本線1第2順 的中"," 2→ 1→ 3","2400")",
           R"("KK","1"," 2","250","","")",
           R"("KK","2"," 2","110"," 1","130","","","","")",
           R"("KK","3","","","","")",
           R"("KK","4"," 1- 2","350","","")",
           R"("KK","5"," 1- 2","120"," 1- 3","200"," 2- 3","150","","","","")",
           R"("KS","1"," 2→ 1","560","","","","","","","","","","")",
           R"("KS","2"," 1- 2- 3","400","","","","")",
           R"("KS","3"," 2→ 1→ 3","2400","","","","","","","","","","")",
           R"("RC","2","1030","02","","テスト特別","障害４歳以上オープン","","障芝","3000","12","晴良")",
           R"("RR","連番","枠番","馬番","予順","人気","入線","性","齢","馬名　　　　　　　","負担","騎手名　","調教師名","推定タイム","実タイム","推定平1F","実平1F")",
           R"("HS","1","4"," 4"," 1"," 1"," 4","牡"," 3","ベータ4","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","2","1"," 1"," 2"," 4"," 1","牡"," 3","サンプルホースアル","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","3","3"," 3"," 3"," 2"," 3","牡"," 3","ベータ3","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")",
           R"("HS","4","2"," 2"," 4"," 3"," 2","牡"," 3","ベータ2","55.0","騎手太郎","調教師花","1.35.20","1.35.4","34.50","34.8")"});

  // A second pass starts every file afresh: the same bytes.
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass builds a new Week, so its tallies start at zero and the totals below hold on both
    // passes.
    SCOPED_TRACE(pass);
    Week week(1);
    week.Run(folder.app_path());
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "lupRCMPC.txt").value_or(""), lup_pc);
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "tekichuPC.txt").value_or(""), tekichu_pc);
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), day + "twiRCM.txt").value_or(""), twi_rcm);
    // The 350 comes from race 01's 馬連 1-2 alone, the only race counted.
    EXPECT_EQ(week.tallies.PcTally[results::kPcUmarenF].PayTotal, 350);
    EXPECT_EQ(week.tallies.PcPoints[1].PointsTotal, 3) << "race 02 is not counted: its payout record is race 03's";
  }
  // Once final, the prediction files are not written.
  EXPECT_FALSE(std::filesystem::exists(day + "lupPC.txt"));
  EXPECT_FALSE(std::filesystem::exists(day + "twi.txt"));
}

// The hit lines' labels: tiers by list position, 馬単 as bought or reversed, the 3連単 orders with
// the blank after 的中 for 本線 orders 3 to 6; numbers count every match, also those past the tiers.
TEST(TwiHitsTest, LabelsAndNumbers) {
  // Each case puts the base triple at one list position and picks the winning order of that
  // triple, so the label shows the tier from the position and the order number from the trifecta.
  struct Case {
    const char* what;
    // Lists are indexed from 1; index 0 holds only filler.
    int position;          // of the winning ticket, in lists of 25 positions
    const char* trifecta;  // the winning 3連単 combination against base triple 010203
    const char* label;
  } cases[] = {
      {"本線 order 1", 1, "010203", "本線1第1順 的中"},     {"本線 order 2", 2, "010302", "本線2第2順 的中"},
      {"本線 order 3", 3, "020103", "本線3第3順的中 "},     {"本線 order 6", 7, "030201", "本線7第6順的中 "},
      {"準本線 order 4", 8, "020301", "準本線1第4順 的中"}, {"伏兵 order 5", 21, "030102", "伏兵7第5順 的中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    results::RaceAtHand current;
    current.TripleCount = 25;
    // Every other entry is a filler ticket with horses 15 to 18 that matches no paid combination,
    // so only the chosen position can hit.
    current.SanrentanKaime.assign(26, "171615");
    current.SanrentanKaime[static_cast<size_t>(c.position)] = "010203";
    current.SanrenpukuKaime.assign(26, "151617");
    current.PairCount = 25;
    current.UmarenKaime.assign(26, "1718");
    // The 馬連 win is found past the tiers: it adds to the numbers of the AT lines but gets no line
    // of its own, which leaves two lines.
    current.UmarenKaime[20] = "0102";  // the 馬連 winner past the tiers: a number, no line
    current.UmatanKaime.assign(26, "1817");
    // Position 13 holds 2→1, the reverse of the paid 馬単 1→2, which gives the first line, 伏兵1逆順 的中,
    // for 700 yen.
    current.UmatanKaime[13] = "0201";  // reversed
    // Besides the winning 3連単 entry the record has two more 3連単 combinations, with no payouts; the
    // check of two lines shows that neither adds a line.
    current.CurrentPayoutRecord =
        radadovur::testing::MakeRecord(jvdata::RecordType::HR, {{hr::UmarenPayouts_Combination, "0102"},
                                                                {hr::UmarenPayouts_Payout, "000000350"},
                                                                {hr::UmatanPayouts_Combination, "0102"},
                                                                {hr::UmatanPayouts_Payout, "000000700"},
                                                                {hr::SanrentanPayouts_Combination, c.trifecta},
                                                                {hr::SanrentanPayouts_Payout, "000012340"},
                                                                {hr::SanrentanPayouts_Combination, "000000", 1},
                                                                {hr::SanrentanPayouts_Combination, "030201", 2}});
    std::vector<std::string> lines;
    common::StepFailures failures;
    CheckTwiHits(current, lines, failures);
    std::string trifecta;
    // FormatTrioOrdered gives the display form of the winning order used in the expected line, for
    // example " 1→ 2→ 3" for 010203.
    ASSERT_TRUE(documents::FormatTrioOrdered(c.trifecta, &trifecta).ok());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], ToCp932(R"("AT","2","馬単","伏兵1逆順 的中"," 1→ 2","700")") + "\r\n");
    // The label is placed as given, so orders 3 and 6 of 本線 carry their blank after 的中, while the
    // others keep it before.
    EXPECT_EQ(lines[1],
              ToCp932(R"("AT","3","3連単",")" + std::string(c.label) + "\",\"") + trifecta + "\",\"12340\"\r\n");
    EXPECT_TRUE(failures.empty());
  }
}

}  // namespace
}  // namespace radadovur::formation

namespace radadovur::formation {
namespace {

// Nine runners, registered count 09 and SD 30 give the wide row: 15, 15, 18, 20 where the hit
// check's table shows SD 31 giving 12, 10, 15, 10, and 42, 36, 36 for the three 3連単 columns.
TEST(FormationDocumentsTest, PointsRowOfRace01NineOrMoreNarrowSpread) {
  testing::Race race({"01", "02", "03", "04", "05", "06", "07", "08", "09"}, {}, "09", "30");
  race.Payouts({});
  common::StepFailures failures;
  CheckFormationHits(race.pass, race.current, race.tallies, failures);
  // Only the first row, up to and including its CRLF, is compared; the rows after it are not
  // checked.
  const std::string rows = PcTableRows(race.tallies, "01");
  EXPECT_EQ(rows.substr(0, rows.find("\r\n") + 2),
            common::ToCp932(R"("01R点数  ","1","1","1","1",15,15,18,20,42,36,36)") + "\r\n");
}

}  // namespace
}  // namespace radadovur::formation
