#pragma once

#include "platform/canvas.h"

#include <QImage>

// An off-screen picture (always Format_RGB32) with its own canvas.
class TBitmap {
public:
    TBitmap(int width = 0, int height = 0);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // A new size starts white; the canvas state (pen, brush, font) is kept.
    void SetSize(int width, int height);

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    const QImage& Image() const { return image_; }
    // A picture sharing the pixels of the given part of the bitmap (which must
    // lie inside it), for drawing straight into that part. It stays valid until
    // the bitmap is resized, loaded or its image is copied and then drawn on.
    QImage AreaView(int left, int top, int width, int height);

    // Loads BMP or any other format Qt reads; false (and the bitmap unchanged) on failure.
    bool LoadFromFile(const QString& fileName);

private:
    QImage image_;
    TCanvas canvas_;
};
