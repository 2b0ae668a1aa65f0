#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "results/day_tallies.h"
#include "results/pass_data.h"
#include "results/race_at_hand.h"
#include "results_fixture.h"

// A program folder with the ticket and bet-list folders, and a race whose runner figures are
// filled by hand (as the runner-figures stage leaves them).
namespace radadovur::testing {

class TicketsFolder : public ResultsFolder {
 protected:
  void SetUp() override {
    ResultsFolder::SetUp();
    for (const char* folder : {"UMAREN", "WIDE", "UMATAN", "SANRENPUKU", "SANRENTAN", "TEKICHU"})
      std::filesystem::create_directory(app_ + folder);
    Put("JRACODE/CodeTable.csv", SmallCodeTable());
    ASSERT_TRUE(results::LoadCodeTable(common::SystemEnv(), app_, pass_.Codes).ok());
  }

  // Race `key` as listed race 1, its runners' predicted speeds `speeds` (horse 1 first) with
  // `adjust` as their adjustments (0 when not given).
  void SetRace(const std::string& key, const std::vector<float>& speeds, const std::vector<float>& adjust = {}) {
    pass_.RaceKeyList = {"", key};
    race_.RaceIndex = 1;
    pass_.RaceCount = 1;
    race_.RunnerCount = static_cast<int32_t>(speeds.size());
    race_.CombinedSpeed.assign(speeds.size() + 1, 0);
    race_.SpeedAdjustCopy.assign(speeds.size() + 1, 0);
    race_.PredSpeed.assign(speeds.size() + 1, 0);
    for (size_t i = 0; i < speeds.size(); ++i) {
      race_.CombinedSpeed[i + 1] = speeds[i];
      race_.SpeedAdjustCopy[i + 1] = i < adjust.size() ? adjust[i] : 0.0f;
      race_.PredSpeed[i + 1] = speeds[i] + race_.SpeedAdjustCopy[i + 1];
    }
  }

  // Lines of a file (without their CR LF); a missing file gives {"<missing>"}.
  std::vector<std::string> Lines(const std::string& name) const {
    auto bytes = common::ReadWholeFile(common::SystemEnv(), app_ + name);
    if (!bytes.ok()) return {"<missing>"};
    return common::SplitLines(common::DecodeCp932Lossy(*bytes));
  }
  // A file's bytes, or "<missing>".
  std::string Bytes(const std::string& name) const {
    auto bytes = common::ReadWholeFile(common::SystemEnv(), app_ + name);
    return bytes.ok() ? *bytes : "<missing>";
  }

  results::PassData pass_{common::SystemEnv()};

  results::RaceAtHand race_;
};

}  // namespace radadovur::testing
