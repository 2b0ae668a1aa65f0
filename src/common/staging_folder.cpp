/*
 * Opens the program folder once as an anchor and reaches the staging folder, and every folder
 * below its files folder, relative to the folder above without following a link. Descriptors of
 * the files folder and of the folders below it are cached in folders_ by their path relative to
 * the files folder. Open must run before Make or FilesFolder. Forget closes the cached descriptors
 * and the staging's, and Close also the anchor's.
 */
#include "common/staging_folder.h"

#include <fcntl.h>

#include <cerrno>

#include "common/commit_journal.h"

namespace radadovur::common {

int OpenOwnFolder(FileSystem& fs, int dir, const std::string& name) {
  return fs.OpenAt(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0);
}

bool ReadOwnFile(FileSystem& fs, int dir, const std::string& name, std::string& bytes, bool& regular) {
  bytes.clear();
  regular = false;
  // O_NONBLOCK keeps an open of a FIFO in the file's place from waiting for a writer.
  const int fd = fs.OpenAt(dir, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0);
  if (fd < 0) return false;
  return ReadOpened(fs, fd, bytes, regular);
}

bool StagingFolder::Open(bool& exists) {
  exists = false;
  // Closing first keeps a second Open from leaking the descriptors of the first.
  Close();
  // The program folder as the user named it; everything of the staging relative to it.
  app_ = fs_.OpenAt(AT_FDCWD, app_path_.empty() ? "." : app_path_, O_RDONLY | O_DIRECTORY, 0);
  if (app_ < 0) return false;
  staging_ = OpenOwnFolder(fs_, app_, std::string(kStagingFolder));
  if (staging_ >= 0) {
    exists = true;
    return true;
  }
  // ENOENT from the staging's open means there is no staging yet, which is success with `exists`
  // false and staging_ at -1.
  if (errno != ENOENT) {
    // A link or another object in the staging's place: told as what it is, never followed.
    exists = errno == ELOOP || errno == ENOTDIR;
    return false;
  }
  return true;
}

bool StagingFolder::Make() {
  const std::string name(kStagingFolder);
  // If something appeared at the staging's name since Open, this fails with EEXIST and Make
  // refuses.
  if (fs_.MakeFolderAt(app_, name, 0755) != 0) return false;
  staging_ = OpenOwnFolder(fs_, app_, name);
  return staging_ >= 0 && FilesFolder("", true) >= 0;
}

int StagingFolder::FilesFolder(const std::string& rel, bool make) {
  if (const auto it = folders_.find(rel); it != folders_.end()) return it->second;
  int above = -1;
  std::string name;
  if (rel.empty()) {
    above = staging_;
    name = std::string(kFilesFolder.substr(0, kFilesFolder.size() - 1));
  } else {
    const size_t slash = rel.rfind('/');
    // Recurses upward, so each level is opened relative to its parent. For example, "a/b" opens
    // "a", which opens the files folder below staging_.
    above = FilesFolder(slash == std::string::npos ? std::string() : rel.substr(0, slash), make);
    name = slash == std::string::npos ? rel : rel.substr(slash + 1);
  }
  if (above < 0) return -1;
  // EEXIST is let through because the folder may already be there. OpenOwnFolder then refuses it
  // if it is a link or not a folder.
  if (make && fs_.MakeFolderAt(above, name, 0755) != 0 && errno != EEXIST) return -1;
  const int fd = OpenOwnFolder(fs_, above, name);
  // Only successes are cached. A failed folder is tried again on the next call.
  if (fd >= 0) folders_[rel] = fd;
  return fd;
}

int StagingFolder::FolderOfFile(const std::string& rel, std::string& name, bool make) {
  const size_t slash = rel.rfind('/');
  // "a/b.txt" gives name "b.txt" in folder "a". "x" gives the files folder itself ("").
  name = slash == std::string::npos ? rel : rel.substr(slash + 1);
  return FilesFolder(slash == std::string::npos ? std::string() : rel.substr(0, slash), make);
}

std::string StagingFolder::StagingPath() const { return app_path_ + std::string(kStagingFolder); }
std::string StagingFolder::FilesPath() const {
  return StagingPath() + "/" + std::string(kFilesFolder.substr(0, kFilesFolder.size() - 1));
}

// app_ stays open so that Make can run again after the staging was removed.
void StagingFolder::Forget() {
  for (const auto& [rel, fd] : folders_) fs_.Close(fd);
  folders_.clear();
  if (staging_ >= 0) fs_.Close(staging_);
  staging_ = -1;
}

void StagingFolder::Close() {
  Forget();
  if (app_ >= 0) fs_.Close(app_);
  app_ = -1;
}

}  // namespace radadovur::common
