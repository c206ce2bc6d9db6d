#include "widgets/keptpixels.h"

#include <algorithm>
#include <cstdint>

void RestoreArea(QImage& picture, const QImage& kept, TRect area)
{
    const int left = std::max(area.Left, 0), right = std::min({area.Right, picture.width(), kept.width()});
    const int top = std::max(area.Top, 0), bottom = std::min({area.Bottom, picture.height(), kept.height()});
    if (left >= right || top >= bottom)
        return;
    const qsizetype toStride = picture.bytesPerLine(), fromStride = kept.bytesPerLine();
    uchar* to = picture.bits() + top * toStride;
    const uchar* from = kept.constBits() + top * fromStride;
    for (int row = top; row < bottom; ++row, to += toStride, from += fromStride) {
        const auto* source = reinterpret_cast<const uint32_t*>(from) + left;
        std::copy(source, source + (right - left), reinterpret_cast<uint32_t*>(to) + left);
    }
}
