/*
 * Forks and executes Xvfb, learns its display number through a pipe on the child's descriptor 3,
 * and later ends and reaps it.
 */
#include "support/x_server.h"

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

XServer::XServer(const char* screen_size, SharedMemory memory) {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(ready[1], 3);
    if (memory == SharedMemory::remote && unshare(CLONE_NEWIPC) != 0) _exit(126);
    // Without the extension's option the list ends before its name.
    const char* no_extension = memory == SharedMemory::none ? "-extension" : nullptr;
    execl(XVFB_PROGRAM, "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen_size,
          no_extension, "MIT-SHM", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this end open here, the read below would never see end of file if the server died without
  // writing its number.
  close(ready[1]);
  char digit;
  while (read(ready[0], &digit, 1) == 1 && digit != '\n') number_ += digit;
  close(ready[0]);
}

void XServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  // Makes a second stop, such as the destructor's after an explicit one, do nothing.
  pid_ = -1;
}
