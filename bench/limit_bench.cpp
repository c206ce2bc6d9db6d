// How close the chart comes to the least work that draws the same picture.
//
// The lower bound draws the data area of the sum chart for the polynomial
// straight into a 32-bit image with the cheapest write for every item (long
// runs through the same fastest fill the canvas uses): the
// frame and the background as one pass of rows, each slice as row spans and
// columns, each guide as one column, the curve as one Bresenham walk with the
// pen's 2 x 2 dot, everything clipped once to the inside of the frame. It keeps
// the painter's order of the items (a later slice draws over the edge of an
// earlier one); it does no display list, no transform object, no clipping per
// pixel. Its picture must equal the chart's, or the comparison means nothing:
// the program checks that first and fails if it does not.
//
// Then, interleaved in rounds at each width: the chart (DrawSumPlot, which ends
// in one full paint), the lower bound, the chart drawing the neighbouring width
// and this one, and the main window's scrollbar moved to the neighbour and
// back; the medians and the ratios (chart / lower bound, window / chart over
// the same pair of changes) are printed. Only the ratios are worth comparing
// between runs: the machines are shared and absolute times move.
//
// usage: limit_bench [--verify] [--rounds N] [google benchmark options]
//   --verify  only compare the pictures (exit status 1 when they differ)

#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "app/sumplot.h"
#include "bench/rounds.h"
#include "charting/graphpane.h"
#include "platform/graphicstypes.h"
#include "platform/raster.h"
#include "tools/support/shownchart.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
    explicit TLowerBound(const TLimitScene& scene)
        : scene_(scene), image_(scene.Right - scene.Left + 1, scene.Bottom - scene.Top + 1, QImage::Format_RGB32)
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
        bits_ = reinterpret_cast<uint32_t*>(image_.bits());
        stride_ = image_.bytesPerLine() / 4;
        width_ = image_.width();
        height_ = image_.height();
        FrameAndBackground();
        ForEachLeftSlice(Polynomial, sliceWidth, scene_.XLow, scene_.XHigh, [&](double x, double xEnd, double height) {
            Slice(Pixel(x, 0), Pixel(xEnd, height));
            GuideLine(Pixel(x, scene_.YHigh), Pixel(x, height));
        });
        CurveWalk();
    }

private:
    TPoint Pixel(double x, double y) const
    {
        return {RoundPixel(xFactor_ * x + xOffset_) - scene_.Left, RoundPixel(yFactor_ * y + yOffset_) - scene_.Top};
    }

    // The frame is the outermost pixel ring; items are clipped to what it encloses.
    void FrameAndBackground()
    {
        FillPixels(bits_, width_, Black);
        for (int y = 1; y < height_ - 1; ++y) {
            uint32_t* row = bits_ + y * stride_;
            row[0] = Black;
            FillPixels(row + 1, width_ - 2, White);
            row[width_ - 1] = Black;
        }
        FillPixels(bits_ + (height_ - 1) * stride_, width_, Black);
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

    // The box through both corner pixels: a one-pixel outline and the fill inside.
    void Slice(TPoint a, TPoint b)
    {
        const int left = std::min(a.X, b.X), right = std::max(a.X, b.X);
        const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
        const int x0 = std::max(left, 1), x1 = std::min(right, width_ - 2);
        const int y0 = std::max(top, 1), y1 = std::min(bottom, height_ - 2);
        if (x0 > x1 || y0 > y1)
            return;
        if (top >= 1)
            Span(x0, x1 + 1, top, SliceOutline);
        if (bottom <= height_ - 2 && bottom != top)
            Span(x0, x1 + 1, bottom, SliceOutline);
        const int innerTop = std::max(top + 1, 1), innerBottom = std::min(bottom - 1, height_ - 2);
        if (innerTop > innerBottom)
            return;
        if (left >= 1)
            Column(left, innerTop, innerBottom + 1, SliceOutline);
        if (right <= width_ - 2 && right != left)
            Column(right, innerTop, innerBottom + 1, SliceOutline);
        const int fillLeft = std::max(left + 1, 1), fillRight = std::min(right - 1, width_ - 2);
        if (fillLeft > fillRight)
            return;
        if (fillRight - fillLeft < 4) {
            for (int x = fillLeft; x <= fillRight; ++x)
                Column(x, innerTop, innerBottom + 1, SliceFill);
            return;
        }
        for (int y = innerTop; y <= innerBottom; ++y)
            Span(fillLeft, fillRight + 1, y, SliceFill);
    }

    // From the top of the chart down to the slice, the slice's own pixel left out.
    void GuideLine(TPoint from, TPoint to)
    {
        if (from.X < 1 || from.X > width_ - 2)
            return;
        const int y0 = from.Y == to.Y ? from.Y : std::min(from.Y, to.Y + 1);
        const int y1 = from.Y == to.Y ? from.Y + 1 : std::max(from.Y, to.Y - 1) + 1;
        const int first = std::max(y0, 1), last = std::min(y1, height_ - 1);
        if (first < last)
            Column(from.X, first, last, Guide);
    }

    void Dot(int x, int y)
    {
        if (x >= 1 && y >= 1 && x + 1 <= width_ - 2 && y + 1 <= height_ - 2) {
            uint32_t* pixel = bits_ + y * stride_ + x;
            pixel[0] = pixel[1] = pixel[stride_] = pixel[stride_ + 1] = Curve;
            return;
        }
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (x + dx >= 1 && x + dx <= width_ - 2 && y + dy >= 1 && y + dy <= height_ - 2)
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
    QImage image_;
    long double xFactor_, xOffset_, yFactor_, yOffset_;
    uint32_t* bits_ = nullptr;
    qsizetype stride_ = 0;
    int width_ = 0, height_ = 0;
};

TLimitScene SceneOf(const TGraphPane& chart)
{
    return {chart.MarginLeft(), chart.MarginTop(), chart.DataRight(), chart.DataBottom(),
            SumXLow, SumXHigh, FuncPlotRange[Polynomial].YLow, FuncPlotRange[Polynomial].YHigh};
}

QImage DataAreaOf(const TGraphPane& chart)
{
    return chart.ControlBitmap().Image().copy(chart.MarginLeft(), chart.MarginTop(),
                                               chart.DataRight() - chart.MarginLeft() + 1,
                                               chart.DataBottom() - chart.MarginTop() + 1);
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return differing;
}

constexpr int TimedWidths[] = {1, 7, 50, 200};

// The timed widths and a few more that cross pixel boundaries differently.
bool PicturesAgree()
{
    TShownChart shown;
    SetUpSumChart(*shown.chart);
    DrawSumPlot(*shown.chart, Polynomial, 1);
    TLowerBound bound(SceneOf(*shown.chart));
    bool agree = true;
    for (int width : {1, 2, 3, 7, 13, 50, 133, 199, 200}) {
        DrawSumPlot(*shown.chart, Polynomial, width);
        bound.Draw(width);
        const int differing = DifferingPixels(DataAreaOf(*shown.chart), bound.Image());
        if (differing != 0) {
            std::fprintf(stderr, "width %d: the lower bound's picture differs in %d pixels\n", width, differing);
            agree = false;
        }
    }
    return agree;
}

struct TScenes {
    TShownChart shown;
    TLowerBound bound;
    TFrmAbout about;
    TForm1 form{&about};

    TScenes() : bound((SetUpSumChart(*shown.chart), DrawSumPlot(*shown.chart, Polynomial, 1), SceneOf(*shown.chart)))
    {
        form.Preset(Polynomial, 50);
        form.show();
        // The error chart seen once, as after any look at it: from then on the
        // scrollbar moves its crosshair too.
        form.PageControl1->setCurrentIndex(1);
        form.PageControl1->setCurrentIndex(0);
    }
};

TScenes* scenes = nullptr;

void ChartDraw(benchmark::State& state, int width)
{
    for (auto _ : state)
        DrawSumPlot(*scenes->shown.chart, Polynomial, width);
}

void LowerBoundDraw(benchmark::State& state, int width)
{
    for (auto _ : state) {
        scenes->bound.Draw(width);
        benchmark::DoNotOptimize(scenes->bound.Image().constBits());
    }
}

// The width a change to `width` comes from.
int Neighbour(int width)
{
    return width == MaxSliceWidth ? width - 1 : width + 1;
}

// The chart alone, drawing the neighbour's sum and then this width's, as the
// window does on a change there and back.
void ChartPair(benchmark::State& state, int width)
{
    for (auto _ : state) {
        DrawSumPlot(*scenes->shown.chart, Polynomial, Neighbour(width));
        DrawSumPlot(*scenes->shown.chart, Polynomial, width);
    }
}

// The main window's scrollbar moved to the neighbour and back: each change draws
// the sum, repaints the displays and the label and moves the error chart's
// crosshair. No pause in the loop: the timer's own calls would be counted.
void WindowPair(benchmark::State& state, int width)
{
    for (auto _ : state) {
        scenes->form.SBarSliceWidth->setValue(Neighbour(width));
        scenes->form.SBarSliceWidth->setValue(width);
    }
}

using TTimedDraw = void (*)(benchmark::State&, int);
constexpr std::pair<const char*, TTimedDraw> Timed[] = {
    {"chart", ChartDraw}, {"lower_bound", LowerBoundDraw}, {"chart_pair", ChartPair}, {"window_pair", WindowPair}};

std::string Name(const char* what, int width)
{
    return std::string(what) + "/" + std::to_string(width);
}

void PrintRatios(const TRoundsReporter& reporter, int rounds)
{
    std::printf("\n%d interleaved rounds; medians in microseconds, ratios of the medians of each round's pairs\n",
                rounds);
    std::printf("%6s %10s %12s %14s %14s %14s %14s\n", "width", "chart", "lower bound", "chart/bound", "chart pair",
                "window pair", "window/chart");
    for (int width : TimedWidths) {
        const std::vector<double> chart = reporter.Times(Name("chart", width));
        if (chart.empty())
            continue; // left out by a filter
        const std::vector<double> bound = reporter.Times(Name("lower_bound", width));
        const std::vector<double> pair = reporter.Times(Name("chart_pair", width));
        const std::vector<double> window = reporter.Times(Name("window_pair", width));
        std::printf("%6d %10.1f %12.1f %14.2f %14.1f %14.1f %14.2f\n", width, Median(chart), Median(bound),
                    MedianRatio(chart, bound), Median(pair), Median(window), MedianRatio(window, pair));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool verifyOnly = false;
    int rounds = 5;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0)
            verifyOnly = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    if (!PicturesAgree())
        return 1;
    if (verifyOnly) {
        std::puts("the lower bound draws the chart's data area exactly");
        return 0;
    }
    TScenes shared;
    scenes = &shared;
    for (int round = 0; round < rounds; ++round)
        for (int width : TimedWidths)
            for (const auto& [what, run] : Timed)
                benchmark::RegisterBenchmark(Name(what, width).c_str(), run, width)->MinTime(0.2)
                    ->Unit(benchmark::kMicrosecond);
    TRoundsReporter reporter;
    RunRounds(rest, reporter);
    PrintRatios(reporter, rounds);
    return 0;
}
