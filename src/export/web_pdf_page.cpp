/*
 * Builds the printable meeting-day page one race at a time. Each Write call resolves the race and
 * its texts, then either begins the day's file with the shared page head or appends to it. It adds
 * the race's section only when a horse has predicted rank 1, and after race 12 it closes the page
 * with the shared footer.
 */
#include "export/web_pdf_page.h"

#include "export/web_html.h"
#include "export/web_wp_blocks.h"

namespace radadovur::exports {

std::string PdfPagePath(const std::string& app_path, const WebRace& web) {
  return app_path + std::string(kWpFolder) + std::string(web.race.Year()) + std::string(web.race.MonthDay()) + "_" +
         web.course_word + "_pdf.txt";
}

std::string PdfPageHead(const WebRace& web, const WebRaceTexts& texts) {
  HtmlLines out;
  WritePageTop(web, texts, /*race_page=*/false, out);
  return out.Str();
}

std::string PdfPageFooter() {
  HtmlLines out;
  WriteMaincolEnd(out);
  WriteContainerEnd(out);
  WriteFooter(/*race_page=*/false, out);
  out.Line("</body>").Line("</html>");
  return out.Str();
}

void PdfPageWriter::Write(const std::string& app_path, const results::PassData& pass,
                          const results::RaceAtHand& current, common::StepFailures& failures) {
  const std::optional<WebRace> web = WebRaceAtHand(pass, current, failures);
  if (!web) return;
  const WebRaceTexts texts = ComposeWebRaceTexts(current, *web, failures);
  const std::string path = PdfPagePath(app_path, *web);
  // Starts reports whether this call begins the day's file; only then does the head go in front of
  // the section.
  const bool appending = !files_.Starts(path);
  std::string block = appending ? std::string() : PdfPageHead(*web, texts);
  if (HasRankOne(current, *web)) {
    HtmlLines section;
    WriteRaceSection(current, *web, texts, section, failures);
    block += section.Str();
  }
  // The footer follows race 12 only on a page an earlier race began, so a page begun by race 12
  // itself gets no footer.
  if (appending && texts.WebRaceNoText == "12") block += PdfPageFooter();
  failures.Add(files_.Write(path, web->race.DayRaces(), block));
}

}  // namespace radadovur::exports
