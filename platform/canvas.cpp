#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/ellipserows.h"
#include "platform/raster.h"
#include "platform/textmask.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Dashed(TPenStyle style)
{
    return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot;
}

// On/off run lengths of a 1-pixel pen style: the classic ones, s times as
// long on a canvas at scale s.
struct TDashPattern {
    std::array<int, 6> Runs{};
    size_t Count = 0;
    int Length = 0;

    TDashPattern(TPenStyle style, const TPixelScale& scale)
    {
        static constexpr std::array<int, 2> dash = {18, 6};
        static constexpr std::array<int, 2> dot = {3, 3};
        static constexpr std::array<int, 4> dashDot = {9, 6, 3, 6};
        static constexpr std::array<int, 6> dashDotDot = {9, 3, 3, 3, 3, 3};
        std::span<const int> classic;
        switch (style) {
        case psDash: classic = dash; break;
        case psDot: classic = dot; break;
        case psDashDot: classic = dashDot; break;
        case psDashDotDot: classic = dashDotDot; break;
        default: break;
        }
        Count = classic.size();
        for (size_t i = 0; i < Count; ++i) {
            Runs[i] = std::max(scale.Px(classic[i]), 1);
            Length += Runs[i];
        }
    }

    bool Empty() const { return Count == 0; }

    // Whether position `phase` (0 .. Length - 1) is in an "on" run.
    bool On(int phase) const
    {
        for (size_t i = 0; i < Count; ++i) {
            if (phase < Runs[i])
                return i % 2 == 0;
            phase -= Runs[i];
        }
        return true;
    }
};

QColor ToQColor(TColor color, bool xorMode)
{
    // XOR leaves the alpha byte of the image alone: only the colour bits take part.
    const QRgb rgb = ColorToQRgb(color);
    return xorMode ? QColor::fromRgba(rgb & RgbMask) : QColor::fromRgb(rgb);
}

void Normalize(int& left, int& top, int& right, int& bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

} // namespace

// The QFont and its line height for a canvas font: asking the font for its
// height reaches into its engine, which a text drawn now and then finds cold.
struct TCanvas::FontCache {
    TFont key;
    QFont font;
    int height = 0;
    std::shared_ptr<TFontTextMasks> masks;
};

// The last few faces a canvas drew with: a control that writes with two fonts
// in turn (a caption and a value) would otherwise build a face on every call.
struct TCanvas::FontCaches {
    std::array<FontCache, 4> entries;
    int count = 0;
    int next = 0;
};

TCanvas::TCanvas(QImage* image) : image_(image), fontCaches_(std::make_unique<FontCaches>()) {}

TCanvas::~TCanvas() = default;

void TCanvas::SetImage(QImage* image)
{
    image_ = image;
    held_ = {};
}

TCanvas::TPixelHold::TPixelHold(TCanvas& canvas, int inset)
    : canvas_(canvas), outer_(canvas.held_.Bits == nullptr)
{
    if (outer_)
        canvas_.TakePixels(inset);
}

TCanvas::TPixelHold::~TPixelHold()
{
    if (outer_)
        canvas_.held_ = {};
}

void TCanvas::TakePixels(int inset)
{
    held_ = {};
    if (!image_ || image_->isNull())
        return;
    const qsizetype stride = image_->bytesPerLine() / 4;
    inset = std::clamp(inset, 0, std::min(image_->width(), image_->height()) / 2);
    held_ = {reinterpret_cast<uint32_t*>(image_->bits()) + inset * stride + inset, stride,
             image_->width() - 2 * inset, image_->height() - 2 * inset, inset};
}

void TCanvas::RetakePixels()
{
    if (held_.Bits)
        TakePixels(held_.Inset);
}

bool TCanvas::Drawable() const
{
    return held_.Bits || (image_ && !image_->isNull());
}

Raster TCanvas::PixelAccess()
{
    return held_.Bits ? Raster(held_.Bits, held_.Stride, held_.Width, held_.Height) : Raster(*image_);
}

void TCanvas::SetScale(const TPixelScale& scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    fontCaches_->count = 0;
    fontCaches_->next = 0;
}

int TCanvas::Width() const
{
    return image_ ? image_->width() : 0;
}

int TCanvas::Height() const
{
    return image_ ? image_->height() : 0;
}

void TCanvas::SetPenPos(TPoint position)
{
    penPos_ = position;
}

void TCanvas::MoveTo(int x, int y)
{
    penPos_ = {x, y};
    stylePhase_ = 0;
}

void TCanvas::LineTo(int x, int y)
{
    if (pen_.Style != psClear && Drawable()) {
        if (pen_.Width > 1) {
            const TPoint ends[] = {penPos_, {x, y}};
            WideLine(ends);
        } else {
            ThinLine(penPos_.X, penPos_.Y, x, y);
        }
    }
    penPos_ = {x, y};
}

// Solid axis-parallel lines (grids, guides, ticks) as spans; the end pixel
// left out. Out of line: within the walk of other lines, the compiler keeps the
// colour of a long column in memory and reads it again for every pixel.
[[gnu::noinline]] void TCanvas::AxisLine(int x0, int y0, int x1, int y1)
{
    Raster raster = PixelAccess();
    const uint32_t penRgb = ColorToQRgb(pen_.Color);
    const bool xorMode = pen_.Mode == pmXor;
    const int dot = scale_.Dot();
    if (dot == 1) {
        if (y0 == y1)
            raster.Span(x1 > x0 ? x0 : x1 + 1, x1 > x0 ? x1 : x0 + 1, y0, penRgb, xorMode);
        else
            raster.Column(x0, y1 > y0 ? y0 : y1 + 1, y1 > y0 ? y1 : y0 + 1, penRgb, xorMode);
        return;
    }
    // One block: the squares from the start up to the end, which they leave out.
    if (x0 == x1 && y0 == y1)
        return;
    auto along = [dot](int from, int to, int& low, int& high) {
        low = to > from ? from : std::min(from, to + dot);
        high = to > from ? std::max(to, from + dot) : from + dot;
    };
    int left = x0, right = x0 + dot, top = y0, bottom = y0 + dot;
    if (y0 == y1)
        along(x0, x1, left, right);
    else
        along(y0, y1, top, bottom);
    raster.ClippedBlock(left, right, top, bottom, penRgb, xorMode);
}

void TCanvas::ThinLine(int x0, int y0, int x1, int y1)
{
    if (!Dashed(pen_.Style) && (x0 == x1 || y0 == y1)) {
        AxisLine(x0, y0, x1, y1);
        return;
    }
    Raster raster = PixelAccess();
    const uint32_t penRgb = ColorToQRgb(pen_.Color);
    const bool xorMode = pen_.Mode == pmXor;
    const int dot = scale_.Dot();
    const TDashPattern pattern(pen_.Style, scale_);
    const uint32_t gapRgb = ColorToQRgb(brush_.Color);
    const bool paintGaps = brush_.Style == bsSolid;
    // XOR squares must not overlap, or they would cancel: each pixel is changed
    // once, in the colour of the last square that covers it.
    struct TXorPixel {
        int X, Y;
        uint32_t Rgb;
    };
    std::vector<TXorPixel> xorPixels;
    auto plot = [&](int x, int y, uint32_t rgb) {
        if (dot == 1)
            raster.Plot(x, y, rgb, xorMode);
        else if (!xorMode)
            raster.ClippedBlock(x, x + dot, y, y + dot, rgb, false);
        else
            for (int dy = 0; dy < dot; ++dy)
                for (int dx = 0; dx < dot; ++dx)
                    xorPixels.push_back({x + dx, y + dy, rgb});
    };
    const TWalkEnd end = dot == 1 ? TWalkEnd::WithoutEnd() : TWalkEnd::SquaresUpTo(dot);
    WalkLine(x0, y0, x1, y1, raster.Width(), raster.Height(), dot - 1, end, [&](int x, int y, int64_t i) {
        if (pattern.Empty() || pattern.On(int((stylePhase_ + i) % pattern.Length)))
            plot(x, y, penRgb);
        else if (paintGaps)
            plot(x, y, gapRgb);
    });
    if (!xorPixels.empty())
        std::stable_sort(xorPixels.begin(), xorPixels.end(),
                         [](const TXorPixel& a, const TXorPixel& b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    for (size_t i = 0; i < xorPixels.size(); ++i) {
        const TXorPixel& p = xorPixels[i];
        if (i + 1 == xorPixels.size() || xorPixels[i + 1].X != p.X || xorPixels[i + 1].Y != p.Y)
            raster.Plot(p.X, p.Y, p.Rgb, true);
    }
    if (!pattern.Empty()) {
        const int64_t length = std::max(std::abs(int64_t(x1) - x0), std::abs(int64_t(y1) - y0));
        stylePhase_ = int((stylePhase_ + length) % pattern.Length);
    }
}

void TCanvas::BeginPainter(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (pen_.Mode == pmXor)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

namespace {

// The round dot a wide pen sets at every pixel of its lines: for each row
// Low .. High around the pixel, the columns RowLow .. RowHigh (a square up to
// 3 pixels). At a scale the dot is the 100 % dot enlarged: `width` device
// pixels from `low`, square when the pen's own width is up to 3.
struct TPenDot {
    static constexpr int MaxRows = 64;

    TPenDot(int width, int low, bool square) : Low(low), High(std::min(low + width - 1, low + MaxRows - 1))
    {
        const double radius = width / 2.0, centre = (Low + low + width - 1) / 2.0;
        for (int dy = Low; dy <= High; ++dy) {
            const double y = dy - centre;
            const double half = square ? radius : std::sqrt(std::max(0.0, radius * radius - y * y));
            RowLow[size_t(dy - Low)] = int(std::ceil(centre - half - 0.5 + 1e-9));
            RowHigh[size_t(dy - Low)] = int(std::floor(centre + half - 0.5 + 1e-9));
            Left = std::min(Left, RowLow[size_t(dy - Low)]);
            Right = std::max(Right, RowHigh[size_t(dy - Low)]);
        }
        Square2 = Low == 0 && High == 1 && RowLow[0] == 0 && RowLow[1] == 0 && RowHigh[0] == 1 && RowHigh[1] == 1;
        Square = square && High - Low + 1 == width && Right - Left + 1 == width;
    }

    // Sets the dot at (x, y) where it stood at (px, py) a step before: a square
    // dot adds only its new column and its new row (at a pixel scale the dot
    // is a few pixels across, and the whole square would be written again).
    void PlotAfter(Raster& raster, int x, int y, int px, int py, uint32_t rgb) const
    {
        if (std::abs(x - px) > 1 || std::abs(y - py) > 1) {
            Plot(raster, x, y, rgb);
            return;
        }
        if (Inside(raster, x, y)) {
            // The new column and row lie inside too: straight into the rows.
            const qsizetype stride = raster.Stride();
            uint32_t* corner = raster.Row(y + Low) + x + Left;
            const int size = Right - Left + 1;
            if (x != px)
                for (uint32_t *pixel = corner + (x > px ? size - 1 : 0), *end = pixel + size * stride; pixel != end;
                     pixel += stride)
                    *pixel = rgb;
            if (y != py)
                std::fill_n(corner + (y > py ? size - 1 : 0) * stride, size, rgb);
            return;
        }
        if (x != px) {
            const int column = x > px ? x + Right : x + Left;
            raster.ClippedBlock(column, column + 1, y + Low, y + High + 1, rgb, false);
        }
        if (y != py) {
            const int row = y > py ? y + High : y + Low;
            raster.ClippedBlock(x + Left, x + Right + 1, row, row + 1, rgb, false);
        }
    }

    void Plot(Raster& raster, int x, int y, uint32_t rgb) const
    {
        if (Inside(raster, x, y)) {
            PlotInside(raster, x, y, rgb);
            return;
        }
        for (int dy = Low; dy <= High; ++dy)
            raster.Span(x + RowLow[size_t(dy - Low)], x + RowHigh[size_t(dy - Low)] + 1, y + dy, rgb, false);
    }

    bool Inside(const Raster& raster, int x, int y) const
    {
        return x + Left >= 0 && x + Right < raster.Width() && y + Low >= 0 && y + High < raster.Height();
    }

    // Wholly inside: no clipping per row. The 2-pixel pen, the common wide
    // one, is a 2 x 2 square: four stores.
    void PlotInside(Raster& raster, int x, int y, uint32_t rgb) const
    {
        if (Square2) {
            uint32_t* top = raster.Row(y) + x;
            uint32_t* bottom = raster.Row(y + 1) + x;
            top[0] = top[1] = bottom[0] = bottom[1] = rgb;
            return;
        }
        for (int dy = Low; dy <= High; ++dy) {
            uint32_t* row = raster.Row(y + dy);
            std::fill(row + x + RowLow[size_t(dy - Low)], row + x + RowHigh[size_t(dy - Low)] + 1, rgb);
        }
    }

    int Low, High;
    int Left = 0, Right = 0;
    bool Square2 = false, Square = false;
    std::array<int, MaxRows> RowLow{}, RowHigh{};
};

// Sets the dot at every pixel of the connected segments through `points`,
// both ends included, in one walk: a segment's first pixel is the previous
// one's last, set already. With Incremental, a square dot larger than 2 x 2
// goes on from the last one it set, adding only its new column and row.
// Whether the dots at both ends of a segment, and so at all its pixels, lie wholly inside.
bool SegmentInside(const Raster& raster, TPoint from, TPoint to, const TPenDot& dot)
{
    return std::min(from.X, to.X) + dot.Left >= 0 && std::max(from.X, to.X) + dot.Right < raster.Width()
        && std::min(from.Y, to.Y) + dot.Low >= 0 && std::max(from.Y, to.Y) + dot.High < raster.Height();
}

// A square dot along a segment wholly inside with its dots: the whole square
// first (unless skipFirst: the segment before set it), then at each step of the
// walk the column and the row the square moves into, as PlotAfter adds them,
// straight into the rows with nothing to clip.
void SquareSegment(Raster& raster, TPoint from, TPoint to, bool skipFirst, const TPenDot& dot, uint32_t rgb)
{
    const qsizetype stride = raster.Stride();
    const int size = dot.Right - dot.Left + 1;
    const int dx = std::abs(to.X - from.X), dy = std::abs(to.Y - from.Y);
    const int sx = to.X >= from.X ? 1 : -1, sy = to.Y >= from.Y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int twiceMajor = 2 * std::max(dx, dy), twiceMinor = 2 * std::min(dx, dy);
    // The square's top-left pixel, and where in the square lie the column and
    // the row that a step along x or y adds.
    uint32_t* corner = raster.Row(from.Y + dot.Low) + from.X + dot.Left;
    const qsizetype column = sx > 0 ? size - 1 : 0, row = (sy > 0 ? size - 1 : 0) * stride;
    if (!skipFirst)
        for (int y = 0; y < size; ++y)
            std::fill(corner + y * stride, corner + y * stride + size, rgb);
    const qsizetype xStep = sx, yStep = sy * stride;
    int numerator = twiceMajor / 2;
    for (int steps = twiceMajor / 2; steps > 0; --steps) {
        numerator += twiceMinor;
        const bool minorStep = numerator >= twiceMajor;
        if (minorStep)
            numerator -= twiceMajor;
        const bool xMoves = xMajor || minorStep, yMoves = !xMajor || minorStep;
        corner += (xMoves ? xStep : 0) + (yMoves ? yStep : 0);
        if (xMoves)
            for (uint32_t *pixel = corner + column, *end = pixel + size * stride; pixel != end; pixel += stride)
                *pixel = rgb;
        if (yMoves)
            std::fill(corner + row, corner + row + size, rgb);
    }
}

template <bool Incremental>
void WalkPolyline(std::span<const TPoint> points, Raster& raster, int margin, const TPenDot& dot, uint32_t rgb)
{
    bool drawn = false;
    [[maybe_unused]] bool last = false;
    [[maybe_unused]] TPoint previous;
    for (size_t i = 1; i < points.size(); ++i) {
        const TPoint from = points[i - 1], to = points[i];
        if (from == to)
            continue;
        // A step to a neighbouring pixel after the first segment (a dense curve's
        // usual one): the walk would set the dot at `to` alone.
        if constexpr (!Incremental) {
            if (drawn && std::abs(int64_t(to.X) - from.X) <= 1 && std::abs(int64_t(to.Y) - from.Y) <= 1
                && dot.Inside(raster, to.X, to.Y)) {
                dot.PlotInside(raster, to.X, to.Y, rgb);
                continue;
            }
        }
        if constexpr (Incremental) {
            // A step to a neighbouring pixel adds the column and row it moves into.
            if (drawn && std::abs(int64_t(to.X) - from.X) <= 1 && std::abs(int64_t(to.Y) - from.Y) <= 1) {
                dot.PlotAfter(raster, to.X, to.Y, from.X, from.Y, rgb);
                last = true;
                previous = to;
                continue;
            }
            if (SegmentInside(raster, from, to, dot)) {
                SquareSegment(raster, from, to, drawn, dot, rgb);
                last = drawn = true;
                previous = to;
                continue;
            }
        }
        const bool skipFirst = drawn;
        WalkLine(from.X, from.Y, to.X, to.Y, raster.Width(), raster.Height(), margin, TWalkEnd::WithEnd(),
                 [&](int x, int y, int64_t step) {
                     if (step > 0 || !skipFirst) {
                         if constexpr (Incremental) {
                             if (last)
                                 dot.PlotAfter(raster, x, y, previous.X, previous.Y, rgb);
                             else
                                 dot.Plot(raster, x, y, rgb);
                             last = true;
                             previous = {x, y};
                         } else {
                             dot.Plot(raster, x, y, rgb);
                         }
                     }
                 });
        drawn = true;
    }
}

// The 2 x 2 dot of the 2-pixel pen (the common wide one) at every step of a
// segment's walk, both ends included, skipFirst leaving out the first (set
// already as the last of the segment before). A dot wholly inside is four
// stores at an offset that moves with the walk; one on the image's edge is
// clipped.
void Square2Segment(Raster& raster, TPoint from, TPoint to, int margin, bool skipFirst, const TPenDot& dot,
                    uint32_t rgb)
{
    const qsizetype stride = raster.Stride();
    if (std::min(from.X, to.X) >= 0 && std::max(from.X, to.X) <= raster.Width() - 2 && std::min(from.Y, to.Y) >= 0
        && std::max(from.Y, to.Y) <= raster.Height() - 2) {
        // Wholly inside with its dots: the same walk with nothing to cut or clip.
        const int dx = std::abs(to.X - from.X), dy = std::abs(to.Y - from.Y);
        const qsizetype sx = to.X >= from.X ? 1 : -1, sy = to.Y >= from.Y ? stride : -stride;
        const bool xMajor = dx >= dy;
        const int twiceMajor = 2 * std::max(dx, dy), twiceMinor = 2 * std::min(dx, dy);
        const qsizetype majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
        uint32_t* pixel = raster.Row(from.Y) + from.X;
        int numerator = twiceMajor / 2;
        auto advance = [&] {
            pixel += majorStep;
            numerator += twiceMinor;
            if (numerator >= twiceMajor) {
                numerator -= twiceMajor;
                pixel += minorStep;
            }
        };
        if (skipFirst)
            advance();
        for (int steps = twiceMajor / 2 + (skipFirst ? 0 : 1); steps > 0; --steps) {
            pixel[0] = pixel[1] = pixel[stride] = pixel[stride + 1] = rgb;
            advance();
        }
        return;
    }
    TLineWalk walk(from.X, from.Y, to.X, to.Y, raster.Width(), raster.Height(), margin, TWalkEnd::WithEnd());
    if (walk.First >= walk.Last)
        return;
    if (skipFirst && walk.First == 0) {
        walk.Advance();
        ++walk.First;
    }
    const uint64_t lastX = uint64_t(raster.Width() - 2), lastY = uint64_t(raster.Height() - 2);
    // What a step along each axis adds to x, y and the offset of (x, y).
    const int64_t majorX = walk.XMajor ? walk.StepMajor : 0, majorY = walk.XMajor ? 0 : walk.StepMajor;
    const int64_t minorX = walk.XMajor ? 0 : walk.StepMinor, minorY = walk.XMajor ? walk.StepMinor : 0;
    const qsizetype majorOffset = majorY * stride + majorX, minorOffset = minorY * stride + minorX;
    int64_t x = walk.X(), y = walk.Y(), numerator = walk.Numerator;
    qsizetype offset = y * stride + x;
    const int64_t twiceMinor = 2 * walk.Minor, twiceMajor = 2 * walk.Major;
    uint32_t* const bits = raster.Row(0);
    for (int64_t steps = walk.Last - walk.First; steps > 0; --steps) {
        if (uint64_t(x) <= lastX && uint64_t(y) <= lastY) {
            uint32_t* pixel = bits + offset;
            pixel[0] = pixel[1] = pixel[stride] = pixel[stride + 1] = rgb;
        } else {
            dot.Plot(raster, int(x), int(y), rgb);
        }
        x += majorX;
        y += majorY;
        offset += majorOffset;
        numerator += twiceMinor;
        if (numerator >= twiceMajor) {
            numerator -= twiceMajor;
            x += minorX;
            y += minorY;
            offset += minorOffset;
        }
    }
}

// WalkPolyline for the 2 x 2 dot.
void Square2Polyline(std::span<const TPoint> points, Raster& raster, int margin, const TPenDot& dot, uint32_t rgb)
{
    bool drawn = false;
    for (size_t i = 1; i < points.size(); ++i) {
        const TPoint from = points[i - 1], to = points[i];
        if (from == to)
            continue;
        // A step to a neighbouring pixel after the first segment (a dense
        // curve's usual one) sets the dot at `to` alone.
        if (drawn && std::abs(int64_t(to.X) - from.X) <= 1 && std::abs(int64_t(to.Y) - from.Y) <= 1
            && dot.Inside(raster, to.X, to.Y))
            dot.PlotInside(raster, to.X, to.Y, rgb);
        else
            Square2Segment(raster, from, to, margin, drawn, dot, rgb);
        drawn = true;
    }
}

// Out of line, so that the walk of the common pens is compiled as it was.
[[gnu::noinline]] void WideSquareLine(std::span<const TPoint> points, Raster& raster, const TPenDot& dot, uint32_t rgb)
{
    WalkPolyline<true>(points, raster, dot.High - dot.Low + 1, dot, rgb);
}

} // namespace

// Wide pens draw solid with round ends, as the classic desktop's do: a round dot
// of the pen's width is set at every pixel of the line, both ends included. XOR
// goes through QPainter, since overlapping dots would cancel each other.
void TCanvas::WideLine(std::span<const TPoint> points)
{
    if (pen_.Mode == pmXor) {
        QPainter painter(image_);
        BeginPainter(painter);
        painter.setPen(QPen(ToQColor(pen_.Color, true), PenWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (size_t i = 1; i < points.size(); ++i)
            painter.drawLine(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
        return;
    }
    Raster raster = PixelAccess();
    const TPenDot dot(PenWidth(), PenSpan().Low, pen_.Width <= 3);
    const uint32_t rgb = ColorToQRgb(pen_.Color);
    if (dot.Square2)
        Square2Polyline(points, raster, pen_.Width, dot, rgb);
    else if (dot.Square)
        WideSquareLine(points, raster, dot, rgb);
    else
        WalkPolyline<false>(points, raster, pen_.Width, dot, rgb);
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    if (points.empty())
        return;
    const TPoint saved = penPos_;
    MoveTo(points[0].X, points[0].Y);
    if (pen_.Width > 1 && pen_.Style != psClear && Drawable()) {
        WideLine(points);
    } else {
        for (size_t i = 1; i < points.size(); ++i)
            LineTo(points[i].X, points[i].Y);
    }
    penPos_ = saved;
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    if (!image_ || image_->isNull() || points.empty())
        return;
    if (brush_.Style == bsSolid)
        FillPolygon(points);
    if (pen_.Style != psClear)
        ClosedOutline(points);
}

// The filling is measured on the same grid as the outline, which runs through
// pixel centres: a row is filled between the points where the polygon's edges
// cross that row's centre line (even-odd), each end rounded to the nearest
// pixel, halves inward. The ends so meet the outline's pixels of that row, and
// no pixel within the outline stays empty.
void TCanvas::FillPolygon(std::span<const TPoint> points)
{
    Raster raster(*image_);
    int top = points[0].Y, bottom = points[0].Y;
    for (const TPoint& p : points) {
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    const uint32_t rgb = ColorToQRgb(brush_.Color);
    const bool xorMode = pen_.Mode == pmXor;
    std::vector<double> crossings;
    for (int y = std::max(top, 0); y <= std::min(bottom, raster.Height() - 1); ++y) {
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const TPoint& a = points[i];
            const TPoint& b = points[(i + 1) % points.size()];
            // Each edge counts from its upper end up to, not including, its lower end.
            if ((a.Y <= y && y < b.Y) || (b.Y <= y && y < a.Y))
                crossings.push_back(a.X + double(y - a.Y) * (b.X - a.X) / (b.Y - a.Y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const double left = std::floor(crossings[i] + 0.5), right = std::ceil(crossings[i + 1] - 0.5);
            if (left <= right)
                raster.Span(int(std::max(left, -1.0)), int(std::min(right + 1, double(raster.Width()) + 1)), y, rgb,
                            xorMode);
        }
    }
}

// The outline follows the line rules, closing back to the first point; the pen
// position is left where it was.
void TCanvas::ClosedOutline(std::span<const TPoint> points)
{
    const TPoint saved = penPos_;
    MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
    LineTo(points[0].X, points[0].Y);
    penPos_ = saved;
}

bool TCanvas::PrepareBox(int& left, int& top, int& right, int& bottom) const
{
    if (!Drawable())
        return false;
    Normalize(left, top, right, bottom);
    return left != right && top != bottom;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!PrepareBox(left, top, right, bottom))
        return;
    const bool xorMode = pen_.Mode == pmXor;
    const bool outline = pen_.Style != psClear;
    // A styled outline follows the line rules; a solid one is a ring of the pen's width.
    const bool styled = outline && pen_.Width <= 1 && pen_.Style != psSolid && pen_.Style != psInsideFrame;
    const int ring = !outline ? 0 : PenWidth();
    const bool fill = brush_.Style == bsSolid;
    const uint32_t penRgb = ColorToQRgb(pen_.Color), brushRgb = ColorToQRgb(brush_.Color);
    const int innerLeft = std::min(left + ring, right), innerRight = std::max(right - ring, innerLeft);
    Raster raster = PixelAccess();
    // Clipped once: every block below lies inside the image.
    const int clipLeft = std::max(left, 0), clipRight = std::min(right, raster.Width());
    const int clipTop = std::max(top, 0), clipBottom = std::min(bottom, raster.Height());
    if (clipLeft >= clipRight || clipTop >= clipBottom)
        return;
    auto block = [&](int x0, int x1, int y0, int y1, uint32_t rgb) {
        raster.Block(std::max(x0, clipLeft), std::min(x1, clipRight), std::max(y0, clipTop), std::min(y1, clipBottom),
                     rgb, xorMode);
    };
    // The ring's rows above and below, its sides and the filling never overlap,
    // so XOR stays reversible.
    const int middleTop = std::min(top + ring, bottom), middleBottom = std::max(bottom - ring, middleTop);
    if (!styled && ring > 0) {
        block(left, right, top, middleTop, penRgb);
        block(left, right, middleBottom, bottom, penRgb);
        if (!xorMode) {
            // The sides and the filling row by row, each row in one pass.
            auto clip = [&](int x) { return std::clamp(x, clipLeft, clipRight); };
            raster.BoxRows(clip(left), clip(innerLeft), clip(innerRight), clip(right), std::max(middleTop, clipTop),
                           std::min(middleBottom, clipBottom), penRgb, brushRgb, fill);
            return;
        }
        block(left, innerLeft, middleTop, middleBottom, penRgb);
        block(innerRight, right, middleTop, middleBottom, penRgb);
    }
    if (fill)
        block(innerLeft, innerRight, middleTop, middleBottom, brushRgb);
    if (styled)
        OutlineBox(left, top, right - scale_.Dot(), bottom - scale_.Dot());
}

void TCanvas::OutlineBox(int left, int top, int right, int bottom)
{
    // Clockwise from the top-left corner.
    const TPoint corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    ClosedOutline(corners);
}

void TCanvas::FillRect(const TRect& rect)
{
    FillRects({&rect, 1});
}

void TCanvas::FillRects(std::span<const TRect> rects)
{
    if (!image_ || image_->isNull() || brush_.Style == bsClear)
        return;
    Raster raster = PixelAccess();
    const uint32_t rgb = ColorToQRgb(brush_.Color);
    for (const TRect& rect : rects)
        raster.Block(std::max(rect.Left, 0), std::min(rect.Right, raster.Width()), std::max(rect.Top, 0),
                     std::min(rect.Bottom, raster.Height()), rgb, false);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (!PrepareBox(left, top, right, bottom))
        return;
    const bool xorMode = pen_.Mode == pmXor;
    const bool outline = pen_.Style != psClear;
    const TDashPattern pattern(pen_.Style, scale_);
    // As with rectangles: a styled 1-pixel outline follows the dash pattern, a
    // solid one is a ring of the pen's width inside the box, and a clear pen
    // leaves the whole shape to the brush.
    const bool styled = outline && pen_.Width <= 1 && !pattern.Empty();
    const int ring = !outline ? 0 : PenWidth();
    const bool fill = brush_.Style == bsSolid;
    const uint32_t penRgb = ColorToQRgb(pen_.Color), brushRgb = ColorToQRgb(brush_.Color);
    Raster raster = PixelAccess();
    const int firstRow = std::max(top, 0), lastRow = std::min(bottom, raster.Height());
    if (firstRow >= lastRow)
        return;
    const TEllipseRows rows(left, top, right, bottom, firstRow - ring, lastRow + ring);
    std::vector<TPoint> dashed;
    auto outlineSpan = [&](int x0, int x1, int y) {
        if (!styled) {
            raster.Span(x0, x1, y, penRgb, xorMode);
            return;
        }
        for (int x = std::max(x0, 0); x < std::min(x1, raster.Width()); ++x)
            dashed.push_back({x, y});
    };
    // The spans of a row never overlap, so XOR stays reversible.
    for (int y = firstRow; y < lastRow; ++y) {
        const int l = rows.Left(y), r = rows.Right(y) + 1;
        if (ring == 0) {
            if (fill)
                raster.Span(l, r, y, brushRgb, xorMode);
            continue;
        }
        int innerLeft = 0, innerRight = 0;
        rows.Inner(y, ring, innerLeft, innerRight);
        if (innerLeft > innerRight) {
            outlineSpan(l, r, y);
            continue;
        }
        outlineSpan(l, innerLeft, y);
        outlineSpan(innerRight + 1, r, y);
        if (fill)
            raster.Span(innerLeft, innerRight + 1, y, brushRgb, xorMode);
    }
    if (dashed.empty())
        return;
    // The dash pattern runs round the outline, counter-clockwise from the right.
    const double centreX = (double(left) + right - 1) / 2, centreY = (double(top) + bottom - 1) / 2;
    auto angle = [&](const TPoint& p) { return std::atan2(centreY - p.Y, p.X - centreX); };
    std::sort(dashed.begin(), dashed.end(), [&](const TPoint& a, const TPoint& b) { return angle(a) < angle(b); });
    // A ring `ring` pixels wide has as many pixels at each step round it.
    for (size_t i = 0; i < dashed.size(); ++i) {
        if (pattern.On(int(i / size_t(ring) % size_t(pattern.Length))))
            raster.Plot(dashed[i].X, dashed[i].Y, penRgb, xorMode);
        else if (fill)
            raster.Plot(dashed[i].X, dashed[i].Y, brushRgb, xorMode);
    }
}

TColor TCanvas::Pixels(int x, int y) const
{
    if (!image_ || x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return clNone;
    return QRgbToColor(reinterpret_cast<const uint32_t*>(image_->constScanLine(y))[x]);
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    if (image_ && !image_->isNull())
        Raster(*image_).Plot(x, y, ColorToQRgb(color), false);
}

void TCanvas::SetDot(int x, int y, TColor color)
{
    if (!Drawable())
        return;
    Raster raster = PixelAccess();
    const int64_t dot = scale_.Dot();
    // Far-off points cannot overflow the square's far corner.
    if (x > -dot && y > -dot && x < raster.Width() && y < raster.Height())
        raster.ClippedBlock(x, x + int(dot), y, y + int(dot), ColorToQRgb(color), false);
}

const TCanvas::FontCache& TCanvas::CurrentFont() const
{
    FontCaches& caches = *fontCaches_;
    // The colour is not part of the face.
    auto sameFace = [this](const TFont& key) {
        return key.Height == font_.Height && key.Style == font_.Style && key.Name == font_.Name;
    };
    for (int i = 0; i < caches.count; ++i)
        if (sameFace(caches.entries[size_t(i)].key))
            return caches.entries[size_t(i)];
    const int slot = caches.count < int(caches.entries.size()) ? caches.count++ : caches.next;
    caches.next = (slot + 1) % int(caches.entries.size());
    FontCache& entry = caches.entries[size_t(slot)];
    entry.key = font_;
    TFont device = font_;
    device.Height = scale_.FontHeight(font_.Height);
    entry.font = ToQFont(device);
    entry.height = QFontMetrics(entry.font).height();
    entry.masks = TextMasksOf(entry.font.key());
    return entry;
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    DrawText(x, y, text, nullptr);
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const QString& text)
{
    DrawText(x, y, text, &clip);
}

void TCanvas::DrawText(int x, int y, const QString& text, const TRect* clip)
{
    if (!image_ || image_->isNull() || text.isEmpty())
        return;
    const FontCache& font = CurrentFont();
    const TTextMask& mask = font.masks->For(font.font, text);
    // A text wholly off the image draws nothing; what is drawn lies near the
    // image, so adding widths to its coordinates cannot overflow.
    const int64_t reach = int64_t(mask.Advance) + 2 * int64_t(font.height) + 2;
    if (int64_t(x) + reach < 0 || int64_t(x) - reach > image_->width() || int64_t(y) + reach < 0
        || int64_t(y) - reach > image_->height()) {
        penPos_ = {int(std::clamp<int64_t>(int64_t(x) + mask.Advance, INT_MIN, INT_MAX)), y};
        return;
    }
    Raster raster(*image_);
    // Spans of row y within the clip rectangle, if there is one.
    auto span = [&](int x0, int x1, int row, uint32_t rgb) {
        if (clip) {
            if (row < clip->Top || row >= clip->Bottom)
                return;
            x0 = std::max(x0, clip->Left);
            x1 = std::min(x1, clip->Right);
        }
        raster.Span(x0, x1, row, rgb, false);
    };
    if (brush_.Style == bsSolid) {
        const uint32_t background = ColorToQRgb(brush_.Color);
        for (int row = 0; row < font.height; ++row)
            span(x, x + mask.Advance, y + row, background);
    }
    const uint32_t rgb = ColorToQRgb(font_.Color);
    for (const TTextMask::Run& run : mask.Runs)
        span(x + run.X, x + run.X + run.Length, y + run.Y, rgb);
    penPos_ = {x + mask.Advance, y};
}

int TCanvas::TextWidth(const QString& text) const
{
    const FontCache& font = CurrentFont();
    return text.isEmpty() ? 0 : font.masks->For(font.font, text).Advance;
}

int TCanvas::TextHeight(const QString&) const
{
    return CurrentFont().height;
}

void TCanvas::Draw(int x, int y, const TBitmap& source)
{
    Draw(x, y, source.Image());
}

// Row copies where the pixels can be taken as they are (opaque 32-bit source);
// anything else through QPainter.
void TCanvas::Draw(int x, int y, const QImage& source)
{
    if (!image_ || image_->isNull() || source.isNull())
        return;
    const bool samePixels = source.format() == image_->format()
        || (source.format() == QImage::Format_RGB32 && image_->format() == QImage::Format_ARGB32_Premultiplied);
    if (!samePixels) {
        QPainter painter(image_);
        painter.drawImage(x, y, source);
        return;
    }
    // A whole picture over one of the same rows (a kept picture put back): one copy.
    if (x == 0 && y == 0 && source.size() == image_->size() && source.bytesPerLine() == image_->bytesPerLine()) {
        std::memcpy(image_->bits(), source.constBits(), size_t(source.sizeInBytes()));
        return;
    }
    const int x0 = std::max(x, 0), x1 = std::min(x + source.width(), image_->width());
    const int y0 = std::max(y, 0), y1 = std::min(y + source.height(), image_->height());
    if (x0 >= x1)
        return;
    for (int row = y0; row < y1; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(source.constScanLine(row - y)) + (x0 - x);
        std::copy(from, from + (x1 - x0), reinterpret_cast<uint32_t*>(image_->scanLine(row)) + x0);
    }
}

void TCanvas::StretchDraw(const TRect& destination, const QImage& source)
{
    if (!image_ || image_->isNull() || source.isNull())
        return;
    QPainter painter(image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(destination.Left, destination.Top, destination.Width(), destination.Height()),
                      source);
}

void TCanvas::CopyRect(const TRect& destination, const TCanvas& source, const TRect& sourceRect)
{
    if (!image_ || image_->isNull() || !source.image_ || source.image_->isNull())
        return;
    const QRect from(sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
    if (destination.Width() == sourceRect.Width() && destination.Height() == sourceRect.Height()
        && sourceRect.Left >= 0 && sourceRect.Top >= 0 && source.image_ != image_) {
        Draw(destination.Left, destination.Top, source.image_->copy(from));
        return;
    }
    const QImage part = source.image_->copy(from);
    QPainter painter(image_);
    painter.drawImage(QRect(destination.Left, destination.Top, destination.Width(), destination.Height()), part);
}
