/*
 * Maps each row of a kept picture to the first earlier row identical to it. Putting an area back
 * then copies pixels from those mapped rows, so repeated rows are read from one place.
 */
#include "widgets/keptpixels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

TKeptPixels::TKeptPixels(QImage picture) : picture_(std::move(picture))
{
    // A row is compared with the last few kinds met, which is enough for
    // rows that repeat with a period (bands of dots and gaps).
    const int height = picture_.height();
    const size_t rowBytes = size_t(picture_.width()) * 4;
    rowSource_.resize(size_t(height));
    std::array<int, 4> recent{};
    size_t kinds = 0;
    for (int row = 0; row < height; ++row) {
        rowSource_[size_t(row)] = row;
        const size_t known = std::min(kinds, recent.size());
        for (size_t k = 0; k < known; ++k) {
            // Newer kinds are tried first; the index wraps round the four-slot ring.
            const int other = recent[(kinds - 1 - k) % recent.size()];
            if (std::memcmp(picture_.constScanLine(row), picture_.constScanLine(other), rowBytes) == 0) {
                rowSource_[size_t(row)] = other;
                break;
            }
        }
        // Only a row that matched none becomes a new kind, so every source is the first of its
        // kind; rows A, B, A, B map to 0, 1, 0, 1.
        if (rowSource_[size_t(row)] == row)
            recent[kinds++ % recent.size()] = row;
    }
}

void TKeptPixels::RestoreArea(QImage& picture, TRect area) const
{
    // Right and Bottom are exclusive; an area that is empty after clipping copies nothing.
    const int left = std::max(area.Left, 0), right = std::min({area.Right, picture.width(), picture_.width()});
    const int top = std::max(area.Top, 0), bottom = std::min({area.Bottom, picture.height(), picture_.height()});
    if (left >= right || top >= bottom)
        return;
    const qsizetype toStride = picture.bytesPerLine(), fromStride = picture_.bytesPerLine();
    uchar* to = picture.bits() + top * toStride;
    const uchar* from = picture_.constBits();
    for (int row = top; row < bottom; ++row, to += toStride) {
        const auto* source =
            reinterpret_cast<const uint32_t*>(from + rowSource_[size_t(row)] * fromStride) + left;
        std::copy(source, source + (right - left), reinterpret_cast<uint32_t*>(to) + left);
    }
}
