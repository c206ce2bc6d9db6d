#include "platform/bitmap.h"

#include "platform/imagefile.h"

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
    if (width == 0 || height == 0) {
        image_ = QImage();
    } else {
        image_ = QImage(width, height, QImage::Format_RGB32);
        image_.fill(0xFFFFFFFF);
    }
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
