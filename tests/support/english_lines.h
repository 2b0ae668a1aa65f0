#pragma once
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace radadovur::testing {

// The lines of `out` holding three or more English words in a row: a sentence a Japanese user
// cannot read. Paths, file names and codes (words joined by '/', '.', '_' or '-', upper-case
// dataspecs) do not count.
inline std::vector<std::string> EnglishLines(const std::string& out) {
  static const std::regex kSentence(
      R"((^|[^A-Za-z0-9/._~\-])[A-Za-z]*[a-z][A-Za-z]*([ ,;:]+[A-Za-z]*[a-z][A-Za-z]*){2,}($|[^A-Za-z0-9/._~\-]))");
  std::vector<std::string> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, kSentence)) found.push_back(line);
  return found;
}

}  // namespace radadovur::testing
