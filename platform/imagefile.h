#pragma once

#include <QImage>
#include <QString>

// Pictures read from files named by documents and settings. Only a regular file
// of at most this many bytes is read; a pipe or a device is never opened for
// reading, so no name can hang the program or exhaust its memory.
constexpr qint64 MaxImageFileSize = 64 << 20;
// What one decoded picture may take: a small file may describe a huge image.
constexpr qint64 MaxDecodedImageBytes = 256 << 20;

// The picture in the bytes (any format Qt reads); null when they are none, or
// when the decoded picture would have more than maxPixels pixels or take more
// than maxBytes bytes. Both are checked from the picture's header, before it is decoded.
QImage DecodeImage(const QByteArray& bytes, qint64 maxPixels = MaxDecodedImageBytes / 4,
                   qint64 maxBytes = MaxDecodedImageBytes);
// The picture in the file; null when it is no regular file, too large, or no picture.
QImage ReadImageFile(const QString& path, qint64 maxBytes = MaxImageFileSize);

// A picture decoded once for its file, and again only when the file changes
// (its modification time or size) or another file is asked for.
class TImageFileCache {
public:
    const QImage& Load(const QString& path);

private:
    QString path_;
    qint64 modified_ = -1;
    qint64 size_ = -1;
    QImage image_;
};
