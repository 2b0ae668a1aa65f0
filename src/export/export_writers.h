#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "export/sokudo_day_csv.h"
#include "export/tanfuku_csv.h"
#include "results/race_writer.h"

// The exports' writers of the results pass: the two win and place exports, the win-bet list and
// the daily speed file. Each goes on past a line or file it cannot write and returns what failed
// as one status. One object serves one results pass (the day files it started live in it).
namespace radadovur::exports {

// The race's lines of a win and place export (kTanfuku1 or kTanfuku2).
class TanfukuPassWriter final : public results::RaceWriter {
 public:
  TanfukuPassWriter(const TanfukuKind& kind, std::string_view written) : csv_(kind), written_(written) {}
  std::string_view Written() const override { return written_; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&csv_.day_files()}; }

 private:
  TanfukuCsvWriter csv_;
  std::string_view written_;
};

// The race's win-bet list.
class TanshoPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "単勝買い目CSV（TANSHO）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  void BeginPass() override { last_key_.clear(); }

 private:
  std::string last_key_;  // the race whose list was written last in this pass
};

// The race's lines of the daily speed file.
class SokudoPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "速度ファイル（SOKUDO）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&sokudo_.day_files()}; }

 private:
  SokudoDayCsvWriter sokudo_;
};

}  // namespace radadovur::exports
