// The small demo week: a few races at one racecourse, with every kind of record the normal week
// delivers and every case the steps meet; a later week follows it only as a small week.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "demo/demo_folder.h"
#include "support/run_cli.h"

namespace radadovur::demo {
namespace {

// Options differ only in size, so each record type and odds record type the normal week delivers
// must appear in the small week with a count above zero; the small week also keeps two race days,
// eight races and fewer than a tenth of the normal week's runners.
TEST(SmallDemoWeek, HoldsEveryKindOfRecordAndEveryCaseOfTheNormalWeek) {
  for (const WeekState state : {WeekState::Friday, WeekState::Monday}) {
    SCOPED_TRACE(state == WeekState::Monday ? "monday" : "friday");
    WeekOptions small;
    small.state = state;
    small.size = WeekSize::Small;
    WeekOptions normal = small;
    normal.size = WeekSize::Normal;
    const World world = GenerateWorld(small);
    DemoSummary s, n;
    BuildDemoFiles(common::SystemEnv(), world, &s);
    BuildDemoFiles(common::SystemEnv(), GenerateWorld(normal), &n);
    EXPECT_EQ(s.race_days, 2);
    EXPECT_EQ(s.races, 8);
    EXPECT_LT(s.runners * 10, n.runners);
    // Each pass takes one of the small summary's maps and, by comparing its address, the normal
    // map of the same kind; a type the small map lacks reads as zero and fails.
    for (const auto* counts : {&s.records, &s.odds_records}) {
      const auto& of_normal = counts == &s.records ? n.records : n.odds_records;
      ASSERT_EQ(counts->size(), of_normal.size());
      for (const auto& [type, count] : of_normal) EXPECT_GT(counts->count(type) ? counts->at(type) : 0, 0) << type;
    }
    for (const int race : {world.cancelled_race, world.scratched_race, world.small_race, world.refund_race,
                           world.dead_heat_first, world.dead_heat_third, world.void_trifecta_race})
      EXPECT_GE(race, 0);
    EXPECT_FALSE(world.early_entry_races.empty());
    bool hurdle = false;
    for (const Race& race : world.week) hurdle = hurdle || race.spec.surface == Surface::Hurdle;
    EXPECT_TRUE(hurdle);
  }
}

TEST(SmallDemoWeek, ALaterWeekFollowsItAsASmallWeekOnly) {
  // The folder name carries the process id, and the folder is removed before and after so a run
  // starts empty and leaves nothing behind.
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("radadovur_small_week_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  ASSERT_EQ(testing::RunCli("demo '" + dir + "' --size small").exit_code, 0);
  // Week 2 without --size small must refuse with exit code 1 and the message asking for the first
  // week's size and seed.
  const auto normal = testing::RunCli("demo '" + dir + "' --week 2");
  EXPECT_EQ(normal.exit_code, 1);
  EXPECT_NE(normal.out.find("のデモは小さい週です。--size small を指定して下さい（第 1 週と同じ --size と --seed）。"),
            std::string::npos)
      << normal.out;
  const auto small = testing::RunCli("demo '" + dir + "' --week 2 --size small");
  EXPECT_EQ(small.exit_code, 0) << small.out;
  EXPECT_NE(small.out.find("小さい週"), std::string::npos) << small.out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace radadovur::demo
