// The start-up, ②, ④, ⑤ and ⑥ on the demo week with one of their inputs unreadable: each reads
// everything before it writes, so the failure is named and the folder stays byte for byte as it
// was, the week's record included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "common/folder_lock.h"
#include "common/names.h"
#include "common/text_file.h"
#include "support/folder_snapshot.h"
#include "support/quoted_values.h"
#include "support/run_cli.h"
#include "support/unprivileged.h"

namespace radadovur {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// How an input is made unreadable: a folder in the file's place (unreadable to every user), or
// mode 000 (run as nobody where the tests run as root).
enum class Unreadable { kFolderInPlace, kNoPermission };

struct Case {
  const char* step;
  std::string input;  // below the program folder
  Unreadable how;
};

class ReadFirstWeek : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = (fs::temp_directory_path() / ("rdv_read_first_" + std::to_string(::getpid()) + "_" + test)).string() + "/";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    base_ = dir_ + "base/";
    row_ = dir_ + "row/";
    ::setenv("XDG_CONFIG_HOME", (dir_ + "config").c_str(), 1);
    for (const std::string step : {"demo", "startup", "download", "structure"}) RunSound(step, base_);
    horses_ = testing::ReadQuotedValues(base_ + "KETTONUMTHISWEEKN.dat");
    ASSERT_GE(horses_.size(), 2u);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void RunSound(const std::string& step, const std::string& folder) {
    const auto r = testing::RunCliWithin(kWait, step + " '" + folder + "'");
    ASSERT_EQ(r.exit_code, 0) << step << ":\n" << r.out;
  }

  // Every file but the folder's lock, which each run writes its name into.
  std::map<std::string, std::string> Files() const {
    auto files = testing::Snapshot(row_);
    files.erase(std::string(common::kFolderLockFile));
    return files;
  }

  // Each case on a copy of the worked folder, so that what one case did cannot hide the next.
  void Check(const Case& c) {
    if (c.how == Unreadable::kNoPermission && !testing::RunsUnprivileged()) return;  // said by the permission test
    SCOPED_TRACE(std::string(c.step) + " with " + c.input +
                 (c.how == Unreadable::kNoPermission ? " of mode 000" : " a folder"));
    fs::remove_all(row_);
    fs::copy(base_, row_, fs::copy_options::recursive);
    // Left by a realtime fetch: the start-up deletes them, but only when it goes on.
    for (auto name : common::names::kRealtimeFiles)
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), row_ + std::string(name), "last fetch").ok());
    const std::string path = row_ + c.input;
    if (c.how == Unreadable::kFolderInPlace) {
      fs::remove(path);
      fs::create_directory(path);
    } else {
      ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    }
    const auto before = Files();
    const std::string args = std::string(c.step) + " '" + row_ + "'";
    const auto r = c.how == Unreadable::kNoPermission ? testing::RunCliUnprivileged(kWait, args, row_)
                                                      : testing::RunCliWithin(kWait, args);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(path));
    EXPECT_TRUE(Files() == before) << "written although " << c.input << " could not be read:\n" << r.out;
    (void)::chmod(path.c_str(), 0755);  // for the removal
  }

  std::string Entry(size_t h) const { return "UMAGOTOTHISWEEKN/" + horses_[h] + ".dat"; }

  static constexpr int kWait = 60;
  std::string dir_;
  std::string base_;  // the worked week
  std::string row_;   // its copy for one case
  std::vector<std::string> horses_;
};

TEST_F(ReadFirstWeek, AStepWithAnUnreadableInputWritesNothing) {
  const std::string last = Entry(horses_.size() - 1);  // read after every other horse's
  for (const Case& c : {
           Case{"startup", "OPTION1N/KYOSOBA.dat", Unreadable::kFolderInPlace},
           Case{"startup", "OPTION1N", Unreadable::kNoPermission},
           Case{"startup", "OPTION1N/STALLION.dat", Unreadable::kNoPermission},
           Case{"startup", "OPTION1N/QA1DirtTotalData201801N2024.dat", Unreadable::kFolderInPlace},
           Case{"structure", "RATHISWEEKN.dat", Unreadable::kNoPermission},
           Case{"structure", "RATHISWEEKN.dat", Unreadable::kFolderInPlace},
           Case{"structure", "UMTHISWEEKN.dat", Unreadable::kFolderInPlace},
           Case{"daybefore", last, Unreadable::kFolderInPlace},
           Case{"daybefore", last, Unreadable::kNoPermission},
       })
    Check(c);
  RunSound("daybefore", base_);
  RunSound("predict", base_);  // the expanded records a failed ⑤ must not empty
  for (const Case& c : {
           Case{"predict", "OPTION1N/STALLION.dat", Unreadable::kFolderInPlace},
           Case{"predict", "RATHISWEEKNNEW.dat", Unreadable::kNoPermission},
           Case{"predict", last, Unreadable::kFolderInPlace},
           Case{"predict", last, Unreadable::kNoPermission},
       })
    Check(c);
  // The code table every race's documents name their racecourse from.
  for (const Case& c : {
           Case{"results", "JRACODE/CodeTable.csv", Unreadable::kFolderInPlace},
           Case{"results", "JRACODE/CodeTable.csv", Unreadable::kNoPermission},
       })
    Check(c);
}

TEST(ReadFirstWeekPermissions, ModeZeroCasesRunWithoutPrivileges) {
  if (!testing::RunsUnprivileged())
    GTEST_SKIP() << "the program cannot be started as nobody here: the mode 000 cases were not tried";
}

}  // namespace
}  // namespace radadovur
