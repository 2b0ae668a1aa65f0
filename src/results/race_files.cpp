/*
 * Chooses for each race pass the file-name makers and bet kinds it writes, tries each with the
 * race key, and returns the names that could be made in that order (name makers first, then bet
 * lists); every name that fails goes to the caller's failures instead.
 */
#include "results/race_files.h"

#include "results/bet_kinds.h"
#include "results/bet_lists.h"
#include "results/pair_tickets.h"
#include "results/ranking.h"
#include "results/results_files.h"

namespace radadovur::results {

std::vector<std::string> RaceFileNames(RacePass pass, std::string_view race_key, const CodeTable& table,
                                       common::StepFailures& unnamed) {
  using Name = common::Status (*)(std::string_view, std::string&);
  std::vector<Name> of;
  // Bet-list names also need the code table, so they are made through BetListFileName rather than
  // the key alone.
  std::vector<BetKind> lists;
  switch (pass) {
    case RacePass::kRunnerFile: of = {RaceRunnerFileName}; break;
    case RacePass::kFigures: of = {KaimeFileName, RunnerSortFileName, LupSortFileName, UmarenSortFileName}; break;
    case RacePass::kBetLists:
      of = {UmatanSortFileName, SanrenSortFileName, SanrentanSortFileName};
      lists = {BetKind::kUmaren, BetKind::kWide, BetKind::kUmatan, BetKind::kSanrenpuku, BetKind::kSanrentan};
      break;
    case RacePass::kWriters: lists = {BetKind::kTansho}; break;
    // The rate-table pass names no race files here, so both lists stay empty and the result is
    // empty.
    case RacePass::kRateTables: break;
  }
  std::vector<std::string> names;
  // A failed name is recorded and left out rather than stopping the others.
  const auto add = [&](common::Status named, std::string& name) {
    if (named.ok()) names.push_back(std::move(name));
    else unnamed.Add(std::move(named));
  };
  for (Name file : of) {
    std::string name;
    add(file(race_key, name), name);
  }
  for (BetKind kind : lists) {
    std::string name;
    add(BetListFileName(kind, race_key, table, name), name);
  }
  return names;
}

}  // namespace radadovur::results
