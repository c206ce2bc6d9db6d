#include "platform/imagefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QImage DecodeImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The decoded picture is bounded too: a small file may describe a huge image.
    reader.setAllocationLimit(256);
    return reader.read();
}

QImage ReadImageFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking: opening a pipe without a writer would wait forever.
    const int fd = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    QByteArray bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        bytes.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    close(fd);
    return bytes.isEmpty() ? QImage() : DecodeImage(bytes);
}

const QImage& TImageFileCache::Load(const QString& path)
{
    struct stat info {};
    const bool exists = stat(QFile::encodeName(path).constData(), &info) == 0;
    const qint64 modified = exists ? qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec : -1;
    const qint64 size = exists ? qint64(info.st_size) : -1;
    if (path != path_ || modified != modified_ || size != size_) {
        path_ = path;
        modified_ = modified;
        size_ = size;
        image_ = exists ? ReadImageFile(path) : QImage();
    }
    return image_;
}
