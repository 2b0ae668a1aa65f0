#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

// A folder marked immutable (as `chattr +i` does) for as long as the object lives: no file can be
// made, renamed or removed in it, by root either, while the files in it can still be written in
// place. Only root can set the mark, and only on a file system that has it; `held()` says whether
// it was set.
namespace radadovur::testing {

class ImmutableFolder {
 public:
  explicit ImmutableFolder(const std::string& folder) : folder_(folder) { held_ = Set(true); }
  ~ImmutableFolder() {
    if (held_) (void)Set(false);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  bool held() const { return held_; }

 private:
  bool Set(bool on) const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::string folder_;
  bool held_ = false;
};

}  // namespace radadovur::testing
