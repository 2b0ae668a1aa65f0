// A missing list of written files: damage where the week's record says the folder has one, an
// empty list where it does not (a folder a build that kept no list last wrote, or a new one).
#include "common/written_files.h"

#include <gtest/gtest.h>

#include <string>

#include "common/record_file.h"
#include "common/text_file.h"
#include "support/temp_folder.h"

namespace radadovur::common {
namespace {

TEST(WrittenFiles, AMissingListIsDamageOnlyWhereTheWeekRecordSaysThereIsOne) {
  testing::TempFolder folder("written_files_");
  const std::string record = folder.app_path() + "STEPSTHISWEEKN.txt";
  const std::string listed = "RADADOVUR STEPS 1\r\n" + std::string(kListKeptLine) + "\r\ndownload 1 done\r\nend\r\n";
  struct Case {
    const char* what;
    const char* record;  // nullptr: none
    bool damage;
  };
  const Case cases[] = {
      {"no record", nullptr, false},
      {"a record of a build that kept no list", "RADADOVUR STEPS 1\r\ndownload 1 done\r\nend\r\n", false},
      {"a record that says there is a list", listed.c_str(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)DeleteFile(SystemEnv(), record);
    if (c.record) {
      ASSERT_TRUE(WriteFileAtomic(SystemEnv(), record, c.record).ok());
    }
    WrittenFiles files{{"X.dat", {1, 2, "計算"}}};
    const Status s = ReadWrittenFiles(SystemFileSystem(), folder.app_path(), files);
    EXPECT_TRUE(files.empty());
    if (!c.damage) {
      EXPECT_TRUE(s.ok()) << s.ToString();
      continue;
    }
    EXPECT_TRUE(s.IsCorruption()) << s.ToString();
    EXPECT_NE(s.ToString().find(std::string(kWrittenFilesList) + " がありません"), std::string::npos) << s.ToString();
    EXPECT_NE(s.ToString().find("①今週開催取得"), std::string::npos) << s.ToString();
  }
  // With the list there, the record's line changes nothing.
  ASSERT_TRUE(
      WriteFileAtomic(SystemEnv(), folder.app_path() + std::string(kWrittenFilesList), WrittenFilesText({})).ok());
  WrittenFiles files;
  EXPECT_TRUE(ReadWrittenFiles(SystemFileSystem(), folder.app_path(), files).ok());
}

}  // namespace
}  // namespace radadovur::common
