// The races a realtime fetch could not read, told once per cause with counts that agree with the
// requests made: a race file that lists a race twice was asked for it twice.
#include "steps/unread_races.h"

#include <gtest/gtest.h>

#include "jvlink/replay_jv_link.h"

namespace radadovur::steps {
namespace {

TEST(UnreadRaces, CountsRequestsAndRacesApartWhenARaceIsListedTwice) {
  const jvlink::ReplayJvLink link(common::SystemEnv(), "/nonexistent-recordings");
  struct Case {
    std::vector<std::pair<std::string, int64_t>> hits;  // race, request
    std::string counted;
  } cases[] = {
      // A race file of ①, where a corrected race is delivered twice in a row.
      {{{"2024080410020612", 1}, {"2024080410020612", 2}, {"2024080410020611", 3}}, "（3 回の取得、2 レース: "},
      // Several failed reads of one request: one.
      {{{"2024080410020612", 1}, {"2024080410020612", 1}, {"2024080410020611", 2}}, "（2 レース: "},
  };
  for (const Case& c : cases) {
    UnreadRaces unread;
    for (const auto& [race, request] : c.hits) unread.Add(link, race, "JVRTOpen", -113, request);
    const auto failures = unread.Failures("速報単勝オッズ（0B30）");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(
        failures[0].ToString().find("JVRTOpenエラー。RC=-113" + c.counted + "2024080410020612, 2024080410020611）"),
        std::string::npos)
        << failures[0].ToString();
  }
}

}  // namespace
}  // namespace radadovur::steps
