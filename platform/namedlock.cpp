#include "platform/namedlock.h"

#include "platform/messagewindow.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The lock's file; its name keeps only characters that are safe in a file name.
QByteArray LockPath(const QString& name)
{
    const QString folder = MessageFolder();
    if (folder.isEmpty())
        return {};
    QString safe = name;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c.unicode() < 32)
            c = QLatin1Char('_');
    return QFile::encodeName(folder + QLatin1Char('/') + safe + QStringLiteral(".lock"));
}

int OpenLockFile(const QString& name)
{
    const QByteArray path = LockPath(name);
    return path.isEmpty() ? -1 : open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

TNamedLock::~TNamedLock()
{
    Release();
}

bool TNamedLock::Acquire(const QString& name)
{
    Release();
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void TNamedLock::Release()
{
    if (fd_ < 0)
        return;
    // The file stays: removing it could let two processes lock two different files.
    close(fd_);
    fd_ = -1;
}

bool TNamedLock::HeldElsewhere(const QString& name)
{
    const int fd = OpenLockFile(name);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}
