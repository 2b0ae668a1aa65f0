// The main() of the tests' build of the command line (radadovur-cli-held): the same commands, run
// with an Env over the fault file system when RADADOVUR_TEST_FAULT is set, so that every
// file-system call of the run goes through it, armed as the variable says:
//   fail:K:ERRNO   the K-th call fails with ERRNO
//   short:K        the K-th call, a read or write, does half
//   crash:K        the run ends at the K-th call (exit status kCrashedStatus), as a kill would
//   signal:K:SIG   the process gets signal SIG at the K-th call, which then goes on
//   signal-at:SIG:CALL:SUFFIX  the same at the first call named CALL ("Rename") whose path (a
//                  rename's source) ends in SUFFIX
//   fail-at:ERRNO:CALL:SUFFIX  that call fails with ERRNO
//   cut:K          the run ends at the K-th call as a power cut would: what was not synced is lost,
//                  a file never synced is left empty
//   cut-garbage:K  the same, a file never synced left holding garbage of its size
//   unreadable:S   every open of a path ending in S fails with EACCES
//   later:K:ERRNO  the K-th call fails with ERRNO, and so does every later call of its kind
//   path:CALL:ERRNO:S  every call named CALL ("Rename", ...) on a path holding S fails with ERRNO
//   fail-crash:K:ERRNO:J  the K-th call fails with ERRNO, and the run ends at the J-th call (J > K)
//                  as a kill would
//   later-crash:K:ERRNO:J  the same with every call after the K-th of its kind failing too
//   count          nothing fails
// and with RADADOVUR_TEST_FAULT_COUNT naming a file, the run writes there how many calls it made
// and whether the armed one came, and which it was ("<calls> 1 <call> <path>", "<calls> 0"), and
// on a second line the numbers of the calls that may have changed the disk. The program's own build
// has no such switch.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "common/env.h"
#include "common/file_system.h"
#include "support/fault_file_system.h"

namespace radadovur::testing {
namespace {

FaultFileSystem* armed = nullptr;

void WriteCount() {
  const char* path = std::getenv("RADADOVUR_TEST_FAULT_COUNT");
  if (!armed || !path || !*path) return;
  std::string text =
      std::to_string(armed->calls()) + " " + (armed->fired() ? "1 " + armed->armed_call() : std::string("0")) + "\n";
  for (const uint64_t k : armed->changes()) text += std::to_string(k) + " ";
  text += "\n";
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)!::write(fd, text.data(), text.size());
  ::close(fd);
}

// The fault file system armed as `spec` says, for the whole run.
FaultFileSystem& ArmedAsSaid(const char* spec) {
  static FaultFileSystem fs(common::SystemFileSystem());
  unsigned long long k = 0;
  int error = 0;
  int used = 0;
  unsigned long long j = 0;
  char mode[8] = {};
  if (std::sscanf(spec, "%7[a-z]-crash:%llu:%d:%llu", mode, &k, &error, &j) == 4 &&
      (std::string_view(mode) == "fail" || std::string_view(mode) == "later")) {
    fs.Arm(k, FaultFileSystem::Fault::kFail, error);
    if (std::string_view(mode) == "later") fs.FailLater();
    fs.CrashAt(j);
  } else if (std::sscanf(spec, "fail:%llu:%d", &k, &error) == 2) {
    fs.Arm(k, FaultFileSystem::Fault::kFail, error);
  } else if (std::sscanf(spec, "short:%llu", &k) == 1) fs.Arm(k, FaultFileSystem::Fault::kShort);
  else if (std::sscanf(spec, "crash:%llu", &k) == 1) fs.Arm(k, FaultFileSystem::Fault::kCrash);
  else if (std::sscanf(spec, "signal:%llu:%d", &k, &error) == 2) fs.Arm(k, FaultFileSystem::Fault::kSignal, error);
  else if (char call[32]; std::sscanf(spec, "signal-at:%d:%31[^:]:%n", &error, call, &used) == 2 && used > 0)
    fs.ArmAt(call, spec + used, FaultFileSystem::Fault::kSignal, error);
  else if (char call[32]; std::sscanf(spec, "fail-at:%d:%31[^:]:%n", &error, call, &used) == 2 && used > 0)
    fs.ArmAt(call, spec + used, FaultFileSystem::Fault::kFail, error);
  else if (std::sscanf(spec, "cut:%llu", &k) == 1) fs.ArmPowerCut(k, UnsyncedDisk::NeverSynced::kEmpty);
  else if (std::sscanf(spec, "cut-garbage:%llu", &k) == 1) fs.ArmPowerCut(k, UnsyncedDisk::NeverSynced::kGarbage);
  else if (std::string_view(spec).starts_with("unreadable:")) fs.ArmUnreadable(spec + 11);
  else if (std::sscanf(spec, "later:%llu:%d", &k, &error) == 2) {
    fs.Arm(k, FaultFileSystem::Fault::kFail, error);
    fs.FailLater();
  } else if (std::string_view(spec).starts_with("path:") || std::sscanf(spec, "path-nth:%llu:%n", &k, &used) == 1) {
    // path:CALL:ERRNO:S, or path-nth:N:CALL:ERRNO:S (the N-th such call alone)
    const std::string rest(std::string_view(spec).starts_with("path:") ? spec + 5 : spec + used);
    const size_t a = rest.find(':');
    const size_t b = a == std::string::npos ? a : rest.find(':', a + 1);
    if (b != std::string::npos) fs.ArmPath(rest.substr(0, a), rest.substr(b + 1), std::atoi(rest.c_str() + a + 1), k);
  }
  armed = &fs;
  std::atexit(WriteCount);
  fs.BeforeCrash(WriteCount);
  return fs;
}

}  // namespace
}  // namespace radadovur::testing

int main(int argc, char** argv) {
  using namespace radadovur;
  const char* spec = std::getenv("RADADOVUR_TEST_FAULT");
  if (!spec || !*spec) return cli::RunCommandLine(argc, argv, common::SystemEnv());
  testing::FaultFileSystem& fs = testing::ArmedAsSaid(spec);
  return cli::RunCommandLine(argc, argv, common::Env(fs));
}
