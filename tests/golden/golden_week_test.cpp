// The golden net: the Friday and the Monday demo week through every step of the command line, as
// scripts/demo-week.sh runs them, and every file and folder of the program folder afterwards (its
// name, size and CRC-32C) against the manifest kept in the tree (tests/golden/<state>.txt). The
// demo weeks are the same bytes on every run, wherever the folder lies and whenever it runs: the
// lock file is empty once no step holds it, and no file names the folder or a time of the run.
// So nothing is left out, and a change that alters any output shows here; it updates the
// manifest in the same commit (scripts/update-golden.sh) and says why in its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/checksum.h"
#include "common/text_file.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;

// The steps of scripts/demo-week.sh after the demo, in its order, with its options.
constexpr const char* kSteps[] = {"startup",  "download",      "structure --cancel",  "odds",
                                  "matrices", "realtime-odds", "matrices --realtime", "daybefore",
                                  "predict",  "results",       "realtime-results"};

constexpr const char* kHeader =
    "# Every file and folder of the demo week's program folder after scripts/demo-week.sh's steps:\n"
    "# path (a folder ends in /), size in bytes, CRC-32C. Written by tests/golden; a change that\n"
    "# alters an output updates it with scripts/update-golden.sh in the same commit.\n";

// One manifest line per folder and file below `dir`, by path relative to it, in byte order.
std::map<std::string, std::string> Manifest(const std::string& dir, std::string& error) {
  std::map<std::string, std::string> lines;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = fs::relative(it->path(), dir).string();
    if (it->is_symlink()) {
      error += name + ": a link in the program folder\n";
    } else if (it->is_directory()) {
      lines[name + "/"] = "-";
    } else if (it->is_regular_file()) {
      const auto bytes = common::ReadWholeFile(common::SystemEnv(), it->path().string());
      if (!bytes.ok()) {
        error += name + ": " + bytes.status().ToString() + "\n";
        continue;
      }
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08x", common::Crc32c(*bytes));
      lines[name] = std::to_string(bytes->size()) + " " + crc;
    } else {
      error += name + ": neither a file nor a folder\n";
    }
  }
  return lines;
}

std::string ManifestText(const std::map<std::string, std::string>& lines) {
  std::string text = kHeader;
  for (const auto& [name, value] : lines) text += name + "\t" + value + "\n";
  return text;
}

std::map<std::string, std::string> ParseManifest(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    lines[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  return lines;
}

// What differs, a line per file (the first `limit` of each kind), and the counts.
std::string Differences(const std::map<std::string, std::string>& expected,
                        const std::map<std::string, std::string>& actual) {
  std::vector<std::string> changed, missing, added;
  for (const auto& [name, value] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) missing.push_back(name + "  (" + value + ")");
    else if (found->second != value) changed.push_back(name + "  (" + value + " -> " + found->second + ")");
  }
  for (const auto& [name, value] : actual)
    if (!expected.count(name)) added.push_back(name + "  (" + value + ")");
  std::string text;
  constexpr size_t kLimit = 25;
  for (const auto& [what, list] : {std::pair{"changed", &changed}, {"missing", &missing}, {"new", &added}}) {
    if (list->empty()) continue;
    text += std::to_string(list->size()) + " " + what + ":\n";
    for (size_t i = 0; i < list->size() && i < kLimit; ++i) text += "  " + (*list)[i] + "\n";
    if (list->size() > kLimit) text += "  ...\n";
  }
  return text;
}

class GoldenWeekTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenWeekTest, EveryOutputFileIsAsTheManifestSays) {
  const std::string state = GetParam();
  testing::TempFolder folder("rdv_golden_" + state);
  const std::string dir = folder.path() + "/week";
  // The stand-in's settings of the user stay out, and nothing of ours goes into the week.
  ::setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);

  const auto demo = testing::RunCli("demo " + testing::ShellQuoted(dir) + " --state " + state);
  ASSERT_EQ(demo.exit_code, 0) << demo.out;
  for (const char* step : kSteps) {
    const std::string command(step);
    const size_t space = command.find(' ');
    const std::string args = command.substr(0, space) + " " + testing::ShellQuoted(dir) +
                             (space == std::string::npos ? "" : command.substr(space));
    const auto r = testing::RunCli(args);
    ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
  }

  std::string error;
  const auto actual = Manifest(dir, error);
  EXPECT_EQ(error, "");

  // The manifest of this run goes into the build folder, for scripts/update-golden.sh.
  const std::string written = std::string(RADADOVUR_GOLDEN_ACTUAL) + "/" + state + ".txt";
  fs::create_directories(RADADOVUR_GOLDEN_ACTUAL);
  std::ofstream(written, std::ios::binary | std::ios::trunc) << ManifestText(actual);

  const std::string kept = std::string(RADADOVUR_GOLDEN_EXPECTED) + "/" + state + ".txt";
  const auto expected = common::ReadWholeFile(common::SystemEnv(), kept);
  ASSERT_TRUE(expected.ok()) << expected.status().ToString();
  const std::string differences = Differences(ParseManifest(*expected), actual);
  if (!differences.empty())
    ADD_FAILURE() << "The " << state << " demo week's files differ from " << kept << ":\n"
                  << differences << "When the change is meant, take this run's manifest with\n  cp " << written << " "
                  << kept << "\n(or bash scripts/update-golden.sh) and say why in the commit message.";
}

INSTANTIATE_TEST_SUITE_P(States, GoldenWeekTest, ::testing::Values("friday", "monday"));

}  // namespace
}  // namespace radadovur
