#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <sys/types.h>

// Runs a program whose main thread is held at every system call (ptrace), so
// that a test can act at an exact point of its work: once `ready` holds at a
// stop, `stopsLater` further stops are let pass, then `act` runs with the
// program held there (it may send a signal), and the program goes on untraced.
// Its standard output and error go to /dev/null.
struct TTracedRun {
    bool traced = false; // false when the system does not allow tracing here
    bool acted = false;  // false when the program ended before `ready` held
    int waitStatus = 0;  // as waitpid gives it
};

TTracedRun RunTraced(const QByteArray& program, const QList<QByteArray>& arguments, const std::function<bool()>& ready,
                     int stopsLater, const std::function<void(pid_t)>& act);
