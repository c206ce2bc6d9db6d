/*
 * Reads pictures with size limits checked before decoding, and caches one decoded picture per
 * path. ReadImageFile reads the bytes through ReadRegularFile and hands them to DecodeImage.
 * TImageFileCache::Load calls stat on every request and decodes again only when the path,
 * modification time or size differs from the cached ones.
 */
#include "platform/imagefile.h"

#include "platform/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <sys/stat.h>

QImage DecodeImage(const QByteArray& bytes, qint64 maxPixels, qint64 maxBytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A format that tells no size before decoding is not trusted with memory.
    if (!size.isValid() || size.isEmpty())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    const QImage::Format format = reader.imageFormat();
    // An unknown format is costed at 32 bits per pixel; for example, 4000 by 3000 at 32 bits is
    // 48,000,000 bytes, under the 268,435,456-byte default.
    const int bitsPerPixel = format == QImage::Format_Invalid ? 32 : std::max<int>(QImage::toPixelFormat(format).bitsPerPixel(), 1);
    if (pixels > maxPixels || pixels * bitsPerPixel / 8 > maxBytes)
        return {};
    // The decoder's own limit catches a picture larger than its header said.
    reader.setAllocationLimit(int(std::max<qint64>((maxBytes + (1 << 20) - 1) >> 20, 1)));
    QImage image = reader.read();
    // Checked again after decoding, since the real picture can be larger than the header said.
    return image.sizeInBytes() > maxBytes ? QImage() : image;
}

QImage ReadImageFile(const QString& path, qint64 maxBytes)
{
    const TRegularFile file = ReadRegularFile(QFile::encodeName(path), maxBytes);
    return file.Ok && !file.Bytes.isEmpty() ? DecodeImage(file.Bytes) : QImage();
}

const QImage& TImageFileCache::Load(const QString& path)
{
    struct stat info {};
    const bool exists = stat(QFile::encodeName(path).constData(), &info) == 0;
    // The time is in nanoseconds; a missing file gives -1 for both keys, so asking again for the
    // same missing file returns the cached null image without reading.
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
