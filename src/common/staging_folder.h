#pragma once
#include <map>
#include <string>

#include "common/file_system.h"
#include "common/status.h"

// The staging of a step ("STAGETHISWEEKN/" and its "files/") held by descriptors, so that its
// names are looked at and used as one: the program folder is opened once as the anchor (the path
// the user named may pass through a link, which is the user's choice), and the staging and every
// folder below it are opened relative to the one above without following a link. A link or
// anything but a folder in one of their places is refused (ELOOP, ENOTDIR), never followed; what
// is done in them afterwards (a file opened, moved, removed, a folder synced) is done relative to
// these descriptors, so that a folder swapped for a link after the look is not reached.
namespace radadovur::common {

class StagingFolder {
 public:
  StagingFolder(FileSystem& fs, std::string app_path) : fs_(fs), app_path_(std::move(app_path)) {}
  ~StagingFolder() { Close(); }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // Opens the program folder and, where it is, the staging (`exists`). -1 from the calls below
  // when not: errno says why (ELOOP or ENOTDIR for something not the program's own folder).
  bool Open(bool& exists);
  // Makes the staging and its files folder (after Open found none) and opens them.
  bool Make();
  // Lets go of every descriptor but the program folder's (the staging was removed).
  void Forget();

  int app() const { return app_; }
  int staging() const { return staging_; }
  // The folder `rel` below the files folder ("" for the files folder itself), opened without
  // following a link, and made first where `make`; -1 with errno. Kept open until Forget.
  int FilesFolder(const std::string& rel, bool make = false);
  // The folder of the staged file `rel` and its name in it; -1 with errno.
  int FolderOfFile(const std::string& rel, std::string& name, bool make = false);

  const std::string& app_path() const { return app_path_; }
  // What the user is told: the staging and the files folder by path.
  std::string StagingPath() const;
  std::string FilesPath() const;
  std::string StagedPath(const std::string& rel) const { return FilesPath() + "/" + rel; }

 private:
  void Close();

  FileSystem& fs_;
  std::string app_path_;
  int app_ = -1;
  int staging_ = -1;
  std::map<std::string, int> folders_;  // below the files folder, by their path in it
};

// A folder made by the program, opened below `dir` without following a link; -1 with errno.
int OpenOwnFolder(FileSystem& fs, int dir, const std::string& name);

// The whole of the file `name` in the folder `dir`, never through a link in its own place
// (ELOOP); `regular` false for what is not a regular file. False with errno set.
bool ReadOwnFile(FileSystem& fs, int dir, const std::string& name, std::string& bytes, bool& regular);

}  // namespace radadovur::common
