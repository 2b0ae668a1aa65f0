#pragma once
#include <atomic>
#include <string>

#include "common/commit_journal.h"
#include "common/file_system.h"
#include "support/forwarding_file_system.h"

// The gate's admissions as the file system sees them: a step the gate lets run (outside another
// step's staging) begins its staging, the folder STAGETHISWEEKN made anew; a refused one makes
// none. The steps are given an Env over it; everything goes on to `base`.
namespace radadovur::testing {

class AdmissionCount final : public ForwardingFileSystem {
 public:
  AdmissionCount(const std::string& app_path, common::FileSystem& base)
      : ForwardingFileSystem(base), staging_(app_path + std::string(common::kStagingFolder)) {}

  int admissions() const { return admissions_; }

  int MakeFolder(const std::string& path, mode_t mode) override {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == staging_) ++admissions_;
    return base_.MakeFolder(path, mode);
  }
  int MakeFolderAt(int dir, const std::string& name, mode_t mode) override {
    if (name == common::kStagingFolder) ++admissions_;
    return base_.MakeFolderAt(dir, name, mode);
  }

 private:
  std::string staging_;
  std::atomic<int> admissions_ = 0;
};

}  // namespace radadovur::testing
