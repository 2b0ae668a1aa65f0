#include "common/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string_view>

#include "common/file_system.h"
#include "common/regular_file.h"

namespace radadovur::common {
namespace {

constexpr size_t kMaxHolderText = 400;  // a description longer than this is not ours

std::string Since() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  char text[64] = "";
  if (::localtime_r(&now, &tm)) std::strftime(text, sizeof text, "%Y年%m月%d日 %H:%M:%S", &tm);
  return text;
}

std::string HolderText(StepFront front, std::string_view step) {
  return std::string(front == StepFront::kWindow ? "ウィンドウ" : "コマンドライン") + "の「" + std::string(step) +
         "」、" + Since() + " から";
}

// What the holder wrote; empty while it has not written yet (or a run of an older build).
std::string ReadHolder(FileSystem& fs, int fd) {
  char buf[kMaxHolderText + 1];
  const ssize_t n = fs.PRead(fd, buf, sizeof buf, 0);
  if (n <= 0 || static_cast<size_t>(n) > kMaxHolderText) return {};
  return Shown(std::string_view(buf, static_cast<size_t>(n)));
}

// The folder as the user finds it from anywhere: a folder typed relative to the working folder
// (the process's, not a file) is named from the root.
std::string AbsoluteFolder(const std::string& app_path) {
  if (app_path.starts_with('/')) return app_path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return app_path;
  std::string_view relative = app_path;
  while (relative.starts_with("./")) relative.remove_prefix(2);
  std::string folder = cwd;
  if (!folder.ends_with('/')) folder += '/';
  return folder + std::string(relative == "." ? std::string_view() : relative);
}

}  // namespace

Status FolderLock::Take(const Env& env, const std::string& app_path, StepFront front, std::string_view step) {
  Release();
  fs_ = &env.fs();
  const std::string path = app_path + std::string(kFolderLockFile);
  int fd = -1;
  if (Status s = OpenRegularFile(*fs_, path, O_RDWR | O_CREAT, 0644, "（実行中の処理の印）を開けません", fd); !s.ok()) {
    // On a read-only mount it is the folder that cannot be written, not its lock file.
    if (s.error_number() == EROFS)
      return s.WithDetail(
          "フォルダ " + Shown(app_path) +
          " は読み取り専用の場所（マウント）にあるため、書き込めません。書き込める場所のフォルダを指定して下さい");
    return s;
  }
  if (fs_->Lock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = ReadHolder(*fs_, fd);
      fs_->Close(fd);
      return Status::FromErrno("", path, EWOULDBLOCK)
          .WithDetail(
              "このフォルダ " + Shown(AbsoluteFolder(app_path)) + " では別の処理が実行中です（" +
              (holder.empty() ? std::string("ほかのウィンドウかコマンドライン") : holder) +
              "）。1 つのフォルダで同時に行える処理は 1 つだけです。その処理が終わってから、もう一度実行して下さい。");
    }
    if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
      unguarded_ = true;
      fd_ = fd;
      return Status::OK();
    }
    fs_->Close(fd);
    return Status::FromErrno("（実行中の処理の印）を確保できません", path, error);
  }
  fd_ = fd;
  const std::string holder = HolderText(front, step);
  // The description is only for the refused run's message: a failure to write it stops nothing.
  if (fs_->Truncate(fd, 0) == 0) (void)!fs_->PWrite(fd, holder.data(), holder.size(), 0);
  return Status::OK();
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  // The holder's text goes with the lock; a single failure to clear it is tried once more (the
  // next holder's own text replaces whatever is left).
  if (!unguarded_ && fs_->Truncate(fd_, 0) != 0) (void)!fs_->Truncate(fd_, 0);
  fs_->Close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
  unguarded_ = false;
}

std::string UnguardedFolderText(const std::string& app_path) {
  return "フォルダ " + Shown(app_path) +
         " のファイルシステムはロックを使えません。このフォルダでは 2 つの処理を同時に実行しないよう気を付けて下さい。";
}

}  // namespace radadovur::common
