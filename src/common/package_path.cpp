/*
 * Builds a path below the program folder one part at a time. Each part keeps its own spelling when
 * that name exists, and otherwise takes a case-blind match from its folder's listing. Once a part
 * matches in neither way, every later part is appended without a check.
 */
#include "common/package_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/env.h"
#include "common/file_system.h"

namespace radadovur::common {
namespace {

bool Exists(const Env& env, const std::string& path) {
  struct stat st {};
  // Any failure of the call, whatever its errno, counts as absent.
  return env.fs().LinkInfo(path, &st) == 0;
}

// The entry of `folder` named `part` ignoring case; empty when there is none.
std::string FindIgnoringCase(const Env& env, const std::string& folder, std::string_view part) {
  std::vector<std::string> names;
  // A folder that cannot be listed yields no match.
  if (env.fs().List(folder, names) != 0) return {};
  std::vector<std::string> matches;
  for (std::string& name : names)
    if (SameIgnoringCase(name, part)) matches.push_back(std::move(name));
  if (matches.empty()) return {};
  // The smallest name in byte order wins among several matches: with "Option1n" and "option1N"
  // both present, "Option1n" is chosen because capitals sort first.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Only A–Z are folded; bytes of multibyte names are compared as they are.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string ResolvePackagePath(const Env& env, const std::string& app_path, std::string_view relative) {
  std::string path = app_path;
  bool lost = false;  // once a folder is missing, the rest keeps its own spelling
  size_t start = 0;
  // The <= lets the part after the last slash be handled. Empty parts from "//" or a trailing
  // slash are skipped.
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    const std::string_view part = relative.substr(start, slash - start);
    if (!part.empty()) {
      // A slash is added only when missing, so app_path may end in one or not.
      if (!path.empty() && path.back() != '/') path += '/';
      std::string name(part);
      if (!lost && !Exists(env, path + name)) {
        const std::string found = FindIgnoringCase(env, path, part);
        if (found.empty()) lost = true;
        else name = found;
      }
      path += name;
    }
    start = slash + 1;
  }
  return path;
}

}  // namespace radadovur::common
