// radadovur-cli dump FILE: every record of a record file (or of a file of delivered records, one
// per line, of an expanded-record file or of a race's runner file) field by field, in UTF-8; a
// statistics file of the model package record by record, column by column; a weight model file
// item by item, each category with its code and value. The fields keep the layouts' names; every
// other word is Japanese.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/arguments.h"
#include "cli/cli.h"
#include "common/convert.h"
#include "common/cp932.h"
#include "common/env.h"
#include "common/package_path.h"
#include "common/status.h"
#include "common/text_file.h"
#include "engine/ex_record.h"
#include "engine/stats_layout.h"
#include "engine/stats_lookup.h"
#include "engine/weight_model.h"
#include "jvdata/record.h"
#include "results/runner_record.h"
#include "steps/week_record.h"

namespace radadovur::cli {
namespace {

// A field's text for the terminal: control characters (the line end) shown as escapes.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : common::DecodeCp932Lossy(bytes)) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\0') out += "\\0";
    else out += c;
  }
  return out;
}

// The program's own layouts hold single-precision reals among their texts.
bool IsReal(const jvdata::Layout& layout, uint32_t at) {
  if (&layout == &engine::ex::kLayout) return engine::ex::IsRealOffset(at);
  if (&layout == &results::rr::kLayout) return results::rr::IsRealOffset(at);
  return false;
}

// A field under its layout's name; what the record formats leave unnamed, the line end and the
// reserved bytes, in the user's words ("Reserved3[1]" is "予備3[1]").
std::string ShownName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kUnnamed[] = {{"LineEnd", "改行"},
                                                                               {"Reserved", "予備"}};
  if (name == "End") return "改行";  // a statistics record's terminator
  for (const auto& [layout_name, shown] : kUnnamed)
    if (name.starts_with(layout_name)) return std::string(shown) + std::string(name.substr(layout_name.size()));
  return std::string(name);
}

// "レコード 2（RA）"
std::string RecordTitle(size_t n, std::string_view spec) {
  return "レコード " + std::to_string(n) + "（" + std::string(spec) + "）";
}

void PrintRecord(const jvdata::Layout& layout, std::string_view record, const std::string& title) {
  std::printf("%s\n", title.c_str());
  for (const auto& f : jvdata::ListFields(layout, record)) {
    const auto at = static_cast<uint32_t>(f.bytes.data() - record.data());
    if (f.bytes.size() == 4 && IsReal(layout, at))  // a real, not text
      std::printf("  %s: %s\n", ShownName(f.name).c_str(), common::NumberText(engine::GetReal(f.bytes.data())).c_str());
    else std::printf("  %s: [%s]\n", ShownName(f.name).c_str(), Shown(f.bytes).c_str());
  }
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// An expanded-record file: named so, or whole 2603-byte records that begin with the entry
// record's type and end in CR LF.
bool IsExpandedRecordFile(const std::string& name, const std::string& bytes) {
  if (EndsWith(name, "EX.dat")) return true;
  const size_t length = engine::ex::kLength;
  if (bytes.size() % length != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += length)
    if (bytes.substr(at, 2) != "SE" || bytes.substr(at + length - 2, 2) != "\r\n") return false;
  return true;
}

// What follows the last whole record: a record cut short, named and not shown.
common::Status PartialRecordAtTheEnd(const std::string& name, size_t rest, size_t count) {
  if (rest == 0) return common::Status::OK();
  return common::Status::Corruption(name, "「" + common::Shown(name) + "」のレコード " + std::to_string(count) +
                                              " の後の " + std::to_string(rest) +
                                              " バイトは途中で切れたレコードです（表示しません）。");
}

// Every whole record; a partial record at the end is reported, not shown.
common::Status DumpExpandedRecords(const common::Env&, const std::string& name, const std::string& bytes) {
  const size_t length = engine::ex::kLength;
  const size_t count = bytes.size() / length;
  std::printf("%s: 展開した記録のファイル、1 レコード %zu バイト、%zu レコード\n", name.c_str(), length, count);
  for (size_t n = 1; n <= count; ++n)
    PrintRecord(engine::ex::kLayout, std::string_view(bytes).substr((n - 1) * length, length), RecordTitle(n, "EX"));
  return PartialRecordAtTheEnd(name, bytes.size() % length, count);
}

// A race's runner file ("RACE/<race>.dat"): known by its folder, or by its records whatever the
// name (whole records, each a horse number without a runner or ending in CR LF).
bool IsRunnerFile(const std::string& path, const std::string& bytes) {
  const size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash == std::string::npos ? 0 : slash);
  if (folder == "RACE" || EndsWith(folder, "/RACE")) return true;
  return results::rr::CheckRunnerFile(path, bytes).ok();
}

// Record number = horse number; a horse number without a runner is one line.
common::Status DumpRunnerFile(const common::Env&, const std::string& path, const std::string& bytes) {
  const size_t length = results::rr::kLength;
  const size_t count = bytes.size() / length;
  std::printf("%s: レースの出走馬のファイル、1 レコード（馬番）%zu バイト、%zu レコード\n", path.c_str(), length,
              count);
  for (size_t n = 1; n <= count; ++n) {
    const std::string_view record = std::string_view(bytes).substr((n - 1) * length, length);
    if (results::rr::IsGap(record)) std::printf("%s: 馬番 %zu の出走馬はいません\n", RecordTitle(n, "RR").c_str(), n);
    else
      PrintRecord(results::rr::kLayout, record,
                  "レコード " + std::to_string(n) + "（RR、馬番 " + std::to_string(n) + "）");
  }
  if (const size_t rest = bytes.size() % length) return PartialRecordAtTheEnd(path, rest, count);
  return results::rr::CheckRunnerFile(path, bytes);
}

// A record file: whole records of its stored (or delivered) length, each with the type tag. A
// stored record that was delivered short ends in blanks instead of its line end.
const jvdata::Layout* RecordFileLayout(std::string_view bytes) {
  const jvdata::RecordType type = jvdata::TypeOf(bytes);
  for (const jvdata::Layout* layout : {jvdata::StoredLayout(type), jvdata::DeliveredLayout(type)}) {
    if (layout && jvdata::CheckRecords(bytes, *layout).ok()) return layout;
  }
  return nullptr;
}

bool IsRecordFile(const std::string&, const std::string& bytes) { return RecordFileLayout(bytes) != nullptr; }

common::Status DumpRecordFile(const common::Env&, const std::string& path, const std::string& bytes) {
  const jvdata::Layout& layout = *RecordFileLayout(bytes);
  const size_t count = bytes.size() / layout.length;
  std::printf("%s: %.*s のレコードのファイル、1 レコード %u バイト、%zu レコード\n", path.c_str(),
              static_cast<int>(layout.spec.size()), layout.spec.data(), layout.length, count);
  for (size_t n = 1; n <= count; ++n)
    PrintRecord(layout, std::string_view(bytes).substr((n - 1) * layout.length, layout.length),
                RecordTitle(n, layout.spec));
  return common::Status::OK();
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The week's record of steps is text whose first line begins like a race record.
bool IsWeekRecord(const std::string& path, const std::string& bytes) {
  steps::WeekRecord record;
  return BaseName(path) == steps::kWeekRecordFile || steps::ParseWeekRecord(bytes, path, record).ok();
}

common::Status RefuseWeekRecord(const common::Env&, const std::string& path, const std::string&) {
  return common::Status::InvalidArgument(path, "「" + common::Shown(path) +
                                                   "」はレコードのファイルではありません（手順の記録 " +
                                                   std::string(steps::kWeekRecordFile) + " のテキストです）。");
}

// A statistics file: every whole record, its columns numbered from 1 ("A5", "C12"); a partial
// record at the end is named, not shown.
bool IsStatsFile(const std::string& path, const std::string&) {
  return engine::StatsFileByName(BaseName(path)) != nullptr;
}

common::Status DumpStatsFile(const common::Env&, const std::string& path, const std::string& bytes) {
  const engine::StatsFileKind& kind = *engine::StatsFileByName(BaseName(path));
  const size_t count = bytes.size() / kind.length;
  std::printf("%s: 統計のファイル（%.*s）、1 レコード %u バイト、%zu レコード\n", path.c_str(),
              static_cast<int>(kind.record_name.size()), kind.record_name.data(), kind.length, count);
  for (size_t n = 1; n <= count; ++n) {
    const std::string_view record = std::string_view(bytes).substr((n - 1) * kind.length, kind.length);
    std::printf("レコード %zu\n", n);
    for (const auto& row : kind.fields)
      for (uint32_t k = 1; k <= row.field.count; ++k) {
        const std::string name = ShownName(row.field.count > 1 ? row.name + std::to_string(k) : row.name);
        std::printf("  %s: [%s]\n", name.c_str(), Shown(engine::Column(row.field, k).Of(record)).c_str());
      }
  }
  if (const size_t rest = bytes.size() % kind.length)
    std::printf("最後の %zu バイトは途中で切れたレコードです（読みません）\n", rest);
  return common::Status::OK();
}

std::vector<std::string> ValuesOf(const std::string& text) {
  std::vector<std::string> values;
  common::CsvItemReader reader(text);
  for (std::string v; reader.Next(v);) values.push_back(v);
  return values;
}

// A weight model file: its values by item and category, beside the category codes; the counts
// and codes come from the surface's other files in the same folder.
bool IsModelFile(const std::string& path, const std::string&) {
  return engine::ModelFileByName(BaseName(path)).has_value();
}

common::Status DumpModelFile(const common::Env& env, const std::string& path, const std::string& bytes) {
  const auto model = *engine::ModelFileByName(BaseName(path));
  const engine::ModelSurface surface = model.first;
  const engine::ModelFile file = model.second;
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  auto sibling = [&](engine::ModelFile f) -> common::StatusOr<std::string> {
    if (f == file) return bytes;
    const std::string name = engine::ModelFileName(surface, f);
    return common::ReadWholeFile(env, common::ResolvePackagePath(env, folder, name.substr(name.rfind('/') + 1)));
  };
  const std::vector<std::string> values = ValuesOf(bytes);
  const auto totals_text = sibling(engine::ModelFile::kTotal);
  const auto codes_text = sibling(engine::ModelFile::kCategory);
  const std::string surface_name(engine::SurfaceName(surface));
  std::printf("%s: 予想因子ウエイトのファイル（%s）、値 %zu 個\n", path.c_str(), surface_name.c_str(), values.size());
  // The dump shows the file in any case: a counts file that is missing or cannot be read only
  // leaves the values unlabelled, and one that cannot be read is named.
  if (!totals_text.ok()) {
    if (!totals_text.status().IsNotFound()) std::printf("%s\n", totals_text.status().ToString().c_str());
    std::printf("区分の数のファイルが同じフォルダにないため、値をファイルの順に表示します\n");
    for (size_t n = 0; n < values.size(); ++n) std::printf("  %zu: [%s]\n", n + 1, values[n].c_str());
    return common::Status::OK();
  }
  const std::vector<std::string> totals = ValuesOf(*totals_text);
  const std::vector<std::string> codes = codes_text.ok() ? ValuesOf(*codes_text) : std::vector<std::string>{};
  size_t at = 0;
  for (int i = 1; i <= engine::kFactorItems; ++i) {
    const auto& item = engine::kFactorItemTable[static_cast<size_t>(i)];
    const std::string total = static_cast<size_t>(i) <= totals.size() ? totals[static_cast<size_t>(i - 1)] : "";
    std::printf("項目 %d %.*s %s（幅 %d）: 区分 %s 個\n", i, static_cast<int>(item.id.size()), item.id.data(),
                std::string(item.label).c_str(), engine::FactorCodeWidth(i), total.empty() ? "?" : total.c_str());
    if (file == engine::ModelFile::kTotal) continue;
    const int64_t n = common::WholeNumber(total).value_or(0);
    for (int64_t j = 1; j <= n; ++j, ++at) {
      const std::string code = at < codes.size() ? "[" + Shown(codes[at]) + "]" : "（コードなし）";
      if (file == engine::ModelFile::kCategory) std::printf("  %lld %s\n", static_cast<long long>(j), code.c_str());
      else
        std::printf("  %lld %s %s\n", static_cast<long long>(j), code.c_str(),
                    at < values.size() ? values[at].c_str() : "（値なし）");
    }
  }
  if (file != engine::ModelFile::kTotal && at < values.size())
    std::printf("残りの値 %zu 個（読みません）\n", values.size() - at);
  if (file != engine::ModelFile::kTotal && at > values.size())
    std::printf("ファイルが短く、値が %zu 個足りません\n", at - values.size());
  return common::Status::OK();
}

// A file of delivered records one a line: some line begins with a type the layouts know (a
// text of values, such as a list of ids, the race list or a CSV file, has none).
bool IsRecordLines(const std::string&, const std::string& bytes) {
  const auto lines = common::SplitLines(bytes);
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return jvdata::DeliveredLayout(jvdata::TypeOf(line)) != nullptr; });
}

// Each line as its layout's record (the delivered part of it); a line of a type no layout has is
// named, not shown.
common::Status DumpRecordLines(const common::Env&, const std::string& path, const std::string& bytes) {
  const auto lines = common::SplitLines(bytes);
  std::printf("%s: 1 行に 1 レコードの配信データのファイル、%zu 行\n", path.c_str(), lines.size());
  size_t unknown = 0, first_unknown = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const jvdata::Layout* layout = jvdata::DeliveredLayout(jvdata::TypeOf(lines[n]));
    if (!layout) {
      std::printf("%zu 行目: レコード種別「%s」は知らない種別です（表示しません）\n", n + 1,
                  Shown(lines[n].substr(0, 2)).c_str());
      if (unknown++ == 0) first_unknown = n + 1;
      continue;
    }
    const std::string record = lines[n] + "\r\n";
    PrintRecord(*layout, record,
                std::to_string(n + 1) + " 行目（" + std::string(layout->spec) + "、" + std::to_string(layout->length) +
                    " バイトのうち " + std::to_string(record.size()) + " バイト）");
  }
  if (unknown == 0) return common::Status::OK();
  return common::Status::InvalidArgument(path, "「" + common::Shown(path) + "」の " + std::to_string(unknown) +
                                                   " 行はレコード種別が分からないため表示しませんでした（最初は " +
                                                   std::to_string(first_unknown) + " 行目）。");
}

// The kinds of file dump reads, in the order they are told apart: by name, then by their bytes.
// Each reads the whole file and prints it; a failure is of the file's contents.
struct FileKind {
  bool (*is)(const std::string& path, const std::string& bytes);
  common::Status (*dump)(const common::Env& env, const std::string& path, const std::string& bytes);
};
constexpr FileKind kFileKinds[] = {
    {IsWeekRecord, RefuseWeekRecord}, {IsExpandedRecordFile, DumpExpandedRecords},
    {IsStatsFile, DumpStatsFile},     {IsModelFile, DumpModelFile},
    {IsRunnerFile, DumpRunnerFile},   {IsRecordFile, DumpRecordFile},
    {IsRecordLines, DumpRecordLines},
};

// The kinds of a file whose every line starts with a record kind (two capital letters or
// digits), none of which the program reads: "WH、YS"; empty for any other file.
std::string UnreadKinds(const std::string& bytes) {
  constexpr size_t kKindsNamed = 5;
  std::vector<std::string> kinds;  // in the order met
  for (const std::string& line : common::SplitLines(bytes)) {
    const auto tag = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (line.size() < 2 || !tag(line[0]) || !tag(line[1])) return {};
    if (std::find(kinds.begin(), kinds.end(), line.substr(0, 2)) == kinds.end()) kinds.push_back(line.substr(0, 2));
  }
  std::string text;
  for (size_t i = 0; i < kinds.size() && i < kKindsNamed; ++i) text += (i ? "、" : "") + kinds[i];
  if (kinds.size() > kKindsNamed) text += " ほか " + std::to_string(kinds.size() - kKindsNamed) + " 種";
  return text;
}

// The reader over a file's bytes: every record printed, or why it cannot be.
common::Status DumpBytes(const common::Env& env, const std::string& path, const std::string& bytes) {
  if (bytes.empty()) {
    std::printf("%s: 空のファイルです（レコードはありません）\n", path.c_str());
    return common::Status::OK();
  }
  for (const FileKind& kind : kFileKinds)
    if (kind.is(path, bytes)) return kind.dump(env, path, bytes);
  // Records of kinds the program does not read: every line starts with its kind, named.
  if (const std::string kinds = UnreadKinds(bytes); !kinds.empty())
    return common::Status::InvalidArgument(
        path, "「" + common::Shown(path) +
                  "」は、このプログラムが読まない種別のレコードのファイルです（レコード種別: " + kinds + "）。");
  // A text of values is no record file: one line says so, not one line per line of it.
  return common::Status::InvalidArgument(
      path,
      "「" + common::Shown(path) + "」はレコードのファイルではありません（レコード種別で始まる行がありません）。");
}

int RunDump(const common::Env& env, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    return UsageError("dump", args.empty() ? "ファイルを指定して下さい。" : "ファイルは一つだけ指定して下さい。");
  }
  common::Status status;
  if (const auto bytes = common::ReadWholeFile(env, args[0]); !bytes.ok()) status = bytes.status();
  else status = DumpBytes(env, args[0], *bytes);
  if (status.ok()) return 0;
  // Damage after the records shown ends the listing too.
  if (status.IsCorruption()) std::printf("%s\n", status.ToString().c_str());
  std::fflush(stdout);  // after what it follows, also where both go to one place
  std::fprintf(stderr, "radadovur-cli dump: %s\n", status.ToString().c_str());
  return 1;
}

}  // namespace

RADADOVUR_CLI_COMMAND(
    "dump", "dump FILE",
    "レコードのファイル（1 行に 1 レコードのファイル、展開した記録、レースの出走馬のファイル RACE/…、\n"
    "統計のファイル、ウエイトのファイルも）を項目ごとに UTF-8 で表示します。",
    RunDump);

}  // namespace radadovur::cli
