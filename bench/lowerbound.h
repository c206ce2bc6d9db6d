#pragma once

// The least work that draws the data area of the sum chart for the polynomial:
// straight into a 32-bit image with the cheapest write for every item (long
// runs through the same fastest fill the canvas uses): the frame and the
// background as one pass of rows, each slice as one pass of rows from left to
// right (outline, fill, outline, however narrow the slice), each guide as one
// column, the curve as one Bresenham walk with the pen's 2 x 2 dot, everything
// clipped once to the inside of the frame; a tall picture with many slices in
// bands of rows, and rows spaced as the chart's bitmaps space them, so that the
// bound meets the processor's caches as well as the chart does. It keeps the
// painter's order of the items (a later slice draws over the edge of an
// earlier one); it does no display list, no transform object, no clipping per
// pixel. Its picture must equal the chart's, or a comparison with it means
// nothing: the programs that time it check that first (PicturesAgree).

#include "app/funccatalog.h"
#include "app/sumplot.h"
#include "charting/graphpane.h"
#include "platform/graphicstypes.h"
#include "platform/raster.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

constexpr int Polynomial = 4;
constexpr uint32_t White = 0xFFFFFFFF, Black = 0xFF000000;
constexpr uint32_t SliceFill = 0xFFC0C0C0, SliceOutline = 0xFF808080;
constexpr uint32_t Guide = 0xFFFFCCAA, Curve = 0xFF0000FF;

// The sum chart's data area in control pixels (both ends included) and the
// world ranges it shows.
struct TLimitScene {
    int Left, Top, Right, Bottom;
    double XLow, XHigh, YLow, YHigh;
};

class TLowerBound {
public:
    // Rows a tall picture with many slices is drawn in at a time, every item
    // clipped to them, as the chart does: a slice's column then stays in the
    // processor's first cache for the next one.
    static constexpr int BandRows = 512, ManySlices = 128;

    // The image's rows are as far apart as a bitmap of the data area's size
    // would have them (ColumnFriendlyStride), closer than the chart's, whose
    // rows span its rulers too.
    explicit TLowerBound(const TLimitScene& scene)
        : scene_(scene), width_(scene.Right - scene.Left + 1), height_(scene.Bottom - scene.Top + 1),
          stride_(ColumnFriendlyStride(width_, height_) / 4), pixels_(size_t(stride_) * size_t(height_)),
          image_(reinterpret_cast<uchar*>(pixels_.data()), width_, height_, stride_ * 4, QImage::Format_RGB32)
    {
        // The chart's mapping: first + (value - low) * (last - first) / (high - low),
        // in extended precision, rounded in control pixels.
        xFactor_ = (long double)(scene.Right - scene.Left) / (scene.XHigh - scene.XLow);
        xOffset_ = ((long double)scene.Left * scene.XHigh - (long double)scene.Right * scene.XLow)
            / (scene.XHigh - scene.XLow);
        yFactor_ = (long double)(scene.Top - scene.Bottom) / (scene.YHigh - scene.YLow);
        yOffset_ = ((long double)scene.Bottom * scene.YHigh - (long double)scene.Top * scene.YLow)
            / (scene.YHigh - scene.YLow);
    }

    const QImage& Image() const { return image_; }

    void Draw(double sliceWidth)
    {
        bits_ = pixels_.data();
        const int rows = height_ - 2;
        const bool banded = rows > BandRows && (scene_.XHigh - scene_.XLow) / sliceWidth >= ManySlices;
        const int bands = banded ? (rows + BandRows - 1) / BandRows : 1, bandHeight = (rows + bands - 1) / bands;
        FillPixels(bits_, width_, Black);
        for (first_ = 1; first_ <= rows; first_ += bandHeight) {
            last_ = std::min(first_ + bandHeight - 1, rows);
            Background();
            ForEachLeftSlice(Polynomial, sliceWidth, scene_.XLow, scene_.XHigh,
                             [&](double x, double xEnd, double height) {
                                 Slice(Pixel(x, 0), Pixel(xEnd, height));
                                 GuideLine(Pixel(x, scene_.YHigh), Pixel(x, height));
                             });
            CurveWalk();
        }
        FillPixels(bits_ + (height_ - 1) * stride_, width_, Black);
    }

private:
    TPoint Pixel(double x, double y) const
    {
        return {RoundPixel(xFactor_ * x + xOffset_) - scene_.Left, RoundPixel(yFactor_ * y + yOffset_) - scene_.Top};
    }

    // The frame is the outermost pixel ring; items are clipped to what it
    // encloses, and to the band's rows first_ .. last_. Here the band's rows
    // of the frame's sides and of the background within.
    void Background()
    {
        for (int y = first_; y <= last_; ++y) {
            uint32_t* row = bits_ + y * stride_;
            row[0] = Black;
            FillPixels(row + 1, width_ - 2, White);
            row[width_ - 1] = Black;
        }
    }

    void Span(int x0, int x1, int y, uint32_t rgb)
    {
        FillPixels(bits_ + y * stride_ + x0, x1 - x0, rgb);
    }

    void Column(int x, int y0, int y1, uint32_t rgb)
    {
        for (uint32_t* pixel = bits_ + y0 * stride_ + x; y0 < y1; ++y0, pixel += stride_)
            *pixel = rgb;
    }

    // The box through both corner pixels: a one-pixel outline and the fill
    // inside. Below the top row and above the bottom one, each row is written
    // in one pass from left to right (outline, fill, outline), so that every
    // cache line of the box is fetched once, however narrow it is.
    void Slice(TPoint a, TPoint b)
    {
        const int left = std::min(a.X, b.X), right = std::max(a.X, b.X);
        const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
        const int x0 = std::max(left, 1), x1 = std::min(right, width_ - 2);
        const int y0 = std::max(top, first_), y1 = std::min(bottom, last_);
        if (x0 > x1 || y0 > y1)
            return;
        if (top >= first_)
            Span(x0, x1 + 1, top, SliceOutline);
        if (bottom <= last_ && bottom != top)
            Span(x0, x1 + 1, bottom, SliceOutline);
        const int innerTop = std::max(top + 1, first_), innerBottom = std::min(bottom - 1, last_);
        if (innerTop > innerBottom)
            return;
        const bool leftSide = left >= 1, rightSide = right <= width_ - 2 && right != left;
        const int fillLeft = std::max(left + 1, 1), fillCount = std::min(right - 1, width_ - 2) - fillLeft + 1;
        uint32_t* row = bits_ + innerTop * stride_;
        const int rows = innerBottom - innerTop + 1;
        // The common shapes each get a loop of their own, with nothing to decide per row.
        if (fillCount <= 0) {
            if (leftSide && rightSide)
                Rows(row, rows, [&](uint32_t* r) { r[left] = SliceOutline, r[right] = SliceOutline; });
            else if (leftSide || rightSide)
                Column(leftSide ? left : right, innerTop, innerBottom + 1, SliceOutline);
        } else if (leftSide && rightSide && fillCount < 16) {
            uint32_t* edge = row + left;
            const int far = right - left;
            Rows(edge, rows, [&](uint32_t* r) {
                r[0] = SliceOutline;
                for (int x = 1; x < far; ++x)
                    r[x] = SliceFill;
                r[far] = SliceOutline;
            });
        } else {
            Rows(row, rows, [&](uint32_t* r) {
                if (leftSide)
                    r[left] = SliceOutline;
                FillPixels(r + fillLeft, fillCount, SliceFill);
                if (rightSide)
                    r[right] = SliceOutline;
            });
        }
    }

    template <class Write>
    void Rows(uint32_t* row, int count, Write&& write)
    {
        for (; count > 0; --count, row += stride_)
            write(row);
    }

    // From the top of the chart down to the slice, the slice's own pixel left out.
    void GuideLine(TPoint from, TPoint to)
    {
        if (from.X < 1 || from.X > width_ - 2)
            return;
        const int y0 = from.Y == to.Y ? from.Y : std::min(from.Y, to.Y + 1);
        const int y1 = from.Y == to.Y ? from.Y + 1 : std::max(from.Y, to.Y - 1) + 1;
        const int first = std::max(y0, first_), last = std::min(y1, last_ + 1);
        if (first < last)
            Column(from.X, first, last, Guide);
    }

    void Dot(int x, int y)
    {
        if (x >= 1 && y >= first_ && x + 1 <= width_ - 2 && y + 1 <= last_) {
            uint32_t* pixel = bits_ + y * stride_ + x;
            pixel[0] = pixel[1] = pixel[stride_] = pixel[stride_ + 1] = Curve;
            return;
        }
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (x + dx >= 1 && x + dx <= width_ - 2 && y + dy >= first_ && y + dy <= last_)
                    bits_[(y + dy) * stride_ + x + dx] = Curve;
    }

    // One walk over the whole polyline: each segment's pixels with both ends,
    // minor coordinate rounded halfway onward, a vertex drawn once.
    void CurveWalk()
    {
        TPoint from = Pixel(scene_.XLow, 0);
        bool first = true;
        for (double x = scene_.XLow + 1; x <= scene_.XHigh; ++x) {
            const TPoint to = Pixel(x, FuncValue(Polynomial, x));
            const int dx = std::abs(to.X - from.X), dy = std::abs(to.Y - from.Y);
            const int major = std::max(dx, dy), minor = std::min(dx, dy);
            if (major > 0) {
                const int sx = to.X >= from.X ? 1 : -1, sy = to.Y >= from.Y ? 1 : -1;
                int error = major; // 2 * i * minor + major, modulo 2 * major
                int px = from.X, py = from.Y;
                for (int i = 0; i <= major; ++i) {
                    if (i > 0 || first)
                        Dot(px, py);
                    error += 2 * minor;
                    const bool minorStep = error >= 2 * major;
                    if (minorStep)
                        error -= 2 * major;
                    if (dx >= dy) {
                        px += sx;
                        py += minorStep ? sy : 0;
                    } else {
                        py += sy;
                        px += minorStep ? sx : 0;
                    }
                }
                first = false;
            }
            from = to;
        }
    }

    TLimitScene scene_;
    int width_, height_;
    qsizetype stride_;
    std::vector<uint32_t> pixels_;
    QImage image_;
    long double xFactor_, xOffset_, yFactor_, yOffset_;
    uint32_t* bits_ = nullptr;
    int first_ = 1, last_ = 1;
};

inline TLimitScene SceneOf(const TGraphPane& chart)
{
    return {chart.MarginLeft(), chart.MarginTop(), chart.DataRight(), chart.DataBottom(),
            SumXLow, SumXHigh, FuncPlotRange[Polynomial].YLow, FuncPlotRange[Polynomial].YHigh};
}

inline QImage DataAreaOf(const TGraphPane& chart)
{
    return chart.ControlBitmap().Image().copy(chart.MarginLeft(), chart.MarginTop(),
                                               chart.DataRight() - chart.MarginLeft() + 1,
                                               chart.DataBottom() - chart.MarginTop() + 1);
}

inline int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return differing;
}

// Whether the bound draws the chart's data area exactly at every slice width
// given (they should cross pixel boundaries in different ways); each picture
// that differs is named on stderr.
inline bool PicturesAgree(TGraphPane& chart, std::initializer_list<int> sliceWidths)
{
    DrawSumPlot(chart, Polynomial, 1);
    TLowerBound bound(SceneOf(chart));
    bool agree = true;
    for (int width : sliceWidths) {
        DrawSumPlot(chart, Polynomial, width);
        bound.Draw(width);
        const int differing = DifferingPixels(DataAreaOf(chart), bound.Image());
        if (differing != 0) {
            std::fprintf(stderr, "%d x %d, width %d: the lower bound's picture differs in %d pixels\n", chart.width(),
                         chart.height(), width, differing);
            agree = false;
        }
    }
    return agree;
}
