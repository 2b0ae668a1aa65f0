#include "steps/startup.h"
#include "common/folder_lock.h"
#include "common/written_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/file_date.h"
#include "common/names.h"
#include "steps/model_package.h"
#include "support/folder_snapshot.h"
#include "support/program_folder.h"
#include "support/recording_host.h"
#include "support/run_cli.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using testing::ProgramFolder;
using testing::RecordingHost;

constexpr year_month_day kToday{year(2024), month(8), day(12)};

class StartupTest : public ::testing::Test {
 protected:
  void Touch(const std::string& relative) { folder_.Touch(relative); }
  void Package(year_month_day date, int hour = 12, int minute = 0, int second = 0) {
    folder_.Package(date, hour, minute, second);
  }
  std::set<std::string> Entries() const {
    std::set<std::string> out;
    // The folder's lock file is left by every step, this one too.
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      if (e.path().filename() != common::kFolderLockFile) out.insert(e.path().string());
    return out;
  }
  void Run() { failures_ = steps::RunStartup({common::RunStateFor(app_path_), host_, common::SystemEnv()}, kToday); }

  ProgramFolder folder_;
  const fs::path dir_ = folder_.dir();
  const std::string app_path_ = folder_.app_path();
  RecordingHost host_;
  common::StepFailures failures_;
};

TEST_F(StartupTest, CreatesTheWorkingFoldersAndShowsAFreshPackage) {
  Package(year_month_day{year(2024), month(7), day(29)}, 9, 5, 0);
  Run();
  for (auto name : common::names::kWorkingFolders) EXPECT_TRUE(fs::is_directory(app_path_ + std::string(name))) << name;
  EXPECT_FALSE(fs::exists(app_path_ + "JRACODE"));
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(host_.LastText(steps::StatusOf::kModelPackage), steps::PackagePresentCaption("2024/07/29 9:05:00"));
  ASSERT_EQ(host_.events[0].kind, "colour");
  EXPECT_EQ(host_.events[0].slot, steps::StatusOf::kModelPackage);
  EXPECT_EQ(host_.events[0].text, std::to_string(0x80FF80));
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStartupReminder),
            "今週の結果は必ず前に今週の予想の3つの操作を行って下さい。");
}

TEST_F(StartupTest, FoldersAlreadyPresentCreateNothingAndReportNothing) {
  Package(year_month_day{year(2024), month(8), day(1)});
  for (auto name : common::names::kWorkingFolders) fs::create_directory(app_path_ + std::string(name));
  auto before = Entries();
  Run();
  // Only the list of written files, which now holds the package as the start-up checked it.
  before.insert(app_path_ + std::string(common::kWrittenFilesList));
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_TRUE(failures_.empty());
}

TEST_F(StartupTest, MissingPackageGivesOneMessageAndStillCleansUp) {
  for (auto name : common::names::kRealtimeFiles) Touch(std::string(name));
  Run();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0],
            app_path_ + "自己解凍EXEにある展開先の指定をクリックして予想因子パラメータをセットして下さい。");
  EXPECT_EQ(
      host_.LastText(steps::StatusOf::kModelPackage),
      "まだ、予想因子ウエイトが展開されていません。自己解凍EXEにある展開先の指定をクリックして起動させて下さい。");
  for (const auto& e : host_.events) EXPECT_NE(e.kind, "colour");
  for (auto name : common::names::kRealtimeFiles) EXPECT_FALSE(fs::exists(app_path_ + std::string(name))) << name;
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStartupReminder), steps::kStartupReminder);
  EXPECT_TRUE(failures_.empty());
}

// The window without DIR works on the folder the program lies in: the program (and the build's
// files beside it) make it a program folder, which its first start-up fills with the working
// folders.
TEST_F(StartupTest, TheWindowsFirstStartUpInTheFolderOfTheProgramMakesTheWorkingFolders) {
  Touch("radadovur");
  Touch("CMakeFiles/notes.txt");
  Run();
  for (auto name : common::names::kWorkingFolders) EXPECT_TRUE(fs::is_directory(app_path_ + std::string(name))) << name;
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStartupReminder), steps::kStartupReminder);
}

// A package that is there but cannot be read is not taken for a missing one, which the window
// goes on from: the start-up says so and stops before it makes or deletes anything.
TEST_F(StartupTest, APackageThatCannotBeReadStopsItBeforeAnythingIsMadeOrDeleted) {
  fs::create_directories(app_path_ + std::string(common::names::kKyosobaFile));  // a folder in its place
  for (auto name : common::names::kRealtimeFiles) Touch(std::string(name));
  const auto before = Entries();
  Run();
  EXPECT_EQ(Entries(), before);
  EXPECT_FALSE(fs::exists(app_path_ + std::string(common::kFolderLockFile)));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_NE(host_.Messages()[0].find(app_path_ + std::string(common::names::kKyosobaFile)), std::string::npos)
      << host_.Messages()[0];
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStartupReminder), "");
  ASSERT_EQ(failures_.items.size(), 1u);
  EXPECT_FALSE(failures_.refused);
}

// A package file that is empty or cut is no package: the start-up names it, shows no date from
// it, and makes and deletes nothing, the realtime files included.
TEST_F(StartupTest, ADamagedPackageFileIsNamedAndNothingIsMadeOrDeleted) {
  const std::string record = "2020101234" + std::string(216, ' ') + "\r\n";
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    const char* named;
  } cases[] = {
      {"empty", "OPTION1N/KYOSOBA.dat", "", "は空です（0 バイト）"},
      {"cut inside a record", "OPTION1N/KYOSOBA.dat", record + record.substr(0, 100), "OPTION1N/KYOSOBA.dat"},
      {"another file cut", "OPTION1N/STALLION.dat", std::string(402, '0').substr(0, 300), "OPTION1N/STALLION.dat"},
      {"a weight file empty", "OPTION1N/QA1SibaTotalData201801N2024.dat", "", "QA1SibaTotalData201801N2024.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder;
    host_.events.clear();
    const std::string app = folder.app_path();
    folder.Package(year_month_day{year(2024), month(8), day(1)});
    std::ofstream(app + c.file, std::ios::binary) << c.bytes;
    for (auto name : common::names::kRealtimeFiles) folder.Touch(std::string(name));
    std::set<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(folder.dir())) before.insert(e.path().string());
    const common::StepFailures failures =
        steps::RunStartup({common::RunStateFor(app), host_, common::SystemEnv()}, kToday);
    std::set<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(folder.dir())) after.insert(e.path().string());
    EXPECT_EQ(after, before);
    ASSERT_FALSE(failures.empty());
    ASSERT_EQ(host_.Messages().size(), 1u);
    EXPECT_NE(host_.Messages()[0].find(app + c.file), std::string::npos) << host_.Messages()[0];
    EXPECT_NE(host_.Messages()[0].find(c.named), std::string::npos) << host_.Messages()[0];
    EXPECT_EQ(host_.LastText(steps::StatusOf::kModelPackage), "");  // no date from a damaged package
  }
}

// The week's record that is cut, empty or not a file is named by the start-up, which does its
// own work all the same.
TEST_F(StartupTest, ADamagedWeekRecordIsNamed) {
  Package(year_month_day{year(2024), month(8), day(1)});
  const std::string record = app_path_ + "STEPSTHISWEEKN.txt";
  for (const char* what : {"empty", "cut", "folder"}) {
    SCOPED_TRACE(what);
    fs::remove_all(record);
    if (std::string(what) == "folder") fs::create_directory(record);
    else std::ofstream(record, std::ios::binary) << (std::string(what) == "cut" ? "RADADOVUR" : "");
    host_.events.clear();
    Run();
    ASSERT_EQ(failures_.items.size(), 1u);
    EXPECT_NE(failures_.items[0].ToString().find(record), std::string::npos) << failures_.items[0].ToString();
    EXPECT_NE(failures_.items[0].ToString().find("①今週開催取得を実行すると"), std::string::npos);
    ASSERT_EQ(host_.Messages().size(), 1u);
    for (auto name : common::names::kWorkingFolders) EXPECT_TRUE(fs::is_directory(app_path_ + std::string(name)));
  }
}

// Unpacked on Windows, the package's folder and file may come in any case.
TEST_F(StartupTest, FindsAPackageSpelledInAnotherCase) {
  Touch("option1n/kyosoba.dat");
  std::ofstream(app_path_ + "option1n/kyosoba.dat", std::ios::binary)
      << "2020101234" << std::string(216, ' ') << "\r\n";
  Run();
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_EQ(host_.LastText(steps::StatusOf::kModelPackage).rfind("予想因子ウエイトは展開されています。作成日は ", 0),
            0u);
  EXPECT_TRUE(failures_.empty());
}

TEST_F(StartupTest, WarnsOnlyWhenThePackageIsMoreThan1000DaysOld) {
  struct Case {
    int days_old;
    int hour;
    bool warned;
  };
  // Late in the day and early in the day: only the date part counts.
  for (const Case c : {Case{1000, 23, false}, Case{1000, 0, false}, Case{1001, 23, true}, Case{1001, 0, true},
                       Case{0, 12, false}, Case{-3, 12, false}}) {
    host_.events.clear();
    Package(year_month_day(sys_days(kToday) - days(c.days_old)), c.hour, 30, 15);
    Run();
    const auto messages = host_.Messages();
    if (c.warned) {
      ASSERT_EQ(messages.size(), 1u) << c.days_old;
      EXPECT_EQ(messages[0], app_path_ +
                                 "予想因子ウエイトが最新ではありません。さらに高精度の予想を望まれる場合、最新予想ウエ"
                                 "イトを取得して下さい。");
    } else {
      EXPECT_TRUE(messages.empty()) << c.days_old;
    }
    EXPECT_EQ(host_.LastText(steps::StatusOf::kModelPackage).rfind("予想因子ウエイトは展開されています。作成日は ", 0),
              0u);
  }
  EXPECT_TRUE(failures_.empty());
}

// A folder name taken by a file and a realtime "file" that cannot be deleted are both named as
// failures, and the start-up keeps nothing of its run: the folder is as it was.
TEST_F(StartupTest, FailingItemsAreCollectedAndNothingIsKept) {
  Package(year_month_day{year(2024), month(8), day(1)});
  Touch("RACE");
  Touch("HRRIALTIME.dat/keep");
  Touch("O6RIALTIME.dat");
  const auto before = Entries();
  Run();
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(host_.Messages().empty());
  EXPECT_EQ(host_.LastText(steps::StatusOf::kStartupReminder), steps::kStartupReminder);
  ASSERT_EQ(failures_.Failed(), 2u);
  EXPECT_NE(failures_.Texts()[0].find("RACE"), std::string::npos);
  EXPECT_NE(failures_.Texts()[1].find("HRRIALTIME.dat"), std::string::npos);
  EXPECT_NE(failures_.Texts()[2].find("どれも書き換えませんでした"), std::string::npos);
}

TEST(FileDate, DatePartOfTheGeneralDateFormat) {
  EXPECT_EQ(common::DatePartOf("2024/07/29 9:05:00"), (year_month_day{year(2024), month(7), day(29)}));
  EXPECT_EQ(common::DatePartOf("2024/02/30 0:00:00"), std::nullopt);
  EXPECT_EQ(common::DatePartOf("2024-07-29"), std::nullopt);
  EXPECT_EQ(common::DatePartOf("2024/7/29"), std::nullopt);
  EXPECT_EQ(common::DaysBetween(year_month_day{year(2021), month(11), day(16)}, kToday), 1000);
}

TEST(AppPath, AFolderEndingInSlashGetsNoSecondSlash) {
  EXPECT_EQ(common::WithTrailingSlash("/"), "/");
  EXPECT_EQ(common::WithTrailingSlash("/srv/radadovur/"), "/srv/radadovur/");
  EXPECT_EQ(common::WithTrailingSlash("/srv/radadovur"), "/srv/radadovur/");
  EXPECT_EQ(common::RunStateFor("/srv/radadovur").AppPath, "/srv/radadovur/");
}

// Standard output and exit code of a shell command, stopped (exit kTimedOut, a line saying so)
// when it does not end within the command line's deadline.
std::pair<std::string, int> RunCommand(const std::string& command) {
  const testing::CliResult run = testing::RunShell(command);
  return {run.out, run.exit_code};
}

// The command line runs the same start-up and exits non-zero when an item failed.
TEST_F(StartupTest, CommandLine) {
  Package(year_month_day{year(2024), month(8), day(1)});
  const std::string cli = std::string(RADADOVUR_CLI) + " startup ";
  auto [out, code] = RunCommand(cli + dir_.string());
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find(std::string(steps::kStartupReminder)), std::string::npos) << out;
  EXPECT_TRUE(fs::is_directory(app_path_ + "KAIME"));

  fs::remove_all(app_path_ + "RACE");
  Touch("RACE");
  EXPECT_EQ(RunCommand(cli + dir_.string() + " 2>/dev/null").second, 1);
  EXPECT_EQ(RunCommand(cli + " 2>/dev/null").second, 2);
}

// A new user's first try: the start-up of an empty folder without the model package is refused
// before it makes anything, told once on standard output with where the package goes and the
// demo into this very folder, and the folder can then take the demo week it points to. A lock
// file that an earlier refused run left makes no difference.
TEST_F(StartupTest, CommandLineWithoutThePackageLeavesAnEmptyFolderForTheDemo) {
  const std::string cli = std::string(RADADOVUR_CLI) + " startup " + dir_.string();
  for (const bool lock_file : {false, true}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (lock_file) Touch(std::string(common::kFolderLockFile));
    const auto before = testing::Snapshot(app_path_);
    auto [out, code] = RunCommand(cli + " 2>/dev/null");
    EXPECT_EQ(code, 1) << lock_file;
    EXPECT_NE(out.find("フォルダ「" + app_path_ + "OPTION1N」に展開してから、もう一度 startup を実行して下さい。"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("radadovur-cli demo " + dir_.string() + " で"), std::string::npos) << out;
    EXPECT_EQ(out.find(steps::kStartupReminder), std::string::npos) << out;  // the start-up did not run
    const std::string notice = "予想因子ウエイト（モデルパッケージ）がありません。";
    EXPECT_EQ(out.find(notice), out.rfind(notice)) << "told twice:\n" << out;
    EXPECT_EQ(testing::Snapshot(app_path_), before) << "the refused start-up made something";

    const auto demo = testing::RunCli("demo " + dir_.string());
    EXPECT_EQ(demo.exit_code, 0) << demo.out;
    EXPECT_EQ(RunCommand(cli + " 2>&1").second, 0);
  }
  // The demo's command reads as it is typed, for a folder with a blank or a quote too.
  for (const std::string name : {"my week", "it's", "週"}) {
    const fs::path odd = dir_ / name;
    fs::create_directories(odd);
    const std::string out =
        RunCommand(std::string(RADADOVUR_CLI) + " startup '" + dir_.string() + "'/\"" + name + "\" 2>/dev/null").first;
    const size_t at = out.find("radadovur-cli demo ");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string command = out.substr(at, out.find(" で", at) - at);
    const std::string on_path = "PATH='" + fs::path(RADADOVUR_CLI).parent_path().string() + "':\"$PATH\" ";
    EXPECT_EQ(RunCommand(on_path + command + " >/dev/null 2>&1").second, 0) << command;
    EXPECT_TRUE(fs::exists(odd / "DEMOWEEK.txt")) << command;
  }
}

}  // namespace
}  // namespace radadovur
