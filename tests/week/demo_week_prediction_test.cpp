// The demo week through ① ② ④ ⑤: the day-before state, the expanded records, the 30 codes of
// every coded run, the categories of this week's entries and what the model predicts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "common/names.h"
#include "common/text_file.h"
#include "demo/demo_records.h"
#include "demo/demo_world.h"
#include "engine/calculation_driver.h"
#include "engine/day_before.h"
#include "engine/ex_record.h"
#include "engine/expand_week.h"
#include "engine/stats_lookup.h"
#include "engine/weight_model.h"
#include "jvdata/layout_hr.h"
#include "jvdata/layout_ra.h"
#include "jvdata/layout_se.h"
#include "steps/day_before.h"
#include "store/store_files.h"
#include "support/data_names.h"
#include "support/quoted_values.h"
#include "support/recording_host.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
namespace ex = engine::ex;

// Maps each regular file below dir, keyed by its path relative to dir, to its bytes, so two stores
// can be compared file for file; a missing dir gives an empty map.
std::map<std::string, std::string> FilesBelow(const std::string& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).string()] = *common::ReadWholeFile(common::SystemEnv(), e.path().string());
  return files;
}

// Cuts bytes into fixed-length records and drops a short tail: 250 bytes at length 100 give two
// records, and the last 50 bytes are ignored.
std::vector<std::string> Records(const std::string& bytes, size_t length) {
  std::vector<std::string> out;
  for (size_t at = 0; at + length <= bytes.size(); at += length) out.push_back(bytes.substr(at, length));
  return out;
}

// Reads one horse's expanded-record file under app_path; a file that cannot be read counts as
// empty and gives no runs, and each whole record is parsed with ExRecord::FromBytes.
std::vector<engine::ExRecord> ExRuns(const std::string& app_path, const std::string& id) {
  std::vector<engine::ExRecord> runs;
  for (const auto& r : Records(common::ReadWholeFile(common::SystemEnv(), app_path + ::radadovur::testing::NameOf(
                                                                                         engine::UmagotoExFileName, id))
                                   .value_or(""),
                               ex::kLength))
    runs.push_back(*engine::ExRecord::FromBytes(r));
  return runs;
}

// Compares fixed-width digit text, so string order is number order: a run dated "20240804" at
// venue "05" on track "23" counts, while one at venue "11" does not.
bool Coded(const engine::ExRecord& run) {
  const std::string date = std::string(run.Text(ex::Year)) + std::string(run.Text(ex::MonthDay));
  const std::string_view venue = run.Text(ex::VenueCode), track = run.Text(ex::TrackCode);
  return date >= "20110101" && venue >= "01" && venue <= "10" && track >= "10" && track <= "59";
}

// True for an empty view as well as one of spaces only.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// One demo week after ① ② ④ ⑤, with the world it was made from.
struct PredictedWeek {
  // Always ends in "/", so store names are appended to it directly.
  std::string dir;
  demo::World world;
  std::map<std::string, std::string> after_day_before;  // the files ④ rewrites, after its first run
  engine::BuildReport build;
  engine::CalculationReport calculation;
  common::StepFailures day_before;
  std::string error;

  // Collects the umagoto folder's files as "<folder>/<name>" plus the RA and this-week race files,
  // with a missing top file as ""; the copy in DayBeforeTwiceGivesTheSameFiles is compared by
  // these same keys.
  static std::map<std::string, std::string> DayBeforeFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    const std::string entries = std::string(common::names::kUmagotoFolder) + "/";
    for (auto& [name, bytes] : FilesBelow(dir + entries)) files[entries + name] = std::move(bytes);
    for (std::string_view name : {common::names::kRaNew, engine::kRaceThisWeek})
      files[std::string(name)] = common::ReadWholeFile(common::SystemEnv(), dir + std::string(name)).value_or("");
    return files;
  }

  // ⑤ as the prediction window runs it: extracts and builder, then the calculation.
  void Predict() {
    // Builds the expanded records first; the calculation then runs only over build.horses, the
    // horses the builder wrote.
    testing::RecordingHost host;
    build = engine::ExpandThisWeek(common::SystemEnv(), dir, host);
    engine::ReferenceModel reference;
    // A model that fails to load leaves its message in error and skips the calculation, so
    // calculation keeps its earlier report.
    if (const common::Status loaded = engine::LoadReferenceModel(common::SystemEnv(), dir, reference); !loaded.ok()) {
      error = loaded.ToString();
      return;
    }
    // The lookup reads its statistics from the same store directory.
    engine::StatsLookup stats(common::SystemEnv(), dir);
    calculation = engine::RunCalculation(common::SystemEnv(), dir, build.horses, reference, stats, host);
  }

  // The pid in the folder name keeps concurrent test processes apart, and remove_all clears what
  // an earlier run left.
  PredictedWeek(const std::string& state, const std::string& name) {
    dir = (fs::temp_directory_path() / ("rdv_demo_predict_" + std::to_string(::getpid()) + "_" + name)).string() + "/";
    fs::remove_all(dir);
    ::setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    demo::WeekOptions options;
    // Any state other than "monday" yields the Friday week.
    options.state = state == "monday" ? demo::WeekState::Monday : demo::WeekState::Friday;
    world = demo::GenerateWorld(options);
    // The CLI steps run in this order; the first non-zero exit stores the step's name and output
    // in error and stops, so ④ and ⑤ never run on a half-built store.
    for (const std::string step : {"demo", "startup", "download", "structure"}) {
      // Only the demo step takes --state; the others get just the quoted folder.
      const std::string args = step == "demo" ? "demo '" + dir + "' --state " + state : step + " '" + dir + "'";
      const auto r = testing::RunCli(args);
      if (r.exit_code != 0) {
        error = step + ":\n" + r.out;
        return;
      }
    }
    testing::RecordingHost host;
    // ④ runs in-process so its failures are kept in day_before rather than only printed.
    day_before = steps::RunDayBefore({common::RunStateFor(dir), host, common::SystemEnv()});
    // Taken before ⑤ runs, so the snapshot holds exactly what ④ wrote.
    after_day_before = DayBeforeFiles(dir);
    Predict();
  }
  // Removes the whole store, configuration included.
  ~PredictedWeek() { fs::remove_all(dir); }

  // horse is an index into world.horses.
  std::string Ketto(int horse) const { return world.horses[static_cast<size_t>(horse)].ketto; }
};

class DemoWeekPrediction : public ::testing::Test {
 protected:
  // Built once on first use and shared by every test of the fixture, so the costly demo week is
  // generated once per process and removed at exit.
  static const PredictedWeek& Monday() {
    static const std::unique_ptr<PredictedWeek> week = std::make_unique<PredictedWeek>("monday", "monday");
    return *week;
  }
  void SetUp() override {
    // The streamed messages are evaluated only on failure, so front() and [0] are reached only
    // when the lists are not empty.
    ASSERT_EQ(Monday().error, "");
    ASSERT_TRUE(Monday().day_before.empty()) << Monday().day_before.Texts().front();
    ASSERT_TRUE(Monday().build.failures.empty()) << Monday().build.failures.Texts()[0];
    ASSERT_TRUE(Monday().calculation.failures.empty()) << Monday().calculation.failures.Texts()[0];
  }
};

TEST_F(DemoWeekPrediction, DayBeforeStateOfTheDemoWeek) {
  const PredictedWeek& w = Monday();
  // This week's payouts only, in race order; every race of the week paid but the cancelled one.
  std::vector<std::string> expected_keys;
  // One key per race that ran, from three slices of its RaceId; a race with run false has no
  // payout and no key.
  for (const demo::Race& race : w.world.week)
    if (race.run)
      expected_keys.push_back(race.spec.RaceId().substr(0, 8) + race.spec.RaceId().substr(8, 2) +
                              race.spec.RaceId().substr(14, 2));
  // Keys must match in race order, not just as a set.
  EXPECT_EQ(testing::ReadQuotedValues(w.dir + std::string(engine::kRaceThisWeek)), expected_keys);
  // The HR file holds exactly one record per key.
  EXPECT_EQ(
      Records(common::ReadWholeFile(common::SystemEnv(), w.dir + std::string(common::names::kHrThisWeek)).value_or(""),
              jvdata::hr::kLength)
          .size(),
      expected_keys.size());

  // Races with a payout have fine weather and good going; past races keep theirs.
  int past_other_going = 0;
  // Records with "202408" at offset 11 and data category "7" must carry "111"; every other record
  // is counted when it keeps a different value.
  for (const auto& ra : Records(w.after_day_before.at(std::string(common::names::kRaNew)), jvdata::ra::kLength)) {
    const std::string weather = ra.substr(jvdata::ra::TenkoCode.offset, 3);
    if (ra.substr(11, 6) == "202408" && jvdata::ra::DataCategory.Str(ra) == "7")
      EXPECT_EQ(weather, "111") << jvdata::ra::Year.Str(ra) << jvdata::ra::MonthDay.Str(ra);
    else past_other_going += weather != "111";
  }
  // More than 1000 kept values show ④ does not overwrite the past.
  EXPECT_GT(past_other_going, 1000);

  // The last entry of each horse: a first start weighs 440 kg, the announced rider and weight
  // before the race-day change are back.
  auto last_entry = [&](int horse) {
    // at() throws if the horse has no file in the snapshot; a file without a whole record gives
    // "".
    const auto entries =
        Records(w.after_day_before.at(std::string(common::names::kUmagotoFolder) + "/" + w.Ketto(horse) + ".dat"),
                jvdata::se::kLength);
    return entries.empty() ? std::string() : entries.back();
  };
  int first_starts = 0;
  // A horse with a race this week and no past runs is a first start.
  for (size_t h = 0; h < w.world.horses.size(); ++h) {
    const demo::Horse& horse = w.world.horses[h];
    if (horse.week_race < 0 || !horse.runs.empty()) continue;
    EXPECT_EQ(jvdata::se::Bataijuu.Str(last_entry(static_cast<int>(h))), "440") << horse.ketto;
    ++first_starts;
  }
  // More than 10 first starts, so the 440 check is not vacuous.
  EXPECT_GT(first_starts, 10);
  // The fixed demo case for the rider change: the second race's first runner.
  const demo::Runner& changed = w.world.week[1].runners[0];
  const std::string rider = last_entry(changed.horse);
  EXPECT_EQ(jvdata::se::KishuCode.Str(rider), w.world.jockeys[static_cast<size_t>(changed.jockey_before)].code);
  // Guards against a demo where both riders coincide, which would make the check above prove
  // nothing.
  EXPECT_NE(jvdata::se::KishuCode.Str(rider), w.world.jockeys[static_cast<size_t>(changed.jockey)].code);
  const demo::Runner& heavier = w.world.week[2].runners[1];
  EXPECT_EQ(std::stoi(jvdata::se::Futanjuryou.Str(last_entry(heavier.horse))), heavier.carried_before);
  // Likewise the two weights must differ for the check above to mean anything.
  EXPECT_NE(heavier.carried_before, heavier.carried);
}

TEST_F(DemoWeekPrediction, DayBeforeTwiceGivesTheSameFiles) {
  const PredictedWeek& w = Monday();
  // A copy of the store as ④ left it, and ④ run on it again.
  const std::string again = w.dir.substr(0, w.dir.size() - 1) + "_again/";
  fs::remove_all(again);
  fs::create_directories(again);
  for (const auto& [name, bytes] : w.after_day_before) {
    const std::string path = again + name;
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, bytes).ok());
  }
  // ④ also reads these two files, which the snapshot does not hold.
  for (std::string_view name : {common::names::kKettoNumList, common::names::kHrThisWeek})
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), again + std::string(name),
                                        *common::ReadWholeFile(common::SystemEnv(), w.dir + std::string(name)))
                    .ok());
  testing::RecordingHost host;
  {
    // Step ④'s reading and writing: the copy has no week's record for the step to start on.
    engine::DayBeforeInputs inputs;
    common::StepFailures damaged;
    ASSERT_TRUE(engine::ReadDayBeforeInputs(common::SystemEnv(), again, inputs, damaged).ok());
    ASSERT_TRUE(engine::WriteDayBefore(common::SystemEnv(), again, host, inputs, damaged).ok());
    ASSERT_TRUE(damaged.empty());
  }
  // A second ④ on its own output must reproduce it byte for byte.
  EXPECT_TRUE(PredictedWeek::DayBeforeFiles(again) == w.after_day_before);
  fs::remove_all(again);
}

TEST_F(DemoWeekPrediction, ExpandedRecordsMeetTheDemoCases) {
  const PredictedWeek& w = Monday();
  // The entry created before its last run's result is dropped, and said so.
  ASSERT_GE(w.world.stale_horse, 0);
  const std::string stale = w.Ketto(w.world.stale_horse);
  // Exactly one horse is dropped, the stale one.
  EXPECT_EQ(w.build.stale_dropped, std::vector<std::string>{stale});
  // Its file holds only its past runs: no record of this week's entry was added.
  EXPECT_EQ(ExRuns(w.dir, stale).size(), w.world.horses[static_cast<size_t>(w.world.stale_horse)].runs.size());

  // Runs of the race whose record never came have no race fields; the rider the package knows
  // otherwise carries the package's birth date.
  const std::string missing_date = demo::Text8(demo::DateOf(std::get<0>(w.world.missing_race)));
  const std::string& package_rider = w.world.jockeys[static_cast<size_t>(w.world.package_jockey)].code;
  int missing_runs = 0, package_rider_runs = 0;
  for (const std::string& id : w.build.horses)
    for (const engine::ExRecord& run : ExRuns(w.dir, id)) {
      const std::string date = std::string(run.Text(ex::Year)) + std::string(run.Text(ex::MonthDay));
      if (date == missing_date && run.Text(ex::VenueCode) == std::get<1>(w.world.missing_race) &&
          std::stoi(std::string(run.Text(ex::RaceNum))) == std::get<2>(w.world.missing_race)) {
        ++missing_runs;
        EXPECT_TRUE(Blank(run.Text(ex::TrackCode)) && Blank(run.Text(ex::Kyori)) && Blank(run.Text(ex::KishuBirthDate)))
            << id;
      }
      // A non-blank track leaves out the runs of the missing race, which have no rider birth date.
      if (run.Text(ex::KishuCode) == package_rider && !Blank(run.Text(ex::TrackCode))) {
        ++package_rider_runs;
        EXPECT_EQ(run.Text(ex::KishuBirthDate), demo::Text8(w.world.package_jockey_birth)) << id;
      }
    }
  // Both counts must be positive, or the checks above never ran.
  EXPECT_GT(missing_runs, 0);
  EXPECT_GT(package_rider_runs, 0);
}

TEST_F(DemoWeekPrediction, EveryCodedRunCarriesAllCodesAndEveryEntryFindsItsCategories) {
  const PredictedWeek& w = Monday();
  int entries = 0, coded_runs = 0;
  for (const std::string& id : w.build.horses) {
    const auto runs = ExRuns(w.dir, id);
    const int n = static_cast<int>(runs.size());
    // The last up to four records: n = 10 gives k = 7..10, n = 2 gives 1..2, and n = 0 runs
    // nothing.
    for (int k = std::max(1, n - 3); k <= n; ++k) {
      const engine::ExRecord& run = runs[static_cast<size_t>(k - 1)];
      if (!Coded(run)) continue;
      ++coded_runs;
      // Coded runs have track 10–59, so the text always parses.
      const int track = std::stoi(std::string(run.Text(ex::TrackCode)));
      for (int i = 1; i <= ex::kFactorItems; ++i) {
        // Item 21 beyond track 24 is the grade code alone, a blank for an ungraded race.
        if (i == 21 && track > 24) continue;
        EXPECT_FALSE(Blank(run.FactorCode(i))) << id << " run " << k << " item " << i;
      }
    }
    // Horses without records and the dropped stale horse have no entry to check.
    if (n == 0 ||
        std::find(w.build.stale_dropped.begin(), w.build.stale_dropped.end(), id) != w.build.stale_dropped.end())
      continue;
    const engine::ExRecord& entry = runs.back();
    // ASSERT ends the whole test at the first last record not of 2024.
    ASSERT_EQ(entry.Text(ex::Year), "2024") << id;
    ++entries;
    for (uint32_t i = 1; i <= ex::kFactorItems; ++i)
      EXPECT_NE(std::stoi(std::string(entry.Text(ex::FactorCategoryIndex, i))), 0)
          << id << " item " << i << " code \"" << entry.FactorCode(static_cast<int>(i)) << "\"";
  }
  // Lower bounds that show the loops covered the demo's scale.
  EXPECT_GT(entries, 1000);
  EXPECT_GT(coded_runs, 3000);
}

// This week's entries by race: the predicted whole-race speed of each runner and its placing.
struct Prediction {
  // soha is the combined value read from the speed results; finish is the placing the demo world
  // gives.
  float soha = 0;
  int finish = 0;
};

// Keyed by RaceId, so races come sorted; the list is created before any runner is added, so a race
// whose runners were all skipped stays in the map with an empty list.
std::map<std::string, std::vector<Prediction>> PredictionsByRace(const PredictedWeek& w, bool flat_only) {
  std::map<std::string, std::vector<Prediction>> races;
  for (const demo::Race& race : w.world.week) {
    if (!race.run || (flat_only && race.spec.surface == demo::Surface::Hurdle)) continue;
    auto& list = races[race.spec.RaceId()];
    for (const demo::Runner& r : race.runners) {
      if (r.scratched) continue;
      const auto runs = ExRuns(w.dir, w.Ketto(r.horse));
      if (runs.empty() || runs.back().Text(ex::Year) != "2024") continue;  // the stale entry was dropped
      // The last record is this week's entry, which carries the prediction.
      list.push_back({runs.back().Real(ex::SpeedResults, ex::kCombinedSoha), r.finish});
    }
  }
  return races;
}

TEST_F(DemoWeekPrediction, FlatPredictionsArePlausibleAndTheTopRunnerWinsMoreOftenThanChance) {
  const PredictedWeek& w = Monday();
  // Hurdle races are left out of the range check only.
  for (const auto& [race, runners] : PredictionsByRace(w, true))
    for (const Prediction& p : runners) {
      EXPECT_GE(p.soha, 50.0f) << race;
      EXPECT_LE(p.soha, 70.0f) << race;
    }
  // Example: 80 races of 12 runners give chance ≈ 6.67 and a bound ≈ 11.8, so 12 top-runner wins
  // are needed.
  double wins = 0, chance = 0;
  int races = 0;
  for (const auto& [race, runners] : PredictionsByRace(w, false)) {
    // Skips the empty lists PredictionsByRace can leave.
    if (runners.empty()) continue;
    // Among equal speeds the first runner in the list is taken.
    const auto top = std::max_element(runners.begin(), runners.end(),
                                      [](const Prediction& a, const Prediction& b) { return a.soha < b.soha; });
    wins += top->finish == 1;
    // Each race adds 1/field size: a 16-runner race adds 0.0625.
    chance += 1.0 / static_cast<double>(runners.size());
    ++races;
  }
  EXPECT_GT(races, 60);
  // Chance gives `chance` wins on average; two standard deviations above it is no luck.
  EXPECT_GT(wins, chance + 2 * std::sqrt(chance)) << wins << " wins in " << races << " races, chance " << chance;
}

TEST_F(DemoWeekPrediction, PredictingTwiceGivesTheSameExpandedRecords) {
  // Reruns ⑤ on the shared week, so tests that run later see the second run's reports.
  PredictedWeek& w = const_cast<PredictedWeek&>(Monday());
  const auto first = FilesBelow(w.dir + std::string(common::names::kUmagotoExFolder));
  // One expanded file per horse the builder reported.
  ASSERT_EQ(first.size(), w.build.horses.size());
  w.Predict();
  ASSERT_TRUE(w.calculation.failures.empty());
  // A second ⑤ must write every expanded file with the same bytes.
  EXPECT_TRUE(FilesBelow(w.dir + std::string(common::names::kUmagotoExFolder)) == first);
}

// Friday: nothing final yet; the feature races' early records of category "1" get fine weather
// and good going, the cards keep theirs, and every entry still finds its categories.
TEST(DemoFridayPrediction, CategoryOneRacesGetTheDefaultsAndEntriesTheirCategories) {
  const PredictedWeek w("friday", "friday");
  ASSERT_EQ(w.error, "");
  ASSERT_TRUE(w.day_before.empty()) << w.day_before.Texts().front();
  EXPECT_FALSE(fs::exists(w.dir + std::string(engine::kRaceThisWeek)));
  int category_one = 0;
  for (const auto& ra : Records(w.after_day_before.at(std::string(common::names::kRaNew)), jvdata::ra::kLength)) {
    if (ra.substr(11, 6) != "202408") continue;
    const std::string weather = ra.substr(jvdata::ra::TenkoCode.offset, 3);
    if (jvdata::ra::DataCategory.Str(ra) == "1") {
      EXPECT_EQ(weather, "111");
      ++category_one;
    } else {
      EXPECT_EQ(weather, "000");
    }
  }
  EXPECT_GT(category_one, 0);
  ASSERT_TRUE(w.calculation.failures.empty()) << w.calculation.failures.Texts()[0];
  for (const std::string& id : w.build.horses) {
    const auto runs = ExRuns(w.dir, id);
    if (runs.empty() || runs.back().Text(ex::Year) != "2024") continue;
    for (uint32_t i = 1; i <= ex::kFactorItems; ++i)
      EXPECT_NE(std::stoi(std::string(runs.back().Text(ex::FactorCategoryIndex, i))), 0) << id << " item " << i;
  }
}

}  // namespace
}  // namespace radadovur
