#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "export/web_pdf_page.h"
#include "export/web_wp_blocks.h"
#include "results/race_writer.h"

// The web pages' writers of the results pass: the race page, the block-editor mark-up and the
// printable meeting-day page. Each goes on past a line it cannot write as asked and returns what
// failed as one status. One object serves one results pass at a time (the day files it started
// live in it).
namespace radadovur::exports {

// The race's prediction page, a file of the race alone.
class YosouPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "予想ページ（furlong_gate_yosou）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  void BeginPass() override { last_key_.clear(); }
  void AddRaceFiles(const std::string& app_path, std::string_view race_key, const results::CodeTable& codes,
                    std::vector<std::string>& paths) override;

 private:
  std::string last_key_;  // the race written last in this pass
};

// The race's blocks of the day's block-editor mark-up.
class WpPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "ブロックエディタ用ページ（furlong_gate_wp）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&wp_.day_files()}; }

 private:
  WpBlocksWriter wp_;
};

// The race's part of the day's printable page.
class PdfPassWriter final : public results::RaceWriter {
 public:
  std::string_view Written() const override { return "印刷用ページ（furlong_gate_wp …_pdf.txt）"; }
  common::Status Write(const std::string& app_path, const results::PassData& pass, const results::RaceAtHand& race,
                       results::DayTallies& tallies) override;
  std::vector<common::DayFiles*> DayFiles() override { return {&pdf_.day_files()}; }

 private:
  PdfPageWriter pdf_;
};

}  // namespace radadovur::exports
