#include "platform/bitmap.h"

#include "platform/imagefile.h"
#include "platform/raster.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Filled in place: a second reference to the pixels would make fill() copy them
// into an image of the ordinary stride.
QImage WhiteImage(QImage&& image)
{
    if (!image.isNull())
        image.fill(0xFFFFFFFF);
    return std::move(image);
}

// A white image whose rows are ColumnFriendlyStride apart; a null image when
// there is no memory for it.
QImage NewImage(int width, int height)
{
    const qsizetype stride = ColumnFriendlyStride(width, height);
    if (stride == qsizetype(width) * 4)
        return WhiteImage(QImage(width, height, QImage::Format_RGB32));
    if (height > (std::numeric_limits<qsizetype>::max() - 63) / stride)
        return QImage();
    void* pixels = std::aligned_alloc(64, size_t((stride * height + 63) / 64 * 64));
    if (!pixels)
        return QImage();
    QImage image(static_cast<uchar*>(pixels), width, height, stride, QImage::Format_RGB32, std::free, pixels);
    if (image.isNull())
        std::free(pixels); // a refused image takes no ownership
    return WhiteImage(std::move(image));
}

} // namespace

TBitmap::TBitmap(int width, int height) : canvas_(&image_)
{
    SetSize(width, height);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height() && !image_.isNull())
        return;
    image_ = width == 0 || height == 0 ? QImage() : NewImage(width, height);
    canvas_.SetImage(&image_);
}

QImage TBitmap::AreaView(int left, int top, int width, int height)
{
    uchar* bits = image_.bits(); // detaches: the view must not write into a shared copy
    return QImage(bits + qsizetype(top) * image_.bytesPerLine() + qsizetype(left) * 4, width, height,
                  image_.bytesPerLine(), QImage::Format_RGB32);
}

bool TBitmap::LoadFromFile(const QString& fileName)
{
    const QImage loaded = ReadImageFile(fileName);
    if (loaded.isNull())
        return false;
    image_ = loaded.convertToFormat(QImage::Format_RGB32);
    canvas_.SetImage(&image_);
    return true;
}
