/*
 * Forks the program as a child that asks to be traced and stops itself before exec, then resumes
 * it one system call at a time with PTRACE_SYSCALL and calls `ready` at each syscall stop. A
 * signal stop is handed back to the program on the next resume, except the SIGTRAP that exec
 * raises. Once `ready` has held and the count of further stops is spent, `act` runs on the held
 * child, the tracer detaches, and the run waits for the child again.
 */
#include "support/tracedrun.h"

#include <csignal>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The child's exit code when PTRACE_TRACEME fails; the parent then sees an exit instead of a stop
// and leaves `traced` false.
constexpr int NotTraceable = 126;

// After fork in a process with threads, only async-signal-safe calls.
[[noreturn]] void StartTraced(const char* program, char* const* argv)
{
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // A signal that dumps core must leave no core file in the test's folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(NotTraceable);
    // The self-stop lets the parent's first waitpid see the child held and set its options before
    // exec runs.
    raise(SIGSTOP);
    execv(program, argv);
    _exit(127);
}

} // namespace

TTracedRun RunTraced(const QByteArray& program, const QList<QByteArray>& arguments, const std::function<bool()>& ready,
                     int stopsLater, const std::function<void(pid_t)>& act)
{
    // argv points into `strings`, which the forked child sees as its own copy of the parent's
    // memory.
    QList<QByteArray> strings = QList<QByteArray>{program} + arguments;
    std::vector<char*> argv;
    for (QByteArray& string : strings)
        argv.push_back(string.data());
    argv.push_back(nullptr);

    TTracedRun run;
    const pid_t child = fork();
    if (child == 0)
        StartTraced(program.constData(), argv.data());
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        run.waitStatus = status;
        return run;
    }
    run.traced = true;
    // TRACESYSGOOD marks syscall stops as SIGTRAP|0x80 so they differ from real SIGTRAPs; EXITKILL
    // kills the child if the tracer goes away.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int passOn = 0;
    bool readySeen = false;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, passOn);
        passOn = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            run.waitStatus = status;
            return run;
        }
        const int stop = WSTOPSIG(status);
        if (stop != (SIGTRAP | 0x80)) {
            // The SIGTRAP after exec is the tracer's own; any other signal is the program's.
            passOn = stop == SIGTRAP ? 0 : stop;
            continue;
        }
        // `ready` is not called again once it has held; with stopsLater 2, `act` runs at the
        // second syscall stop after the one where ready held.
        readySeen = readySeen || ready();
        if (!readySeen || stopsLater-- > 0)
            continue;
        act(child);
        run.acted = true;
        // Detaching with no signal lets the child run on untraced; waitpid then reports its end.
        ptrace(PTRACE_DETACH, child, nullptr, nullptr);
        waitpid(child, &status, 0);
        run.waitStatus = status;
        return run;
    }
}
