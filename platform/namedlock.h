#pragma once

#include <QString>

// A lock held by one process of the user at a time, named system-wide: an
// exclusive flock on a file in the message folder. The kernel releases it when
// the process ends, even by a crash.
class TNamedLock {
public:
    TNamedLock() = default;
    ~TNamedLock();
    TNamedLock(const TNamedLock&) = delete;
    TNamedLock& operator=(const TNamedLock&) = delete;

    // Takes the lock; false when another process holds it or it cannot be made.
    bool Acquire(const QString& name);
    void Release();
    bool Held() const { return fd_ >= 0; }
    // A number that stands for the held lock; 0 when none is held.
    unsigned Handle() const { return fd_ >= 0 ? unsigned(fd_) : 0; }

    // Whether another process holds the lock of that name now.
    static bool HeldElsewhere(const QString& name);

private:
    int fd_ = -1;
};
