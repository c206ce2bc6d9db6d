/*
 * Waits on a pidfd, readable once the process ends, then reads the exit code with a WNOHANG
 * waitpid, which only a parent can reap.
 */
#include "platform/process.h"

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

TProcessWait WaitForProcessEnd(int64_t pid, int32_t& exitCode)
{
    exitCode = ExitCodeUnknown;
    if (pid <= 0)
        return TProcessWait::Failed;
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return errno == ESRCH ? TProcessWait::NoSuchProcess : TProcessWait::Failed;
    pollfd ended{fd, POLLIN, 0};
    // Retried only after a signal; another poll error also ends the wait.
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
    close(fd);
    int status = 0;
    if (waitpid(pid_t(pid), &status, WNOHANG) == pid_t(pid) && WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    return TProcessWait::Ended;
}
