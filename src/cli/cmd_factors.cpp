// radadovur-cli factors DIR turf|dirt|hurdle ITEM: factor item ITEM's grid (1..30) as the
// surface's factor weight window shows it, one row a line, cells separated by tabs, then the
// tab's explanatory text; item 12 also lists its age charts.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "common/convert.h"
#include "common/run_state.h"
#include "factors/factor_items.h"
#include "factors/factor_view.h"

namespace radadovur::cli {
namespace {

// Each grid row becomes one line of tab-separated cells, with no tab before the first cell or
// after the last.
void PrintGrid(const factors::Grid& grid) {
  for (int r = 0; r < grid.rows; ++r) {
    std::string line;
    for (int c = 0; c < grid.columns; ++c) line += (c ? "\t" : "") + grid.Cell(r, c);
    std::printf("%s\n", line.c_str());
  }
}

// The chart under its sex's name ("牡馬", "牝馬"), as the window's tab shows it.
void PrintChart(std::string_view title, const factors::AgeChart& chart) {
  std::printf("%s\n", std::string(title).c_str());
  std::string header = "月齢";
  // The header puts each series label after the 月齢 column, in the same order as the values in each
  // row below.
  for (const auto& s : chart.series) header += "\t" + s.label;
  std::printf("%s\n", header.c_str());
  for (size_t r = 0; r < chart.row_labels.size(); ++r) {
    std::string line = chart.row_labels[r];
    // Row r takes the r-th value of every series, so each series needs at least as many values as
    // there are row labels.
    for (const auto& s : chart.series) line += "\t" + common::NumberText(s.values[r]);
    std::printf("%s\n", line.c_str());
  }
}

int RunFactors(const common::Env& env, const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, "factors", {});
  if (!parsed) return kUsageExit;
  const std::vector<std::string>& operands = parsed->operands;
  // The surface and ITEM are checked here only when exactly three operands are given; other counts
  // go to ProgramFolderArgument, which is called with 3.
  if (operands.size() == 3) {
    const auto surface = factors::SurfaceByWord(operands[1]);
    const auto item = common::WholeNumber(operands[2]);
    if (!surface) return UsageError("factors", "馬場は turf、dirt、hurdle のどれかです。");
    // The dot check refuses a decimal such as "2.0" even if WholeNumber reads it, and the range
    // check refuses 0 or 31.
    if (!item || *item < 1 || *item > factors::kFactorItems || operands[2].find('.') != std::string::npos)
      return UsageError("factors", "ITEM は 1 から 30 までの数です。");
  }
  int exit_code = 0;
  const auto folder = ProgramFolderArgument(env, operands, "factors", exit_code, 3);
  if (!folder) return exit_code;
  const common::RunState& state = *folder;
  const auto surface = factors::SurfaceByWord(operands[1]);
  const auto item = common::WholeNumber(operands[2]);
  factors::FactorView view;
  // A load failure goes to stderr with the prefix 失敗 and returns exit code 1, before anything is
  // written to stdout.
  if (const common::Status loaded = factors::LoadFactorView(env, state.AppPath, *surface, view); !loaded.ok()) {
    std::fprintf(stderr, "失敗: %s\n", loaded.ToString().c_str());
    return 1;
  }
  const int k = static_cast<int>(*item);
  std::printf("%s\n", std::string(factors::ItemName(*surface, k)).c_str());
  // view.items is indexed by the item number itself, so item 5 is items[5].
  PrintGrid(view.items[static_cast<size_t>(k)]);
  // Only the age item adds the two charts, male first, then female.
  if (k == factors::kAgeItem) {
    PrintChart(factors::SexName(factors::Sex::kMale), view.male);
    PrintChart(factors::SexName(factors::Sex::kFemale), view.female);
  }
  const std::string text(factors::ExplanationText(*surface, k));
  // An empty explanation prints no line at all.
  if (!text.empty()) std::printf("%s\n", text.c_str());
  return 0;
}

}  // namespace

RADADOVUR_CLI_COMMAND(
    "factors", "factors DIR turf|dirt|hurdle ITEM",
    "因子ウエイトの窓が示す、馬場（芝 turf、ダート dirt、障害 hurdle）の因子 ITEM（1 から 30）の表と\n"
    "その説明（12 は月齢の曲線も）を表示します。",
    RunFactors);

}  // namespace radadovur::cli
