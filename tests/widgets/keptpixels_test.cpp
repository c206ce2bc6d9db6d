#include "widgets/keptpixels.h"

#include <gtest/gtest.h>

namespace {

// Rows that repeat with periods of 2 and 3, rows that differ from their kind
// only in the first or the last pixel, and rows of their own: every area,
// clipped or not, comes back exactly as it was kept, and nothing outside it
// changes.
TEST(KeptPixelsTest, PutsBackExactlyTheAreaWhateverRowsRepeat)
{
    const int w = 13, h = 40;
    QImage kept(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int kind = y < 20 ? y % 2 : y < 32 ? y % 3 : y;
            QRgb rgb = qRgb(kind * 7, x * 11, 50);
            if ((y == 5 && x == 0) || (y == 9 && x == w - 1) || (y == 24 && x == 0) || (y == 28 && x == w - 1))
                rgb = qRgb(255, 255, 255);
            kept.setPixel(x, y, rgb);
        }
    const TKeptPixels pixels(kept.copy());
    const QRgb untouched = qRgb(1, 2, 3);
    for (int left : {-3, 0, 1, 12})
        for (int right : {0, 1, 12, 13, 20})
            for (int top : {-2, 0, 4, 21, 39})
                for (int bottom : {0, 6, 10, 29, 40, 45}) {
                    QImage picture(w, h, QImage::Format_RGB32);
                    picture.fill(untouched);
                    pixels.RestoreArea(picture, TRect{left, top, right, bottom});
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const bool inside = x >= left && x < right && y >= top && y < bottom;
                            ASSERT_EQ(picture.pixel(x, y), inside ? kept.pixel(x, y) : untouched)
                                << "area " << left << "," << top << " .. " << right << "," << bottom << " at " << x
                                << "," << y;
                        }
                }
}

} // namespace
