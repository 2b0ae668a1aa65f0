/*
 * Turns the race at hand into what the web writers show. WebRaceAtHand checks the race id, the
 * race-table row, the course word and the runner count, and reports each failure before giving up
 * or capping. ComposeWebRaceTexts then derives the date, weekday, race-link classes and ticket
 * numbers from that WebRace. Data texts pass from CP932 to UTF-8 and then through HTML escaping.
 * Undecodable bytes are reported but still shown through the lossy decode, so the page is written
 * all the same.
 */
#include "export/web_race_texts.h"

#include <chrono>

#include "common/cp932.h"
#include "common/data_name.h"
#include "documents/formatters.h"
#include "documents/race_card.h"
#include "results/code_table.h"

namespace radadovur::exports {

namespace {

constexpr int kMaxHorse = 18;  // PredRank has entries 0..18

// Every byte must be '0' to '9', and an empty text counts as not all digits.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// A text that does not decode is added to failures with its shown form, and the lossy decode is
// still returned so the caller always gets a text.
std::string Utf8Of(std::string_view cp932, common::StepFailures& failures) {
  if (std::optional<std::string> utf8 = common::DecodeCp932(cp932)) return *utf8;
  failures.Add(common::Status::InvalidArgument("ウェブページの文字",
                                               "\"" + common::Shown(cp932) + "\" はシフトJISの文字ではありません"));
  return common::DecodeCp932Lossy(cp932);
}

}  // namespace

// Only these four characters are replaced and every other byte is copied as it is, so "a<b" gives
// "a&lt;b" and multibyte UTF-8 passes through untouched.
std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Lowers ASCII A to Z only; any other byte, including every multibyte UTF-8 byte, stays as it is.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string CourseWordOf(const results::CodeTable& table, std::string_view venue, common::StepFailures& failures) {
  // Column 6 of the venue's row in the code table, decoded and then lowered; the caller checks the
  // result with the name guard before using it in a file name.
  return Lower(Utf8Of(results::LookupCodeTable(table, results::kCodeVenue, venue, 6), failures));
}

// An index below zero or past the end gives an empty view rather than a failure, so a short
// per-runner array shows blank cells.
std::string_view At(const std::vector<std::string>& texts, int i) {
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? std::string_view(texts[static_cast<size_t>(i)])
                                                         : std::string_view();
}

std::string_view At(const results::FixedRunnerTexts& texts, int i) {
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? std::string_view(texts[static_cast<size_t>(i)])
                                                         : std::string_view();
}

std::string HtmlText(std::string_view cp932, common::StepFailures& failures) {
  return HtmlEscaped(Utf8Of(cp932, failures));
}

std::optional<WebRace> WebRaceAtHand(const results::PassData& pass, const results::RaceAtHand& current,
                                     common::StepFailures& failures) {
  // Checked first: with no runners, CurrentRunnerRecord would still hold an earlier race's record.
  if (current.RunnerCount <= 0) return std::nullopt;
  WebRace web;
  web.race = documents::RaceOf(current.CurrentRunnerRecord);
  if (!documents::IsListedRace(pass, current, web.race))
    return std::nullopt;  // another race's pages are not this one's
  // Only the first 16 characters are checked, and the id is cut to them afterwards, so any longer
  // tail never reaches a page or a path.
  if (common::Status named = common::CheckDataName(common::DataName::kRaceId, web.race.race_id.substr(0, 16));
      !named.ok()) {
    failures.Add(common::Status::InvalidArgument("ウェブページ", "ウェブページ: " + named.ToString()));
    return std::nullopt;
  }
  web.race.race_id = web.race.race_id.substr(0, 16);
  const std::optional<results::RaceTableRow> row = results::RaceRowOf(pass, current);
  if (!row) {
    failures.Add(
        common::Status::InvalidArgument("ウェブページ", "レース " + std::string(web.race.race_id) + ": レース表に " +
                                                            std::to_string(current.RaceIndex) + " 行目がありません"));
    return std::nullopt;
  }
  web.row = *row;
  const std::string_view venue = web.race.VenueCode();
  // Column 4 is the course name shown on pages; column 6 below is the word used in file names.
  web.course_name = HtmlText(results::LookupCodeTable(pass.Codes, results::kCodeVenue, venue, 4), failures);
  web.course_word = CourseWordOf(pass.Codes, venue, failures);
  // The word names the race's page files.
  if (common::Status named = common::CheckDataName(common::DataName::kCourseWord, web.course_word); !named.ok()) {
    failures.Add(common::Status::InvalidArgument(
        "ウェブページ", "レース " + std::string(web.race.race_id) + ": ウェブページ: " + named.ToString()));
    return std::nullopt;
  }
  web.runners = current.RunnerCount;
  // The limit is kMaxHorse, the last PredRank entry; with 20 runners a failure is reported and
  // horses 1 to 18 are still shown.
  if (web.runners > kMaxHorse) {
    failures.Add(common::Status::InvalidArgument("ウェブページ", "レース " + std::string(web.race.race_id) +
                                                                     ": 出走頭数 " + std::to_string(web.runners) +
                                                                     " 頭のうち、馬番 19 以上は載せません"));
    web.runners = kMaxHorse;
  }
  return web;
}

std::optional<std::string_view> WeekdayKanji(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  static constexpr std::array<std::string_view, 7> kKanji = {"日", "月", "火", "水", "木", "金", "土"};
  // c_encoding counts from Sunday as 0, which matches the order of kKanji, so 0 gives 日 and 6
  // gives 土.
  return kKanji[weekday(sys_days(date)).c_encoding()];
}

std::string WithoutLeadingZero(std::string_view text) {
  // Only a two-character text starting with '0' is shortened: "03" gives "3", while "0" and "012"
  // come back unchanged.
  return std::string(text.size() == 2 && text[0] == '0' ? text.substr(1) : text);
}

std::string WithoutLeadingBlank(std::string_view text) {
  return std::string(text.size() == 2 && text[0] == ' ' ? text.substr(1) : text);
}

std::string FrameText(std::string_view waku_text) {
  // "3 " gives "3" and "12" gives "12"; a one-character text is returned whole.
  return std::string(waku_text.size() >= 2 && waku_text[1] == ' ' ? waku_text.substr(0, 1) : waku_text.substr(0, 2));
}

std::optional<FrameColour> FrameColourClass(std::string_view frame) {
  static constexpr std::array<FrameColour, 8> kFrames = {{{"bgwhite", false},
                                                          {"bgblack2", true},
                                                          {"bgred", true},
                                                          {"bgblue", true},
                                                          {"bgyellow", false},
                                                          {"bggreen", true},
                                                          {"bgorange", false},
                                                          {"bgpink", false}}};
  long long number = 0;
  // A frame that does not read as a whole number, or lies outside 1 to 8, has no class. Frame 3
  // maps to index 2, which gives bgred with the white font.
  if (!documents::ReadWhole(frame, number) || number < 1 || number > 8) return std::nullopt;
  return kFrames[static_cast<size_t>(number - 1)];
}

WebRaceTexts ComposeWebRaceTexts(const results::RaceAtHand& current, const WebRace& web,
                                 common::StepFailures& failures) {
  WebRaceTexts texts;
  const documents::RaceOfRecord& race = web.race;
  const std::string id(race.race_id);
  texts.WebRaceNoText = WithoutLeadingZero(race.RaceNum());
  texts.WebNichijiText = WithoutLeadingZero(race.Nichiji());

  long long race_num = 0;
  // When the race number does not read, race_num stays 0 and all twelve links get bgnabyblue.
  documents::ReadWhole(race.RaceNum(), race_num);
  for (int k = 1; k <= 12; ++k) texts.WebRaceLinkClass[k - 1] = race_num == k ? "bgnabygreen" : "bgnabyblue";

  texts.WebMonthText = WithoutLeadingZero(race.MonthDay().substr(0, 2));
  texts.WebDayText = WithoutLeadingZero(race.MonthDay().substr(2, 2));
  // The month and day have lost their leading zero by this point, which stoi does not need. An
  // impossible date such as 2/30 leaves the weekday empty and is reported.
  if (std::optional<std::string_view> kanji =
          WeekdayKanji(std::stoi(std::string(race.Year())), static_cast<unsigned>(std::stoi(texts.WebMonthText)),
                       static_cast<unsigned>(std::stoi(texts.WebDayText)))) {
    texts.WebWeekdayText = *kanji;
  } else {
    failures.Add(common::Status::InvalidArgument("ウェブページ", "レース " + id + ": 日付が読めません"));
  }

  // The limit is six pairs, and fewer when PairCount is lower. A bad entry is reported and
  // skipped, so later pairs move up in the list.
  for (int k = 1; k <= 6 && k <= current.PairCount; ++k) {
    const std::string_view pair = At(current.UmatanKaime, k);
    if (pair.size() != 4 || !AllDigits(pair)) {
      failures.Add(common::Status::InvalidArgument("ウェブページ", "レース " + id + ": 馬単の買い目 " +
                                                                       std::to_string(k) + " \"" + common::Shown(pair) +
                                                                       "\" は2頭の馬番ではありません"));
      continue;
    }
    // Two two-digit horse numbers: "0312" gives {"3", "12"}.
    texts.WebPairNums.push_back({WithoutLeadingZero(pair.substr(0, 2)), WithoutLeadingZero(pair.substr(2, 2))});
  }

  const std::array<std::string, 7> top7 = documents::SanrenpukuTop7(current);
  for (int k = 1; k <= 7 && k <= current.TripleCount; ++k) {
    const std::string& trio = top7[static_cast<size_t>(k - 1)];
    std::string formatted;
    if (common::Status status = documents::FormatTrio(trio, &formatted); !status.ok()) {
      failures.Add(common::Status::InvalidArgument(
          "ウェブページ", "レース " + id + ": 3連複の買い目 " + std::to_string(k) + ": " + status.ToString()));
      continue;
    }
    auto part = [&formatted](size_t at) {
      // Takes two characters at offsets 0, 3 and 6 of the formatted trio and drops a leading blank
      // from each, so " 1- 2-13" gives "1", "2" and "13"; an offset past the end gives an empty
      // part.
      return WithoutLeadingBlank(at < formatted.size() ? std::string_view(formatted).substr(at, 2) : "");
    };
    texts.WebTrioNums.push_back({part(0), part(3), part(6)});
  }
  return texts;
}

}  // namespace radadovur::exports
