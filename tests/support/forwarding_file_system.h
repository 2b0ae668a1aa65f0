/*
 * Each override hands its arguments, unchanged, to the file system given at construction and
 * returns its result as is; the class keeps no state besides that reference. A subclass thus
 * overrides only the calls it watches or alters and leaves the rest to the base, and it can still
 * reach the base through base_ for the calls it does override.
 */
#pragma once
#include <string>
#include <vector>

#include "common/file_system.h"

// A file system that passes every call on to another: the tests' and benches' file systems that
// watch or change a few calls derive from it and override those.
namespace radadovur::testing {

class ForwardingFileSystem : public common::FileSystem {
 public:
  // Only a reference is kept, so `base` must outlive this object; a descriptor returned by Open
  // here is the base's own descriptor, usable with the base directly.
  explicit ForwardingFileSystem(common::FileSystem& base) : base_(base) {}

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
  int MakeFolder(const std::string& path, mode_t mode) override { return base_.MakeFolder(path, mode); }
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
  int StartWriteBack(int fd) override { return base_.StartWriteBack(fd); }
  // The ...At calls pass the folder descriptor through as given, so it must be one the base
  // opened, for instance through Open or OpenAt here.
  int OpenAt(int dir, const std::string& name, int flags, mode_t mode) override {
    return base_.OpenAt(dir, name, flags, mode);
  }
  int LinkInfoAt(int dir, const std::string& name, struct stat* st) override { return base_.LinkInfoAt(dir, name, st); }
  int RenameAt(int from_dir, const std::string& from, int to_dir, const std::string& to) override {
    return base_.RenameAt(from_dir, from, to_dir, to);
  }
  int RemoveAt(int dir, const std::string& name, bool folder) override { return base_.RemoveAt(dir, name, folder); }
  int MakeFolderAt(int dir, const std::string& name, mode_t mode) override {
    return base_.MakeFolderAt(dir, name, mode);
  }
  int ListAt(int dir, std::vector<std::string>& names) override { return base_.ListAt(dir, names); }
  int SyncFolderAt(int dir) override { return base_.SyncFolderAt(dir); }
  // This call is forwarded too, so a refusal is explained by the base from the same path, action
  // and error it was given.
  common::Status WhyRefused(const std::string& path, const char* action, int error) override {
    return base_.WhyRefused(path, action, error);
  }

 protected:
  // Protected so that an override can do its own watching or changing and then call the base for
  // the real effect.
  common::FileSystem& base_;
};

}  // namespace radadovur::testing
