#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/text_file.h"

// A program folder a fault sweep runs a step in again and again: it starts as a copy of a folder
// state and is put back to that state after each run by rewriting only what the run changed, so
// that a run costs the step, not a copy of the folder. What changed is found by each entry's
// identity, size, mode and modification time (the times are put back too, so that a run that
// writes a file in place changes its time), and a changed file's bytes are compared.
namespace radadovur::testing {

class FaultFolder {
 public:
  // What a run changed: a file's bytes now (nullopt: gone) by its name relative to the folder.
  using Changes = std::map<std::string, std::optional<std::string>>;

  // `dir` (ending in "/") gets the state of `from` (ending in "/"), which stays as it is.
  FaultFolder(const std::string& from, const std::string& dir) : dir_(dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& e : fs::recursive_directory_iterator(from)) {
      const std::string name = e.path().string().substr(from.size());
      struct stat st {};
      if (::lstat(e.path().c_str(), &st) != 0) continue;
      State& s = state_[name];
      s.folder = S_ISDIR(st.st_mode);
      s.mode = st.st_mode & 07777;
      s.mtime = st.st_mtim;
      if (!s.folder) s.bytes = common::ReadWholeFile(common::SystemEnv(), e.path().string()).value_or("");
    }
    for (const auto& [name, s] : state_) PutBack(name);
    Look();
  }
  FaultFolder(const FaultFolder&) = delete;
  FaultFolder& operator=(const FaultFolder&) = delete;

  const std::string& dir() const { return dir_; }
  // The state's regular files and their bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, s] : state_)
      if (!s.folder) files[name] = s.bytes;
    return files;
  }

  // The files whose bytes differ from the state's, and those added or gone (folders are not
  // listed, only put back).
  Changes Changed() {
    Changes changes;
    touched_.clear();
    const auto now = Entries();
    for (const auto& [name, seen] : now) {
      const auto was = seen_.find(name);
      if (was != seen_.end() && was->second == seen) continue;
      touched_.insert(name);
      const auto s = state_.find(name);
      if (seen.folder) {
        if (s == state_.end() || !s->second.folder) changes[name] = std::nullopt;  // a folder in a file's place
        continue;
      }
      std::string bytes = common::ReadWholeFile(common::SystemEnv(), dir_ + name).value_or("<unreadable>");
      if (s == state_.end() || s->second.folder || s->second.bytes != bytes) changes[name] = std::move(bytes);
    }
    for (const auto& [name, s] : state_)
      if (!now.count(name)) {
        touched_.insert(name);
        if (!s.folder) changes[name] = std::nullopt;
      }
    return changes;
  }

  // Back to the state: what the last Changed() found touched is rewritten, made or removed.
  void Restore() {
    namespace fs = std::filesystem;
    // Deepest first, so that a folder the run made goes after its files.
    std::vector<std::string> names(touched_.begin(), touched_.end());
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return a > b; });
    for (const std::string& name : names) {
      const auto s = state_.find(name);
      std::error_code error;
      fs::permissions(dir_ + name, fs::perms::owner_all, fs::perm_options::add, error);
      if (s == state_.end() || fs::is_directory(fs::symlink_status(dir_ + name)) != s->second.folder)
        fs::remove_all(dir_ + name, error);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (state_.count(name)) PutBack(name);
    // Folders get their times last: putting back a file changes its folder's.
    for (const std::string& name : names)
      if (const auto s = state_.find(name); s != state_.end() && s->second.folder) SetTimes(name, s->second);
    Look();
  }

 private:
  struct State {
    bool folder = false;
    mode_t mode = 0;
    timespec mtime{};
    std::string bytes;
  };
  struct Seen {
    bool folder = false;
    mode_t mode = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const Seen& o) const {
      // A folder's time changes with its entries, which are looked at themselves.
      return folder == o.folder && mode == o.mode && inode == o.inode &&
             (folder || (size == o.size && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec));
    }
  };

  std::map<std::string, Seen> Entries() const {
    namespace fs = std::filesystem;
    std::map<std::string, Seen> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir_, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      struct stat st {};
      if (::lstat(it->path().c_str(), &st) != 0) continue;
      entries[it->path().string().substr(dir_.size())] = {S_ISDIR(st.st_mode), static_cast<mode_t>(st.st_mode & 07777),
                                                          st.st_ino, st.st_size, st.st_mtim};
    }
    return entries;
  }
  void Look() { seen_ = Entries(); }

  void SetTimes(const std::string& name, const State& s) {
    const struct timespec times[2] = {s.mtime, s.mtime};
    ::utimensat(AT_FDCWD, (dir_ + name).c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  void PutBack(const std::string& name) {
    const State& s = state_.at(name);
    const std::string path = dir_ + name;
    if (s.folder) {
      ::mkdir(path.c_str(), 0700);
      ::chmod(path.c_str(), s.mode);
      SetTimes(name, s);
      return;
    }
    // In place: a file open in another way keeps its identity, and the times say it was put back.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      size_t at = 0;
      while (at < s.bytes.size()) {
        const ssize_t n = ::write(fd, s.bytes.data() + at, s.bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      ::close(fd);
    }
    ::chmod(path.c_str(), s.mode);
    SetTimes(name, s);
  }

  std::string dir_;
  std::map<std::string, State> state_;
  std::map<std::string, Seen> seen_;
  std::set<std::string> touched_;
};

// The command line of `program` for `args` ("results", "structure --cancel") on the folder
// `dir`, which goes after the command's name.
inline std::vector<std::string> CommandOn(const std::string& program, const std::string& dir, const std::string& args) {
  std::vector<std::string> argv{program};
  size_t at = 0;
  while (at < args.size()) {
    const size_t space = args.find(' ', at);
    argv.push_back(args.substr(at, space == std::string::npos ? std::string::npos : space - at));
    if (argv.size() == 2) argv.push_back(dir);
    at = space == std::string::npos ? args.size() : space + 1;
  }
  return argv;
}

// A program run with the environment added and the output of both streams; stopped (exit
// kStopped) when it has not ended within `seconds`. No shell between.
struct FaultRun {
  int exit_code = -1;
  std::string out;
};
inline constexpr int kStopped = 124;

// With `output_read` false, standard output is a pipe whose reader is gone before the program
// starts (as `| head -1` leaves it once head has its line), and `out` is standard error alone.
inline FaultRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env_added, int seconds,
                           bool output_read = true) {
  FaultRun run;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return run;
  int unread[2] = {-1, -1};
  if (!output_read) {
    if (::pipe2(unread, O_CLOEXEC) != 0) return run;
    ::close(unread[0]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output_read ? pipe_fds[1] : unread[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_strings(env_added);
  for (char** e = environ; *e; ++e) env_strings.push_back(*e);
  std::vector<char*> envp;
  for (const std::string& e : env_strings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (!output_read) ::close(unread[1]);
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    run.out = "cannot start " + args[0];
    return run;
  }
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  bool stopped = false;
  char buf[4096];
  for (;;) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long left_ms =
        seconds * 1000L - ((now.tv_sec - start.tv_sec) * 1000L + (now.tv_nsec - start.tv_nsec) / 1000000L);
    if (left_ms <= 0 && !stopped) {
      ::kill(pid, SIGKILL);
      stopped = true;
    }
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (::poll(&p, 1, stopped ? 1000 : static_cast<int>(std::min(left_ms, 1000L))) <= 0) {
      if (stopped) break;
      continue;
    }
    const ssize_t n = ::read(pipe_fds[0], buf, sizeof buf);
    if (n <= 0) break;
    run.out.append(buf, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = stopped ? kStopped : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (stopped)
    run.out += "\n[test] " + args[0] + " did not end within " + std::to_string(seconds) + " s and was stopped\n";
  return run;
}

}  // namespace radadovur::testing
