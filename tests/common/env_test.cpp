#include "common/env.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "common/file_system.h"
#include "support/fault_file_system.h"
#include "support/temp_folder.h"

namespace radadovur {
namespace {

class EnvTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const { std::ofstream(Path(name)) << bytes; }

  testing::TempFolder folder_{"rdv_env_"};
  common::Env env_ = common::SystemEnv();
};

TEST_F(EnvTest, ALookTellsWhatStandsAtAPath) {
  Write("file", "abc");
  std::filesystem::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink(Path("file"), Path("link"));
  const struct {
    std::string name;
    common::Links links;
    common::PathKind kind;
  } cases[] = {
      {"missing", common::Links::kFollow, common::PathKind::kMissing},
      {"file", common::Links::kFollow, common::PathKind::kRegular},
      {"folder", common::Links::kFollow, common::PathKind::kFolder},
      {"fifo", common::Links::kFollow, common::PathKind::kOther},
      {"link", common::Links::kFollow, common::PathKind::kRegular},
      {"link", common::Links::kNoFollow, common::PathKind::kOther},
  };
  for (const auto& c : cases) {
    const auto look = env_.Look(Path(c.name), c.links);
    ASSERT_TRUE(look.ok()) << c.name << ": " << look.status().ToString();
    EXPECT_EQ(look->kind, c.kind) << c.name;
  }
  EXPECT_EQ(env_.Look(Path("file"))->size, 3);
}

// A look, a listing or a read the system refuses is a failure naming the path, never "missing"
// or "empty": a folder closed to the program is not a folder without files.
TEST_F(EnvTest, ARefusalIsNoMissingFile) {
  std::filesystem::create_directory(Path("SHUT"));
  Write("SHUT/file", "abc");
  testing::FaultFileSystem fs(common::SystemFileSystem());
  fs.ArmShutFolder("SHUT");
  const common::Env env(fs);
  const auto look = env.Look(Path("SHUT/file"));
  ASSERT_FALSE(look.ok());
  EXPECT_FALSE(common::NothingThere(look));
  EXPECT_TRUE(look.status().SystemFailure());
  EXPECT_EQ(look.status().path(), Path("SHUT/file"));
  EXPECT_FALSE(env.List(Path("SHUT/")).ok());
  EXPECT_FALSE(env.ReadWhole(Path("SHUT/file")).ok());
  // The Env reaches only its own file system: the same file read through the process's reads.
  EXPECT_EQ(env_.ReadWhole(Path("SHUT/file")).value(), "abc");
}

TEST_F(EnvTest, MissingAndInTheWayAreToldApart) {
  Write("file", "x");
  EXPECT_TRUE(env_.Remove(Path("missing")).IsNotFound());
  EXPECT_TRUE(env_.List(Path("missing")).status().IsNotFound());
  EXPECT_TRUE(env_.ReadWhole(Path("missing")).status().IsNotFound());
  // A file where a folder of the path should be: nothing stands there, and no folder is made.
  EXPECT_TRUE(common::NothingThere(env_.Look(Path("file/below"))));
  const common::Status made = env_.MakeFolders(Path("file/below"));
  EXPECT_FALSE(made.ok());
  EXPECT_EQ(made.path(), Path("file"));
  EXPECT_TRUE(env_.MakeFolders(Path("a/b/c")).ok());
  EXPECT_TRUE(env_.MakeFolders(Path("a/b/c")).ok());  // there already
  EXPECT_TRUE(env_.Look(Path("a/b/c"))->folder());
}

TEST_F(EnvTest, AnAtomicWriteReplacesTheFileWhole) {
  Write("f", "old");
  ASSERT_TRUE(env_.WriteAtomic(Path("f"), "new bytes").ok());
  EXPECT_EQ(env_.ReadWhole(Path("f")).value(), "new bytes");
  ASSERT_TRUE(env_.Empty(Path("f"), "を空にできません").ok());
  EXPECT_EQ(env_.Look(Path("f"))->size, 0);
  // A failed write leaves the old file and no temporary one.
  testing::FaultFileSystem fs(common::SystemFileSystem());
  fs.ArmAt("Rename", "f.new~", testing::FaultFileSystem::Fault::kFail, ENOSPC);
  const common::Status failed = common::Env(fs).WriteAtomic(Path("f"), "lost");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.path(), Path("f"));
  EXPECT_EQ(env_.ReadWhole(Path("f")).value(), "");
  EXPECT_TRUE(env_.Look(Path("f.new~"))->missing());
}

}  // namespace
}  // namespace radadovur
