#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/run_cli.h"

namespace radadovur::testing {

// How long a held run may take to reach its hold, and to end once let go: generous, for the
// sanitizer builds on two cores; a run that misses it is stopped and the test fails saying so.
inline constexpr std::chrono::seconds kHeldRunDeadline{120};

// A command of the tests' build of the command line (radadovur-cli-held) started in the
// background that stops right after taking the folder's lock, until Release(). Construct it in
// ASSERT_TRUE(run.Held()) << run.Failure(): a run that ends, or does not come to its hold within
// kHeldRunDeadline, is not held and says why.
class HeldRun {
 public:
  HeldRun(const std::string& fifo, const std::string& args) : fifo_(fifo), args_(args) {
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
      failure_ = "the FIFO " + fifo + " could not be made";
      return;
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
      failure_ = "no pipe for the run's output";
      return;
    }
    const std::string command = "'" + std::string(RADADOVUR_HELD_CLI_PROGRAM) + "' " + args + " 2>&1";
    child_ = ::fork();
    if (child_ == 0) {
      ::setpgid(0, 0);  // its own group, so that Stop() ends the shell and the program alike
      ::dup2(out[1], STDOUT_FILENO);
      ::setenv("RADADOVUR_TEST_HOLD", fifo.c_str(), 1);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (child_ > 0) (void)::setpgid(child_, child_);
    ::close(out[1]);
    output_ = out[0];
    if (child_ < 0) {
      failure_ = "the run could not be started";
      return;
    }
    // The FIFO opens for writing once the run waits on it: then it holds the lock.
    const auto deadline = std::chrono::steady_clock::now() + kHeldRunDeadline;
    while ((writer_ = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
      if (errno != ENXIO) {
        failure_ = "the FIFO " + fifo + " could not be opened";
        return;
      }
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        failure_ = "radadovur-cli " + args + " ended (exit " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                   ") without coming to its hold after taking the folder's lock:\n" + ReadOutput(deadline);
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        Stop();
        failure_ = "radadovur-cli " + args + " did not come to its hold after taking the folder's lock within " +
                   std::to_string(kHeldRunDeadline.count()) + " s";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  bool Held() const { return writer_ >= 0; }
  const std::string& Failure() const { return failure_; }

  // Lets the run go on and waits for its end: its output and exit code; a run that does not end
  // within kHeldRunDeadline is stopped, with exit code kTimedOut and a line saying so.
  CliResult Release() {
    CliResult result;
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + kHeldRunDeadline;
    result.out = ReadOutput(deadline);
    if (child_ > 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        Stop();
        result.exit_code = kTimedOut;
        result.out += "\n[test] radadovur-cli " + args_ + " did not end within " +
                      std::to_string(kHeldRunDeadline.count()) + " s of being let go";
      } else {
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {}
        child_ = -1;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    } else if (!failure_.empty()) {
      result.out += "\n[test] " + failure_;
    }
    Close();
    return result;
  }
  ~HeldRun() {
    if (writer_ >= 0 || child_ > 0) Release();
    Close();
  }

 private:
  // The run's output up to its end (the pipe closing) or the deadline.
  std::string ReadOutput(std::chrono::steady_clock::time_point deadline) {
    std::string out;
    std::array<char, 4096> buf{};
    while (output_ >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{output_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      const ssize_t n = ::read(output_, buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(output_);
        output_ = -1;
        break;
      }
      out.append(buf.data(), static_cast<size_t>(n));
    }
    return out;
  }
  // Stops the run (and the shell that started it) and reaps it.
  void Stop() {
    if (child_ <= 0) return;
    ::kill(-child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {}
    child_ = -1;
  }
  void Close() {
    if (writer_ >= 0) ::close(writer_);
    writer_ = -1;
    if (output_ >= 0) ::close(output_);
    output_ = -1;
    if (!fifo_.empty()) ::unlink(fifo_.c_str());
  }

  std::string fifo_;
  std::string args_;
  std::string failure_;
  pid_t child_ = -1;
  int output_ = -1;
  int writer_ = -1;
};

}  // namespace radadovur::testing
