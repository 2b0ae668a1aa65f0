#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "results/race_writer.h"

// The exports' writers of the results pass that write a file of the race alone (the meeting-day
// files go through results::DayFileWriter). One object serves one results pass.
namespace radadovur::exports {

// The race's win-bet list.
class TanshoPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "単勝買い目CSV（TANSHO）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       const results::DayTallies& tallies) override;
  void BeginPass() override { last_key_.clear(); }

 private:
  std::string last_key_;  // the race whose list was written last in this pass
};

// The race's prediction page.
class YosouPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "予想ページ（furlong_gate_yosou）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       const results::DayTallies& tallies) override;
  void BeginPass() override { last_key_.clear(); }
  void AddRaceFiles(const std::string& app_path, std::string_view race_key, const results::CodeTable& codes,
                    std::vector<std::string>& paths) override;

 private:
  std::string last_key_;  // the race written last in this pass
};

}  // namespace radadovur::exports
