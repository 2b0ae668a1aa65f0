// The hold of the tests' build of the command line (radadovur-cli-held): with RADADOVUR_TEST_HOLD
// naming a FIFO, a step that has taken the folder's lock waits until the test has opened the FIFO
// and closed it again (HeldRun in support/held_run.h). Anything but a FIFO there (or no variable)
// leaves the run as it is. The program's own build has no such hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "cli/console_host.h"

namespace radadovur::cli {

void HoldStepForTest() {
  const char* fifo = std::getenv("RADADOVUR_TEST_HOLD");
  if (!fifo || !*fifo) return;
  struct stat st {};
  if (::lstat(fifo, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  // Blocks until the test opens the FIFO for writing; the test stops this run when it does not
  // come here in time.
  const int fd = ::open(fifo, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char byte;
  while (::read(fd, &byte, 1) > 0) {}
  ::close(fd);
}

}  // namespace radadovur::cli
