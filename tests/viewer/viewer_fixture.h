/*
 * Builds the input files of the race viewer tests in a temporary app folder. RaceIdFields splits a
 * twelve-character race key into the id fields that RaceRecord and PayoutRecord hand to
 * MakeRecord. RunnerRecord turns a Runner description into a fixed-layout CP932 runner record, and
 * ViewerFolder::Runners joins such records into the race's RACE file. AllTickets, Tickets, Matrix
 * and Ranks produce the KAIME text files. Each file is written whole through WriteFileAtomic under
 * the app path, whose KAIME, RACE and UMAGOTOEXTHISWEEKN folders the ViewerFolder constructor
 * creates.
 */
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "jvdata/layout_hr.h"
#include "jvdata/layout_ra.h"
#include "results/runner_record.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"

// Hand-made files of one or two races for the race viewer: payout and race records, runner
// records, the runner sort file, ticket sort files and odds matrices.
namespace radadovur::testing {

// Race keys "YYYYMMDDVVRR" and the race-id fields of a record of that race.
inline std::vector<FieldValue> RaceIdFields(const std::string& key, const jvdata::Field& year, const jvdata::Field& md,
                                            const jvdata::Field& venue, const jvdata::Field& kaiji,
                                            const jvdata::Field& nichiji, const jvdata::Field& num) {
  // Key "202409220611" gives year "2024", month-day "0922", venue "06" and race "11". Kaiji and
  // nichiji are "04" whatever the key.
  return {{year, key.substr(0, 4)}, {md, key.substr(4, 4)},  {venue, key.substr(8, 2)}, {kaiji, "04"},
          {nichiji, "04"},          {num, key.substr(10, 2)}};
}

// A payout record of race `key` with the given entries (field, entry, value).
inline std::string PayoutRecord(const std::string& key, std::vector<FieldValue> entries,
                                const std::string& toroku = "10") {
  namespace hr = jvdata::hr;
  // The given entries follow the id fields, data category "2" and the runner count, so a test can
  // set any payout field.
  auto values = RaceIdFields(key, hr::Year, hr::MonthDay, hr::VenueCode, hr::Kaiji, hr::Nichiji, hr::RaceNum);
  values.push_back({hr::DataCategory, "2"});
  values.push_back({hr::TorokuTosu, toroku});
  for (auto& e : entries) values.push_back(std::move(e));
  return MakeRecord(jvdata::RecordType::HR, values);
}

// Gives the same id fields as PayoutRecord, but with the caller's data category and no other
// fields.
inline std::string RaceRecord(const std::string& key, const std::string& category, const std::string& toroku = "10") {
  namespace ra = jvdata::ra;
  auto values = RaceIdFields(key, ra::Year, ra::MonthDay, ra::VenueCode, ra::Kaiji, ra::Nichiji, ra::RaceNum);
  values.push_back({ra::DataCategory, category});
  values.push_back({ra::TorokuTosu, toroku});
  return MakeRecord(jvdata::RecordType::RA, values);
}

struct Runner {
  std::string key = "202409220611";
  std::string waku = "3", umaban = "05", ketto = "2021100001";
  std::string name = "テストホース";  // UTF-8
  std::string arrival = "03", popularity = "05", odds = "0123", run_time = "1345", last3f = "345";
  std::string kyori = "1600", track = "17";
  // Speeds are in km/h. Adjust plus speed is the predicted speed the second grid shows, e.g. 0.25
  // + 59.75 = 60.
  float speed = 60, agari_speed = 60, pace_speed = 60, adjust = 0;
  // Residuals and (venue, track) of runs 0, 1, 2.
  std::array<float, 3> residual = {0.5f, -1.25f, 2};
  // Run j's venue and track go to slot j of VenueCode and TrackCode, and its residual to slot 7 of
  // that run's speed results.
  std::array<std::array<std::string, 2>, 3> runs = {{{"06", "17"}, {"11", "17"}, {"05", "24"}}};
  // Five sample count texts for RunnerSampleCounts slots 0 to 4; the last one is negative.
  std::vector<std::string> counts = {"0000073", "0000010", "0000000", "0000005", "-000001"};
};

// Encodes v as four bytes with engine::PutReal and stores them in field f, at slot k of run `run`.
inline void PutReal(std::string& r, const jvdata::Field& f, uint32_t k, uint32_t run, float v) {
  char bytes[4];
  engine::PutReal(bytes, v);
  results::rr::Put(r, f, std::string_view(bytes, 4), k, run);
}

// Starts from an empty record, so every field not written here keeps the empty record's bytes.
inline std::string RunnerRecord(const Runner& s) {
  namespace rr = results::rr;
  std::string r = rr::EmptyRecord();
  const auto text = [&](const jvdata::Field& f, const std::string& utf8, uint32_t i = 0) {
    std::string bytes = common::ToCp932(utf8);
    // The CP932 bytes are padded with spaces to the field width, or cut at that width in bytes
    // when longer.
    bytes.resize(f.width, ' ');
    rr::Put(r, f, bytes, i);
  };
  text(rr::Year, s.key.substr(0, 4));
  text(rr::MonthDay, s.key.substr(4, 4));
  text(rr::RaceNum, s.key.substr(10, 2));
  text(rr::Wakuban, s.waku);
  text(rr::Umaban, s.umaban);
  text(rr::KettoNum, s.ketto);
  text(rr::HorseName, s.name);
  text(rr::KishuName, "騎手");
  text(rr::TrainerName, "調教師");
  text(rr::SireName, "父馬名");
  text(rr::Kyori, s.kyori);
  text(rr::ArrivalOrder, s.arrival);
  text(rr::WinPopularity, s.popularity);
  text(rr::WinOdds, s.odds);
  text(rr::RunTime, s.run_time);
  text(rr::Last3F, s.last3f);
  // Only runs 0 to 2 are filled; each later run keeps the empty record's bytes.
  for (uint32_t j = 0; j < 3; ++j) {
    text(rr::VenueCode, s.runs[j][0], j);
    text(rr::TrackCode, s.runs[j][1], j);
    PutReal(r, rr::RunSpeedResults, 7, j, s.residual[j]);
  }
  for (uint32_t k = 0; k < 5; ++k) rr::Put(r, rr::RunnerSampleCounts, s.counts[k], k);
  // Run 0 carries the agari, pace and overall speeds in slots 3, 4 and 6. The fixed factor weights
  // in slot 6 are the values the runner grid shows in columns 14 and 15.
  PutReal(r, rr::RunSpeedResults, 3, 0, s.agari_speed);
  PutReal(r, rr::RunSpeedResults, 4, 0, s.pace_speed);
  PutReal(r, rr::RunSpeedResults, 6, 0, s.speed);
  PutReal(r, rr::RunAgariFW, 6, 0, 1.23456f);
  PutReal(r, rr::RunPaceFW, 6, 0, -0.0005f);
  PutReal(r, rr::SpeedAdjust, 0, 0, s.adjust);
  rr::Put(r, rr::LineEnd, "\r\n");
  return r;
}

// 7 gives "07"; a number of two digits or more is returned as it is.
inline std::string TwoDigit(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Every pair (triple) of horses 1..n, ascending, as the ticket sort files list them.
inline std::vector<std::string> AllTickets(int n, int per_ticket) {
  std::vector<std::string> out;
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      // For pairs the inner triple loop is skipped, so n = 3 gives 0102, 0103 and 0203. For
      // triples n = 4 gives 010203, 010204, 010304 and 020304.
      if (per_ticket == 2) {
        out.push_back(TwoDigit(a) + TwoDigit(b));
        continue;
      }
      for (int c = b + 1; c <= n; ++c) out.push_back(TwoDigit(a) + TwoDigit(b) + TwoDigit(c));
    }
  return out;
}

// The race's folder files.
class ViewerFolder {
 public:
  ViewerFolder() : dir_("rdv_viewer") {
    for (const char* sub : {"KAIME", "RACE", "UMAGOTOEXTHISWEEKN"}) std::filesystem::create_directories(app() + sub);
  }
  std::string app() const { return dir_.app_path(); }

  // A failed write marks the test as failed but lets it go on.
  void Write(const std::string& name, const std::string& bytes) const {
    EXPECT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app() + name, bytes).ok()) << name;
  }
  // A ticket sort file ("UMARENSORT.dat", ...) of race `key`.
  void Tickets(const std::string& key, const std::string& suffix, const std::string& word,
               const std::vector<std::string>& tickets) const {
    std::string text;
    // Each line is the quoted key, word and ticket, then a score that falls by one per position
    // from 200, so the third ticket gets 198.
    for (size_t p = 0; p < tickets.size(); ++p)
      text += "\"" + key + "\",\"" + word + "\",\"" + tickets[p] + "\"," + std::to_string(200 - static_cast<int>(p)) +
              "\r\n";
    Write("KAIME/" + key + suffix, text);
  }
  // A matrix file of 19^dims lines, every cell 0 but those given (line, text).
  void Matrix(const std::string& key, const std::string& suffix, int dims,
              const std::vector<std::pair<int, std::string>>& cells) const {
    // Any dims other than 2 gives 6859 lines, and each line index given must lie below that count.
    std::vector<std::string> lines(dims == 2 ? 361 : 6859, "0");
    for (const auto& [line, value] : cells) lines[static_cast<size_t>(line)] = value;
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    Write("KAIME/" + key + suffix, text);
  }
  // The runner sort file: one line per horse with its rank text as the 4th item.
  void Ranks(const std::string& key, const std::vector<std::string>& ranks) const {
    // Line i gets index i + 1, horse number " i+1" and the rank as its fourth item. The other
    // items are fixed, and the whole text is converted to CP932.
    std::string text;
    for (size_t i = 0; i < ranks.size(); ++i)
      text += std::to_string(i + 1) + ",\"1\",\" " + std::to_string(i + 1) + "\",\"" + ranks[i] +
              "\",\"牡\",\" 3\",\"NAME\",\"55.0\",\"A\",\"A\",\"A\",\"A\",\"KISH\",\"1.36.00\",\" 999\"\r\n";
    Write("KAIME/" + key + "SORT.dat", common::ToCp932(text));
  }
  // The records are joined with no separator; each one already ends in CRLF.
  void Runners(const std::string& key, const std::vector<Runner>& runners) const {
    std::string bytes;
    for (const auto& r : runners) bytes += RunnerRecord(r);
    Write("RACE/" + key + ".dat", bytes);
  }

 private:
  // A temporary folder named "rdv_viewer", whose app path is the root of every file written here.
  TempFolder dir_;
};

}  // namespace radadovur::testing
