/*
 * Runs the command's demo once for each set of options and each build of the command, and keeps
 * the resulting week in a cache folder beside the command so tests can copy it instead of running
 * the demo again. CachedDemoWeek turns the options into a folder name and keys the cache on the
 * command's modification time and size. Under a file lock, it builds the week in a ".tmp" folder
 * and renames that folder into place. DemoWeekFromCache copies that week into an absent or empty
 * absolute folder. It returns the command's printed output with the temporary path replaced by
 * that folder.
 */
#include "support/demo_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace radadovur::testing {
namespace {

namespace fs = std::filesystem;

// The folder name for `options` ("--state monday" gives "state_monday"); "" when they hold more
// than words and dashes (quotes, shell characters), which the shared weeks leave to the command.
std::string NameOf(const std::string& options) {
  // Dashes are dropped and spaces become underscores, so "--state monday" becomes "state", then
  // "_", then "monday".
  std::string name;
  for (const char c : options) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (c == '-') {
      continue;
    } else if (c == ' ') {
      name += '_';
    } else {
      // Any other character leaves the options unnamed, so CachedDemoWeek returns "" before it
      // builds any shell command from them.
      return "";
    }
  }
  // Options that are empty or made only of dashes share the folder "default".
  return name.empty() ? "default" : name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Holds an exclusive lock on a file for its lifetime.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // flock blocks until no other process holds the lock on this file.
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    // Closing the descriptor is what releases the flock.
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

bool CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return false;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path target = to / fs::relative(it->path(), from);
    if (it->is_directory()) {
      fs::create_directories(target, ec);
    } else {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      // Each copied file keeps its source's modification time.
      if (!ec) fs::last_write_time(target, fs::last_write_time(it->path()), ec);
    }
    if (ec) return false;
  }
  return !ec;
}

}  // namespace

std::string CachedDemoWeek(const std::string& options) {
  const std::string name = NameOf(options);
  if (name.empty()) return "";
  struct stat st {};
  if (::stat(RADADOVUR_CLI, &st) != 0) return "";
  // A new build of the command makes new weeks; the weeks of earlier builds go.
  const fs::path cache = fs::path(RADADOVUR_CLI).parent_path() / "demo_test_cache";
  // A binary with mtime 1700000000 s and 5 ns and size 812345 gives the key "1700000000.5-812345".
  const std::string key =
      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + "-" + std::to_string(st.st_size);
  const fs::path done = cache / key / name;
  std::error_code ec;
  fs::create_directories(cache / key, ec);
  if (ec) return "";
  // Every test process that wants the same build's weeks waits here, so only one of them runs the
  // demo for a name at a time.
  FileLock lock(cache / key / ".lock");
  // This check runs under the lock, so a process that waited finds the week the first process
  // finished.
  if (fs::exists(done / "week", ec)) return done.string();
  // Every folder in the cache other than this key's belongs to another build and is removed.
  for (const auto& e : fs::directory_iterator(cache, ec))
    if (e.path().filename() != key) fs::remove_all(e.path(), ec);
  const fs::path temp = cache / key / (name + ".tmp");
  // Removes a ".tmp" folder left by a run that ended before its rename.
  fs::remove_all(temp, ec);
  fs::create_directories(temp, ec);
  const std::string command = "'" + std::string(RADADOVUR_CLI) + "' demo '" + (temp / "week").string() + "' " +
                              options + " > '" + (temp / "output.txt").string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) {
    fs::remove_all(temp, ec);
    return "";
  }
  // Only a finished run is renamed to `done`, so a `done` folder holding "week" always comes from
  // a demo that exited with status 0.
  fs::rename(temp, done, ec);
  return ec ? "" : done.string();
}

std::optional<CachedDemoRun> DemoWeekFromCache(const std::string& dir, const std::string& options) {
  std::error_code ec;
  if (dir.empty() || dir[0] != '/') return std::nullopt;
  // An existing path must be an empty folder, so the copy never mixes with files already there.
  if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) return std::nullopt;
  const std::string shared = CachedDemoWeek(options);
  if (shared.empty()) return std::nullopt;
  std::ifstream in(shared + "/output.txt", std::ios::binary);
  std::ostringstream printed;
  printed << in.rdbuf();
  if (!in || !CopyTree(shared + "/week", dir)) return std::nullopt;
  // The command named the folder it wrote, the temporary one.
  return CachedDemoRun{Replaced(printed.str(), shared + ".tmp/week", dir)};
}

}  // namespace radadovur::testing
