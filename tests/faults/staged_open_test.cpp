// A step that opens a file of the folder for reading and writing (a record file it may extend)
// through its staging, with any one call of the open and the commit failed: the file keeps its
// bytes, or the open fails; a failed look at the file never makes it anew, empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/file_system.h"
#include "common/staged_file_system.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

TEST(StagedOpen, AFailedCallNeverEmptiesTheFileItOpens) {
  const std::string bytes = "RA1 one record\r\nRA1 two record\r\n";
  const int errors[] = {EIO, ENOSPC, EACCES};
  // Returns the calls the open and commit made; with `k`, the k-th fails.
  auto run = [&](const std::string& app, uint64_t k, int error, bool& opened) {
    FaultFileSystem fault(common::SystemFileSystem());
    common::StagedFileSystem staged(fault, app, "テスト", {});
    EXPECT_TRUE(staged.Begin().ok());
    if (k) fault.Arm(fault.calls() + k, FaultFileSystem::Fault::kFail, error);
    const uint64_t start = fault.calls();
    const int fd = staged.Open(app + "RATHISWEEKNNEW.dat", O_RDWR | O_CREAT, 0644);
    opened = fd >= 0;
    if (opened) staged.Close(fd);
    if (!opened || !staged.Commit().ok()) staged.Abort();
    return fault.calls() - start;
  };
  TempFolder temp("staged_open");
  const std::string app = temp.app_path();
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app + "RATHISWEEKNNEW.dat", bytes).ok());
  bool opened = false;
  const uint64_t calls = run(app, 0, 0, opened);
  ASSERT_TRUE(opened);
  ASSERT_GT(calls, 2u);
  for (uint64_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE("call " + std::to_string(k) + " of " + std::to_string(calls));
    run(app, k, errors[k % 3], opened);
    EXPECT_EQ(common::ReadWholeFile(common::SystemEnv(), app + "RATHISWEEKNNEW.dat").value_or("<none>"), bytes);
  }
}

}  // namespace
}  // namespace radadovur::testing
