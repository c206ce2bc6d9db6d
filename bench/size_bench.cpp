// The chart at any size: the sum chart of the polynomial (DrawSumPlot, which
// ends in one full paint) at chart sizes from the simulation's 538 x 517 up to
// 3840 x 2160, each against the lower bound (bench/lowerbound.h) of the same
// size, at slice widths 1 and 50, interleaved in rounds. The bound's picture is
// first compared with the chart's at every size.
//
// Printed: the medians, the chart's time per pixel of its data area, chart /
// bound (the median of each round's ratio), and two checks: the time per pixel
// at a width that is a multiple of 64 (1920, 3840) against its neighbour's
// (1901, 3821), at most 1.1 times; and chart / bound at each size against the
// same at 538 x 517, so that the time grows no faster than the bound's, which
// grows with the pixel count.
//
// usage: size_bench [--rounds N] [--unchecked] [google benchmark options]
//   --unchecked  leaves the comparison of the pictures out

#include "bench/lowerbound.h"
#include "bench/rounds.h"
#include "tools/support/shownchart.h"

#include <QApplication>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TSize {
    int Width, Height;
};

constexpr TSize Sizes[] = {{538, 517},   {1024, 768},  {1901, 1080}, {1920, 1080},
                           {2560, 1440}, {3821, 2160}, {3840, 2160}};
constexpr int SliceWidths[] = {1, 50};
constexpr double CliffLimit = 1.1;

// A chart of one size and the bound of its data area.
struct TSizedScene {
    TShownChart shown;
    std::unique_ptr<TLowerBound> bound;
    double dataPixels = 0;

    explicit TSizedScene(TSize size)
    {
        shown.chart->SetBounds(0, 0, size.Width, size.Height);
        SetUpSumChart(*shown.chart);
        DrawSumPlot(*shown.chart, Polynomial, 1);
        const TLimitScene scene = SceneOf(*shown.chart);
        bound = std::make_unique<TLowerBound>(scene);
        dataPixels = double(scene.Right - scene.Left + 1) * (scene.Bottom - scene.Top + 1);
    }
};

std::vector<std::unique_ptr<TSizedScene>> scenes;

void ChartDraw(benchmark::State& state, TSizedScene* scene, int width)
{
    for (auto _ : state)
        DrawSumPlot(*scene->shown.chart, Polynomial, width);
}

void LowerBoundDraw(benchmark::State& state, TSizedScene* scene, int width)
{
    for (auto _ : state) {
        scene->bound->Draw(width);
        benchmark::DoNotOptimize(scene->bound->Image().constBits());
    }
}

std::string Name(const char* what, TSize size, int width)
{
    return std::string(what) + "/" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + "/w"
        + std::to_string(width);
}

// Nanoseconds per pixel of the data area, from a time in microseconds.
double PerPixel(double microseconds, const TSizedScene& scene)
{
    return microseconds * 1000 / scene.dataPixels;
}

void PrintResults(const TRoundsReporter& reporter, int rounds)
{
    std::printf("\n%d interleaved rounds; medians in microseconds, ratios the medians of each round's ratio\n",
                rounds);
    for (int width : SliceWidths) {
        std::printf("\nslice width %d\n%11s %10s %12s %10s %12s %14s\n", width, "size", "chart", "lower bound",
                    "ns/pixel", "chart/bound", "vs 538 x 517");
        double first = 0;
        for (size_t i = 0; i < std::size(Sizes); ++i) {
            const std::vector<double> chart = reporter.Times(Name("chart", Sizes[i], width));
            const std::vector<double> bound = reporter.Times(Name("lower_bound", Sizes[i], width));
            if (chart.empty() || bound.empty())
                continue; // left out by a filter
            const double ratio = MedianRatio(chart, bound);
            if (i == 0)
                first = ratio;
            const std::string size = std::to_string(Sizes[i].Width) + " x " + std::to_string(Sizes[i].Height);
            std::printf("%11s %10.1f %12.1f %10.3f %12.2f %14.2f\n", size.c_str(), Median(chart), Median(bound),
                        PerPixel(Median(chart), *scenes[i]), ratio, first > 0 ? ratio / first : 0.0);
        }
        // Each width that is a multiple of 64 follows its neighbour in Sizes.
        for (size_t i = 1; i < std::size(Sizes); ++i) {
            if (Sizes[i].Width % 64 != 0 || Sizes[i - 1].Height != Sizes[i].Height)
                continue;
            const std::vector<double> multiple = reporter.Times(Name("chart", Sizes[i], width));
            const std::vector<double> neighbour = reporter.Times(Name("chart", Sizes[i - 1], width));
            if (multiple.empty() || neighbour.empty())
                continue;
            std::vector<double> perPixel, neighbourPerPixel;
            for (double t : multiple)
                perPixel.push_back(PerPixel(t, *scenes[i]));
            for (double t : neighbour)
                neighbourPerPixel.push_back(PerPixel(t, *scenes[i - 1]));
            const double cliff = MedianRatio(perPixel, neighbourPerPixel);
            std::printf("time per pixel at %d / at %d wide: %.2f (within %.1f: %s)\n", Sizes[i].Width,
                        Sizes[i - 1].Width, cliff, CliffLimit, cliff <= CliffLimit ? "yes" : "NO");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int rounds = 5;
    bool unchecked = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--unchecked") == 0)
            unchecked = true;
        else
            rest.push_back(argv[i]);
    }
    bool agree = true;
    for (TSize size : Sizes) {
        scenes.push_back(std::make_unique<TSizedScene>(size));
        agree = unchecked || (PicturesAgree(*scenes.back()->shown.chart, {1, 7, 50}) && agree);
    }
    if (!agree)
        return 1;
    for (int round = 0; round < rounds; ++round)
        for (int width : SliceWidths)
            for (size_t i = 0; i < std::size(Sizes); ++i) {
                benchmark::RegisterBenchmark(Name("chart", Sizes[i], width).c_str(), ChartDraw, scenes[i].get(), width)
                    ->MinTime(0.2)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(Name("lower_bound", Sizes[i], width).c_str(), LowerBoundDraw,
                                             scenes[i].get(), width)
                    ->MinTime(0.2)
                    ->Unit(benchmark::kMicrosecond);
            }
    TRoundsReporter reporter;
    RunRounds(rest, reporter);
    PrintResults(reporter, rounds);
    scenes.clear();
    return 0;
}
