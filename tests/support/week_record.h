#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/checksum.h"
#include "common/file_system.h"
#include "common/record_file.h"
#include "common/text_file.h"
#include "common/written_files.h"
#include "steps/week_record.h"

namespace radadovur::testing {

// A folder as a build before the list of written files left it, for fixtures that put files in
// by hand: the list goes, and the week's record (when there is one) no longer says it has one.
inline void ForgetWrittenFiles(const std::string& app_path) {
  ASSERT_TRUE(common::DeleteFile(common::SystemEnv(), app_path + std::string(common::kWrittenFilesList)).ok());
  const std::string path = app_path + std::string(steps::kWeekRecordFile);
  const auto text = common::ReadWholeFile(common::SystemEnv(), path);
  if (!text.ok()) return;
  steps::WeekRecord record;
  ASSERT_TRUE(steps::ParseWeekRecord(*text, path, record).ok());
  record.list_kept = false;
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), path, steps::WeekRecordText(record)).ok());
}

// A record whose steps up to `last` finished for the current download, as a folder where they ran
// in the week's order (the cancellation did not run): for fixtures that put those steps' files in
// place by hand. Such files have no checksums: the list of written files goes, as in a folder of
// a build before it.
inline void MarkStepsFinished(const std::string& app_path, steps::WeekStep last) {
  steps::WeekRecord record = steps::RecordBeforeAnyStep();
  for (steps::WeekStep s : steps::StepsBefore(last))
    if (s != steps::WeekStep::kCancellation) record.Of(s) = steps::StepMark{true, true, record.download};
  record.Of(last) = steps::StepMark{true, true, record.download};
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_path + std::string(steps::kWeekRecordFile),
                                      steps::WeekRecordText(record))
                  .ok());
  ForgetWrittenFiles(app_path);
}

// Files put in place by hand as the steps that wrote them would have left them: the list of
// written files takes their sizes and checksums (a file it does not list stays unlisted).
inline void RecordAsWritten(const std::string& app_path, const std::vector<std::string>& names) {
  common::WrittenFiles files;
  ASSERT_TRUE(common::ReadWrittenFiles(common::SystemFileSystem(), app_path, files).ok());
  for (const std::string& name : names) {
    const auto it = files.find(name);
    if (it == files.end()) continue;
    const std::string bytes = common::ReadWholeFile(common::SystemEnv(), app_path + name).value_or("");
    it->second.size = bytes.size();
    it->second.checksum = common::Crc32c(bytes);
  }
  ASSERT_TRUE(common::WriteFileAtomic(common::SystemEnv(), app_path + std::string(common::kWrittenFilesList),
                                      common::WrittenFilesText(files))
                  .ok());
}

// A step's start and finished marks, as a run alone on the folder writes them (with the list of
// written files that a step's commit writes with its finished mark).
inline common::Status StartStep(const std::string& app_path, steps::WeekStep step) {
  uint64_t download = 0;
  return steps::MarkStepStarted(common::SystemEnv(), app_path, step, download);
}
inline common::Status FinishStep(const std::string& app_path, steps::WeekStep step,
                                 const std::vector<std::string>& failed_horses = {}) {
  steps::WeekRecord record;
  (void)steps::ReadWeekRecord(common::SystemEnv(), app_path, record);
  const std::string list = app_path + std::string(common::kWrittenFilesList);
  const bool listed = common::ReadWholeFile(common::SystemEnv(), list).ok();
  if (common::Status s = steps::MarkStepFinished(common::SystemEnv(), app_path, step, record.download, failed_horses);
      !s.ok())
    return s;
  // The finished mark says the folder has a list, as a step's commit writes one with it.
  return listed ? common::Status::OK()
                : common::WriteFileAtomic(common::SystemEnv(), list, common::WrittenFilesText({}));
}

}  // namespace radadovur::testing
