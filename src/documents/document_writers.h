#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "documents/lup_document.h"
#include "documents/race_card.h"
#include "results/race_writer.h"

// The documents' writers of the results pass: the race card, and the result document with its hit
// table. One object serves one results pass at a time (the day files it started live in it).
namespace radadovur::documents {

// The race's block of the race card.
class RaceCardPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "出馬表（SHUTSUBAHYO）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&card_.day_files()}; }

 private:
  ShutsubahyoDocumentWriter card_;
};

// The race's block of the result document and, in results mode, its hit-table rows, its hits
// added to the day's tallies.
class LupPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "予想結果文書（TEKICHU …lup.txt）"; }
  bool CountsHits() const override { return true; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&lup_.day_files()}; }

 private:
  LupDocumentWriter lup_;
};

// The failures of one writer's call as the one status the results pass records: OK when there
// are none, the failure itself when there is one, else the first one's kind with every text.
common::Status AsOneStatus(const common::StepFailures& failures);

}  // namespace radadovur::documents
