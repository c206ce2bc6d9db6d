#include "platform/regularfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The kernel's own file systems show devices and live state as files that
// claim to be regular: reading them may block (/proc/kmsg), fail
// (/proc/self/mem) or take something away from someone else.
bool KernelFileSystem(const struct statfs& info)
{
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC: return true;
    default: return false;
    }
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

TRegularFile Refused(const QString& reason)
{
    TRegularFile file;
    file.Error = reason;
    return file;
}

TRegularFile TooLarge(qint64 maxBytes)
{
    return Refused(QStringLiteral("it is larger than %1").arg(SizeText(maxBytes)));
}

} // namespace

QString SizeText(qint64 bytes)
{
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

TRegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes)
{
    // Looked at before it is opened: opening some devices has effects of its own.
    struct stat info {};
    struct statfs system {};
    if (stat(path.constData(), &info) != 0 || statfs(path.constData(), &system) != 0)
        return Refused(SystemReason(errno));
    if (!S_ISREG(info.st_mode) || KernelFileSystem(system))
        return Refused(QStringLiteral("it is not a regular file"));
    if (info.st_size > maxBytes)
        return TooLarge(maxBytes);
    // Without blocking: a name swapped for a pipe since the look must not wait for a writer.
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Refused(SystemReason(errno));
    TRegularFile file;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fstatfs(fd, &system) != 0 || KernelFileSystem(system)) {
        close(fd);
        return Refused(QStringLiteral("it is not a regular file"));
    }
    file.Device = info.st_dev;
    file.Inode = info.st_ino;
    // One byte more than allowed tells a file that grew, or told no size, from one that fits.
    const qint64 expected = std::min<qint64>(info.st_size, maxBytes) + 1;
    file.Bytes.resize(qsizetype(std::max<qint64>(expected, 4096)));
    qsizetype got = 0;
    int readError = 0;
    for (;;) {
        if (got == file.Bytes.size()) {
            if (got > maxBytes)
                break;
            file.Bytes.resize(qsizetype(std::min<qint64>(qint64(got) * 2, maxBytes + 1)));
        }
        const ssize_t n = read(fd, file.Bytes.data() + got, size_t(file.Bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        if (n <= 0)
            break;
        got += n;
    }
    close(fd);
    if (readError != 0)
        return Refused(SystemReason(readError));
    if (got > maxBytes)
        return TooLarge(maxBytes);
    file.Bytes.truncate(got);
    file.Bytes.squeeze();
    file.Ok = true;
    return file;
}
