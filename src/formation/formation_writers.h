#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "formation/pc_document.h"
#include "formation/twi_document.h"
#include "results/race_writer.h"

// The writers of the rank-based strategy and the short hit report, for the results pass. One
// object serves one results pass at a time.
namespace radadovur::formation {

// The race's block of the formation document and, in results mode, its rows of the formation hit
// table, its hits added to the day's tallies.
class PcPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "フォーメーション文書（TEKICHU …lupPC.txt）"; }
  bool CountsHits() const override { return true; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&pc_.day_files()}; }

 private:
  PcDocumentWriter pc_;
};

// The race's block of the short hit report.
class TwiPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "的中速報（TEKICHU …twi.txt）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&twi_.day_files()}; }

 private:
  TwiDocumentWriter twi_;
};

}  // namespace radadovur::formation
