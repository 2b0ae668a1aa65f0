/*
 * Builds one odds matrix file per race and bet kind from the odds text files of this week or of
 * the realtime fetch. BuildOddsMatrices makes the folder and then runs every pass of kOddsPasses
 * in order. Each RunPass reads its whole text file and splits it into lines, then keeps only lines
 * that are a whole record of the pass's type with a usable race key. For each kept line it fills
 * one OddsMatrix, reused and cleared per record, and writes that matrix atomically. Every pass
 * adds counts and failures to one shared report, and one shared set of written names yields
 * files_written.
 */
#include "store/odds_matrix.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

#include "common/data_name.h"
#include "common/env.h"
#include "common/names.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "jvdata/odds_entry.h"
#include "jvdata/record.h"

namespace radadovur::store {
namespace {

namespace names = common::names;
namespace odds = jvdata::odds;

// Appends the value of `tenths` to `out`.
void AppendOdds(std::string& out, int32_t tenths) {
  // 16 bytes hold every digit and the sign of any int32_t, so the conversion's error code is not
  // checked; the integer part comes from tenths / 10.
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, tenths / 10);
  (void)ec;
  out.append(buf, end);
  // A fraction digit is written only when it is non-zero. For example, 123 gives "12.3", 50 gives
  // "5" and 0 gives "0".
  if (const int32_t fraction = tenths % 10; fraction != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + fraction));
  }
}

// One pass over one odds text file.
// `written_names`: the matrix files written so far (a race whose odds come twice rewrites its file).
void RunPass(const common::Env& env, const std::string& app_path, const OddsPass& pass, std::string_view file_name,
             OddsMatrixReport& report, std::set<std::string>& written_names) {
  const std::string path = app_path + std::string(file_name);
  std::string bytes;
  // A missing file is listed in missing_files and is not a failure, while any other read error
  // becomes a failure. In both cases the pass writes nothing.
  if (common::Status s = common::ReadWholeFile(env, path, bytes); !s.ok()) {
    if (s.IsNotFound()) {
      report.missing_files.emplace_back(file_name);
    } else {
      report.failures.Add(std::move(s));
    }
    return;
  }
  // One matrix per pass is sized from the family's horse count and is reused for every record of
  // the file.
  OddsMatrix matrix(odds::HorsesOf(*pass.family));
  // Only a whole record is read: a line with a byte lost or put in would give every odds after
  // the damage to the wrong tickets.
  const jvdata::Layout* layout = jvdata::DeliveredLayout(pass.type);
  int64_t skipped = 0;
  int64_t bad_lines = 0;
  int64_t first_bad_line = 0;
  int64_t line_number = 0;
  size_t start = 0;
  // Each segment up to an LF is a line. A final segment with no LF is still numbered but can never
  // be whole, and text ending in LF adds no empty line.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    // A line counts as ended only when an LF was found and a CR stands right before it, so records
    // must end in CR LF.
    const bool line_end = end < bytes.size() && line.ends_with('\r');
    start = end + 1;
    ++line_number;
    if (line_end) line.remove_suffix(1);
    // The layout length includes the CR LF. With a layout of 100 bytes, a whole line has 98 bytes
    // once the CR is removed.
    const bool whole = line_end && layout && line.size() + 2 == layout->length && jvdata::TypeOf(line) == pass.type;
    // An empty name also comes from a race key that is not digits, and such a line counts as a bad
    // line like a cut one.
    const std::string name = whole ? OddsMatrixFileName(pass, line) : std::string();
    if (name.empty()) {
      // The post-increment makes only the first bad line set first_bad_line.
      if (bad_lines++ == 0) first_bad_line = line_number;
      continue;
    }
    skipped += FillOddsMatrix(pass, line, matrix);
    ++report.records;
    // Every record rewrites its race's file, so a later record of the same race replaces the
    // earlier matrix.
    common::Status written = common::WriteFileAtomic(env, app_path + name, matrix.Text());
    if (!written.ok()) {
      report.failures.Add(std::move(written));
      continue;
    }
    // The set counts a race written twice only once. The four passes never collide in it because
    // each pass has its own suffix.
    written_names.insert(name);
  }
  // A file with damage produces at most two failures, one for its bad lines and one for its
  // skipped entries, not one failure per line.
  report.skipped_entries += skipped;
  if (bad_lines > 0)
    report.failures.Add(common::Status::Corruption(path, std::string(file_name) + ": " + std::to_string(bad_lines) +
                                                             " 行がレースの " + std::string(pass.family->spec) +
                                                             " レコードではありません（最初は " +
                                                             std::to_string(first_bad_line) + " 行目）"));
  if (skipped > 0)
    report.failures.Add(
        common::Status::Corruption(path, std::string(file_name) + ": " + std::to_string(skipped) +
                                             " 項目を飛ばしました（馬番が 1〜18 の外か、オッズが数字ではありません）"));
}

}  // namespace

const std::array<OddsPass, 4> kOddsPasses = {{
    {jvdata::RecordType::O6, &odds::kTrifecta, names::kO6ThisWeek, names::kO6Realtime, "SANRENTANODDS.dat"},
    {jvdata::RecordType::O5, &odds::kTrio, names::kO5ThisWeek, names::kO5Realtime, "SANRENODDS.dat"},
    {jvdata::RecordType::O4, &odds::kExacta, names::kO4ThisWeek, names::kO4Realtime, "UMATANODDS.dat"},
    {jvdata::RecordType::O2, &odds::kQuinella, names::kO2ThisWeek, names::kO2Realtime, "UMARENODDS.dat"},
}};

// A three-horse family gets 19 × 19 × 19 = 6859 cells and any other family gets 19 × 19 = 361. All
// cells start at 0.
OddsMatrix::OddsMatrix(uint32_t horses)
    : horses_(horses), cells_(horses == 3 ? kMatrixSide * kMatrixSide * kMatrixSide : kMatrixSide * kMatrixSide, 0) {}

void OddsMatrix::Clear() { std::fill(cells_.begin(), cells_.end(), 0); }

size_t OddsMatrix::LineOf(const std::array<int, 3>& h) const {
  size_t line = static_cast<size_t>(h[0]) * kMatrixSide + static_cast<size_t>(h[1]);
  if (horses_ == 3) line = line * kMatrixSide + static_cast<size_t>(h[2]);
  return line;
}

// The file always has exactly one line per cell, 361 or 6859 lines. Eight bytes per cell is only
// the reserve estimate.
std::string OddsMatrix::Text() const {
  std::string out;
  out.reserve(cells_.size() * 8);
  for (int32_t tenths : cells_) {
    AppendOdds(out, tenths);
    out += "\r\n";
  }
  return out;
}

int64_t FillOddsMatrix(const OddsPass& pass, std::string_view record, OddsMatrix& matrix) {
  matrix.Clear();
  int64_t skipped = 0;
  odds::EntryOdds entry;
  // Each entry slot of the family is read in turn. If a later entry names the same cell as an
  // earlier one, the later value overwrites it.
  for (uint32_t i = 0; i < pass.family->entries; ++i) {
    const odds::EntryRead read = odds::ReadEntry(*pass.family, record, i, entry);
    if (read == odds::EntryRead::kNoHorse) continue;  // names no cell
    if (read != odds::EntryRead::kOk) {
      ++skipped;
      continue;
    }
    matrix.Set(entry.horses, entry.tenths);
  }
  return skipped;
}

std::string OddsMatrixFileName(const OddsPass& pass, std::string_view record) {
  std::string race_key(odds::Year.Of(record));
  race_key.append(odds::MonthDay.Of(record)).append(odds::VenueCode.Of(record)).append(odds::RaceNum.Of(record));
  // An empty name makes RunPass treat the line as bad, so no file name is ever built from
  // non-digit text.
  if (!common::IsDataName(common::DataName::kRaceKey, race_key)) return {};
  return std::string(names::kKaimeFolder) + "/" + race_key + std::string(pass.suffix);
}

OddsMatrixReport BuildOddsMatrices(const common::Env& env, const std::string& app_path, int odds_source) {
  OddsMatrixReport report;
  // Any source other than 0 or 1 returns an empty report with no failure and no file read.
  if (odds_source != 0 && odds_source != 1) return report;
  // Start-up makes the folder; a folder deleted since is made again rather than failing every
  // race, and one that cannot be made fails the pass once.
  if (common::Status made = env.MakeFolders(app_path + std::string(names::kKaimeFolder)); !made.ok()) {
    report.failures.Add(std::move(made));
    return report;
  }
  // One set is shared by all four passes, so files_written is the total over every bet kind.
  std::set<std::string> written;
  for (const OddsPass& pass : kOddsPasses)
    RunPass(env, app_path, pass, odds_source == 0 ? pass.this_week_file : pass.realtime_file, report, written);
  report.files_written = static_cast<int64_t>(written.size());
  return report;
}

}  // namespace radadovur::store
