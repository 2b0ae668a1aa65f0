/*
 * Builds one race in memory for the web page tests. Race fills a PassData and a RaceAtHand by
 * hand, in the shape the writers read from a results pass, and RaceNumber moves it to another race
 * of the same day. Lines joins expected lines without any code page conversion.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"

// A hand-filled race for the web pages: 2024-09-21 (a Saturday) at 中山 (06), meeting 5, day 8,
// race 11 at 15:40 over 1200 m of 芝, five runners.
namespace radadovur::exports::web_fixture {

using common::ToCp932;

inline std::string RunnerRecord(const std::string& race_id) {
  // Only the race id at the front is filled; every other byte stays zero.
  std::string r(24022, '\0');
  r.replace(0, 16, race_id);
  return r;
}

struct Race {
  Race() {
    // Row 0 of the code table describes course 06. Index 6 holds the word that the web file names
    // and links use.
    pass.Codes.cells[0] = {"2001",     "06",      ToCp932("中山競馬場"), ToCp932("中"), ToCp932("中山"), ToCp932("中"),
                           "Nakayama", "Nakayama"};
    // Row 0 stays empty, and RaceIndex 1 points at the race's row.
    pass.RaceTable.resize(2);
    pass.RaceTable[1] = {"202409210611", "11", "1540", "11", "", "", "", "", ToCp932("芝"), "1200", " 5", ""};
    current.RaceIndex = 1;
    current.CurrentRunnerRecord = RunnerRecord("2024092106050811");
    current.RunnerCount = 5;
    auto per_runner = [](std::initializer_list<std::string> texts) {
      // A leading empty item makes index k belong to horse k.
      std::vector<std::string> v{""};
      for (const std::string& t : texts) v.push_back(t);
      return v;
    };
    // Frame 2 carries a trailing space, and horse 4 sits in frame 6, out of numeric order.
    current.WakuText = per_runner({"1", "2 ", "3", "6", "5"});
    // The names exercise truncation to nine characters, and the second one exercises escaping of
    // &, < and ". It also ends in six spaces, of which the pages keep three.
    current.HorseNameText = per_runner({ToCp932("サンプルホースアルファベット"), "A&<B\"Z      ", ToCp932("ガンマ"),
                                        ToCp932("デルタ"), ToCp932("イプシロン")});
    current.SexText = per_runner({ToCp932("牡"), ToCp932("牝"), ToCp932("牡"), ToCp932("セ"), ToCp932("牝")});
    // Ages "03" and "10" show as 3 and 10 on the pages.
    current.AgeText = per_runner({"03", "04", "10", "05", "03"});
    current.FutanText = per_runner({"57.0", "55.0", "58.0", "57.0", "55.0"});
    // Jockey and trainer names longer than four characters are cut to four on the pages.
    current.KishuText = per_runner(
        {ToCp932("騎手太郎次"), ToCp932("騎手"), ToCp932("騎手三"), ToCp932("騎手四郎"), ToCp932("騎手五郎丸")});
    current.TrainerText = per_runner(
        {ToCp932("調教師花子"), ToCp932("調教"), ToCp932("調教三"), ToCp932("調教四郎"), ToCp932("調教五郎丸")});
    current.PredRank[1] = " 2";
    current.PredRank[2] = " 4";
    current.PredRank[3] = " 1";
    current.PredRank[4] = " 5";
    current.PredRank[5] = " 3";
    // Ten pairs and ten triples are listed; the pages show the first six pairs and the first seven
    // triples.
    current.PairCount = 10;
    current.UmatanKaime = {"", "0302", "0301", "0102", "0305", "0304", "0205", "0105", "0104", "0204", "0504"};
    current.TripleCount = 10;
    current.SanrenpukuKaime = {"",       "010203", "010304", "020304", "010305", "020305",
                               "030405", "010204", "010205", "010405", "020405"};
  }

  // Turns the race into race `num` ("01" to "12") of the same day.
  void RaceNumber(const std::string& num) {
    // Characters 14 and 15 of the race id are the race number, and they are kept in step with the
    // race table's column.
    current.CurrentRunnerRecord.replace(14, 2, num);
    pass.RaceTable[1][results::kColRaceNum] = num;
  }

  results::PassData pass{common::SystemEnv()};
  results::RaceAtHand current;
  results::DayTallies tallies;
};

// UTF-8 lines with CR LF after each.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace radadovur::exports::web_fixture
