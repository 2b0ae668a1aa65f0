/*
 * Reads and writes the demo's mark file, and decides from a folder's listing and its mark whether
 * the folder is nobody's, the demo's or someone else's. InspectFolder lists the folder and calls
 * ReadMarker only when the mark file is present. ReadMarker feeds each line to a callback that
 * fills a DemoMark. WriteMarker turns a DemoMark back into the same line forms, and ParseSeed is
 * the number rule both sides share.
 */
#include "demo/demo_marker.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "common/data_name.h"
#include "common/env.h"
#include "common/folder_lock.h"
#include "common/line_items.h"
#include "common/text_file.h"
#include "demo/demo_world.h"

namespace radadovur::demo {
namespace {

// A listed path is names of single components joined by "/": never absolute, never "..".
common::Status CheckListedPath(std::string_view path) {
  // Each component runs from `at` to the next slash, or to the end after the last one. For "a/b",
  // "a" is checked first and then "b". The first component that fails ends the check with its
  // status.
  size_t at = 0;
  while (true) {
    const size_t slash = path.find('/', at);
    const std::string_view part =
        path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (common::Status s = common::CheckDataName(common::DataName::kWord, part); !s.ok()) return s;
    if (slash == std::string_view::npos) return common::Status::OK();
    at = slash + 1;
  }
}

// "week,N", "seed,N" or "state,S": the week the demo last wrote, the seed of the folder's first
// week and the state that week was written in.
bool KeyLine(const std::vector<std::string_view>& items, const std::vector<bool>& quoted) {
  // Both items must be unquoted, so a quoted "week" line is read as a listed file rather than a
  // key.
  return items.size() == 2 && !quoted[0] && !quoted[1] &&
         (items[0] == "week" || items[0] == "seed" || items[0] == "state");
}

// Lines are accepted in any order. The mark is filled while reading, so on failure the caller must
// discard it.
common::Status ReadMarker(const common::Env& env, const std::string& path, DemoMark& mark) {
  std::string text;
  if (common::Status s = common::ReadWholeFile(env, path, text); !s.ok()) return s;
  // The seed needs its own flag because 0 is a valid seed. A week that was read is always 1 or
  // more, so `mark.week != 0` serves as the week's flag.
  bool seed_read = false;
  const auto take = [&](const common::TextLine& line, const std::vector<std::string_view>& items,
                        const std::vector<bool>& quoted) {
    if (KeyLine(items, quoted) && items[0] == "state") {
      if (!mark.state.empty()) return common::LineFailure(path, line.number, "「state」の行が二度あります");
      if (items[1] != "friday" && items[1] != "monday")
        return common::LineFailure(path, line.number,
                                   "状態「" + common::Shown(items[1]) + "」は friday でも monday でもありません");
      mark.state = std::string(items[1]);
      return common::Status::OK();
    }
    if (KeyLine(items, quoted)) {
      const bool week = items[0] == "week";
      if (week ? mark.week != 0 : seed_read)
        return common::LineFailure(path, line.number, "「" + std::string(items[0]) + "」の行が二度あります");
      if (week) {
        // Only a single digit is read: "week,10" or "week,03" gives 0 and is refused by the range
        // check below.
        const int n = items[1].size() == 1 ? items[1][0] - '0' : 0;
        if (n < 1 || n > kMaxWeek)
          return common::LineFailure(
              path, line.number,
              "週「" + common::Shown(items[1]) + "」は 1 から " + std::to_string(kMaxWeek) + " までの数ではありません");
        mark.week = n;
      } else {
        if (!ParseSeed(items[1], mark.seed))
          return common::LineFailure(path, line.number, "シード「" + common::Shown(items[1]) + "」は数ではありません");
        seed_read = true;
      }
      return common::Status::OK();
    }
    // Any line that is not a key line must be exactly one quoted path, so an unknown key is a
    // failure rather than being ignored.
    if (items.size() != 1 || !quoted[0])
      return common::LineFailure(path, line.number, "引用符で囲んだ値が 1 つだけの行ではありません");
    if (!CheckListedPath(items[0]).ok())
      return common::LineFailure(path, line.number,
                                 "「" + common::Shown(items[0]) + "」はフォルダの中のファイルの名前ではありません");
    mark.files.emplace(items[0]);
    return common::Status::OK();
  };
  if (common::Status s = common::ForEachLine(path, text, common::LineRules{}, take); !s.ok()) return s;
  // Week and seed come as a pair: a mark may have both (current marks) or neither (older marks).
  // Having only one of them is damage, and the message names the missing one.
  if ((mark.week != 0) != seed_read)
    return common::Status::Corruption(
        path, common::Shown(path) + " が壊れています: " + (seed_read ? "week" : "seed") + " の行がありません");
  return common::Status::OK();
}

}  // namespace

common::Status InspectFolder(const common::Env& env, const std::string& dir, FolderOwner& owner, DemoMark& mark) {
  owner = FolderOwner::kNobody;
  mark = DemoMark{};
  // `dir` must end in "/": the last character is dropped to get the folder name to list.
  const std::string folder = dir.substr(0, dir.size() - 1);
  const auto names = env.List(folder);
  // A missing folder is not an error: it stays kNobody, and the demo may create it.
  if (!names.ok()) return names.status().IsNotFound() ? common::Status::OK() : names.status();
  bool empty = true, marked = false;
  for (const std::string& name : *names) {
    // The folder's lock file is the program's own (taken while the demo writes): not a user's file.
    if (name == common::kFolderLockFile) continue;
    empty = false;
    marked = marked || name == kMarkerFile;
  }
  // A folder holding only the lock file counts as empty.
  if (empty) return common::Status::OK();
  if (!marked) {
    owner = FolderOwner::kOther;
    return common::Status::OK();
  }
  common::Status s = ReadMarker(env, dir + kMarkerFile, mark);
  // The owner is left as kNobody here, so callers must check the status before they trust `owner`.
  if (!s.ok()) {
    mark = DemoMark{};
    return s;
  }
  owner = FolderOwner::kDemo;
  return common::Status::OK();
}

// Lines end in CRLF. Week and seed are written only for a known week, and the state only alongside
// them, so an older mark is written back without them.
common::Status WriteMarker(const common::Env& env, const std::string& dir, const DemoMark& mark) {
  const std::string path = dir + kMarkerFile;
  std::string bytes;
  if (mark.week > 0)
    bytes += "week," + std::to_string(mark.week) + "\r\n" + "seed," + std::to_string(mark.seed) + "\r\n";
  if (mark.week > 0 && !mark.state.empty()) bytes += "state," + mark.state + "\r\n";
  // The files come out in the set's sorted order. An unquotable path fails the whole write before
  // the file is touched.
  for (const std::string& file : mark.files) {
    if (!common::QuotableValue(file))
      return common::Status::InvalidArgument(path, common::Shown(path) + " に書き込めません（値 \"" +
                                                       common::Shown(file) + "\" は引用符の行に入りません）");
    bytes += common::QuotedLine(file);
  }
  return common::WriteFileAtomic(env, path, bytes);
}

bool ParseSeed(std::string_view text, uint64_t& seed) {
  // Nineteen digits is the limit: every 19-digit number fits in uint64_t, so the accumulation
  // below cannot overflow. A sign, a space or an empty string is refused.
  if (text.empty() || text.size() > 19) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  seed = value;
  return true;
}

}  // namespace radadovur::demo
