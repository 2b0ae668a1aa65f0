// What the command line prints over a demo week, run whole and then with failures put in (a cut
// runner record, a download that fails, a folder replaced by a file, a missing program folder):
// every line is Japanese apart from names (files, folders, codes), and each failure summary
// follows its real cause, groups one cause into one line and agrees with the list, and no text
// names a temporary file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "common/record_file.h"
#include "common/text_file.h"
#include "support/english_lines.h"
#include "support/run_cli.h"
#include "support/week_record.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using testing::EnglishLines;

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Standard error's summary ("失敗: ...") is printed once and begins with the first line of the
// list that the message printed (indented), its count included.
void ExpectOneSummaryOfTheList(const std::string& out) {
  std::vector<std::string> summaries, listed;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("失敗: ")) summaries.push_back(line.substr(std::string("失敗: ").size()));
    if (line.starts_with("  ")) listed.push_back(line.substr(2));
  }
  ASSERT_EQ(summaries.size(), 1u) << out;
  ASSERT_FALSE(listed.empty()) << out;
  EXPECT_TRUE(summaries[0].starts_with(listed[0])) << out;
}

TEST(EnglishLinesTest, FindsSentencesNotNames) {
  EXPECT_THAT(EnglishLines("record 27 is cut short"), ::testing::SizeIs(1));
  EXPECT_THAT(EnglishLines("失敗: /tmp/w/KAIME/x.txt: Not a directory"), ::testing::SizeIs(1));
  EXPECT_THAT(EnglishLines("odds records 292, matrix files written 292"), ::testing::SizeIs(1));
  EXPECT_THAT(EnglishLines("⑤計算: /tmp/a b/furlong_gate_wp/x.txt を作れません"), ::testing::IsEmpty());
  EXPECT_THAT(EnglishLines("記録 TOKURACETCVNRCVN: HR 4667 KS 126"), ::testing::IsEmpty());
  EXPECT_THAT(EnglishLines("JVOpenエラー。RC=-502 JV-Linkの設定"), ::testing::IsEmpty());
}

class OneLanguageWeek : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (fs::temp_directory_path() / ("rdv_language_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(dir_);
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a sub-command on the folder, keeps what it printed for the scan.
  testing::CliResult Run(const std::string& args) {
    testing::CliResult r = testing::RunCliWithin(120, args);
    printed_ += "$ " + args + "\n" + r.out;
    return r;
  }
  testing::CliResult Step(const std::string& step, const std::string& more = "") {
    return Run(step + " '" + dir_ + "'" + more);
  }
  void Sound(const std::string& step, const std::string& more = "") {
    const auto r = Step(step, more);
    ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
  }
  std::string Path(const std::string& name) const { return dir_ + name; }

  std::string dir_;
  std::string printed_;
};

TEST_F(OneLanguageWeek, EveryPrintedLineIsJapaneseAndFailuresFollowTheirCause) {
  ASSERT_EQ(Step("demo", " --state monday").exit_code, 0) << printed_;
  for (const char* step : {"startup", "download"}) Sound(step);
  Sound("structure", " --cancel");
  for (const char* step :
       {"daybefore", "predict", "odds", "matrices", "realtime-odds", "results", "realtime-results", "history", "hits"})
    Sound(step);

  // dump reads the record files the week wrote, the runner files of RACE/ included, and a list of
  // values is one line saying it is no record file. Its own lines (not the fields) join the scan.
  const auto first_in = [&](const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Path(folder))) names.insert(e.path().filename().string());
    return names.empty() ? folder : folder + "/" + *names.begin();
  };
  for (const std::string& file : {first_in("RACE"), first_in("UMAGOTOTHISWEEKN"), first_in("UMAGOTOEXTHISWEEKN"),
                                  std::string("HRTHISWEEKN.dat"), std::string("O1RIALTIME.dat")}) {
    const auto r = testing::RunCli("dump '" + Path(file) + "'");
    EXPECT_EQ(r.exit_code, 0) << file << "\n" << r.out.substr(0, 400);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("  ")) printed_ += line + "\n";
  }
  const auto list = Run("dump '" + Path("RACETHISWEEKN.dat") + "'");
  EXPECT_EQ(list.exit_code, 1);
  EXPECT_THAT(list.out, HasSubstr("」はレコードのファイルではありません"));

  // A runner record cut short: ② names the damaged data, lists the passes it left undone apart,
  // and prints its list once.
  const std::string runners = Path("SETHISWEEKN.dat");
  std::string bytes = common::ReadWholeFile(common::SystemEnv(), runners).value_or("");
  ASSERT_GT(bytes.size(), 10u);
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), runners, bytes.substr(0, bytes.size() - 5)).ok());
  // A record from before it kept the store's sizes, and a folder from before the list of written
  // files, so that ② reads the cut file itself (with them, ② refuses at once and sends the user
  // to ①).
  testing::ForgetWrittenFiles(dir_);
  {
    std::string record = common::ReadWholeFile(common::SystemEnv(), Path("STEPSTHISWEEKN.txt")).value_or("");
    for (size_t at; (at = record.find("\r\nsize ")) != std::string::npos;)
      record.erase(at + 2, record.find("\r\n", at + 2) + 2 - (at + 2));
    ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("STEPSTHISWEEKN.txt"), record).ok());
  }
  {
    const auto r = Step("structure");
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("壊れたデータがあります"));
    EXPECT_THAT(r.out, Not(HasSubstr("ディスクの空き")));
    EXPECT_THAT(r.out, HasSubstr("そのため行わなかった処理"));
    EXPECT_THAT(r.out, HasSubstr("前の失敗のため行わなかった処理: "));
    // In the list once, and on standard error, where every exit 1 leaves its first failure.
    EXPECT_EQ(Count(r.out, "途中で切れています"), 2u) << r.out;
  }
  Sound("download");
  Sound("structure");

  // The download stops with -502: the code, what it means and what to do.
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("JVDATA/faults.txt"),
                                      "status_error_after=1\nstatus_error_code=-502\n")
                  .ok());
  {
    const auto r = Step("download");
    EXPECT_NE(r.exit_code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("RC=-502"));
    EXPECT_THAT(r.out, HasSubstr("ダウンロードに失敗しました"));
    // The read that follows names the recording file it could not get, once in the messages,
    // and standard error leaves it as the first failure.
    EXPECT_THAT(r.out, HasSubstr("JVDATA/TOKURACETCVNRCVN/"));
    EXPECT_EQ(Count(r.out, "メッセージ: JVReadエラー。 RC=-302"), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "RC=-302"), 2u) << r.out;
  }
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("JVDATA/faults.txt"), "open_error=-504\n").ok());
  EXPECT_THAT(Step("download").out, HasSubstr("メンテナンス中"));
  fs::remove(Path("JVDATA/faults.txt"));
  Sound("download");
  Sound("structure", " --cancel");
  Sound("daybefore");
  Sound("predict");
  Sound("odds");
  Sound("realtime-odds");

  // A folder replaced by a file fails every race under it: one line with the count, the advice
  // for that cause (not disk space), one summary that agrees with the list. The matrices, which
  // make the folder again when it is missing, fail once on it.
  fs::remove_all(Path("KAIME"));
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), Path("KAIME"), "").ok());
  for (const std::string step : {"results", "matrices", "matrices --realtime"}) {
    const size_t space = step.find(' ');
    const auto r = Step(step.substr(0, space), space == std::string::npos ? "" : step.substr(space));
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("途中にフォルダでないものがあります"));
    if (step == "results") EXPECT_THAT(r.out, HasSubstr("（同じ原因で計 "));
    else EXPECT_THAT(r.out, HasSubstr(Path("KAIME") + " を作れません"));
    EXPECT_THAT(r.out, HasSubstr("移すか消して"));
    EXPECT_THAT(r.out, Not(HasSubstr("ディスクの空き")));
    EXPECT_THAT(r.out, Not(HasSubstr("Not a directory")));
    // One line per cause, not one per race: far fewer lines name the folder than there are races.
    EXPECT_LT(Count(r.out, "KAIME/"), 10u) << r.out;
    ExpectOneSummaryOfTheList(r.out);
  }
  fs::remove(Path("KAIME"));

  // A folder that is not there, a race that is not in the list.
  EXPECT_EQ(Run("download '" + dir_ + "nowhere'").exit_code, 1);
  EXPECT_EQ(Run("viewer '" + dir_ + "' 999999999999").exit_code, 1);

  EXPECT_THAT(EnglishLines(printed_), ::testing::IsEmpty()) << printed_;
  // No failure names a temporary file ("….new~"): the user knows the file it replaces.
  EXPECT_THAT(printed_, Not(HasSubstr("~"))) << printed_;
}

}  // namespace
}  // namespace radadovur
