/*
 * Implements RecordFile over the Env's FileSystem. Appends at the end are gathered in pending_ and
 * written by Flush; writes elsewhere go straight to their offset. file_bytes_ counts only bytes on
 * disk, so Count adds the buffered bytes. A failing call leaves its Status in status_ and counts
 * lost records in dropped_. Commit or Close then decides whether a replacement file takes the old
 * name.
 */
#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "common/env.h"
#include "common/file_system.h"
#include "common/regular_file.h"

namespace radadovur::common {

// The members start at their defaults, so the Close inside the assignment finds no open file.
RecordFile::RecordFile(RecordFile&& o) noexcept { *this = std::move(o); }

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    Close();
    fs_ = o.fs_;
    // The source is left with fd -1, so its destructor neither flushes nor closes the descriptor
    // now owned here.
    fd_ = std::exchange(o.fd_, -1);
    length_ = o.length_;
    file_bytes_ = o.file_bytes_;
    pending_ = std::move(o.pending_);
    path_ = std::move(o.path_);
    temp_path_ = std::move(o.temp_path_);
    status_ = std::move(o.status_);
    dropped_ = o.dropped_;
    failed_ = o.failed_;
  }
  return *this;
}

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Fail(const char* what) {
  // errno is read at call time, so Fail must follow the failing call directly.
  status_ = Status::FromErrno(what, path_, errno);
  return false;
}

bool RecordFile::Open(const Env& env, const std::string& path, size_t record_length) {
  // Reopening an open object first flushes it and removes any uncommitted replacement.
  Close();
  fs_ = &env.fs();
  dropped_ = 0;
  failed_ = false;
  path_ = path;
  length_ = record_length;
  if (Status s = OpenRegularFile(*fs_, path, O_RDWR | O_CREAT, 0644, "を開けません", fd_); !s.ok()) {
    status_ = std::move(s);
    return false;
  }
  struct stat st {};
  if (fs_->FileInfo(fd_, &st) != 0) return Fail("を調べられません");
  // The count is the size floored by the record length: 250 bytes with length 100 holds 2 records.
  file_bytes_ = st.st_size;
  return true;
}

bool RecordFile::OpenReplacing(const Env& env, const std::string& path, size_t record_length) {
  Close();
  fs_ = &env.fs();
  dropped_ = 0;
  failed_ = false;
  path_ = path;
  temp_path_ = ReplacementPathOf(path);
  length_ = record_length;
  if (Status s = CreateReplacementFile(*fs_, path, O_RDWR, fd_); !s.ok()) {
    status_ = std::move(s);  // names the file being replaced
    temp_path_.clear();
    return false;
  }
  file_bytes_ = 0;
  return true;
}

bool RecordFile::Commit(AfterFailure after_failure) {
  // A file opened in place, or one already closed, just closes.
  if (fd_ < 0 || temp_path_.empty()) return Close();
  const bool flushed = Flush();
  // The file stays open with temp_path_ set, so a later Close or the destructor removes it.
  if (!flushed && after_failure == AfterFailure::kDiscard) return false;  // Close removes the new file
  // Whole records only; cut through the open file, as its name could meanwhile be another's.
  if (failed_ && after_failure == AfterFailure::kKeepWritten) (void)fs_->Truncate(fd_, static_cast<off_t>(file_bytes_));
  if (fs_->Close(fd_) != 0) {
    fd_ = -1;
    Fail("を閉じられません");
    fs_->Remove(temp_path_);  // what did not close whole never takes the old file's place
    temp_path_.clear();
    return false;
  }
  fd_ = -1;
  // failed_ may come from an earlier direct Write even when this flush succeeded.
  if (failed_ && after_failure == AfterFailure::kDiscard) {
    fs_->Remove(temp_path_);
    temp_path_.clear();
    return false;
  }
  if (fs_->Rename(temp_path_, path_) != 0) {
    status_ = fs_->WhyRefused(path_, "を置き換えられません", errno);
    dropped_ += file_bytes_ / static_cast<int64_t>(length_);  // every record of the new file is lost
    fs_->Remove(temp_path_);
    temp_path_.clear();
    return false;
  }
  temp_path_.clear();
  // With kKeepWritten after a failure, the new file is in place but the result is still false.
  return !failed_;
}

bool RecordFile::Close() {
  if (fd_ < 0) return true;
  bool ok = Flush();
  if (fs_->Close(fd_) != 0) ok = Fail("を閉じられません");
  fd_ = -1;
  if (!temp_path_.empty()) {  // replaced file never committed: the old file stays
    fs_->Remove(temp_path_);
    temp_path_.clear();
  }
  pending_.clear();
  return ok;
}

int64_t RecordFile::Count() const {
  if (length_ == 0) return 0;
  // Length 0 means never opened. Example: length 100, 300 bytes on disk and 200 pending give 5.
  return (file_bytes_ + static_cast<int64_t>(pending_.size())) / static_cast<int64_t>(length_);
}

bool RecordFile::Flush() {
  if (pending_.empty()) return true;
  const char* p = pending_.data();
  size_t left = pending_.size();
  // Buffered bytes always begin at file_bytes_, because Write buffers a record only when it lands
  // there.
  off_t at = static_cast<off_t>(file_bytes_);
  while (left > 0) {
    ssize_t w = fs_->PWrite(fd_, p, left, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      Fail("に書き込めません");
      // Keep the whole records that reached the disk; a part of one is cut off again.
      const int64_t written = static_cast<int64_t>(at) - file_bytes_;
      // Example: length 100, 500 bytes pending, failure after 250 written: whole is 200, 3 records
      // are dropped, file_bytes_ grows by 200, and the half record is cut off.
      const int64_t whole = written / static_cast<int64_t>(length_) * static_cast<int64_t>(length_);
      dropped_ += static_cast<int64_t>(pending_.size() - static_cast<size_t>(whole)) / static_cast<int64_t>(length_);
      file_bytes_ += whole;
      (void)!fs_->Truncate(fd_, static_cast<off_t>(file_bytes_));  // the count ignores a partial tail anyway
      pending_.clear();
      failed_ = true;
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
    at += w;
  }
  file_bytes_ = at;
  pending_.clear();
  return true;
}

bool RecordFile::Read(int64_t n, std::string& record) {
  if (fd_ < 0) {
    status_ = Status::InvalidArgument(path_, Shown(path_) + " は開かれていません");
    return false;
  }
  if (n < 1 || n > Count()) {
    status_ = Status::InvalidArgument(path_, Shown(path_) + " にレコード " + std::to_string(n) + " はありません");
    return false;
  }
  // Count includes pending records, so flushing lets a just-appended record be read back.
  if (!Flush()) return false;
  record.resize(length_);
  off_t at = static_cast<off_t>((n - 1) * static_cast<int64_t>(length_));
  size_t got = 0;
  while (got < length_) {
    ssize_t r = fs_->PRead(fd_, record.data() + got, length_ - got, at + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Fail("を読めません");
    if (r == 0) {  // errno says nothing here
      status_ = Status::Corruption(
          path_, Shown(path_) + " を読めません（レコード " + std::to_string(n) + " の途中でファイルが終わっています）");
      return false;
    }
    got += static_cast<size_t>(r);
  }
  return true;
}

bool RecordFile::Write(int64_t n, std::string_view record) {
  if (fd_ < 0) {
    status_ = Status::InvalidArgument(path_, Shown(path_) + " は開かれていません");
    return false;
  }
  if (record.size() != length_ || n < 1) {
    status_ = Status::InvalidArgument(path_, Shown(path_) + " に書けないレコード " + std::to_string(n) + " です");
    return false;
  }
  const int64_t at = (n - 1) * static_cast<int64_t>(length_);
  // Example: with 300 bytes on disk, 100 pending and length 100, record 5 starts at 400 and is
  // buffered.
  if (at == file_bytes_ + static_cast<int64_t>(pending_.size())) {
    pending_.append(record);
    // The buffer is written once it reaches 1 MiB.
    if (pending_.size() >= (1u << 20)) return Flush();
    return true;
  }
  // Flushing before any other position puts the pending bytes on disk first, so file_bytes_ stays
  // exact.
  if (!Flush()) return false;
  size_t done = 0;
  while (done < record.size()) {
    ssize_t w = fs_->PWrite(fd_, record.data() + done, record.size() - done,
                            static_cast<off_t>(at + static_cast<int64_t>(done)));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      ++dropped_;
      failed_ = true;
      return Fail("に書き込めません");
    }
    done += static_cast<size_t>(w);
  }
  // A write past the end leaves a gap: with 300 bytes and length 100, record 6 sets file_bytes_ to
  // 600, and records 4 and 5 read back as zero bytes.
  if (at + static_cast<int64_t>(length_) > file_bytes_) file_bytes_ = at + static_cast<int64_t>(length_);
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

Status DeleteFile(const Env& env, const std::string& path) {
  // errno is consulted only when Remove fails.
  if (env.fs().Remove(path) == 0 || errno == ENOENT) return Status::OK();
  return Status::FromErrno("を削除できません", path, errno);
}

bool FileExists(const Env& env, const std::string& path) {
  // Only a file known to be missing is: one the system would not let us look at is there for
  // its reader to name.
  struct stat st {};
  return env.fs().Info(path, &st) == 0 || errno != ENOENT;
}

}  // namespace radadovur::common
