#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "common/commit_journal.h"
#include "common/file_system.h"

// The gate's admissions as the file system sees them: a step the gate lets run (outside another
// step's staging) begins its staging, the folder STAGETHISWEEKN made anew; a refused one makes
// none. Put in place for the thread that runs the steps (ScopedFileSystem); everything goes on to
// the file system that was there.
namespace radadovur::testing {

class AdmissionCount final : public common::FileSystem {
 public:
  explicit AdmissionCount(const std::string& app_path, common::FileSystem& base = common::Fs())
      : staging_(app_path + std::string(common::kStagingFolder)), base_(base) {}

  int admissions() const { return admissions_; }

  int MakeFolder(const std::string& path, mode_t mode) override {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == staging_) ++admissions_;
    return base_.MakeFolder(path, mode);
  }
  int Open(const std::string& path, int flags, mode_t mode) override { return base_.Open(path, flags, mode); }
  ssize_t Read(int fd, void* buf, size_t n) override { return base_.Read(fd, buf, n); }
  ssize_t PRead(int fd, void* buf, size_t n, off_t at) override { return base_.PRead(fd, buf, n, at); }
  ssize_t Write(int fd, const void* buf, size_t n) override { return base_.Write(fd, buf, n); }
  ssize_t PWrite(int fd, const void* buf, size_t n, off_t at) override { return base_.PWrite(fd, buf, n, at); }
  int Truncate(int fd, off_t size) override { return base_.Truncate(fd, size); }
  int Close(int fd) override { return base_.Close(fd); }
  int FileInfo(int fd, struct stat* st) override { return base_.FileInfo(fd, st); }
  int Info(const std::string& path, struct stat* st) override { return base_.Info(path, st); }
  int LinkInfo(const std::string& path, struct stat* st) override { return base_.LinkInfo(path, st); }
  int Rename(const std::string& from, const std::string& to) override { return base_.Rename(from, to); }
  int Remove(const std::string& path) override { return base_.Remove(path); }
  int RemoveFolder(const std::string& path) override { return base_.RemoveFolder(path); }
  int List(const std::string& path, std::vector<std::string>& names) override { return base_.List(path, names); }
  int Lock(int fd, int operation) override { return base_.Lock(fd, operation); }
  int SetMode(const std::string& path, mode_t mode) override { return base_.SetMode(path, mode); }
  int SetOwner(const std::string& path, uid_t owner, gid_t group) override {
    return base_.SetOwner(path, owner, group);
  }
  int SetTimes(const std::string& path, const struct timespec times[2]) override { return base_.SetTimes(path, times); }
  int MayWrite(const std::string& path) override { return base_.MayWrite(path); }
  int SyncData(int fd) override { return base_.SyncData(fd); }
  int SyncFolder(const std::string& path) override { return base_.SyncFolder(path); }
  int SyncFileSystem(const std::string& path) override { return base_.SyncFileSystem(path); }
  common::Status WhyRefused(const std::string& path, const char* action, int error) override {
    return base_.WhyRefused(path, action, error);
  }

 private:
  std::string staging_;
  common::FileSystem& base_;
  std::atomic<int> admissions_ = 0;
};

}  // namespace radadovur::testing
