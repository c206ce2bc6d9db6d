// How close the chart comes to the least work that draws the same picture
// (bench/lowerbound.h), at the sizes of the simulation's window. First the
// bound's picture is compared with the chart's at several slice widths.
//
// Then, interleaved in rounds at each width: the chart (DrawSumPlot, which ends
// in one full paint), the lower bound, the chart drawing the neighbouring width
// and this one, and the main window's scrollbar moved to the neighbour and
// back; the medians and the ratios (chart / lower bound, window / chart over
// the same pair of changes) are printed. The pair is drawn by a chart of the
// size the window's chart has (its page's, which the style decides), so that
// the window's own work is all that the last ratio adds. Only the ratios are worth comparing
// between runs: the machines are shared and absolute times move.
//
// usage: limit_bench [--verify] [--rounds N] [--iterations N] [google benchmark options]
//   --verify        only compare the pictures (exit status 1 when they differ)
//   --iterations N  runs each case N times instead of timing it for a while, so
//                   that valgrind --tool=callgrind counts the same work for each
//   --unchecked     leaves the comparison out: under valgrind, extended precision
//                   is computed as double and the pictures differ

#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "app/sumplot.h"
#include "bench/lowerbound.h"
#include "bench/rounds.h"
#include "charting/graphpane.h"
#include "tools/support/shownchart.h"

#include <QApplication>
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

constexpr int TimedWidths[] = {1, 7, 50, 200};

// The timed widths and a few more that cross pixel boundaries differently.
bool PicturesAgree()
{
    TShownChart shown;
    SetUpSumChart(*shown.chart);
    return PicturesAgree(*shown.chart, {1, 2, 3, 7, 13, 50, 133, 199, 200});
}

struct TScenes {
    TShownChart shown;
    TLowerBound bound;
    TFrmAbout about;
    TForm1 form{&about};
    TShownChart windowSized;

    TScenes() : bound((SetUpSumChart(*shown.chart), DrawSumPlot(*shown.chart, Polynomial, 1), SceneOf(*shown.chart)))
    {
        form.Preset(Polynomial, 50);
        form.show();
        // The error chart seen once, as after any look at it: from then on the
        // scrollbar moves its crosshair too.
        form.PageControl1->setCurrentIndex(1);
        form.PageControl1->setCurrentIndex(0);
        windowSized.chart->SetBounds(0, 0, form.RC1->width(), form.RC1->height());
        SetUpSumChart(*windowSized.chart);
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
// window does on a change there and back, at the window chart's size.
void ChartPair(benchmark::State& state, int width)
{
    for (auto _ : state) {
        DrawSumPlot(*scenes->windowSized.chart, Polynomial, Neighbour(width));
        DrawSumPlot(*scenes->windowSized.chart, Polynomial, width);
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
    bool verifyOnly = false, unchecked = false;
    int rounds = 5, iterations = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0)
            verifyOnly = true;
        else if (std::strcmp(argv[i], "--unchecked") == 0)
            unchecked = true;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    if (!unchecked && !PicturesAgree())
        return 1;
    if (verifyOnly) {
        std::puts("the lower bound draws the chart's data area exactly");
        return 0;
    }
    TScenes shared;
    scenes = &shared;
    for (int round = 0; round < rounds; ++round)
        for (int width : TimedWidths)
            for (const auto& [what, run] : Timed) {
                TimeInRounds(benchmark::RegisterBenchmark(Name(what, width).c_str(), run, width), iterations);
            }
    TRoundsReporter reporter;
    RunRounds(rest, reporter);
    PrintRatios(reporter, rounds);
    return 0;
}
