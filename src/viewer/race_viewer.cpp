#include "viewer/race_viewer.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "common/convert.h"
#include "common/cp932.h"
#include "common/data_name.h"
#include "common/env.h"
#include "common/file_system.h"
#include "common/names.h"
#include "common/record_file.h"
#include "common/step_writes.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "jvdata/layout_hr.h"
#include "jvdata/layout_ra.h"
#include "jvdata/race_key.h"
#include "results/code_table.h"
#include "results/race_list.h"
#include "results/ranking.h"
#include "results/results_files.h"
#include "results/runner_figures.h"
#include "results/runner_record.h"
#include "store/record_block.h"
#include "store/store_files.h"

namespace radadovur::viewer {
namespace {

// The predicted-rank texts of horse numbers 0 to 18.
using PredRanks = std::array<std::string, kRunnerRows>;

// The items of the race's detail line in "RACETHISWEEKNSYOSAI.dat" (CP932): the `listing`-th
// line of the key, the last one when there are fewer, as the results pass's race table takes it;
// none when the file has no line of the key.
std::vector<std::string> DetailLine(const std::string& app_path, std::string_view key, int listing,
                                    common::StepFailures& failures) {
  std::string text;
  if (common::Status status = common::ReadWholeFile(app_path + std::string(results::kRaceDetailFile), text);
      !status.ok()) {
    failures.Add(std::move(status));
    return {};
  }
  std::vector<std::string> found;
  int seen = 0;
  for (const std::string& line : common::SplitLines(text)) {
    if (line.empty()) continue;
    common::CsvItemReader reader(line);
    std::vector<std::string> items;
    std::string value;
    for (int column = 0; column <= results::kColWeatherGoing && reader.Next(value); ++column) items.push_back(value);
    if (items.empty() || items[results::kColRaceKey] != key) continue;
    found = std::move(items);
    if (++seen == listing) break;
  }
  return found;
}

std::string Item(const std::vector<std::string>& line, int column) {
  return static_cast<size_t>(column) < line.size() ? common::DisplayText(line[static_cast<size_t>(column)]) : "";
}

// The item's text followed by the race name ... distance, "m SD=", the spread and the weather
// and going; the spread is the one the results pass computed from the race's runners.
std::string Description(std::string_view item_text, const std::vector<std::string>& line, std::string_view sd) {
  std::string text(item_text);
  for (int column = results::kColRaceName; column <= results::kColKyori; ++column) text += Item(line, column);
  return text + "m SD=" + std::string(sd) + " " + Item(line, results::kColWeatherGoing);
}

// The records of a store file; a missing file has none, a damaged one none and a failure.
bool Records(const std::string& app_path, const store::StoreFile& file, store::RecordBlock& block,
             common::StepFailures& failures) {
  if (common::Status status = store::ReadRecordBlockOrEmpty(app_path, file, block); !status.ok()) {
    failures.Add(std::move(status));
    block.bytes.clear();
    return false;
  }
  return true;
}

std::vector<std::string_view> RecordsOf(const store::RecordBlock& block, std::string_view key) {
  std::vector<std::string_view> found;
  for (size_t n = 0; n < block.count(); ++n)
    if (jvdata::RaceKey(block.Record(n)) == key) found.push_back(block.Record(n));
  return found;
}

// The 4th item of each line of the race's runner sort file: predicted ranks by horse number.
// A missing file gives none; one that is there but cannot be read gives none and a failure.
PredRanks ReadPredRanks(const std::string& app_path, std::string_view key, common::StepFailures& failures) {
  PredRanks ranks;
  std::string name;
  if (!results::RunnerSortFileName(key, name).ok()) return ranks;
  std::string text;
  if (common::Status status = common::ReadFileOrEmpty(app_path + name, text); !status.ok()) {
    failures.Add(std::move(status));
    return ranks;
  }
  const std::vector<std::string> lines = common::SplitLines(text);
  for (size_t k = 1; k <= lines.size() && k < ranks.size(); ++k) {
    common::CsvItemReader reader(lines[k - 1]);
    std::string item;
    for (int n = 1; n <= 4 && reader.Next(item); ++n)
      if (n == 4) ranks[k] = item;
  }
  return ranks;
}

// The race's runner file; a missing one holds no runners.
std::string ReadRunners(const std::string& app_path, std::string_view key, common::StepFailures& failures) {
  std::string runners;
  std::string name;
  failures.Add(results::RaceRunnerFileName(key, name));
  const std::string path = app_path + name;
  if (!name.empty() && common::FileExists(path)) failures.Add(common::ReadWholeFile(path, runners));
  return runners;
}

void BuildView(const std::string& app_path, std::string_view item_text, std::string_view key, int listing,
               RaceView& view, common::StepFailures& failures) {
  const std::string runners = ReadRunners(app_path, key, failures);

  // 1. The description.
  view.text1 = Description(item_text, DetailLine(app_path, key, listing, failures), results::RaceSdCellText(runners));
  view.text1_colour = Colour::kLightGreen;

  // 2. The payout grid's headings, its cells emptied.
  LayOutPayoutGrid(view.payout);

  // 3. Payouts: the realtime records of the race when there are any, else its stored record;
  // the last record found stays on display. The tickets follow, with hits from that record.
  store::RecordBlock realtime, stored;
  Records(app_path, store::kHrRealtime, realtime, failures);
  std::vector<std::string_view> payouts = RecordsOf(realtime, key);
  if (!payouts.empty()) {
    view.text1_colour = Colour::kLightYellow;
  } else {
    Records(app_path, store::kHrThisWeek, stored, failures);
    payouts = RecordsOf(stored, key);
  }
  for (std::string_view record : payouts) FillPayoutGrid(record, view.payout);
  const std::string_view payout = payouts.empty() ? std::string_view() : payouts.back();
  for (common::Status& failure : FillTicketGrids(app_path, key, payout, view.tickets).items)
    failures.Add(std::move(failure));

  // 4. Predicted ranks from the runner sort file; a rank it does not give is empty.
  const PredRanks ranks = ReadPredRanks(app_path, key, failures);

  // 5. The runner grids emptied, then the runners, at most the grids' 18 rows.
  PrepareRunnerGrids(key, view.detail1, view.detail2);
  const auto count = static_cast<int>(runners.size() / results::rr::kLength);
  for (int k = 1; k <= std::min(count, kRunnerRows - 1); ++k) {
    const std::string_view runner =
        std::string_view(runners).substr(static_cast<size_t>(k - 1) * results::rr::kLength, results::rr::kLength);
    ShowRunner(k, runner, ranks[static_cast<size_t>(k)], results::ReliabilityMarksOf(runner), view.detail1,
               view.detail2);
  }
}

// A grid under its title as the window's captions name it.
std::string GridText(std::string_view title, const Grid& grid) {
  std::string text = "[" + std::string(title) + "]\n";
  for (int r = 0; r < grid.rows; ++r) {
    std::string line = std::to_string(r);
    bool shown = false;
    for (int c = 0; c < grid.columns; ++c) {
      const std::string& cell = grid.Text(r, c);
      const Colour colour = grid.ColourAt(r, c);
      line += "\t" + cell;
      if (colour != Colour::kWhite) line += "{" + std::string(ColourName(colour)) + "}";
      shown = shown || !cell.empty() || colour != Colour::kWhite;
    }
    if (shown) text += line + "\n";
  }
  return text;
}

}  // namespace

common::FailureReport ChooseRaceFailureReport(const std::string& app_path, const common::StepFailures& failures) {
  return common::MakeFailureReport(kChooseRaceFailureHeading, failures,
                                   results::MissingCodeTableAdvice(failures, app_path));
}

std::string RaceKeyOfItem(std::string_view item_text) {
  return std::string(item_text.substr(item_text.size() > 12 ? item_text.size() - 12 : 0));
}

common::StepFailures ShowRace(const std::string& app_path, std::string_view item_text, int listing, RaceView& view) {
  common::StepFailures failures;
  const std::string key = RaceKeyOfItem(item_text);
  // The key names the race's files: an item that ends in no race key shows nothing.
  if (common::Status named = common::CheckDataName(common::DataName::kRaceKey, key); !named.ok()) {
    failures.Add(std::move(named));
    return failures;
  }
  failures.Add(common::ReadAsWritten(app_path, std::string(kChooseRaceName),
                                     [&] { BuildView(app_path, item_text, key, listing, view, failures); }));
  return failures;
}

common::StepFailures ChooseRace(const std::string& app_path) {
  common::StepFailures failures;
  // One quoted key per race-card record of the store, in store order. A store file that cannot
  // be read leaves the list file as it is.
  store::RecordBlock races;
  if (!Records(app_path, store::kRaNew, races, failures)) return failures;
  std::string race_keys;
  for (size_t n = 0; n < races.count(); ++n)
    if (jvdata::ra::DataCategory.Of(races.Record(n)) == "2")
      race_keys += common::QuotedLine(jvdata::RaceKey(races.Record(n)));
  failures.Add(common::WriteAsStep(app_path, std::string(kRaceChoiceName), [&] {
    return results::WriteWholeFile(common::CurrentEnv(), app_path, results::kRaceListFile, race_keys);
  }));
  return failures;
}

std::string RaceViewText(const RaceView& view) {
  std::string text = "説明: " + view.text1 + "{" + std::string(ColourName(view.text1_colour)) + "}\n";
  const std::pair<std::string_view, const Grid*> grids[] = {{"配当", &view.payout},
                                                            {"出走馬 1", &view.detail1},
                                                            {"出走馬 2", &view.detail2},
                                                            {"馬連", &view.tickets.grids[kUmaren]},
                                                            {"馬単", &view.tickets.grids[kUmatan]},
                                                            {"３連複", &view.tickets.grids[kSanren]},
                                                            {"３連単", &view.tickets.grids[kSantan]}};
  for (const auto& [title, grid] : grids) text += GridText(title, *grid);
  return text;
}

std::optional<std::string> PastRunsFile(const std::string& app_path, std::string_view cell) {
  const std::string tail = engine::ExFileNameOfCell(cell);
  std::string name;
  if (tail.empty() || !engine::UmagotoExFileName(std::string_view(tail).substr(0, 10), name).ok()) return std::nullopt;
  // One that cannot be looked at is no "no file": its read names it, with the system's reason.
  if (const auto look = common::CurrentEnv().Look(app_path + name); look.ok() && !look->regular()) return std::nullopt;
  return name;
}

}  // namespace radadovur::viewer
