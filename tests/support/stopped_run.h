#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/folder_lock.h"
#include "steps/week_record.h"
#include "support/folder_snapshot.h"
#include "support/run_cli.h"

namespace radadovur::testing {

using FolderFiles = std::map<std::string, std::string>;

// Every file of the program folder `dir` (ending in "/") with its bytes, but its lock, which a run
// writes its name into while it holds the folder.
inline FolderFiles FilesOf(const std::string& dir) {
  FolderFiles files = Snapshot(dir);
  files.erase(std::string(common::kFolderLockFile));
  return files;
}

// The files without the week's record. A step the user stopped leaves every other file as it
// found them; its start mark stays in the record, so that the step reads as not finished.
inline FolderFiles BesidesTheRecord(FolderFiles files) {
  files.erase(std::string(steps::kWeekRecordFile));
  return files;
}

// What differs between the files `expected` and `actual`, one line per file (empty when none
// does), so that a failure names the files instead of printing them.
inline std::string Differences(const FolderFiles& expected, const FolderFiles& actual) {
  std::string lines;
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) lines += name + ": missing\n";
    else if (it->second != bytes) lines += name + ": other bytes\n";
  }
  for (const auto& [name, bytes] : actual)
    if (!expected.count(name)) lines += name + ": new\n";
  return lines;
}

// The files that `command` (a sub-command of the command line, "predict", "results", ...) leaves
// when nothing stops it: run on a copy of `dir` made now in `copy` (removed again), for a stopped
// run's re-run or a run answered No to be compared with. No file names its folder.
inline FolderFiles UninterruptedRun(const std::string& dir, const std::string& copy, const std::string& command) {
  std::filesystem::remove_all(copy);
  std::filesystem::copy(dir, copy, std::filesystem::copy_options::recursive);
  const CliResult run = RunCli(command + " '" + copy + "'");
  EXPECT_NE(run.exit_code, kTimedOut) << run.out;
  FolderFiles files = FilesOf(copy);
  std::filesystem::remove_all(copy);
  return files;
}

}  // namespace radadovur::testing
