/*
 * Builds the meeting-day detail view from the day's files under TEKICHU. DayFile reads each file
 * into an ItemStream. A missing file gives an empty stream; any other read failure is reported.
 * Loaders then place items into fixed grid cells and set colours from the cell values. Four files
 * fill the four table grids. The result document lupRCM.txt is read once, after every race's hit
 * and runner grid has been reset to its headings. It is then walked three times, for race headers,
 * runners and hits. Each loader takes the stream by value and walks its own copy from the first
 * item.
 */
#include "history/day_detail.h"

#include "common/convert.h"
#include "common/cp932.h"
#include "common/day_files.h"
#include "history/items.h"
#include "history/meeting_day_search.h"

namespace radadovur::history {
namespace {

std::string Item(ItemStream& stream) { return common::DisplayText(stream.NextOr()); }

// The value of a cell: the decimal number at the start of its text, 0 for an empty text.
double Value(const Grid& grid, int row, int column) { return common::TextValue(grid.Text(row, column)); }

// Reads `count` items into row `row`, columns `first`.. of the grid (a row outside the grid
// drops them).
void ReadRow(ItemStream& stream, Grid& grid, int row, int first, int count) {
  for (int c = first; c < first + count; ++c) grid.Put(row, c, Item(stream));
}

// The foreground is set only when the value is strictly above the threshold and cleared otherwise.
// With a threshold of 30, a cell of exactly 30, or an empty cell (value 0), gets no colour.
void ColourAbove(Grid& grid, int row, int column, double threshold, uint32_t fore) {
  GridCell& cell = grid.At(row, column);
  cell.fore = Value(grid, row, column) > threshold ? std::optional<uint32_t>(fore) : std::nullopt;
}

// A two-digit number text: the last two digits of 100 plus the number; empty when not a number.
std::string TwoDigits(std::string_view text) {
  const auto value = common::WholeNumber(text);
  if (!value || *value < 0) return std::string();
  const std::string hundred = std::to_string(100 + *value);
  return hundred.substr(hundred.size() - 2);
}

// Ranks "01" to "05" get their own colours. Anything else, an empty text included, is bright
// white.
std::optional<uint32_t> RankColour(std::string_view two) {
  if (two == "01") return kLightYellow;
  if (two == "02") return kLightCyan;
  if (two == "03") return kLightGreen;
  if (two == "04") return kLightBlue;
  if (two == "05") return kLightMagenta;
  return kBrightWhite;
}

// The items of the day's file `name`. A day without the file shows its cells empty; one that is
// there but cannot be read (a permission, a folder in its place) is a failure, not an empty grid.
ItemStream DayFile(const common::Env& env, const std::string& app_path, std::string_view key, std::string_view name,
                   common::StepFailures& failures) {
  // A list item that ends in no meeting-day key names no file: nothing is read.
  std::string path;
  ItemStream items;
  // A naming failure returns an empty stream without reporting. After a read, only a not-found
  // status is kept out of `failures`.
  if (!common::DayFilePath(app_path, kTekichuFolder, key, name, path).ok()) return items;
  if (const common::Status read = ItemStream::Read(env, path, items); !read.IsNotFound()) failures.Add(read);
  return items;
}

// Row 0 takes six title items, then rows of eight until the stream ends or the grid's rows run
// out. Race n's point numbers come from row 4n+1 and colour the backs of row 4n-2: race 1 reads
// row 5 and colours row 2, and race 12 reads row 49 and colours row 46. The number is the text
// before the first blank within the cell's first ten characters. With no blank there, npos takes
// the whole cell. A non-number counts as 0 and so gives bright white.
void LoadTierHits(ItemStream table, Grid& grid) {
  // The day table: row 1 the title, then rows of eight up to the end (50 rows at most).
  ReadRow(table, grid, 0, 0, 6);
  for (int row = 1; row < grid.rows && !table.AtEnd(); ++row) ReadRow(table, grid, row, 0, 8);
  grid.SetWidth(2, 1100);
  grid.SetWidth(4, 1200);
  for (int n = 1; n <= kRaces; ++n)
    for (int c = 1; c <= 7; ++c) {
      const std::string& cell = grid.Text(4 * n + 1, c);
      const size_t blank = cell.substr(0, 10).find(' ');
      const auto points = common::WholeNumber(cell.substr(0, blank));
      grid.At(4 * n - 2, c).back = TierColour(c, points.value_or(0));
    }
}

void LoadTierRates(ItemStream table, Grid& grid) {
  ReadRow(table, grid, 0, 0, 6);
  // Rows 1 to 8 take seven items each. Colouring starts at row 3, and columns 4 to 6 use the lower
  // threshold.
  for (int row = 1; row <= 8; ++row) ReadRow(table, grid, row, 0, 7);
  for (int row = 3; row <= 8; ++row) {
    for (int c = 4; c <= 6; ++c) ColourAbove(grid, row, c, 30, kBlue);
    for (int c = 1; c <= 3; ++c) ColourAbove(grid, row, c, 100, kLightRed);
  }
}

void StrategyWidths(Grid& grid) {
  for (int c = 1; c <= 7; ++c) grid.SetWidth(c, 600);
  for (int c = 9; c <= 11; ++c) grid.SetWidth(c, 950);
}

// Each race takes three rows, with its payout row last. For race 1 that is rows 2 to 4, payout row
// 4; for race 12, rows 35 to 37. A positive payout colours the backs of all three rows in its
// column. A payout above 10000 also turns the payout cell's text light red.
void LoadStrategyHits(ItemStream table, Grid& grid) {
  StrategyWidths(grid);
  ReadRow(table, grid, 0, 0, 6);
  for (int row = 1; row <= 38; ++row) ReadRow(table, grid, row, 0, 12);
  for (int n = 1; n <= kRaces; ++n)
    for (int c = 1; c <= 11; ++c) {
      const double payout = Value(grid, 3 * n + 1, c);
      for (int row = 3 * n - 1; row <= 3 * n + 1; ++row)
        grid.At(row, c).back = payout > 0 ? std::optional<uint32_t>(kLightYellow) : std::nullopt;
      grid.At(3 * n + 1, c).fore = payout > 10000 ? std::optional<uint32_t>(kLightRed) : std::nullopt;
    }
}

void LoadStrategyRates(ItemStream table, Grid& grid) {
  StrategyWidths(grid);
  // This file's six title items have no grid row: they are skipped, and rows 0 to 6 take twelve
  // items each.
  table.Skip(6);
  for (int row = 0; row <= 6; ++row) ReadRow(table, grid, row, 0, 12);
  for (int c = 1; c <= 11; ++c) {
    ColourAbove(grid, 3, c, 30, kBlue);
    ColourAbove(grid, 6, c, 100, kLightRed);
  }
}

// Rows 1 to 7 are in the order of the AT codes that LoadHits uses as row numbers: code 1 is 馬連,
// codes 2 to 4 are ワイド1 to ワイド3, and code 7 is ３連単.
Grid EmptyHitGrid() {
  Grid grid(8, 4, 1, 1);
  grid.SetWidth(1, 1700);
  grid.SetWidth(2, 1700);
  const char* const rows[] = {"券種", "馬連", "ワイド1", "ワイド2", "ワイド3", "馬単", "３連複", "３連単"};
  for (int r = 0; r < 8; ++r) grid.Put(r, 0, rows[r]);
  grid.Put(0, 1, "的中順位");
  grid.Put(0, 2, "当たり目");
  grid.Put(0, 3, "配当（円）");
  return grid;
}

// Row 0 holds the headings and rows 1 to 18 one runner each. Column 6 (馬名) is 1700 twips wide,
// columns 0 to 7 otherwise 500, the rest 1000. Every runner cell starts bright white so that empty
// rows show white too.
Grid EmptyRunnerGrid() {
  Grid grid(19, 14, 1, 1);
  const char* const headings[] = {"枠・馬番", "予想順位", "単勝人気", "入線順位",   "性別",     "馬齢",     "馬名",
                                  "ハンデKg", "騎手名",   "調教師名", "推定タイム", "実タイム", "推定上3F", "実上3F"};
  for (int c = 0; c < 14; ++c) {
    grid.Put(0, c, headings[c]);
    grid.SetWidth(c, c == 6 ? 1700 : c <= 7 ? 500 : 1000);
  }
  for (int r = 1; r < 19; ++r)
    for (int c = 0; c < 14; ++c) grid.At(r, c).back = kBrightWhite;
  return grid;
}

// Each race scans forward to the next RC, so headers go to races 1 to 12 in document order. A race
// without an RC, or with an empty number, keeps only the title. After RC, two items are skipped
// and the fourth item is the race number. Items 5 to 9 are then joined with no separator, item 10
// gets "m ", item 11 follows " SD=", and item 12 comes last.
void LoadRaceHeaders(ItemStream doc, std::string_view title, DayDetail& view) {
  std::string_view item;
  for (int i = 0; i < kRaces; ++i) {
    std::string& header = view.race_headers[static_cast<size_t>(i)];
    bool found = false;
    while (doc.Next(item))
      if (item == "RC") {
        found = true;
        break;
      }
    header = std::string(title);
    if (!found) continue;
    doc.Skip(2);
    const std::string number = Item(doc);
    if (number.empty()) continue;
    header += number + "R ";
    for (int k = 5; k <= 9; ++k) header += Item(doc);
    header += Item(doc) + "m ";
    header += " SD=" + Item(doc) + " ";
    header += Item(doc);
  }
}

// The runner lines of each race into its grid, the race being the one whose "RR" came last.
void LoadRunners(ItemStream doc, DayDetail& view) {
  std::string_view item;
  int race = 0;
  // An HS line's sixteen items are read before any check, so a line that is skipped is still
  // consumed and the walk resumes after it.
  while (doc.Next(item)) {
    if (item == "RR") ++race;
    if (item != "HS") continue;
    std::array<std::string, 18> line;  // items 2..17 at their item numbers
    for (int k = 2; k <= 17; ++k) line[static_cast<size_t>(k)] = Item(doc);
    const auto row = common::WholeNumber(line[2]);
    // A line is skipped when it comes before the first RR or after the twelfth, or when item 2 is
    // not a row from 1 to 18.
    if (race < 1 || race > kRaces || line[2].empty() || !row || *row < 1 || *row > 18) continue;
    Grid& grid = view.race_runners[static_cast<size_t>(race - 1)];
    const int r = static_cast<int>(*row);
    const std::string horse = TwoDigits(line[4]);
    // Column 0 is item 3, two blanks, and the horse number from item 4 as two digits. Columns 1 to
    // 3 are items 5 to 7 as two-digit ranks with their colours. Columns 4 to 13 are items 8 to 17
    // unchanged.
    grid.Put(r, 0, line[3] + "  " + horse);
    for (int c = 1; c <= 3; ++c) {
      const std::string two = TwoDigits(line[static_cast<size_t>(c + 4)]);
      grid.Put(r, c, two);
      grid.At(r, c).back = RankColour(two);
    }
    for (int c = 4; c <= 13; ++c) grid.Put(r, c, line[static_cast<size_t>(c + 4)]);
  }
}

void LoadHits(ItemStream doc, DayDetail& view) {
  std::string_view item;
  int race = 0;
  while (doc.Next(item)) {
    if (item == "RR") ++race;
    if (item != "AT") continue;
    std::array<std::string, 7> line;
    for (int k = 2; k <= 6; ++k) line[static_cast<size_t>(k)] = Item(doc);
    const auto code = common::WholeNumber(line[3]);
    // Item 3 is the row (1 to 7), and items 4 to 6 fill columns 1 to 3. A second AT line with the
    // same code in one race overwrites the first.
    if (race < 1 || race > kRaces || line[2].empty() || !code || *code < 1 || *code > 7) continue;
    Grid& grid = view.race_hits[static_cast<size_t>(race - 1)];
    for (int c = 1; c <= 3; ++c) grid.Put(static_cast<int>(*code), c, line[static_cast<size_t>(c + 3)]);
  }
}

}  // namespace

std::string_view RatesExplanation() {
  return "回収率・的中率は一場の全レース（通常12レース）を計算対象としています。馬連・ "
         "馬単表（正順）・馬単裏（逆順）・ワイドは本線・準本線・伏兵ともに6点均等買い、3連複は7点均等買い、3連単は42点("
         "7点ｘ6順）"
         "均等買いを想定して回収率を求めています。的中率は通常一日一場の全12レースを分母として計算しています。例えば4レ"
         "ース的中して"
         "いれば4/12で的中率は "
         "33.3％となります。なお、ワイドの的中率は一レースにつき最大3点を計数しますので、的中率が100％を超える"
         "事が有りますのでご注意下さい。なお、2008年2月9日と11日の京都2回3日は続行競馬となりましたので計算が不成立とな"
         "り正確な値で"
         "はありません。また、1日12レースでない日は計算が少し正しくない場合があります。";
}

uint32_t TierColour(int column, long long points) {
  // The size of one tier per column: 馬連 and the ワイド columns 6, 馬単 12, 3連複 7, 3連単 42.
  const long long tier = column == 2 ? 12 : column == 3 ? 7 : column == 4 ? 42 : 6;
  // Tiers run 1 to tier (yellow), tier+1 to 2·tier (cyan) and 2·tier+1 to 3·tier (red). For column
  // 4 (42): 50 gives (49)/42 = 1, cyan; 127 is above 126, bright white.
  if (points < 1 || points > 3 * tier) return kBrightWhite;
  const uint32_t colours[] = {kLightYellow, kLightCyan, kLightRed};
  return colours[(points - 1) / tier];
}

DayDetail LoadDayDetail(const common::Env& env, const std::string& app_path, std::string_view list_item,
                        common::StepFailures& failures) {
  DayDetail view;
  // The key is the item's last 14 bytes, or the whole item when it is shorter. The title is cut to
  // its first 20 UTF-8 characters.
  const std::string key(list_item.size() >= 14 ? list_item.substr(list_item.size() - 14) : list_item);
  const std::string title = common::Utf8Left(list_item, 20);
  LoadTierHits(DayFile(env, app_path, key, "tekichu.txt", failures), view.tier_hits);
  LoadTierRates(DayFile(env, app_path, key, "kaiteki.txt", failures), view.tier_rates);
  view.explanation = std::string(RatesExplanation());
  LoadStrategyHits(DayFile(env, app_path, key, "tekichuPC.txt", failures), view.strategy_hits);
  LoadStrategyRates(DayFile(env, app_path, key, "kaitekiPC.txt", failures), view.strategy_rates);
  // The loaders below only put into cells. Resetting the grids first keeps races without lines at
  // their headings.
  for (int i = 0; i < kRaces; ++i) {
    view.race_hits[static_cast<size_t>(i)] = EmptyHitGrid();
    view.race_runners[static_cast<size_t>(i)] = EmptyRunnerGrid();
  }
  const ItemStream lup = DayFile(env, app_path, key, "lupRCM.txt", failures);
  LoadRaceHeaders(lup, title, view);
  LoadRunners(lup, view);
  LoadHits(lup, view);
  return view;
}

}  // namespace radadovur::history
