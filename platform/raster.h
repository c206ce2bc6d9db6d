#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

// The pixel work of the canvas, written straight into 32-bit images.

constexpr uint32_t RgbMask = 0x00FFFFFF;

__extension__ using Int128 = __int128;

// Sets `count` pixels to rgb. Long runs go through the C library's fill of
// 32-bit units, which uses the widest stores the processor has; a plain loop
// gets 16-byte stores at best, and filling is most of the time of a redraw.
inline void FillPixels(uint32_t* pixels, int count, uint32_t rgb)
{
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset must fill 32-bit pixels");
    if (count < 16) {
        for (int i = 0; i < count; ++i)
            pixels[i] = rgb;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(pixels), static_cast<wchar_t>(rgb), size_t(count));
}

// How many rows of one pixel column, within `rows` rows from the top, share
// the busiest set of a first-level data cache of 64 sets of 64-byte lines
// (the set is given by bits 6 to 11 of the address, which a row's distance
// in bytes decides alone), for a column that starts `firstByte` into a line.
inline int BusiestCacheSet(qsizetype stride, int rows, int firstByte = 0)
{
    constexpr int Sets = 64, Line = 64;
    int load[Sets] = {};
    int busiest = 0;
    for (qsizetype r = 0; r < rows; ++r)
        busiest = std::max(busiest, ++load[((firstByte + r * stride) / Line) % Sets]);
    return busiest;
}

// The most rows among `rows` neighbours that share a set, for a column at any
// place in a line.
inline int BusiestCacheSetOfNeighbours(qsizetype stride, int rows)
{
    int busiest = 0;
    for (int firstByte = 0; firstByte < 64; firstByte += 4)
        busiest = std::max(busiest, BusiestCacheSet(stride, rows, firstByte));
    return busiest;
}

// The bytes of a row of a 32-bit image, chosen for drawing down columns, which
// the chart does for every narrow item, in bands of up to 512 rows when there
// are many. Measured, a column is fastest when its rows spread over the first
// cache's sets, both over a band (rows a whole number of pages apart all go to
// one set; 1920 pixels, 7680 bytes, go to 8 of the 64) and among neighbouring
// rows (rows a page and a few bytes apart share a set eight at a time: a
// third slower; 1901 pixels put three of 16 neighbours into one set, a tenth
// slower than 1903 at a slice a pixel wide), and when rows are not a multiple
// of 16 bytes apart (1832 pixels: up to half as slow again). So the row grows
// by a pixel at a time until all three hold. A picture that fits the first
// cache whole keeps its natural rows.
inline qsizetype ColumnFriendlyStride(int width, int height)
{
    // An even spread puts 8 of 512 rows into each set; 10 leaves room in a
    // set of 12 lines for what else is drawn.
    constexpr int BandRows = 512, MostRowsInASet = 10;
    constexpr int NeighbourRows = 16, MostNeighboursInASet = 2;
    constexpr qsizetype FirstCache = 32 * 1024;
    qsizetype stride = qsizetype(width) * 4;
    if (stride == 0 || height <= FirstCache / stride)
        return stride;
    const int rows = std::min(height, BandRows), neighbours = std::min(height, NeighbourRows);
    while (BusiestCacheSetOfNeighbours(stride, neighbours) > MostNeighboursInASet
           || BusiestCacheSet(stride, rows) > MostRowsInASet || stride % 16 == 0)
        stride += 4;
    return stride;
}

// Direct pixel access for one drawing operation: the image is detached once, not per pixel.
class Raster {
public:
    explicit Raster(QImage& image)
        : bits_(reinterpret_cast<uint32_t*>(image.bits())), stride_(image.bytesPerLine() / 4),
          width_(image.width()), height_(image.height())
    {
    }
    // Pixels taken from an image before (stride in pixels).
    Raster(uint32_t* bits, qsizetype stride, int width, int height)
        : bits_(bits), stride_(stride), width_(width), height_(height)
    {
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels of row y, which the caller keeps within 0 .. Height() - 1.
    uint32_t* Row(int y) { return bits_ + y * stride_; }
    // Pixels from one row to the next.
    qsizetype Stride() const { return stride_; }

    void Plot(int x, int y, uint32_t rgb, bool xorMode)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        uint32_t& pixel = bits_[y * stride_ + x];
        pixel = xorMode ? (pixel ^ (rgb & RgbMask)) : rgb;
    }

    // Pixels y0 .. y1 - 1 of column x.
    void Column(int x, int y0, int y1, uint32_t rgb, bool xorMode)
    {
        if (x < 0 || x >= width_)
            return;
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height_);
        uint32_t* pixel = bits_ + y0 * stride_ + x;
        if (xorMode) {
            for (int y = y0; y < y1; ++y, pixel += stride_)
                *pixel ^= rgb & RgbMask;
        } else {
            for (int y = y0; y < y1; ++y, pixel += stride_)
                *pixel = rgb;
        }
    }

    // Pixels x0 .. x1 - 1 of rows y0 .. y1 - 1, which the caller keeps within the image.
    void Block(int x0, int x1, int y0, int y1, uint32_t rgb, bool xorMode)
    {
        if (x0 >= x1 || y0 >= y1)
            return;
        uint32_t* row = bits_ + y0 * stride_;
        if (xorMode) {
            for (int y = y0; y < y1; ++y, row += stride_)
                for (int x = x0; x < x1; ++x)
                    row[x] ^= rgb & RgbMask;
        } else if (x1 - x0 == 1) {
            // The sides of boxes and the slices of a fine sum: one store a row.
            for (uint32_t* pixel = row + x0; y0 < y1; ++y0, pixel += stride_)
                *pixel = rgb;
        } else if (x1 - x0 <= 4) {
            // The same a few pixels wide (at a pixel scale, a line is two): row
            // by row, so that each row's cache line is fetched once, not once a column.
            const int width = x1 - x0;
            if (large_ && y1 - y0 > PrefetchRows) {
                NarrowColumnAhead(row + x0, width, y1 - y0, rgb);
                return;
            }
            for (uint32_t* pixel = row + x0; y0 < y1; ++y0, pixel += stride_)
                SetNarrowRow(pixel, width, rgb);
        } else {
            for (int y = y0; y < y1; ++y, row += stride_)
                FillPixels(row + x0, x1 - x0, rgb);
        }
    }

    // Rows y0 .. y1 - 1 of a box's sides and filling, each row in one pass from
    // left to right: pixels x0 .. x1 - 1 and x2 .. x3 - 1 in `side`, and
    // x1 .. x2 - 1 in `fill` when `filled` (else they stay). The caller keeps
    // x0 <= x1 <= x2 <= x3 and everything within the image. Three passes down
    // the columns of a narrow box would fetch each row's cache line three times.
    void BoxRows(int x0, int x1, int x2, int x3, int y0, int y1, uint32_t side, uint32_t fill, bool filled)
    {
        if (y0 >= y1 || x0 >= x3)
            return;
        uint32_t* row = bits_ + y0 * stride_;
        const int rows = y1 - y0, middle = filled ? x2 - x1 : 0;
        // The common shapes each get a loop of their own, with nothing to decide
        // per row; the lambdas take copies, which stores through a pixel
        // pointer cannot change, so nothing is read again per row.
        if (x3 - x0 == 1) {
            // One column: a box a pixel wide, or the edge of one cut off by the image.
            if (x1 > x0 || x3 > x2 || filled)
                ForRows(row + x0, rows, [rgb = x2 - x1 == 1 ? fill : side](uint32_t* r) { r[0] = rgb; });
            return;
        }
        if (x1 - x0 == 1 && x3 - x2 == 1 && middle == x2 - x1) {
            // One-pixel sides and all between them: a short filling as stores,
            // a long one through the fastest fill.
            const int far = x2 - x0;
            if (middle == 0)
                ForRows(row + x0, rows, [=](uint32_t* r) { r[0] = side, r[far] = side; });
            else if (middle < 16)
                ForRows(row + x0, rows, [=](uint32_t* r) {
                    r[0] = side;
                    for (int x = 1; x < far; ++x)
                        r[x] = fill;
                    r[far] = side;
                });
            else
                ForRows(row + x0, rows, [=](uint32_t* r) {
                    r[0] = side;
                    FillPixels(r + 1, middle, fill);
                    r[far] = side;
                });
            return;
        }
        if (x1 - x0 == x3 - x2 && x1 - x0 >= 2 && x1 - x0 <= 4 && middle == x2 - x1) {
            // Sides two to four pixels wide (a box at a pixel scale) and all
            // between them: the sides as a few stores each.
            const int sideWidth = x1 - x0;
            ForRows(row, rows, [=](uint32_t* r) {
                SetNarrowRow(r + x0, sideWidth, side);
                FillPixels(r + x1, middle, fill);
                SetNarrowRow(r + x2, sideWidth, side);
            });
            return;
        }
        ForRows(row, rows, [=](uint32_t* r) {
            for (int x = x0; x < x1; ++x)
                r[x] = side;
            if (middle > 0)
                FillPixels(r + x1, middle, fill);
            for (int x = x2; x < x3; ++x)
                r[x] = side;
        });
    }

    // Pixels x0 .. x1 - 1 of rows y0 .. y1 - 1, clipped to the image.
    void ClippedBlock(int x0, int x1, int y0, int y1, uint32_t rgb, bool xorMode)
    {
        Block(std::max(x0, 0), std::min(x1, width_), std::max(y0, 0), std::min(y1, height_), rgb, xorMode);
    }

    // Pixels x0 .. x1 - 1 of row y.
    void Span(int x0, int x1, int y, uint32_t rgb, bool xorMode)
    {
        if (y < 0 || y >= height_)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_);
        if (x0 >= x1)
            return;
        uint32_t* row = bits_ + y * stride_;
        if (xorMode) {
            for (int x = x0; x < x1; ++x)
                row[x] ^= rgb & RgbMask;
        } else {
            FillPixels(row + x0, x1 - x0, rgb);
        }
    }

private:
    // A picture larger than this many bytes (the data area at twice the size
    // is 3.5 MB) does not stay in the processor's second-level cache, commonly
    // 1 or 2 MB, from one drawing operation to the next.
    static constexpr qsizetype LargeBytes = qsizetype(2) << 20;
    static constexpr int PrefetchRows = 8;

    // One row of a block two to four pixels wide.
    static void SetNarrowRow(uint32_t* row, int width, uint32_t rgb)
    {
        row[0] = rgb;
        row[1] = rgb;
        if (width > 2)
            row[2] = rgb;
        if (width > 3)
            row[3] = rgb;
    }

    // A narrow column of a large picture: its rows have left the caches, and
    // with a store a row the processor would wait for them one at a time; each
    // row is asked for a few rows ahead, so that the fetches overlap.
    [[gnu::noinline]] void NarrowColumnAhead(uint32_t* pixel, int width, int rows, uint32_t rgb)
    {
        const qsizetype ahead = PrefetchRows * stride_;
        uint32_t* const prefetchedEnd = pixel + (rows - PrefetchRows) * stride_;
        for (; pixel != prefetchedEnd; pixel += stride_) {
            __builtin_prefetch(pixel + ahead, 1);
            SetNarrowRow(pixel, width, rgb);
        }
        for (int y = 0; y < PrefetchRows; ++y, pixel += stride_)
            SetNarrowRow(pixel, width, rgb);
    }

    // Calls write(row) for `count` rows from `row` down; in a large picture
    // each row is asked for a few rows ahead, as in NarrowColumnAhead (a
    // prefetch past the picture's end is harmless).
    template <class Write>
    void ForRows(uint32_t* row, int count, Write&& write)
    {
        if (large_ && count > PrefetchRows) {
            const qsizetype ahead = PrefetchRows * stride_;
            for (; count > 0; --count, row += stride_) {
                __builtin_prefetch(row + ahead, 1);
                write(row);
            }
            return;
        }
        for (; count > 0; --count, row += stride_)
            write(row);
    }

    uint32_t* bits_;
    qsizetype stride_;
    int width_, height_;
    bool large_ = qsizetype(height_) * stride_ * 4 > LargeBytes;
};

// How far a walk goes: steps 0 .. major + EndSteps - 1, but at least the first.
// WithEnd includes the end pixel, WithoutEnd leaves it out, and SquaresUpTo(d)
// stops where squares of d pixels set at each step reach the end pixel.
struct TWalkEnd {
    int EndSteps;
    static constexpr TWalkEnd WithEnd() { return {1}; }
    static constexpr TWalkEnd WithoutEnd() { return {0}; }
    static constexpr TWalkEnd SquaresUpTo(int size) { return {1 - size}; }
};

// The walk of the line from (x0, y0) to (x1, y1) (Bresenham, halves of the
// minor coordinate rounded onward) as far as `end` says, cut to the steps
// [First, Last) whose major coordinate lies within `margin` of the image, so
// that the work is bounded by the image size whatever the coordinates. Step
// First is at (X(), Y()); Advance goes one step on. A line of no length has no steps.
struct TLineWalk {
    bool XMajor = true;
    int StepMajor = 1, StepMinor = 1;
    int64_t Major = 0, Minor = 0;
    int64_t First = 0, Last = 0;
    int64_t MajorPos = 0, MinorPos = 0;
    // 2 * i * Minor + Major modulo 2 * Major after i steps.
    int64_t Numerator = 0;

    TLineWalk(int x0, int y0, int x1, int y1, int width, int height, int margin, TWalkEnd end)
    {
        const int64_t dx = std::abs(int64_t(x1) - x0);
        const int64_t dy = std::abs(int64_t(y1) - y0);
        XMajor = dx >= dy;
        Major = XMajor ? dx : dy;
        Minor = XMajor ? dy : dx;
        if (Major == 0)
            return;
        StepMajor = (XMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1;
        StepMinor = (XMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1;
        const int64_t majorStart = XMajor ? x0 : y0;
        const int64_t minorStart = XMajor ? y0 : x0;
        const int64_t majorSize = XMajor ? width : height;

        Last = Major + end.EndSteps;
        if (end.EndSteps < 0 && Last < 1)
            Last = 1;
        if (StepMajor > 0) {
            First = std::max<int64_t>(First, -margin - majorStart);
            Last = std::min<int64_t>(Last, majorSize + margin - majorStart);
        } else {
            First = std::max<int64_t>(First, majorStart - (majorSize - 1 + margin));
            Last = std::min<int64_t>(Last, majorStart + 1 + margin);
        }
        if (First >= Last)
            return;
        // The minor coordinate after i steps is round(i * minor / major), halves
        // rounded onward. The start needs 128 bits: 2 * first * minor can reach 2^65.
        MinorPos = minorStart;
        Numerator = Major;
        if (First > 0) {
            const Int128 start = Int128(First) * 2 * Minor + Major;
            MinorPos += StepMinor * int64_t(start / (2 * Major));
            Numerator = int64_t(start % (2 * Major));
        }
        MajorPos = majorStart + StepMajor * First;
    }

    int X() const { return int(XMajor ? MajorPos : MinorPos); }
    int Y() const { return int(XMajor ? MinorPos : MajorPos); }
    // One step on; true when the minor coordinate moved too.
    bool Advance()
    {
        MajorPos += StepMajor;
        Numerator += 2 * Minor;
        if (Numerator < 2 * Major)
            return false;
        Numerator -= 2 * Major;
        MinorPos += StepMinor;
        return true;
    }
};

// Walks the pixels of TLineWalk's steps, calling visit(x, y, step).
template <class Visit>
void WalkLine(int x0, int y0, int x1, int y1, int width, int height, int margin, TWalkEnd end, Visit&& visit)
{
    TLineWalk walk(x0, y0, x1, y1, width, height, margin, end);
    for (int64_t i = walk.First; i < walk.Last; ++i) {
        visit(walk.X(), walk.Y(), i);
        walk.Advance();
    }
}
