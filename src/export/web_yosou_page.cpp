/*
 * Builds and writes the per-race prediction page as lines of HTML. Local helpers emit the fixed
 * blocks: ad units, the statistics script and the side links. YosouPage stacks those blocks after
 * the race's own section. WriteYosouPage composes the race's texts, skips a repeat of the race
 * written last, and hands the page to an atomic file write.
 */
#include "export/web_yosou_page.h"

#include <array>
#include <string_view>

#include "common/data_name.h"
#include "common/text_file.h"
#include "export/web_html.h"

namespace radadovur::exports {

namespace {

// The advertising network's unit of the given size, each line after `indent` blanks.
void WriteAdSnippet(int indent, std::string_view type, int width, int height, HtmlLines& out) {
  // The first script only sets the unit's variables inside HTML comment markers, and the second
  // loads the remote script that reads them, so the two must stay in this order.
  out.Line(indent, "<script type=\"" + std::string(type) + "\"><!--");
  out.Line(indent, "ad_publisher = \"pub-0000000000000000\";");
  out.Line(indent, "ad_slot = \"0000000000\";");
  out.Line(indent, "ad_width = " + std::to_string(width) + ";");
  out.Line(indent, "ad_height = " + std::to_string(height) + ";");
  out.Line(indent, "//-->");
  out.Line(indent, "</script>");
  out.Line(indent, "<script type=\"text/javascript\" src=\"https://ads.furlong-gate.example/show_ads.js\">");
  out.Line(indent, "</script>");
}

void WriteStatsSnippet(HtmlLines& out) {
  constexpr std::string_view kComment = "<!-- page statistics -->";
  out.Line(kComment);
  out.Line("<script type=\"text/javascript\">");
  // Picks the secure or plain host from the page's own protocol when the page loads.
  out.Line("var statsHost = ((\"https:\" == document.location.protocol) ? \"https://ssl.\" : \"http://www.\");");
  out.Line(
      "document.write(unescape(\"%3Cscript src='\" + statsHost + \"stats.furlong-gate.example/stats.js' "
      "type='text/javascript'%3E%3C/script%3E\"));");
  out.Line("</script>");
  out.Line("<script type=\"text/javascript\">");
  out.Line("try {");
  out.Line("var pageTracker = _stats._getTracker(\"FG-0000000-1\");");
  out.Line("pageTracker._trackPageview();");
  out.Line("} catch(err) {}</script>");
  out.Line(kComment).Blank();
}

void WriteSideColumn(HtmlLines& out) {
  out.Line("<div id=\"subnav\"><a href=\"" + SiteLink("/expectation") +
           "\"><img src=\"../images/links_expectation.png\" width=\"200\" height=\"50\" alt=\"競馬予想\">");
  out.Line("<div id=\"subnavTitle\"></div>");
  out.Line(4, "<ul>");
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kLinks = {{
      {"/expectation/charge.html", "競馬予想(有料版)"},
      {"/expectation/free.html", "競馬予想(一部無料版)"},
      {"/expectation/database.html", "競馬予想(過去分)"},
      {"/expectation/hitlist.html", "的中情報"},
  }};
  for (const auto& [path, text] : kLinks)
    out.Line(8, "<li><a href=\"" + SiteLink(path) + "\">" + std::string(text) + "</a></li>");
  out.Line(4, "</ul>");
  out.Line("</div><!--// subnav-->").Blank();
}

}  // namespace

namespace {

std::string PagePath(const std::string& app_path, std::string_view date, std::string_view course_word,
                     std::string_view race_no_text) {
  // app_path is joined with no separator added, so it must already end with one. For example,
  // number text 7 with course word W gives <app_path>furlong_gate_yosou/<date>_W_r7.txt.
  return app_path + std::string(kYosouFolder) + std::string(date) + "_" + std::string(course_word) + "_r" +
         std::string(race_no_text) + ".txt";
}

}  // namespace

std::string YosouPagePath(const std::string& app_path, const WebRace& web, const WebRaceTexts& texts) {
  return PagePath(app_path, web.race.race_id.substr(0, 8), web.course_word, texts.WebRaceNoText);
}

std::string YosouPagePathOfRace(const std::string& app_path, std::string_view race_key,
                                const results::CodeTable& table) {
  // The key's first eight characters are taken as the date, the next two as the racecourse code
  // and the next two as the race number. A key that fails the data-name check names no page.
  if (!common::CheckDataName(common::DataName::kRaceKey, race_key).ok()) return {};
  common::StepFailures unread;  // a word that cannot be read names no page
  // Lookup failures go to a local list rather than the caller's, because here they only mean "no
  // path". The word is then checked as well, since it becomes part of a file name.
  const std::string word = CourseWordOf(table, race_key.substr(8, 2), unread);
  if (!unread.empty() || !common::CheckDataName(common::DataName::kCourseWord, word).ok()) return {};
  return PagePath(app_path, race_key.substr(0, 8), word, WithoutLeadingZero(race_key.substr(10, 2)));
}

std::string YosouPage(const results::RaceAtHand& current, const WebRace& web, const WebRaceTexts& texts,
                      common::StepFailures& failures) {
  HtmlLines out;
  // The page is built top to bottom in one buffer, and the side column and both ad units come
  // after the main column's end. Moving a call therefore moves its block in the file.
  WritePageTop(web, texts, /*race_page=*/true, out);
  WriteRaceSection(current, web, texts, out, failures);
  WriteRaceLinkRow(web, texts, out);
  WriteMaincolEnd(out);
  WriteSideColumn(out);
  out.Line("<div id=\"submenu_ad1\">");
  WriteAdSnippet(4, "Text/javascript", 160, 600, out);
  out.Line("</div><!--// submenu_ad1-->");
  out.Line("<div id=\"mainad\">");
  WriteAdSnippet(0, "text/javascript", 728, 90, out);
  out.Line("</div><!--// mainad-->").Blank();
  WriteContainerEnd(out);
  WriteFooter(/*race_page=*/true, out);
  WriteStatsSnippet(out);
  out.Line("</body>").Line("</html>");
  return out.Str();
}

void WriteYosouPage(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& current,
                    std::string& last_key, common::StepFailures& failures) {
  const std::optional<WebRace> web = WebRaceAtHand(pass, current, failures);
  // Without a WebRace (for example, a race without runners) nothing is written; failures keeps
  // only what WebRaceAtHand put there.
  if (!web) return;
  const WebRaceTexts texts = ComposeWebRaceTexts(current, *web, failures);
  // The key joins the race id's first eight characters, the venue code and the race number, so two
  // calls for the same race in a row compare equal.
  const std::string key = std::string(web->race.race_id.substr(0, 8)) + std::string(web->race.VenueCode()) +
                          std::string(web->race.RaceNum());
  // The texts are composed before this check, so their failures are recorded even for a skipped
  // repeat. A race met again after another race is written again.
  if (key == last_key) return;
  last_key = key;
  // The page's build failures join the same list as it is assembled, and the write's status is
  // added afterwards.
  failures.Add(common::WriteFileAtomic(pass.env, YosouPagePath(app_path, *web, texts),
                                       YosouPage(current, *web, texts, failures)));
}

}  // namespace radadovur::exports
