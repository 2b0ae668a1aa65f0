// The benchmarks' week of many racecourses a race day: twelve races at each, every race its own.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "demo/demo_folder.h"

namespace radadovur::demo {
namespace {

TEST(ManyCoursesWeek, EachRaceDayHoldsTwelveRacesAtEveryRacecourse) {
  for (const int courses : {1, kMaxCourses}) {
    SCOPED_TRACE(courses);
    WeekOptions options;
    options.state = WeekState::Monday;
    options.courses = courses;
    const World world = GenerateWorld(options);
    std::map<int, int> races_of_day;
    std::set<std::string> ids;
    for (const Race& race : world.week) {
      ++races_of_day[race.day];
      EXPECT_TRUE(ids.insert(race.spec.RaceId()).second) << race.spec.RaceId();
    }
    EXPECT_EQ(races_of_day, (std::map<int, int>{{0, 12 * courses}, {1, 12 * courses}}));
  }
  // Without the option the week keeps its three racecourses.
  EXPECT_EQ(GenerateWorld(WeekOptions{}).week.size(), 72u);
}

}  // namespace
}  // namespace radadovur::demo
