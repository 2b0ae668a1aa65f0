#pragma once
#include <memory>
#include <string>

#include "common/status.h"
#include "export/sokudo_day_csv.h"
#include "export/tanfuku_csv.h"
#include "results/forwarding_writers.h"

// The per-race writers of the exports, for the results pass: the two win and place exports, the
// win-bet list and the daily speed file are written here; every other writer is passed on to
// `others`: ExportWriters(std::make_unique<results::NoRaceWriters>()).
//
// Each writer goes on past a line or file it cannot write and returns what failed as one status.
// One object serves one results pass (the day files it started live in it).
namespace radadovur::exports {

class ExportWriters final : public results::ForwardingRaceWriters {
 public:
  using ForwardingRaceWriters::ForwardingRaceWriters;

  common::Status WriteTanfukuCsv(const std::string& app_path, const results::PassData& pass,
                                 const results::RaceAtHand& race) override;
  common::Status WriteTanfuku2Csv(const std::string& app_path, const results::PassData& pass,
                                  const results::RaceAtHand& race) override;
  common::Status WriteTanshoCsv(const std::string& app_path, const results::PassData& pass,
                                const results::RaceAtHand& race) override;
  common::Status WriteSokudoDayCsv(const std::string& app_path, const results::PassData& pass,
                                   const results::RaceAtHand& race) override;

  void BeginPass() override {
    last_tansho_key_.clear();
    ForwardingRaceWriters::BeginPass();
  }

 protected:
  std::vector<common::DayFiles*> OwnDayFiles() override {
    return {&tanfuku_.day_files(), &tanfuku2_.day_files(), &sokudo_.day_files()};
  }

 private:
  TanfukuCsvWriter tanfuku_{kTanfuku1};
  TanfukuCsvWriter tanfuku2_{kTanfuku2};
  SokudoDayCsvWriter sokudo_;
  std::string last_tansho_key_;  // the race whose list was written last in this pass
};

}  // namespace radadovur::exports
