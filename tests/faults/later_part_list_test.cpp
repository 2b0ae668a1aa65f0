// A command of two steps (the odds, the two fetches) whose first step's commit is decided but
// not carried out (the sync of the journal's folder fails): the second step's start carries it
// out first, and then works from the list of written files as that commit left it, so that the
// first step's files stay listed with their sizes and checksums.
#include <gtest/gtest.h>

#include <string>

#include "common/checksum.h"
#include "common/file_system.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "support/fault_folder.h"
#include "support/run_cli.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

TEST(LaterPartList, TheFirstStepsFilesStayListedAfterItsCommitGoesInAtTheSecondsStart) {
  TempFolder temp("later_part_list");
  const std::string week = temp.app_path();
  ASSERT_TRUE(DemoWeekFromCache(temp.path(), "--state monday --size small"));
  for (const std::string args : {"startup", "download", "structure --cancel"}) {
    const FaultRun r = RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, week, args), {}, 600);
    ASSERT_EQ(r.exit_code, 0) << args << "\n" << r.out;
  }
  const FaultRun odds = RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, week, "odds"),
                                   {"RADADOVUR_TEST_FAULT=fail-at:13:SyncFolder:STAGETHISWEEKN"}, 600);
  EXPECT_NE(odds.exit_code, 0) << odds.out;
  const FaultRun next = RunProgram(CommandOn(RADADOVUR_HELD_CLI_PROGRAM, week, "hits"), {}, 600);
  common::WrittenFiles listed;
  ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), week, listed).ok());
  for (const char* name : {"O2THISWEEKN.dat", "O4THISWEEKN.dat", "O5THISWEEKN.dat"}) {
    SCOPED_TRACE(name);
    const std::string bytes = common::ReadWholeFile(common::SystemEnv(), week + name).value_or("");
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(listed.count(name));
    EXPECT_EQ(listed.at(name).size, bytes.size());
    EXPECT_EQ(listed.at(name).checksum, common::Crc32c(bytes));
  }
}

}  // namespace
}  // namespace radadovur::testing
