// Step ⑥ with every stage and writer on the demo weeks after ① ② ④ ⑤: the files of every listed
// race and every meeting day in both modes, the pass twice giving identical files, and on Monday
// the realtime results, the past results and the hit list on what the pass wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "common/cp932.h"
#include "common/text_file.h"
#include "jvdata/layout_se.h"
#include "jvdata/race_key.h"
#include "results/bet_kinds.h"
#include "results/bet_lists.h"
#include "results/code_table.h"
#include "results/runner_record.h"
#include "store/record_block.h"
#include "store/store_files.h"
#include "support/data_names.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
namespace rr = results::rr;
using Files = std::map<std::string, std::string>;

// The folders step ⑥ writes into.
constexpr const char* kOutputFolders[] = {"RACE",
                                          "KAIME",
                                          "TEKICHU",
                                          "SHUTSUBAHYO",
                                          "TANFUKU",
                                          "TANFUKU2",
                                          "TANSHO",
                                          "SOKUDO",
                                          "UMAREN",
                                          "WIDE",
                                          "UMATAN",
                                          "SANRENPUKU",
                                          "SANRENTAN",
                                          "furlong_gate_yosou",
                                          "furlong_gate_wp",
                                          "furlong_gate_pdf"};

Files Outputs(const std::string& dir) {
  Files files;
  for (const char* folder : kOutputFolders) {
    if (!fs::is_directory(dir + folder)) continue;
    for (const auto& e : fs::directory_iterator(dir + folder))
      files[std::string(folder) + "/" + e.path().filename().string()] =
          common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("<unreadable>");
  }
  return files;
}

// One demo week after ① ② ④ ⑤ and ⑥ twice, shared by the tests of its state.
struct PassedWeek {
  std::string dir;
  std::string error;
  std::string results_out;
  Files outputs;                         // after the first pass
  std::vector<std::string> differences;  // files the second pass changed, added or removed
  std::vector<std::string> keys;         // the listed races
  std::set<std::string> meeting_days;    // MeetingDayKey of every listed race
  std::set<std::string> dates;
  std::map<std::string, int> highest_horse;  // by race key, from the store's entries
  results::CodeTable codes;

  explicit PassedWeek(const std::string& state) {
    dir = (fs::temp_directory_path() / ("rdv_results_outputs_" + std::to_string(::getpid()) + "_" + state)).string() +
          "/";
    fs::remove_all(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    // ② with the cancellation processing, as the main window runs it with the option selected:
    // the scratched runner leaves a gap in its race's runner file.
    for (const std::string step : {"demo", "startup", "download", "structure", "daybefore", "predict", "results"}) {
      const std::string args = step == "demo"        ? "demo '" + dir + "' --state " + state
                               : step == "structure" ? "structure '" + dir + "' --cancel"
                                                     : step + " '" + dir + "'";
      const auto r = testing::RunCli(args);
      if (r.exit_code != 0) {
        error = step + ":\n" + r.out;
        return;
      }
      if (step == "results") results_out = r.out;
    }
    outputs = Outputs(dir);
    const auto again = testing::RunCli("results '" + dir + "'");
    if (again.exit_code != 0) error = "results again:\n" + again.out;
    const Files second = Outputs(dir);
    for (const auto& [name, bytes] : outputs)
      if (auto it = second.find(name); it == second.end() || it->second != bytes) differences.push_back(name);
    for (const auto& [name, bytes] : second)
      if (!outputs.contains(name)) differences.push_back(name);

    keys = testing::ReadQuotedValues(dir + "RACETHISWEEKN.dat");
    for (const auto& id : common::SplitLines(outputs["SOKUDO/RACEID.txt"])) {
      meeting_days.insert(id.substr(0, 14));
      dates.insert(id.substr(0, 8));
    }
    store::RecordBlock entries;
    if (!store::ReadRecordBlock(common::SystemEnv(), dir, store::kSeNew, entries).ok()) error = "no entries";
    for (size_t i = 0; i < entries.count(); ++i) {
      int& highest = highest_horse[jvdata::RaceKey(entries.Record(i))];
      highest = std::max(highest, std::stoi(jvdata::se::Umaban.Str(entries.Record(i))));
    }
    if (!results::LoadCodeTable(common::SystemEnv(), dir, codes).ok()) error = "no code table";
  }
  ~PassedWeek() { fs::remove_all(dir); }
};

PassedWeek& Week(const std::string& state) {
  static std::map<std::string, std::unique_ptr<PassedWeek>> weeks;
  auto& week = weeks[state];
  if (!week) week = std::make_unique<PassedWeek>(state);
  return *week;
}

class ResultsOutputsWeekTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { Prepare(GetParam()); }
  void Prepare(const std::string& state) {
    state_ = state;
    w_ = &Week(state);
    ASSERT_EQ(w_->error, "");
    ASSERT_GT(w_->keys.size(), 20u);
    ASSERT_GE(w_->meeting_days.size(), 2u);
  }
  bool Monday() const { return state_ == "monday"; }
  bool Has(const std::string& name) const { return w_->outputs.contains(name); }
  size_t CountIn(const std::string& folder, const std::string& pattern) const {
    const std::regex re(pattern);
    return static_cast<size_t>(std::count_if(w_->outputs.begin(), w_->outputs.end(), [&](const auto& f) {
      return f.first.starts_with(folder + "/") && std::regex_match(f.first.substr(folder.size() + 1), re);
    }));
  }
  PassedWeek* w_ = nullptr;
  std::string state_;
};

// What only the Monday week has.
class MondayOutputsWeekTest : public ResultsOutputsWeekTest {
 protected:
  void SetUp() override { Prepare("monday"); }
};

TEST_P(ResultsOutputsWeekTest, RunsWithoutFailuresAndTwiceGivesIdenticalFiles) {
  EXPECT_EQ(w_->results_out.find("失敗: "), std::string::npos) << w_->results_out;
  EXPECT_TRUE(w_->differences.empty()) << w_->differences.size() << " files differ, e.g. " << w_->differences[0];
}

// Every listed race: its runner file with one record per horse number up to the highest, this
// week's race in entry 0 (but for the stale horse, whose entry ⑤ dropped) and the past runs
// newest first; the ticket-folder file, the six sort files, the five bet lists and the win-bet list.
TEST_P(ResultsOutputsWeekTest, EveryListedRaceHasItsRunnerTicketSortAndBetFiles) {
  size_t gaps = 0, with_past_runs = 0;
  std::set<std::string> stale;
  for (const auto& key : w_->keys) {
    SCOPED_TRACE(key);
    const std::string& runners = w_->outputs["RACE/" + key + ".dat"];
    ASSERT_GT(w_->highest_horse[key], 0);
    ASSERT_EQ(runners.size(), static_cast<size_t>(w_->highest_horse[key]) * rr::kLength);
    for (size_t at = 0; at < runners.size(); at += rr::kLength) {
      const std::string_view r(runners.data() + at, rr::kLength);
      if (rr::IsGap(r)) {
        ++gaps;
        EXPECT_EQ(r.find_first_not_of('\0'), std::string_view::npos);  // never another horse's runs
        continue;
      }
      const std::string entry0 =
          rr::Text(r, rr::Year) + rr::Text(r, rr::MonthDay) + rr::Text(r, rr::VenueCode) + rr::Text(r, rr::RaceNum);
      if (entry0 != key) {
        EXPECT_LT(entry0.substr(0, 8), key.substr(0, 8));
        stale.insert(rr::KettoNum.Str(r, 0));
      }
      std::string newer = entry0.substr(0, 8);
      for (uint32_t e = 1; e < rr::kRuns; ++e) {
        const std::string date = rr::Text(r, rr::Year, e) + rr::Text(r, rr::MonthDay, e);
        if (date.find_first_not_of(' ') == std::string::npos) break;
        with_past_runs += e == 1;
        // Not strictly: the demo's past races hold a few horses twice.
        EXPECT_LE(date, newer) << "horse " << at / rr::kLength + 1 << " run " << e;
        newer = date;
      }
    }
    for (const std::string suffix : {"", "SORT", "LUPSORT", "UMARENSORT", "UMATANSORT", "SANRENSORT", "SANRENTANSORT"})
      EXPECT_FALSE(w_->outputs["KAIME/" + key + suffix + ".dat"].empty()) << suffix;
    for (results::BetKind kind :
         {results::BetKind::kUmaren, results::BetKind::kWide, results::BetKind::kUmatan, results::BetKind::kSanrenpuku,
          results::BetKind::kSanrentan, results::BetKind::kTansho})
      EXPECT_TRUE(Has(::radadovur::testing::NameOf(results::BetListFileName, kind, key, w_->codes)))
          << ::radadovur::testing::NameOf(results::BetListFileName, kind, key, w_->codes);
  }
  EXPECT_GT(gaps, 0u);  // the scratched runner
  EXPECT_LE(stale.size(), 1u);
  EXPECT_GT(with_past_runs, w_->keys.size());
  EXPECT_EQ(CountIn("furlong_gate_yosou", R"(\d{8}_[a-z]+_r\d+\.txt)"), w_->keys.size());
}

// Every meeting day: the result document, the race card, the formation documents, the win and
// place exports and the web pages in the mode's forms; the hit and rate tables on Monday only.
TEST_P(ResultsOutputsWeekTest, EveryMeetingDayHasItsDocumentsExportsAndPagesInTheModesForms) {
  const bool monday = Monday();
  for (const auto& day : w_->meeting_days) {
    SCOPED_TRACE(day);
    const std::string rcm = monday ? "RCM" : "";
    for (const std::string& name :
         {"TEKICHU/" + day + "lup" + rcm + ".txt", "TEKICHU/" + day + "lup" + rcm + "PC.txt",
          "TEKICHU/" + day + "twi" + rcm + ".txt", "SHUTSUBAHYO/" + day + "mmk" + rcm + ".txt",
          "TANFUKU/" + day + "tnfk" + rcm + ".csv", "TANFUKU2/" + day + "tnfk" + rcm + "2.csv"}) {
      EXPECT_FALSE(w_->outputs[name].empty()) << name;
    }
    const std::string other = monday ? "" : "RCM";
    for (const std::string& name :
         {"TEKICHU/" + day + "lup" + other + ".txt", "SHUTSUBAHYO/" + day + "mmk" + other + ".txt"})
      EXPECT_FALSE(Has(name)) << name;
    for (const std::string& name : {"TEKICHU/" + day + "tekichu.txt", "TEKICHU/" + day + "tekichuPC.txt",
                                    "TEKICHU/" + day + "kaiteki.txt", "TEKICHU/" + day + "kaitekiPC.txt"})
      EXPECT_EQ(Has(name), monday) << name;
  }
  for (const auto& date : w_->dates) EXPECT_TRUE(Has("SOKUDO/HR" + date + ".csv")) << date;
  EXPECT_EQ(CountIn("furlong_gate_wp", R"(\d{8}-[a-z]+\.txt)"), w_->meeting_days.size());
  EXPECT_EQ(CountIn("furlong_gate_wp", R"(\d{8}_[a-z]+_pdf\.txt)"), w_->meeting_days.size());
}

// "kaiteki.txt" shows the tier hits: some hit rate of the week is above 0.
TEST_F(MondayOutputsWeekTest, RateTablesShowTheTierHits) {
  double best = 0;
  for (const auto& day : w_->meeting_days) {
    const auto lines = common::SplitLines(w_->outputs["TEKICHU/" + day + "kaiteki.txt"]);
    ASSERT_EQ(lines.size(), 9u) << day;
    for (size_t i = 3; i < lines.size(); ++i) {
      std::vector<std::string> items;
      std::istringstream in(lines[i]);
      for (std::string item; std::getline(in, item, ',');) items.push_back(item);
      ASSERT_EQ(items.size(), 7u) << lines[i];
      for (size_t c = 4; c < 7; ++c)
        if (!items[c].empty()) best = std::max(best, std::stod(items[c]));
    }
  }
  EXPECT_GT(best, 0.0);
}

// On the files of the pass: the realtime results patch runners, the past results list the
// week's meeting days and write their speed files, the hit list writes "ATARILIST.txt".
TEST_F(MondayOutputsWeekTest, RealtimeResultsHistoryAndHitsRunOnThePassesFiles) {
  const auto realtime = testing::RunCli("realtime-results '" + w_->dir + "'");
  ASSERT_EQ(realtime.exit_code, 0) << realtime.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(realtime.out, m, std::regex(R"(速報の届いた出走馬レコード (\d+) 件)"))) << realtime.out;
  EXPECT_GT(std::stoi(m[1]), 0);

  for (const auto& date : w_->dates) fs::remove(w_->dir + "SOKUDO/HR" + date + ".csv");
  const auto history = testing::RunCli("history '" + w_->dir + "'");
  ASSERT_EQ(history.exit_code, 0) << history.out;
  for (const auto& day : w_->meeting_days) EXPECT_NE(history.out.find(day + "\n"), std::string::npos) << day;
  for (const auto& date : w_->dates) EXPECT_TRUE(fs::is_regular_file(w_->dir + "SOKUDO/HR" + date + ".csv")) << date;

  const auto hits = testing::RunCli("hits '" + w_->dir + "'");
  ASSERT_EQ(hits.exit_code, 0) << hits.out;
  EXPECT_GT(fs::file_size(w_->dir + "TEKICHU/ATARILIST.txt"), 0u);
}

INSTANTIATE_TEST_SUITE_P(DemoWeeks, ResultsOutputsWeekTest, ::testing::Values("friday", "monday"));

}  // namespace
}  // namespace radadovur
