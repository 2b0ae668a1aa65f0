// What a demo week's folder holds once a Friday and then a Monday have been worked through every
// step of the command line (the past results' and the hit list's loads included): `dump` reads
// every kind of record file in it, the user guide's table of output folders names every file
// there, each name it gives being one there, README and the user guide show ⑥'s last line as
// Friday's ⑥ prints it, and README shows the first lines of one race's prediction as Friday wrote them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text_file.h"
#include "support/english_lines.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;

// The steps of scripts/demo-week.sh after the demo, then the two windows' loads that write files.
constexpr const char* kSteps[] = {"startup",  "download",      "structure --cancel",  "odds",
                                  "matrices", "realtime-odds", "matrices --realtime", "daybefore",
                                  "predict",  "results",       "realtime-results",    "history",
                                  "hits"};

// The demo week in `dir` in `state` (onto what the folder holds), worked through every step: ""
// or what failed; `results` gets what ⑥ printed.
std::string WorkWeek(const std::string& dir, const std::string& state, std::string& results) {
  std::string failed;
  const auto demo = testing::RunCli("demo " + testing::ShellQuoted(dir) + " --state " + state);
  if (demo.exit_code != 0) return "demo --state " + state + ":\n" + demo.out;
  for (const std::string step : kSteps) {
    const size_t space = step.find(' ');
    const auto r = testing::RunCli(step.substr(0, space) + " " + testing::ShellQuoted(dir) +
                                   (space == std::string::npos ? "" : step.substr(space)));
    if (r.exit_code != 0) failed += state + " " + step + ":\n" + r.out;
    if (step == "results") results = r.out;
  }
  return failed;
}

// Every file and folder below `dir` (folders end in "/"), relative to it.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.insert(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
  return names;
}

// One kind of record file: its names, and the first line `dump` prints for it.
struct RecordKind {
  const char* names;  // a regular expression over the name relative to the program folder
  const char* first_line;
};
const RecordKind kRecordKinds[] = {
    {R"(RA(THISWEEKN|THISWEEKNNEW|THISWEEKNNEWd|RIALTIME)\.dat)", "RA のレコードのファイル、1 レコード 1272 バイト、"},
    {R"(SE(THISWEEKN|THISWEEKNNEW|THISWEEKNNEWd|RIALTIME)\.dat|UMAGOTOTHISWEEKN/\d{10}\.dat)",
     "SE のレコードのファイル、1 レコード 555 バイト、"},
    {R"(HR(THISWEEKN|RIALTIME)\.dat)", "HR のレコードのファイル、1 レコード 719 バイト、"},
    {R"(UMTHISWEEKN(NEW)?\.dat)", "UM のレコードのファイル、1 レコード 1609 バイト、"},
    {R"(KSTHISWEEKN\.dat|OPTION1N/KS\d{8}NEW\.dat)", "KS のレコードのファイル、1 レコード 4161 バイト、"},
    {R"(O1RIALTIME\.dat)", "O1 のレコードのファイル、1 レコード 962 バイト、"},
    {R"(O2(THISWEEKN|RIALTIME)\.dat)", "O2 のレコードのファイル、1 レコード 2042 バイト、"},
    {R"(O4(THISWEEKN|RIALTIME)\.dat)", "O4 のレコードのファイル、1 レコード 4031 バイト、"},
    {R"(O5(THISWEEKN|RIALTIME)\.dat)", "O5 のレコードのファイル、1 レコード 12293 バイト、"},
    {R"(O6(THISWEEKN|RIALTIME)\.dat)", "O6 のレコードのファイル、1 レコード 83285 バイト、"},
    {R"(UMAGOTOEXTHISWEEKN/\d{10}EX\.dat)", "展開した記録のファイル、1 レコード 2603 バイト、"},
    {R"(RACE/\d{12}\.dat)", "レースの出走馬のファイル、1 レコード（馬番）24022 バイト、"},
    {R"(OPTION1N/(STALLION|HAHAUMA|HAHAUMATHISWEEK)\.dat)",
     "統計のファイル（StallionStatsRecord）、1 レコード 402 バイト、"},
    {R"(OPTION1N/KYOSOBA(THISWEEK)?\.dat)", "統計のファイル（KyosobaStatsRecord）、1 レコード 228 バイト、"},
    {R"(OPTION1N/(KISHU|CHOKYO)SEISEI\.dat)", "統計のファイル（SeiseiRecord）、1 レコード 121 バイト、"},
    {R"(OPTION1N/HNSKOPTION1N\.dat)", "統計のファイル（HnskRecord）、1 レコード 22 バイト、"},
    {R"(OPTION1N/(QA1(Siba|Dirt|Shog)\w+Data|(Siba|Dirt|Shog)ItemCategory(Count)?)\d+N\d{4}\.dat)",
     "予想因子ウエイトのファイル（"},
    // JV-Link's recordings: delivered records one a line, or whole records of one type.
    {R"(JVDATA/\w+/\d+\.jvd)", "のファイル、"},
};
// Texts of values (id and race lists, the CSV files of KAIME/) are no record files: one line says
// so (exit 1).
const char* const kValueTexts = R"((KETTONUM|HAHAHANNUM|RACE)THISWEEKN(SYOSAI)?\.dat|KAIME/\d{12}\w*\.dat)";

// The kind of a file: its name with every run of six digits or more (a date, a race, a horse)
// made one, so that one file of each kind is dumped; a recording's kind is its data's folder.
std::string KindOf(const std::string& name) {
  static const std::regex kNumber(R"(\d{6,})"), kRecording(R"(\d+\.jvd$)");
  return std::regex_replace(std::regex_replace(name, kNumber, "#"), kRecording, "#.jvd");
}

// `dump` on one file of each kind of .dat and .jvd file in `dir`: each is a kind of the tables,
// is read whole (exit 0, or 1 and one line for a text of values), and says in Japanese what it
// is; every field line is one name and its value.
void ExpectEveryRecordFileDumped(const std::string& dir, const std::string& state,
                                 const std::set<std::string>& listing) {
  std::map<std::string, std::string> first_of_kind;
  for (const std::string& name : listing)
    if (name.ends_with(".dat") || name.ends_with(".jvd")) first_of_kind.emplace(KindOf(name), name);
  std::set<const RecordKind*> seen;
  for (const auto& [kind, name] : first_of_kind) {
    SCOPED_TRACE(state + " " + name);
    const RecordKind* record_kind = nullptr;
    for (const RecordKind& k : kRecordKinds)
      if (std::regex_match(name, std::regex(k.names))) record_kind = &k;
    const bool values = std::regex_match(name, std::regex(kValueTexts));
    ASSERT_TRUE(record_kind || values) << "a kind of file the tables do not know";
    // The fields (a name, one word, and its value) are left out of what comes back: the
    // biggest files have millions.
    const auto r = testing::RunShell("{ '" + std::string(RADADOVUR_CLI) + "' dump " + testing::ShellQuoted(dir + name) +
                                     " 2>&1; echo \"exit $?\"; } | " + "grep -v '^  [^ ]*: '");
    const std::string path_colon = dir + name + ": ";
    if (values) {
      EXPECT_EQ(r.out, "radadovur-cli dump: 「" + dir + name +
                           "」はレコードのファイルではありません（レコード種別で始まる行がありません）。\nexit 1\n");
      continue;
    }
    seen.insert(record_kind);
    EXPECT_TRUE(r.out.starts_with(path_colon)) << r.out.substr(0, 300);
    const std::string first_line = r.out.substr(0, r.out.find('\n'));
    // Friday's payouts are a file without records.
    if (first_line != path_colon + "空のファイルです（レコードはありません）") {
      EXPECT_THAT(first_line, ::testing::HasSubstr(record_kind->first_line));
    }
    EXPECT_TRUE(r.out.ends_with("\nexit 0\n")) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
    // What is left: the titles of the records, lines of the weight files and the end.
    std::istringstream lines(r.out);
    std::string own;
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("exit "))
        own += (line.starts_with(path_colon) ? line.substr(path_colon.size()) : line) + "\n";
    EXPECT_THAT(testing::EnglishLines(own), ::testing::IsEmpty()) << own.substr(0, 600);
  }
  if (state == "monday") {
    for (const RecordKind& k : kRecordKinds) EXPECT_TRUE(seen.count(&k)) << "no file of " << k.names << " dumped";
  }
}

// The user guide's table of output folders, row by row: the names in backticks of its first column (files
// of the program folder, or folders) and those of what each holds.
struct TableRow {
  std::vector<std::string> folders;  // "RACE/"
  std::vector<std::string> names;    // file names and patterns ("…tnfk.csv", "HR<date>.csv")
  std::vector<std::string> more_folders;
  std::string text;
};
std::vector<TableRow> GuideOutputTable() {
  std::vector<TableRow> rows;
  const std::string guide = common::ReadWholeFile(common::SystemEnv(), RADADOVUR_USER_GUIDE).value_or("");
  const size_t start = guide.find("\n## Output folders\n");
  if (start == std::string::npos) return rows;
  std::istringstream lines(guide.substr(start));
  static const std::regex kQuoted("`([^`]+)`");
  bool in_table = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| `")) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    const size_t second = line.find(" | ");
    const std::string first_cell = line.substr(0, second), rest = line.substr(second);
    TableRow row;
    row.text = line;
    for (int cell = 0; cell < 2; ++cell) {
      const std::string& text = cell == 0 ? first_cell : rest;
      for (std::sregex_iterator it(text.begin(), text.end(), kQuoted), end; it != end; ++it) {
        const std::string token = (*it)[1];
        if (token.ends_with("/")) (cell == 0 ? row.folders : row.more_folders).push_back(token);
        else if (token.find('.') != std::string::npos && token.find(' ') == std::string::npos)
          row.names.push_back(token);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// A name of the table as a regular expression: "…" and "*" stand for any text, "<date>" for a
// part of the name.
std::regex NamePattern(const std::string& name) {
  std::string pattern;
  for (size_t i = 0; i < name.size();) {
    if (name.compare(i, 3, "…") == 0) {
      pattern += ".*";
      i += 3;
    } else if (name[i] == '*') {
      pattern += ".*";
      ++i;
    } else if (name[i] == '<') {
      pattern += ".+";
      i = name.find('>', i) + 1;
    } else {
      if (std::string_view("\\^$.|?+()[]{}").find(name[i]) != std::string_view::npos) pattern += '\\';
      pattern += name[i++];
    }
  }
  return std::regex(pattern);
}

// The names of `row` that apply to `folder` ("" for the program folder itself), as patterns over
// the names relative to the program folder.
std::vector<std::regex> NamesFor(const TableRow& row, const std::string& folder) {
  std::vector<std::regex> patterns;
  for (const std::string& name : row.names) {
    const bool with_folder = name.find('/') != std::string::npos;
    if (with_folder ? name.starts_with(folder) && !folder.empty() : true)
      patterns.push_back(NamePattern(with_folder ? name : folder + name));
  }
  return patterns;
}

void ExpectGuideTableNamesEveryFile(const std::set<std::string>& friday, const std::set<std::string>& monday,
                                    const std::vector<std::string>& demo_files) {
  const std::vector<TableRow> rows = GuideOutputTable();
  ASSERT_GT(rows.size(), 10u) << "docs/user-guide.md: no table under \"## Output folders\"";
  std::set<std::string> all = friday;
  all.insert(monday.begin(), monday.end());
  const auto matches = [](const std::vector<std::regex>& patterns, const std::string& name) {
    for (const auto& p : patterns)
      if (std::regex_match(name, p)) return true;
    return false;
  };
  // Every file is in a row: a file of the program folder among its names, a file of a folder
  // among the names of its folder's row (when that row gives names). The demo's own files
  // (recordings, code table, model package) and its list are the demo's, told with it.
  const std::set<std::string> demo(demo_files.begin(), demo_files.end());
  for (const std::string& name : all) {
    if (name.ends_with("/") || demo.count(name) || name == "DEMOWEEK.txt") continue;
    const size_t slash = name.find('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    bool named = false;
    for (const TableRow& row : rows) {
      const bool folder_row = std::find(row.folders.begin(), row.folders.end(), folder) != row.folders.end();
      if (folder.empty() ? !row.folders.empty() : !folder_row) continue;
      const auto patterns = NamesFor(row, folder);
      if ((folder.empty() || !patterns.empty()) ? matches(patterns, name) : true) named = true;
    }
    EXPECT_TRUE(named) << name << ": in no row of the user guide's table of output folders";
  }
  // Every name and folder of the table is one a worked week holds.
  for (const TableRow& row : rows) {
    for (const auto* folders : {&row.folders, &row.more_folders})
      for (const std::string& folder : *folders) EXPECT_TRUE(all.count(folder)) << folder << " in " << row.text;
    for (const std::string& name : row.names) {
      bool found = false;
      const std::vector<std::string> where =
          row.folders.empty() || name.find('/') != std::string::npos ? std::vector<std::string>{""} : row.folders;
      for (const std::string& folder : where)
        for (const std::string& file : all)
          found = found || (!file.ends_with("/") && std::regex_match(file, NamePattern(folder + name)));
      EXPECT_TRUE(found) << name << ": no such file in a worked Friday or Monday week (" << row.text << ")";
    }
  }
}

TEST(WeekFiles, DumpReadsEveryRecordFileAndTheUserGuideTableNamesEveryFile) {
  testing::TempFolder folder("rdv_week_files");
  const std::string dir = folder.app_path();
  std::string results;
  ASSERT_EQ(WorkWeek(dir, "friday", results), "");
  const std::set<std::string> friday = Listing(dir);
  // The example of ⑥'s last line on the command line, in README and in the user guide, is Friday's,
  // where its files went.
  const std::string last = results.substr(results.rfind('\n', results.size() - 2) + 1);
  for (const char* doc : {RADADOVUR_README, RADADOVUR_USER_GUIDE})
    EXPECT_NE(common::ReadWholeFile(common::SystemEnv(), doc).value_or("").find("\n    " + last), std::string::npos)
        << doc << ": " << last;
  // README's example of one race's prediction: the first two lines of Friday's file, as iconv shows them.
  const std::string readme = common::ReadWholeFile(common::SystemEnv(), RADADOVUR_README).value_or("");
  std::istringstream sort(
      common::DecodeCp932(common::ReadWholeFile(common::SystemEnv(), dir + "KAIME/202408031001SORT.dat").value_or(""))
          .value_or(""));
  int shown = 0;
  for (std::string line; shown < 2 && std::getline(sort, line); ++shown) {
    if (line.ends_with('\r')) line.pop_back();
    EXPECT_NE(readme.find("\n    " + line + "\n"), std::string::npos) << RADADOVUR_README << ": " << line;
  }
  EXPECT_EQ(shown, 2) << "KAIME/202408031001SORT.dat";
  ExpectEveryRecordFileDumped(dir, "friday", friday);
  // Monday's recordings come to the worked Friday folder, and the week is worked again.
  ASSERT_EQ(WorkWeek(dir, "monday", results), "");
  const std::set<std::string> monday = Listing(dir);
  ExpectEveryRecordFileDumped(dir, "monday", monday);
  ExpectGuideTableNamesEveryFile(friday, monday, testing::ReadQuotedValues(dir + "DEMOWEEK.txt"));
}

}  // namespace
}  // namespace radadovur
