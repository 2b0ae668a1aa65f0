// A replacing write that fails at any of its file-system calls keeps the file it replaces, names
// that file (never its temporary one) and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur::testing {
namespace {

// The names in `dir` other than `file`.
std::vector<std::string> Others(const std::string& dir, const std::string& file) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != file) names.push_back(e.path().filename().string());
  return names;
}

TEST(ReplacingWrite, FailedAtAnyCallKeepsTheFileNamesItAndLeavesNoTemporaryFile) {
  const std::string old_bytes = "OLD1OLD2";
  const std::string new_bytes = "NEW1NEW2NEW3";
  struct Case {
    const char* name;
    // The replacing write; true when it says it succeeded. `said` gets what it said otherwise.
    std::function<bool(const common::Env& env, const std::string& path, std::string& said)> write;
  };
  const Case cases[] = {
      {"a whole file",
       [&](const common::Env& env, const std::string& path, std::string& said) {
         const common::Status s = common::WriteFileAtomic(env, path, new_bytes);
         said = s.ToString();
         return s.ok();
       }},
      {"a record file",
       [&](const common::Env& env, const std::string& path, std::string& said) {
         common::RecordFile file;
         bool ok = file.OpenReplacing(env, path, 4);
         for (size_t at = 0; ok && at < new_bytes.size(); at += 4) ok = file.Append(new_bytes.substr(at, 4));
         ok = file.Commit() && ok;
         said = file.status().ToString();
         return ok;
       }},
  };
  const int errors[] = {EIO, ENOSPC, EACCES};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp("replacing_write");
    const std::string path = temp.app_path() + "FILE.dat";
    // The calls of a write that succeeds.
    uint64_t calls = 0;
    {
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, old_bytes).ok());
      FaultFileSystem fs(common::SystemFileSystem());
      std::string said;
      ASSERT_TRUE(c.write(common::Env(fs), path, said)) << said;
      calls = fs.calls();
    }
    ASSERT_GT(calls, 2u);
    for (uint64_t k = 1; k <= calls; ++k) {
      SCOPED_TRACE("call " + std::to_string(k) + " of " + std::to_string(calls));
      ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, old_bytes).ok());
      bool ok = false;
      std::string said;
      {
        FaultFileSystem fs(common::SystemFileSystem());
        fs.Arm(k, FaultFileSystem::Fault::kFail, errors[k % 3]);
        ok = c.write(common::Env(fs), path, said);
        ASSERT_TRUE(fs.fired());
      }
      const std::string now = common::ReadWholeFile(common::SystemEnv(), path).value_or("<none>");
      if (ok) {
        // A call the write could do without: the new file.
        EXPECT_EQ(now, new_bytes);
      } else {
        EXPECT_EQ(now, old_bytes);
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_EQ(said.find("~"), std::string::npos) << said;
      }
      EXPECT_EQ(Others(temp.path(), "FILE.dat"), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace radadovur::testing
