#include "support/fault_file_system.h"

#include <unistd.h>

#include <cerrno>

namespace radadovur::testing {

bool FaultFileSystem::Hit() {
  short_now_ = false;
  if (++calls_ != at_ || fault_ == Fault::kNone) return false;
  fired_ = true;
  switch (fault_) {
    case Fault::kCrash: ::_exit(kCrashedStatus);
    case Fault::kFail: errno = error_; return true;
    case Fault::kShort: short_now_ = true; return false;
    case Fault::kNone: break;
  }
  return false;
}

ssize_t FaultFileSystem::Sized(size_t n) {
  if (Hit()) return -1;
  return static_cast<ssize_t>(short_now_ && n > 1 ? n / 2 : n);
}

#define FAULT_OR(call)  \
  if (Hit()) return -1; \
  return call

int FaultFileSystem::Open(const std::string& path, int flags, mode_t mode) { FAULT_OR(base_.Open(path, flags, mode)); }
ssize_t FaultFileSystem::Read(int fd, void* buf, size_t n) {
  const ssize_t size = Sized(n);
  return size < 0 ? -1 : base_.Read(fd, buf, static_cast<size_t>(size));
}
ssize_t FaultFileSystem::PRead(int fd, void* buf, size_t n, off_t at) {
  const ssize_t size = Sized(n);
  return size < 0 ? -1 : base_.PRead(fd, buf, static_cast<size_t>(size), at);
}
ssize_t FaultFileSystem::Write(int fd, const void* buf, size_t n) {
  const ssize_t size = Sized(n);
  return size < 0 ? -1 : base_.Write(fd, buf, static_cast<size_t>(size));
}
ssize_t FaultFileSystem::PWrite(int fd, const void* buf, size_t n, off_t at) {
  const ssize_t size = Sized(n);
  return size < 0 ? -1 : base_.PWrite(fd, buf, static_cast<size_t>(size), at);
}
int FaultFileSystem::Truncate(int fd, off_t size) { FAULT_OR(base_.Truncate(fd, size)); }
int FaultFileSystem::Close(int fd) {
  // A close that fails has still released the descriptor, as the system's does.
  if (Hit()) {
    const int error = errno;
    base_.Close(fd);
    errno = error;
    return -1;
  }
  return base_.Close(fd);
}
int FaultFileSystem::FileInfo(int fd, struct stat* st) { FAULT_OR(base_.FileInfo(fd, st)); }
int FaultFileSystem::Info(const std::string& path, struct stat* st) { FAULT_OR(base_.Info(path, st)); }
int FaultFileSystem::LinkInfo(const std::string& path, struct stat* st) { FAULT_OR(base_.LinkInfo(path, st)); }
int FaultFileSystem::Rename(const std::string& from, const std::string& to) { FAULT_OR(base_.Rename(from, to)); }
int FaultFileSystem::Remove(const std::string& path) { FAULT_OR(base_.Remove(path)); }
int FaultFileSystem::MakeFolder(const std::string& path, mode_t mode) { FAULT_OR(base_.MakeFolder(path, mode)); }
int FaultFileSystem::RemoveFolder(const std::string& path) { FAULT_OR(base_.RemoveFolder(path)); }
int FaultFileSystem::List(const std::string& path, std::vector<std::string>& names) {
  FAULT_OR(base_.List(path, names));
}
int FaultFileSystem::Lock(int fd, int operation) { FAULT_OR(base_.Lock(fd, operation)); }
int FaultFileSystem::SetMode(const std::string& path, mode_t mode) { FAULT_OR(base_.SetMode(path, mode)); }
int FaultFileSystem::SetOwner(const std::string& path, uid_t owner, gid_t group) {
  FAULT_OR(base_.SetOwner(path, owner, group));
}
int FaultFileSystem::SetTimes(const std::string& path, const struct timespec times[2]) {
  FAULT_OR(base_.SetTimes(path, times));
}
int FaultFileSystem::MayWrite(const std::string& path) { FAULT_OR(base_.MayWrite(path)); }

#undef FAULT_OR

}  // namespace radadovur::testing
