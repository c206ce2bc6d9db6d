// The price of sharp pictures: each redraw at 100 % and at twice the size (four
// times the pixels), interleaved in rounds on the same machine, and the median
// of each round's ratio 2x / 1x. The aim is at most 4.5 times the time at 100 %.
//
// Cases: the sum chart's redraw (DrawSumPlot of the polynomial, which ends in
// one full paint) at slice widths 1 and 50, the error chart's redraw, the
// error chart's crosshair move, the calculated-area display's repaint, and the
// main window's scrollbar moved to the neighbouring width and back, with every
// control of the window drawing at the ratio. Last, for reference and held to
// no limit, the least any redraw of the sum chart writes: every pixel of its
// data area once, with the canvas's fill. At 100 % that stays in the
// processor's second-level cache and at twice the size it does not, so its
// ratio is what memory alone costs, often well above 4.5.
//
// usage: scale_bench [--rounds N] [--iterations N] [google benchmark options]
//   --iterations N  runs each case N times instead of timing it for a while, so
//                   that valgrind --tool=callgrind counts the same work at both scales

#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "app/sumplot.h"
#include "bench/rounds.h"
#include "platform/bitmap.h"
#include "platform/scaledcontrol.h"
#include "tools/support/shownchart.h"
#include "widgets/dotmatrix.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Polynomial = 4;
constexpr double Ratios[] = {1, 2};
constexpr double Limit = 4.5;

// Everything the cases draw, at one ratio.
struct TScene {
    TShownChart sum, error;
    QWidget displayHolder;
    TDotMatrix* display = new TDotMatrix(&displayHolder);
    TFrmAbout about;
    TForm1 form{&about};
    TBitmap dataArea;

    explicit TScene(double ratio) : sum(ratio), error(ratio)
    {
        SetUpSumChart(*sum.chart);
        const TGraphPane& chart = *sum.chart;
        dataArea.SetSize(int(ratio * (chart.DataRight() - chart.MarginLeft() + 1)),
                         int(ratio * (chart.DataBottom() - chart.MarginTop() + 1)));
        dataArea.Canvas().Brush() = TBrush{clWhite, bsSolid};
        SetUpErrorChart(*error.chart);
        DrawSumPlot(*sum.chart, Polynomial, 50);
        DrawErrorPlot(*error.chart, *sum.chart, Polynomial, 50);
        display->SetPixelRatio(ratio);
        display->resize(169, 49);
        display->SetAutoCenter(true);
        display->SetText("7325.5");
        for (TScaledControl* control : form.findChildren<TScaledControl*>())
            control->SetPixelRatio(ratio);
        form.Preset(Polynomial, 50);
        form.show();
        // The error chart seen once, so that the scrollbar moves its crosshair too.
        form.PageControl1->setCurrentIndex(1);
        form.PageControl1->setCurrentIndex(0);
    }
};

std::vector<std::unique_ptr<TScene>> scenes;

using TCase = void (*)(benchmark::State&, TScene&);

void SumChart1(benchmark::State& state, TScene& scene)
{
    for (auto _ : state)
        DrawSumPlot(*scene.sum.chart, Polynomial, 1);
}

void SumChart50(benchmark::State& state, TScene& scene)
{
    for (auto _ : state)
        DrawSumPlot(*scene.sum.chart, Polynomial, 50);
}

void ErrorChart(benchmark::State& state, TScene& scene)
{
    for (auto _ : state)
        DrawErrorPlot(*scene.error.chart, *scene.sum.chart, Polynomial, 50);
}

void CrossHair(benchmark::State& state, TScene& scene)
{
    int position = MinSliceWidth;
    for (auto _ : state) {
        scene.error.chart->MoveCrossHairX(1, position);
        position = position % MaxSliceWidth + 1;
    }
}

void AreaDisplay(benchmark::State& state, TScene& scene)
{
    for (auto _ : state)
        scene.display->Paint();
}

void WindowPair(benchmark::State& state, TScene& scene)
{
    for (auto _ : state) {
        scene.form.SBarSliceWidth->setValue(51);
        scene.form.SBarSliceWidth->setValue(50);
    }
}

void DataAreaFill(benchmark::State& state, TScene& scene)
{
    const TRect whole{0, 0, scene.dataArea.Width(), scene.dataArea.Height()};
    for (auto _ : state) {
        scene.dataArea.Canvas().FillRect(whole);
        benchmark::DoNotOptimize(scene.dataArea.Image().constBits());
    }
}

constexpr const char* Reference = "data_area_fill";

constexpr std::pair<const char*, TCase> Cases[] = {
    {"sum_chart_w1", SumChart1}, {"sum_chart_w50", SumChart50}, {"error_chart", ErrorChart},
    {"crosshair", CrossHair},    {"area_display", AreaDisplay}, {"window_pair_w50", WindowPair},
    {Reference, DataAreaFill}};

std::string Name(const char* what, double ratio)
{
    return std::string(what) + "@" + std::to_string(int(ratio)) + "x";
}

void PrintRatios(const TRoundsReporter& reporter, int rounds)
{
    std::printf("\n%d interleaved rounds; medians in microseconds, median of each round's 2x / 1x\n", rounds);
    std::printf("%-18s %10s %10s %10s  %s\n", "case", "1x", "2x", "2x/1x", "within 4.5x");
    for (const auto& [what, run] : Cases) {
        const std::vector<double> one = reporter.Times(Name(what, 1)), two = reporter.Times(Name(what, 2));
        if (one.empty() || two.empty())
            continue; // left out by a filter
        const double ratio = MedianRatio(two, one);
        const bool reference = std::strcmp(what, Reference) == 0;
        std::printf("%-18s %10.1f %10.1f %10.2f  %s\n", what, Median(one), Median(two), ratio,
                    reference ? "(memory alone)" : ratio <= Limit ? "yes" : "NO");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int rounds = 5, iterations = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    for (double ratio : Ratios)
        scenes.push_back(std::make_unique<TScene>(ratio));
    for (int round = 0; round < rounds; ++round)
        for (const auto& [what, run] : Cases)
            for (size_t i = 0; i < scenes.size(); ++i) {
                TimeInRounds(benchmark::RegisterBenchmark(Name(what, Ratios[i]).c_str(), run, std::ref(*scenes[i])),
                             iterations);
            }
    TRoundsReporter reporter;
    RunRounds(rest, reporter);
    PrintRatios(reporter, rounds);
    scenes.clear();
    return 0;
}
