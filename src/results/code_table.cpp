#include "results/code_table.h"

#include "common/env.h"
#include "common/line_items.h"
#include "common/names.h"
#include "common/text_file.h"

namespace radadovur::results {
namespace {

constexpr std::string_view kNoNames = "コード名称なしで続けます。";
constexpr size_t kDamagedNamed = 5;  // damaged lines named one by one; the rest are counted

}  // namespace

common::Status LoadCodeTable(const common::Env& env, const std::string& app_path, CodeTable& table) {
  table = CodeTable{};
  const std::string path = app_path + std::string(common::names::kCodeTableFile);
  // Only a regular file: a folder or a pipe under that name must not stop the pass.
  const auto look = env.Look(path, common::Links::kFollow, "を読めません");
  if (!look.ok()) return look.status().WithDetail("コード表 " + look.status().ToString());
  if (look->missing())
    return common::Status::NotFound(path, "コード表 " + path + " がありません。" + std::string(kNoNames));
  if (!look->regular())
    return common::Status::IoError(path, "コード表 " + path + " はファイルではありません").OfTheSystem();
  // Missing (above) leaves the names empty and says so; one that is there but unreadable is no
  // table at all, and a table of 0 bytes is a file cut short, damage like a cut line, never a
  // table without rows.
  const auto text = common::ReadWholeFile(env, path);
  if (!text.ok()) return text.status().WithDetail("コード表 " + text.status().ToString());
  if (text->empty()) return common::Status::Corruption(path, "コード表 " + path + " は空です（0 バイト）");

  // One row a line. A line whose quoted item runs past its end (a line end inside the item)
  // or that does not hold eight items would put every later value in the wrong column: it is
  // named and its row is not used; the other rows are.
  std::vector<std::string> damaged;
  std::vector<std::string_view> items;
  std::string reason;
  int row = 0;
  bool longer = false;
  for (const common::TextLine& line : common::LinesOf(*text)) {
    if (line.text.empty()) continue;  // a blank line holds no row
    if (!common::SplitLineItems(line.text, items, &reason)) {
      damaged.push_back(std::to_string(line.number) + " 行目（" + reason + "）");
      continue;
    }
    if (items.size() != static_cast<size_t>(kCodeTableColumns)) {
      damaged.push_back(std::to_string(line.number) + " 行目（項目が " + std::to_string(items.size()) +
                        " 個あります。" + std::to_string(kCodeTableColumns) + " 個のはずです）");
      continue;
    }
    if (row == kCodeTableRows) {
      longer = true;
      break;
    }
    for (int column = 0; column < kCodeTableColumns; ++column)
      table.cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = items[static_cast<size_t>(column)];
    ++row;
  }
  std::string detail;
  if (!damaged.empty()) {
    detail = "コード表 " + path + " の次の行が壊れています: ";
    for (size_t i = 0; i < damaged.size() && i < kDamagedNamed; ++i) detail += (i ? "、" : "") + damaged[i];
    if (damaged.size() > kDamagedNamed) detail += " ほか " + std::to_string(damaged.size() - kDamagedNamed) + " 行";
    detail += "。その行は使いません。";
  }
  // The file gives no count and no end mark: a table cut at a line end shows only in the kinds it
  // lost. Every kind the program looks up has rows in the shipped table.
  std::string lost;
  for (const std::string_view kind : kLookedUpKinds) {
    bool found = false;
    for (int r = 0; r < row && !found; ++r) found = table.cells[static_cast<size_t>(r)][0] == kind;
    if (!found) lost += (lost.empty() ? "" : "、") + std::string(kind);
  }
  if (!lost.empty())
    detail += "コード表 " + path + " は途中で切れているか、行が足りません（種別 " + lost + " の行がありません）。";
  const bool damaged_rows = !detail.empty();
  if (longer)
    detail += "コード表 " + path + " は" + std::to_string(kCodeTableRows) + "行を超えています。先頭の" +
              std::to_string(kCodeTableRows) + "行だけを使います。";
  if (detail.empty()) return common::Status::OK();
  // Rows beyond the table's size are the table's rule, not damage: the first 501 serve.
  if (!damaged_rows) return common::Status::InvalidArgument(path, detail);
  return common::Status::Corruption(path, detail);
}

bool CodeTableUnusable(const common::Status& load) {
  return !load.ok() && !load.IsNotFound() && !load.IsInvalidArgument();
}

std::string UnusableCodeTableText(const common::Status& load, const std::string& app_path) {
  std::string text = load.ToString();
  if (!text.ends_with("。")) text += "。";
  // A permission or a folder in its place: the reason tells what to mend. Damage is mended from
  // where the table comes from.
  if (load.error_number() != 0) return text;
  return text + CodeTableRemedy(app_path);
}

std::string CodeTableRemedy(const std::string& app_path) {
  return "コード表 " + std::string(common::names::kCodeTableFile) +
         " はモデルパッケージ（予想因子ウエイト）と一緒に配られるファイルです。パッケージの JRACODE/CodeTable.csv "
         "をフォルダ「" +
         common::Shown(app_path + std::string(common::names::kCodeTableFolder)) +
         "」に置き直してから、もう一度実行して下さい（デモのフォルダなら radadovur-cli demo で置き直せます）。";
}

std::string MissingCodeTableAdvice(const common::StepFailures& failures, const std::string& app_path) {
  for (const common::Status& failure : failures.items) {
    if (failure.IsSkipped()) continue;
    if (failure.IsNotFound() && failure.path() == app_path + std::string(common::names::kCodeTableFile))
      return CodeTableRemedy(app_path);
    break;
  }
  return {};
}

std::string LookupCodeTable(const CodeTable& table, std::string_view kind, std::string_view code, int column) {
  if (column < 0 || column >= kCodeTableColumns) return {};
  // Every row is scanned: the last matching row decides.
  const std::string* result = nullptr;
  for (const auto& row : table.cells)
    if (row[0] == kind && row[1] == code) result = &row[column];
  return result ? *result : std::string();
}

}  // namespace radadovur::results
