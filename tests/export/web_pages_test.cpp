/*
 * Checks the three web writers of a results pass byte for byte against hand-built HTML. They
 * produce a race page per race and two per-day files, the block file and the printable page, which
 * each race of the day appends to. The footer and the closing "Finish" appear only after EndPass,
 * and BeginPass starts the day files afresh. WebWriters hands all three writers one shared
 * DayTallies. LinkRow, Section, Body, Footer and Ad build the expected lines, and Folder gives
 * each test a temporary app folder containing both output folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text_file.h"
#include "export/export_writers.h"
#include "export/web_fixture.h"
#include "export/web_pdf_page.h"
#include "export/web_race_texts.h"
#include "export/web_wp_blocks.h"
#include "export/web_yosou_page.h"
#include "support/end_pass.h"
#include "support/temp_folder.h"

namespace radadovur::exports {
namespace {

using web_fixture::Lines;
using web_fixture::Race;

// The site root that every absolute link in the expected pages starts with.
const std::string S = "https://furlong-gate.example";

// The results pass's three web writers, called as the pass calls them.
struct WebWriters {
  common::Status WriteYosouPage(const std::string& app, const results::PassData& pass,
                                const results::RaceAtHand& race) {
    return yosou.Write(app, pass, race, tallies);
  }
  common::Status WriteWpBlocks(const std::string& app, const results::PassData& pass, const results::RaceAtHand& race) {
    return wp.Write(app, pass, race, tallies);
  }
  common::Status WritePdfPage(const std::string& app, const results::PassData& pass, const results::RaceAtHand& race) {
    return pdf.Write(app, pass, race, tallies);
  }
  YosouPassWriter yosou;
  results::DayFileWriter<WpBlocksWriter> wp{"wp", common::SystemEnv()};
  results::DayFileWriter<PdfPageWriter> pdf{"pdf", common::SystemEnv()};
  // The tallies are shared by all three writers, as in a real pass.
  results::DayTallies tallies;
};

std::vector<std::string> LinkRow(int race) {
  std::vector<std::string> lines = {"<table class=\"raceList\">", "    <tr>"};
  for (int k = 1; k <= 12; ++k) {
    const std::string n = std::to_string(k);
    // Links to races 1 through 12 are always present, whatever the day holds; only the current
    // race gets the green class.
    lines.push_back("        <td class=\"" + std::string(k == race ? "bgnabygreen" : "bgnabyblue") + "\"><a href=\"" +
                    S + "/expectation/20240921_nakayama_r" + n + ".html\" title=\"" + n + "R\">" + n + "R</a></td>");
  }
  // The trailing empty string becomes a blank line after the table once Lines adds CR LF.
  lines.insert(lines.end(), {"    </tr>", "</table>", ""});
  return lines;
}

// The race section of the hand-filled race 11 as the race page and the printable page show it.
std::vector<std::string> Section(int race) {
  // The section opens with the link row. The race page repeats that row after the section, but the
  // printable page does not.
  std::vector<std::string> lines = LinkRow(race);
  const std::string n = std::to_string(race);
  // The picks are the fixture's first six pairs and seven triples, joined by &nbsp;・&nbsp;. Runner
  // rows carry a colour class per frame (1 white, 2 black, 3 red, 5 yellow, 6 green), and frames
  // 2, 3 and 6 add a white font. They also show the predicted rank, names cut to nine characters
  // with HTML escaped, sex and age joined, weights with kg, and four-character jockey and trainer
  // names.
  lines.insert(
      lines.end(),
      {
          "<p class=\"mt5 ml8 lh20\">",
          "<b>" + n + "R<br />",
          "&nbsp;&nbsp;&nbsp;芝&nbsp;&nbsp;&nbsp;1200m&nbsp;&nbsp;&nbsp;発走&nbsp;15：40<br /><br />",
          "<img src=\"../images/arrow.png\" alt=\"arrow\">予想・買い目</b>",
          "</p>",
          "<table class=\"yosouList\">",
          "    <tr>",
          "        <th bgcolor=\"#DCDCDC\">単勝・複勝</th>",
          "        <td>出馬表の予想順位を参考にして下さい</td>",
          "    </tr>",
          "    <tr>",
          "        <th bgcolor=\"#DCDCDC\">馬連・馬単</th>",
          "        <td>3-2&nbsp;・&nbsp;3-1&nbsp;・&nbsp;1-2&nbsp;・&nbsp;3-5&nbsp;・&nbsp;3-4&nbsp;・&nbsp;2-5</td>",
          "    </tr>",
          "    <tr>",
          "        <th bgcolor=\"#DCDCDC\">３連複・３連単</th>",
          "        "
          "<td>1-2-3&nbsp;・&nbsp;1-3-4&nbsp;・&nbsp;2-3-4&nbsp;・&nbsp;1-3-5&nbsp;・&nbsp;2-3-5&nbsp;・&nbsp;3-4-5"
          "&nbsp;・&nbsp;1-2-4</td>",
          "    </tr>",
          "</table>",
          "<p class=\"mt10 ml8 lh20\">",
          "<img src=\"../images/arrow.png\" alt=\"arrow\"><b>出馬表</b>",
          "</p>",
          "<table class=\"raceDetail\">",
          "<tr>",
          "    <th>枠</th>",
          "    <th>馬番</th>",
          "    <th bgcolor=\"#FFD700\">予想</th>",
          "    <th>馬名</th>",
          "    <th>性齢</th>",
          "    <th>負担重量</th>",
          "    <th>騎手</th>",
          "    <th>調教師</th>",
          "</tr>",
          "<tr>",
          "   <td class=\"bgwhite\"><b>1</b></td>",
          "   <td>1</td>",
          "   <td>2</td>",
          "   <td>サンプルホースアル</td>",
          "   <td>牡3</td>",
          "   <td>57.0kg</td>",
          "   <td>騎手太郎</td>",
          "   <td>調教師花</td>",
          "</tr>",
          "<tr>",
          "   <td class=\"bgblack2\"><font color=\"#ffffff\"><b>2</b></td>",
          "   <td>2</td>",
          "   <td>4</td>",
          "   <td>A&amp;&lt;B&quot;Z   </td>",
          "   <td>牝4</td>",
          "   <td>55.0kg</td>",
          "   <td>騎手</td>",
          "   <td>調教</td>",
          "</tr>",
          "<tr>",
          "   <td class=\"bgred\"><font color=\"#ffffff\"><b>3</b></td>",
          "   <td>3</td>",
          "   <td>1</td>",
          "   <td>ガンマ</td>",
          "   <td>牡10</td>",
          "   <td>58.0kg</td>",
          "   <td>騎手三</td>",
          "   <td>調教三</td>",
          "</tr>",
          "<tr>",
          "   <td class=\"bggreen\"><font color=\"#ffffff\"><b>6</b></td>",
          "   <td>4</td>",
          "   <td>5</td>",
          "   <td>デルタ</td>",
          "   <td>セ5</td>",
          "   <td>57.0kg</td>",
          "   <td>騎手四郎</td>",
          "   <td>調教四郎</td>",
          "</tr>",
          "<tr>",
          "   <td class=\"bgyellow\"><b>5</b></td>",
          "   <td>5</td>",
          "   <td>3</td>",
          "   <td>イプシロン</td>",
          "   <td>牝3</td>",
          "   <td>55.0kg</td>",
          "   <td>騎手五郎</td>",
          "   <td>調教五郎</td>",
          "</tr>",
          "</table>",
      });
  return lines;
}

// The site header, containers, breadcrumb, date and course navigation (from "<div id="wraptop">").
std::vector<std::string> Body(int race, bool race_page) {
  // The heading is the site name, course, meeting-course-day (5回中山8日) and race. The race page's
  // title element repeats it.
  const std::string heading = "無料競馬予想｜中山｜5回中山8日｜" + std::to_string(race) + "R";
  // Only the race page gives the 競馬予想 navigation item the bggray class.
  return {
      "<div id=\"wraptop\">",
      " <div id=\"header_bk\">",
      "  <div id=\"header\">",
      "  <h1>" + heading + "</h1>",
      "    <div id=\"logo\">",
      "     <a href=\"/\"><img class=\"bdrad bdweb bdmoz\" src=\"../images/logo.png\" alt=\"ハロンゲート\" "
      "width=\"316\" "
      "height=\"100\"></a>",
      "    </div><!--// logo-->",
      "     <div id=\"globalnavi\">",
      "         <ul>",
      "         <li><a href=\"" + S + "/expectation\" class=\"fS11" + (race_page ? " bggray" : "") +
          "\" title=\"競馬予想\">競馬予想</a></li>",
      "         <li><a href=\"" + S + "/game\" class=\"fS11\" title=\"競馬ゲーム\">競馬ゲーム</a></li>",
      "         <li><a href=\"" + S + "/bet\" class=\"fS10\" title=\"馬券の買い方\">馬券の買い方</a></li>",
      "         <li><a href=\"" + S + "/horse_race\" class=\"fS11\" title=\"競馬\">競馬</a></li>",
      "         <li><a href=\"" + S + "/pedigree\" class=\"fS11\" title=\"血統\">血統</a></li>",
      "         <li><a href=\"" + S + "/horse\" class=\"fS11\" title=\"競走馬\">競走馬</a></li>",
      "         <li><a href=\"" + S + "/jockey\" class=\"fS11\" title=\"騎手\">騎手</a></li>",
      "         <li><a href=\"" + S + "/track\" class=\"fS11\" title=\"競馬場\">競馬場</a></li>",
      "         <li><a href=\"" + S + "/state\" class=\"fS11\" title=\"馬場状態\">馬場状態</a></li>",
      "         </ul>",
      "     </div><!--// globalnavi-->",
      "   </div><!--// header-->",
      "  </div><!--// header_bk-->",
      "",
      "  <div id=\"container_bk\" class=\"pb30\">",
      "   <div id=\"container\">",
      "",
      "<div id=\"pan\"><a href=\"/\">ホーム</a>&nbsp;/&nbsp;<a href=\"" + S +
          "/expectation\">競馬予想</a>&nbsp;/&nbsp;中山</div><!--// pan-->",
      "",
      "<div id=\"maincol\" class=\"clear\">",
      "<!-- 本文はここから始まっています -->",
      "<h2 class=\"b f18\"><img src=\"../images/subicon.png\" align=\"left\">無料競馬予想</h2>",
      "<p class=\"mt10 ml8 lh20\">",
      "<b>2024年9月21日(土)</b>",
      "</p>",
      "<div id=\"yosounavi\">",
      "     <ul>",
      "         <li><a href=\"" + S + "/expectation/20240921_nakayama.html\" class=\"\"></a></li>",
      "         <li><a href=\"" + S + "/expectation/20240921_hanshin.html\" class=\"\"></a></li>",
      "         <li><a href=\"" + S + "/expectation/20240921_chukyo.html\" class=\"\"></a></li>",
      "     </ul>",
      "</div><!--// yosounavi-->",
      "",
  };
}

std::vector<std::string> Footer(bool race_page) {
  return {
      "    <div id=\"footer_bk\">",
      "        <div id=\"footer\">",
      "            <p class=\"b copyright\">┃<a href=\"" + S + "/info/kiyaku.html\">運営者・規約</a>┃<a href=\"" + S +
          "/info/link.html\">リンク</a>┃<a href=\"" + S +
          "/info/links.html\">相互リンク</a>┃<a href=\"mailto:info@furlong-gate.example\">お問い合わせ</a>┃<br />",
      std::string("            ") + (race_page ? "" : "<br />") +
          "Copyright &copy; ハロンゲート All Rights Reserved.</p>",
      "        </div><!--// footer-->",
      "    </div><!--// footer_bk-->",
      "",
      "</div><!--// wraptop-->",
      "",
  };
}

// The indent and type attribute are arguments because the side ad and the main ad differ in both.
std::vector<std::string> Ad(const std::string& indent, const std::string& type, const std::string& width,
                            const std::string& height) {
  return {indent + "<script type=\"" + type + "\"><!--",
          indent + "ad_publisher = \"pub-0000000000000000\";",
          indent + "ad_slot = \"0000000000\";",
          indent + "ad_width = " + width + ";",
          indent + "ad_height = " + height + ";",
          indent + "//-->",
          indent + "</script>",
          indent + "<script type=\"text/javascript\" src=\"https://ads.furlong-gate.example/show_ads.js\">",
          indent + "</script>"};
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// The race page runs: head with keywords, description and title; the body; the section and its
// link row again; the side column; two ads; the closed containers; the footer; and the statistics
// script.
std::string ExpectedRacePage() {
  std::vector<std::string> page = {
      "<!DOCTYPE html>",
      "",
      "<html>",
      "<head>",
      "<meta charset=\"UTF-8\">",
      "<meta name=\"Keywords\" content=\"無料競馬予想,無料予想,競馬,競馬予想\">",
      "<meta name=\"Description\" "
      "content=\"毎週開催されるJRA競馬1R～3Rまでの競馬予想を無料で公開！稀に全レースを公開することも！？\">",
      "<title>無料競馬予想｜中山｜5回中山8日｜11R</title>",
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"../css/common.css\">",
      "<link rel=\"shortcut icon\" href=\"../images/favicon.png\">",
      "</head>",
      "<body>",
      "",
  };
  Append(page, Body(11, true));
  Append(page, Section(11));
  Append(page, LinkRow(11));
  Append(page, {
                   "<!--// maincol--></div>",
                   "",
                   "<div id=\"subnav\"><a href=\"" + S +
                       "/expectation\"><img src=\"../images/links_expectation.png\" width=\"200\" height=\"50\" "
                       "alt=\"競馬予想\">",
                   "<div id=\"subnavTitle\"></div>",
                   "    <ul>",
                   "        <li><a href=\"" + S + "/expectation/charge.html\">競馬予想(有料版)</a></li>",
                   "        <li><a href=\"" + S + "/expectation/free.html\">競馬予想(一部無料版)</a></li>",
                   "        <li><a href=\"" + S + "/expectation/database.html\">競馬予想(過去分)</a></li>",
                   "        <li><a href=\"" + S + "/expectation/hitlist.html\">的中情報</a></li>",
                   "    </ul>",
                   "</div><!--// subnav-->",
                   "",
                   "<div id=\"submenu_ad1\">",
               });
  // The side ad's type is spelled "Text/javascript", and the byte comparison holds it to that
  // spelling.
  Append(page, Ad("    ", "Text/javascript", "160", "600"));
  Append(page, {"</div><!--// submenu_ad1-->", "<div id=\"mainad\">"});
  // The main ad has no indent and a 728 by 90 size.
  Append(page, Ad("", "text/javascript", "728", "90"));
  Append(page,
         {"</div><!--// mainad-->", "", "        </div><!--// container-->", "    </div><!--// container_bk-->", ""});
  Append(page, Footer(true));
  Append(page, {
                   "<!-- page statistics -->",
                   "<script type=\"text/javascript\">",
                   "var statsHost = ((\"https:\" == document.location.protocol) ? \"https://ssl.\" : \"http://www.\");",
                   "document.write(unescape(\"%3Cscript src='\" + statsHost + \"stats.furlong-gate.example/stats.js' "
                   "type='text/javascript'%3E%3C/script%3E\"));",
                   "</script>",
                   "<script type=\"text/javascript\">",
                   "try {",
                   "var pageTracker = _stats._getTracker(\"FG-0000000-1\");",
                   "pageTracker._trackPageview();",
                   "} catch(err) {}</script>",
                   "<!-- page statistics -->",
                   "",
                   "</body>",
                   "</html>",
               });
  return Lines(page);
}

// The printable head has no keywords, description or title. Its heading names the race that began
// the day's file.
std::string ExpectedPdfHead(int race) {
  std::vector<std::string> head = {
      "<!DOCTYPE html>",
      "",
      "<html>",
      "<head>",
      "<meta charset=\"UTF-8\">",
      "<link rel=\"stylesheet\" type=\"text/css\" href=\"../css/common.css\">",
      "</head>",
      "<body>",
      "",
  };
  Append(head, Body(race, false));
  return Lines(head);
}

// The closing part, added only when the day's file is ended (see FinishAndFooterRules).
std::string ExpectedPdfFooter() {
  std::vector<std::string> footer = {"<!--// maincol--></div>", "", "        </div><!--// container-->",
                                     "    </div><!--// container_bk-->", ""};
  Append(footer, Footer(false));
  Append(footer, {"</body>", "</html>"});
  return Lines(footer);
}

// One race's block holds a heading, a table of picks and a table of runners. Names are cut and
// escaped as on the HTML pages, but no frame colours appear.
std::string ExpectedWpBlock(const std::string& race) {
  const std::vector<std::string> table = {"<!-- wp:table -->", "<figure class=\"wp-block-Table\">",
                                          "<table class=\"\">", "<tbody>"};
  const std::vector<std::string> end = {"</tbody>", "</table>", "</figure>", "<!-- /wp:table -->"};
  std::vector<std::string> block = {
      "<!-- wp:heading -->", "<h2><strong>" + race + "R 芝 1200m 発走 15：40</strong></h2>", "<!-- /wp:heading -->"};
  Append(block, table);
  Append(block, {"<tr><th>単勝・複勝</th><td>出馬表の予想順位を参考にして下さい</td></tr>",
                 "<tr><th>馬連・馬単</th><td>3-2・3-1・1-2・3-5・3-4・2-5</td></tr>",
                 "<tr><th>3連複・3連単</th><td>1-2-3・1-3-4・2-3-4・1-3-5・2-3-5・3-4-5・1-2-4</td></tr>"});
  Append(block, end);
  Append(block, table);
  Append(
      block,
      {"<tr><th>枠</th><th>馬番</th><th>予想</th><th>馬名</th><th>性齢</th><th>負担重量</th><th>騎手</th><th>調教師</"
       "th></tr>",
       "<tr><td><strong>1</strong></td><td>1</td><td>2</td><td>サンプルホースアル</td><td>牡3</td><td>57.0kg</td>"
       "<td>騎手太郎</td><td>調教師花</td></tr>",
       "<tr><td><strong>2</strong></td><td>2</td><td>4</td><td>A&amp;&lt;B&quot;Z   </td><td>牝4</td><td>55.0kg</td>"
       "<td>騎手</td><td>調教</td></tr>",
       "<tr><td><strong>3</strong></td><td>3</td><td>1</td><td>ガンマ</td><td>牡10</td><td>58.0kg</td><td>騎手三</td>"
       "<td>調教三</td></tr>",
       "<tr><td><strong>6</strong></td><td>4</td><td>5</td><td>デルタ</td><td>セ5</td><td>57.0kg</td><td>騎手四郎</td>"
       "<td>調教四郎</td></tr>",
       "<tr><td><strong>5</strong></td><td>5</td><td>3</td><td>イプシロン</td><td>牝3</td><td>55.0kg</td>"
       "<td>騎手五郎</td><td>調教五郎</td></tr>"});
  Append(block, end);
  return Lines(block);
}

struct Folder {
  Folder() {
    // Both output folders must exist, because each writer fails without its own (see
    // AMissingFolderIsReported).
    std::filesystem::create_directories(tmp.path() + "/furlong_gate_yosou");
    std::filesystem::create_directories(tmp.path() + "/furlong_gate_wp");
  }
  std::string Read(const std::string& name) const {
    std::string bytes;
    // An unreadable file fails the test, and whatever bytes were read are still returned.
    EXPECT_TRUE(common::ReadWholeFile(common::SystemEnv(), tmp.app_path() + name, bytes).ok()) << name;
    return bytes;
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(tmp.path() + "/" + name); }
  testing::TempFolder tmp{"rdv_web"};
};

TEST(WebPagesTest, RacePageByteForByte) {
  Folder folder;
  Race race;
  WebWriters writers;
  ASSERT_TRUE(writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current).ok());
  EXPECT_EQ(folder.Read("furlong_gate_yosou/20240921_nakayama_r11.txt"), ExpectedRacePage());

  // A second call for the same race only composes the texts.
  std::filesystem::remove(folder.tmp.path() + "/furlong_gate_yosou/20240921_nakayama_r11.txt");
  // The page was removed first, so its absence shows that the repeat for the same race wrote
  // nothing.
  ASSERT_TRUE(writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current).ok());
  EXPECT_FALSE(folder.Has("furlong_gate_yosou/20240921_nakayama_r11.txt"));
}

// Race 11, then race 12 of the same day: head, two sections, footer; two blocks, "Finish".
TEST(WebPagesTest, MeetingDayFilesByteForByte) {
  Folder folder;
  // The old day file is replaced by the pass's first race, not appended to.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(),
                                      folder.tmp.app_path() + "furlong_gate_wp/20240921-nakayama.txt", "old")
                  .ok());
  Race race;
  WebWriters writers;
  ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
  ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
  // Race 12 of the same day is appended to both files that race 11 began.
  race.RaceNumber("12");
  ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
  ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
  common::StepFailures failures;
  // EndPass adds "Finish" and the footer here, because race 12 followed a race that began the
  // files.
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  EXPECT_TRUE(failures.empty());

  EXPECT_EQ(folder.Read("furlong_gate_wp/20240921-nakayama.txt"),
            ExpectedWpBlock("11") + ExpectedWpBlock("12") + "Finish\r\n");
  EXPECT_EQ(folder.Read("furlong_gate_wp/20240921_nakayama_pdf.txt"),
            ExpectedPdfHead(11) + Lines(Section(11)) + Lines(Section(12)) + ExpectedPdfFooter());
}

// Where "Finish" and the footer go: only after race 12 added to a file an earlier race began.
TEST(WebPagesTest, FinishAndFooterRules) {
  struct Case {
    std::vector<std::string> races;
    bool finish;
  };
  // {"12","12"} ends because the second 12 joins a file the first one began, while {"12"} alone
  // does not. {"10","11"} never reaches 12.
  const Case cases[] = {
      {{"11", "12"}, true},
      {{"12"}, false},        // a file begun by race 12
      {{"10", "11"}, false},  // the day's races stop before 12
      {{"12", "12"}, true},
  };
  for (const Case& c : cases) {
    Folder folder;
    Race race;
    WebWriters writers;
    // The printable head names the first race of the case.
    std::string wp, pdf = ExpectedPdfHead(std::stoi(c.races.front()));
    for (const std::string& num : c.races) {
      race.RaceNumber(num);
      ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
      ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
      // The number goes through stoi so the heading shows it without a leading zero.
      wp += ExpectedWpBlock(std::to_string(std::stoi(num)));
      pdf += Lines(Section(std::stoi(num)));
    }
    common::StepFailures failures;
    testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
    EXPECT_EQ(folder.Read("furlong_gate_wp/20240921-nakayama.txt"), wp + (c.finish ? "Finish\r\n" : ""));
    EXPECT_EQ(folder.Read("furlong_gate_wp/20240921_nakayama_pdf.txt"), pdf + (c.finish ? ExpectedPdfFooter() : ""));
  }
}

// A day whose races come back after another day's races is added to, not begun again; a new
// pass begins it again.
TEST(WebPagesTest, ADayThatRecursIsAddedTo) {
  Folder folder;
  Race race;
  Race other;
  // Positions 8 and 9 of the race id hold the course code; 09 makes this another course on the
  // same day.
  other.current.CurrentRunnerRecord.replace(8, 2, "09");
  // Index 6, the file-name word, is hanshin, so this race writes its own day files.
  other.pass.Codes.cells[0] = {"2001", "09", common::ToCp932("阪神競馬場"), "", "", "", "hanshin", ""};
  WebWriters writers;
  auto write = [&](Race& r) {
    ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), r.pass, r.current).ok());
    ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), r.pass, r.current).ok());
  };
  write(race);
  write(other);
  // 中山's race 12 comes after 阪神's race, yet it is appended to the 中山 files that race 11 began.
  race.RaceNumber("12");
  write(race);
  common::StepFailures failures;
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  EXPECT_EQ(folder.Read("furlong_gate_wp/20240921-nakayama.txt"),
            ExpectedWpBlock("11") + ExpectedWpBlock("12") + "Finish\r\n");
  EXPECT_EQ(folder.Read("furlong_gate_wp/20240921_nakayama_pdf.txt"),
            ExpectedPdfHead(11) + Lines(Section(11)) + Lines(Section(12)) + ExpectedPdfFooter());
  EXPECT_TRUE(folder.Has("furlong_gate_wp/20240921-hanshin.txt"));

  // The next pass begins the day's files afresh.
  testing::BeginPass({&writers.yosou, &writers.wp, &writers.pdf});
  race.RaceNumber("11");
  // Only the block file is written this pass. It replaces the previous file with race 11 alone and
  // no "Finish".
  ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  EXPECT_EQ(folder.Read("furlong_gate_wp/20240921-nakayama.txt"), ExpectedWpBlock("11"));
}

TEST(WebPagesTest, ARaceWithoutRunnersWritesNothing) {
  Folder folder;
  Race race;
  // With zero runners every writer returns ok and creates no file.
  race.current.RunnerCount = 0;
  WebWriters writers;
  EXPECT_TRUE(writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current).ok());
  EXPECT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
  EXPECT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
  common::StepFailures failures;
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  EXPECT_TRUE(std::filesystem::is_empty(folder.tmp.path() + "/furlong_gate_wp"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.tmp.path() + "/furlong_gate_yosou"));
}

// A frame that is no number gets no class; the table goes on and the failure is reported.
TEST(WebPagesTest, AFrameThatIsNoNumber) {
  Folder folder;
  Race race;
  race.current.WakuText[1] = "X";
  WebWriters writers;
  // The status fails, yet the page is still written.
  const common::Status status = writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current);
  EXPECT_FALSE(status.ok());
  std::string expected = ExpectedRacePage();
  const std::string white = "   <td class=\"bgwhite\"><b>1</b></td>\r\n";
  // Only the first frame cell changes: it has no class and shows the raw frame text.
  expected.replace(expected.find(white), white.size(), "   <td><b>X</b></td>\r\n");
  EXPECT_EQ(folder.Read("furlong_gate_yosou/20240921_nakayama_r11.txt"), expected);
}

TEST(WebPagesTest, ARacecourseWithoutCodeTableRowNamesItsFilesWithoutCourse) {
  Folder folder;
  Race race;
  // An empty row 0 leaves the course name and word empty. The file names then get a doubled
  // underscore or end after a dash, and the heading reads 5回8日.
  race.pass.Codes.cells[0] = {};
  WebWriters writers;
  ASSERT_TRUE(writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current).ok());
  ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
  ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
  common::StepFailures failures;
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  EXPECT_NE(folder.Read("furlong_gate_yosou/20240921__r11.txt").find("<h1>無料競馬予想｜｜5回8日｜11R</h1>"),
            std::string::npos);
  EXPECT_TRUE(folder.Has("furlong_gate_wp/20240921-.txt"));
  EXPECT_TRUE(folder.Has("furlong_gate_wp/20240921__pdf.txt"));
}

TEST(WebPagesTest, AMissingFolderIsReported) {
  // A temporary folder without the two output folders, so all three writers fail.
  testing::TempFolder tmp("rdv_web_none");
  Race race;
  WebWriters writers;
  EXPECT_FALSE(writers.WriteYosouPage(tmp.app_path(), race.pass, race.current).ok());
  EXPECT_FALSE(writers.WriteWpBlocks(tmp.app_path(), race.pass, race.current).ok());
  EXPECT_FALSE(writers.WritePdfPage(tmp.app_path(), race.pass, race.current).ok());
}

// Every page, and every completed printable page, parses as HTML whose elements all close in
// order, except the white font tags and the side column's link, which stay open.
TEST(WebPagesTest, PagesAreWellFormed) {
  Folder folder;
  Race race;
  // A name that looks like markup must be escaped; otherwise the checker would find cells closed
  // out of order.
  race.current.HorseNameText[3] = "</td><b>";
  WebWriters writers;
  for (const std::string num : {"11", "12"}) {
    race.RaceNumber(num);
    ASSERT_TRUE(writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current).ok());
    ASSERT_TRUE(writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current).ok());
    ASSERT_TRUE(writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current).ok());
  }
  common::StepFailures failures;
  testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
  // RADADOVUR_HTML_CHECK is a string literal joined to its neighbours at compile time. --page
  // checks whole documents, while --fragment takes the block file, which has no html element.
  const std::string command = "python3 " RADADOVUR_HTML_CHECK " --page " + folder.tmp.path() +
                              "/furlong_gate_yosou/20240921_nakayama_r11.txt " + folder.tmp.path() +
                              "/furlong_gate_yosou/20240921_nakayama_r12.txt " + folder.tmp.path() +
                              "/furlong_gate_wp/20240921_nakayama_pdf.txt --fragment " + folder.tmp.path() +
                              "/furlong_gate_wp/20240921-nakayama.txt";
  // A zero result means the checker accepted every file.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  // The checker itself finds an element closed out of order.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), folder.tmp.app_path() + "bad.txt",
                                      "<!DOCTYPE html>\r\n<html><body><p><b></p></b></body></html>\r\n")
                  .ok());
  EXPECT_NE(
      std::system(("python3 " RADADOVUR_HTML_CHECK " --page " + folder.tmp.path() + "/bad.txt 2>/dev/null").c_str()),
      0);
}

}  // namespace
}  // namespace radadovur::exports

namespace radadovur::exports {
namespace {

// The course word of the code table names the page files and goes into the race links: a word
// with HTML's special characters is escaped in the links; one that is no single file-name part
// is a failure of the race, and nothing is written under it.
TEST(WebPagesTest, TheCourseWordIsEscapedInLinksAndGuardedInNames) {
  struct Case {
    std::string word;
    bool written;
  };
  // The first word has HTML special characters but is acceptable. The others would climb out of
  // the folder or split the name, and the last holds a NUL, which survives only because the string
  // is built with an explicit length.
  const Case cases[] = {
      {"Na\"<>&ka", true}, {"..", false}, {"../../x", false}, {"na/ka", false}, {std::string("na\0ka", 5), false}};
  for (const Case& c : cases) {
    Folder folder;
    Race race;
    // Index 6 is the word used in file names and links.
    race.pass.Codes.cells[0][6] = c.word;
    WebWriters writers;
    const common::Status yosou = writers.WriteYosouPage(folder.tmp.app_path(), race.pass, race.current);
    const common::Status wp = writers.WriteWpBlocks(folder.tmp.app_path(), race.pass, race.current);
    const common::Status pdf = writers.WritePdfPage(folder.tmp.app_path(), race.pass, race.current);
    common::StepFailures failures;
    testing::EndPass({&writers.yosou, &writers.wp, &writers.pdf}, failures);
    std::vector<std::string> made;
    // Files anywhere under the temporary folder are collected, so a rejected word must leave none
    // at all.
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.tmp.path()))
      if (!e.is_directory()) made.push_back(e.path().string());
    if (!c.written) {
      for (const common::Status& status : {yosou, wp, pdf}) {
        EXPECT_FALSE(status.ok()) << common::Shown(c.word);
        // Each failure text quotes the word as common::Shown renders it.
        EXPECT_NE(status.ToString().find("\"" + common::Shown(c.word) + "\""), std::string::npos) << status.ToString();
      }
      EXPECT_TRUE(made.empty()) << common::Shown(c.word) << ": " << made.front();
      continue;
    }
    ASSERT_TRUE(yosou.ok() && wp.ok() && pdf.ok()) << yosou.ToString() << wp.ToString() << pdf.ToString();
    // File names keep the special characters as they are, but lower-case the word, so Na becomes
    // na.
    const std::string page = folder.Read("furlong_gate_yosou/20240921_na\"<>&ka_r11.txt");
    // In the race links the word appears escaped as entities.
    EXPECT_NE(page.find("<a href=\"" + S + "/expectation/20240921_na&quot;&lt;&gt;&amp;ka_r1.html\""),
              std::string::npos);
    // The unescaped word never appears on the page.
    EXPECT_EQ(page.find("na\"<"), std::string::npos);
    EXPECT_TRUE(folder.Has("furlong_gate_wp/20240921-na\"<>&ka.txt"));
    EXPECT_TRUE(folder.Has("furlong_gate_wp/20240921_na\"<>&ka_pdf.txt"));
  }
}

}  // namespace
}  // namespace radadovur::exports
