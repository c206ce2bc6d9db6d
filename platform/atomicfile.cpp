#include "platform/atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteFileAtomically(const QByteArray& path, const QByteArray& data, QString& error)
{
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray temporary = (slash >= 0 ? path.left(slash + 1) : QByteArray()) + ".quadrilo-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* next = data.constData();
    qsizetype left = data.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t written = write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        next += std::max<ssize_t>(written, 0);
        left -= std::max<ssize_t>(written, 0);
    }
    // A full disk may only show when the data reaches it.
    ok = ok && fsync(fd) == 0;
    const int failure = errno;
    ok = close(fd) == 0 && ok;
    // The new file gets the permissions an ordinary new file would have.
    const mode_t mask = umask(0);
    umask(mask);
    ok = ok && fchmodat(AT_FDCWD, temporary.constData(), 0666 & ~mask, 0) == 0;
    ok = ok && rename(temporary.constData(), path.constData()) == 0;
    if (!ok) {
        error = QString::fromLocal8Bit(std::strerror(failure ? failure : errno));
        unlink(temporary.constData());
    }
    return ok;
}
