/*
 * Wrappers that read, check and replace the engine's week files through a given Env. Every read
 * starts with ReadFileBytes, so a missing file is empty bytes and OK. ReadChecked then applies a
 * per-call rule and empties the bytes on any failure, so a caller never holds a partly valid file.
 */
#include "engine/week_files.h"

#include "common/data_name.h"
#include "common/line_items.h"
#include "common/text_file.h"

namespace radadovur::engine {

common::Status ReadFileBytes(const common::Env& env, const std::string& path, std::string& bytes) {
  return common::ReadFileOrEmpty(env, path, bytes);
}

namespace {
template <typename Rule>
common::Status ReadChecked(const common::Env& env, const std::string& path, const Rule& rule, std::string& bytes) {
  common::Status status = ReadFileBytes(env, path, bytes);
  // The rule also runs on the empty bytes of a missing file; it is skipped only when the read
  // itself failed.
  if (status.ok()) status = rule();
  if (!status.ok()) bytes.clear();
  return status;
}
}  // namespace

common::Status ReadRecordFileBytes(const common::Env& env, const std::string& path, jvdata::RecordType type,
                                   std::string& bytes) {
  return ReadChecked(
      env, path, [&] { return jvdata::CheckRecordFile(path, bytes, *jvdata::StoredLayout(type)); }, bytes);
}

common::Status ReadRecordFileBytes(const common::Env& env, const std::string& path, size_t record_length,
                                   std::string& bytes) {
  return ReadChecked(
      env, path, [&] { return jvdata::CheckRecordFile(path, bytes, record_length); }, bytes);
}

common::Status ReplaceFile(const common::Env& env, const std::string& path, const std::string& bytes) {
  return common::WriteFileAtomic(env, path, bytes);
}

common::Status ReadIdList(const common::Env& env, const std::string& path, IdList list, std::vector<std::string>& ids) {
  ids.clear();
  std::string text;
  if (auto status = ReadFileBytes(env, path, text); !status.ok()) return status;
  const auto take = [&](const common::TextLine& line, const std::vector<std::string_view>& items,
                        const std::vector<bool>& quoted) {
    // Each line must carry exactly one item, and that item must be quoted; the failure names the
    // line number.
    if (items.size() != 1 || !quoted[0])
      return common::LineFailure(path, line.number, "引用符で囲んだ値が 1 つだけの行ではありません");
    const std::string_view id = items[0];
    // Exactly ten blanks, accepted only when reading the dam list.
    const bool blank = id == "          ";  // a horse without a dam, as step ② lists it
    if (!common::IsDataName(common::DataName::kKettoNum, id) && !(list == IdList::kDams && blank))
      return common::LineFailure(path, line.number,
                                 "「" + common::Shown(id) + "」は 10 桁の血統登録番号ではありません");
    ids.emplace_back(id);
    return common::Status::OK();
  };
  common::Status status = common::ForEachLine(path, text, common::LineRules{}, take);
  // Values taken from lines before a bad one are dropped, so a failing list yields no ids at all.
  if (!status.ok()) ids.clear();
  return status;
}

}  // namespace radadovur::engine
