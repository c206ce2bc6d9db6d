#include "platform/writeall.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const char* data, qsizetype size, int& failure)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing and names no error makes no progress either.
            failure = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
