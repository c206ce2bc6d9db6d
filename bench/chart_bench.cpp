/*
 * Times the simulation's chart work with Google Benchmark: the polynomial's left sum at widths 1
 * and 50, crosshair moves on the error chart, a pan step and a zoom-window move sent as mouse
 * events, and a hand-written QPainter drawing of a similar scene for comparison. Each scene is
 * built before its timed loop, so only the loop body is measured.
 */
#include "app/funccatalog.h"
#include "app/sumplot.h"
#include "charting/graphpane.h"
#include "tools/support/shownchart.h"

#include <QFont>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int ChartWidth = TShownChart::Width, ChartHeight = TShownChart::Height;

// The function chart of the simulation: 538 x 517.
struct FunctionChart : TShownChart {
    FunctionChart() { SetUpSumChart(*chart); }
};

// The main window's sum drawing: the appends and one full paint.
void BM_SumPlotPolynomial(benchmark::State& state)
{
    FunctionChart scene;
    const double width = double(state.range(0));
    // Read before the loop so that only the timed drawings are counted; kAvgIterations divides the
    // difference by the number of iterations.
    const int paintsBefore = scene.chart->PaintCount();
    for (auto _ : state)
        DrawSumPlot(*scene.chart, 4, width);
    // One full paint per drawing, or the figure means nothing.
    state.counters["paints"] = benchmark::Counter(scene.chart->PaintCount() - paintsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SumPlotPolynomial)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_MoveCrossHairX(benchmark::State& state)
{
    FunctionChart sum;
    TShownChart error;
    TGraphPane& errorChart = *error.chart;
    SetUpErrorChart(errorChart);
    DrawSumPlot(*sum.chart, 4, 50);
    DrawErrorPlot(errorChart, *sum.chart, 4, 50);
    int position = MinSliceWidth;
    for (auto _ : state) {
        errorChart.MoveCrossHairX(1, position);
        // Runs from MinSliceWidth up to MaxSliceWidth, where MaxSliceWidth % MaxSliceWidth + 1
        // wraps back to 1, so each move goes to another width.
        position = position % MaxSliceWidth + 1;
    }
}
BENCHMARK(BM_MoveCrossHairX)->Unit(benchmark::kMicrosecond);

void SendMouse(TGraphPane& chart, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    // The event carries the point both in the chart's coordinates and mapped to the screen, as a
    // real move or press would.
    QMouseEvent event(type, QPointF(at), chart.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
}

// The polynomial's sum at width 1, the mouse set to one action.
struct MouseChart : FunctionChart {
    explicit MouseChart(TMouseActMode action)
    {
        DrawSumPlot(*chart, 4, 1);
        chart->SetMouseAction(action);
    }
};

// One step of a pan on the sum chart at width 1: new ranges and a full repaint.
void BM_PanStep(benchmark::State& state)
{
    MouseChart scene(maPan);
    SendMouse(*scene.chart, QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Step cycles 0 .. 39, so the pointer stays within 39 pixels right and 19 down of 200,
        // 200.
        step = (step + 1) % 40;
        SendMouse(*scene.chart, QEvent::MouseMove, {200 + step, 200 + step / 2}, Qt::NoButton, Qt::LeftButton);
    }
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMicrosecond);

// One move of a zoom window: erase and draw it in XOR, no replay.
void BM_MoveZoomWindow(benchmark::State& state)
{
    MouseChart scene(maZoomWind);
    // The press opens the zoom window at 100, 100; the timed moves only drag its corner, and the
    // button is never released.
    SendMouse(*scene.chart, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        SendMouse(*scene.chart, QEvent::MouseMove, {200 + step, 150 + step}, Qt::NoButton, Qt::LeftButton);
    }
}
BENCHMARK(BM_MoveZoomWindow)->Unit(benchmark::kMicrosecond);

// The same scene drawn with plain QPainter calls on a QImage, for comparison.
void PaintWithQPainter(QImage& image, double width)
{
    // Margins of the data area; px maps x 0 .. 1000 across it and py maps y 0 .. 2000 up it, so
    // px(500) lies halfway between left and right.
    constexpr int left = 50, top = 20, right = ChartWidth - 20, bottom = ChartHeight - 40;
    const auto px = [](double x) { return left + x * (right - left) / 1000.0; };
    const auto py = [](double y) { return bottom - y * (bottom - top) / 2000.0; };
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(212, 208, 200));
    painter.fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    painter.setPen(Qt::black);
    // Six labelled ticks each way, every 200 in x and 400 in y, then finer ticks every 50 and 100.
    for (int i = 0; i <= 5; ++i) {
        const int x = int(px(i * 200.0)), y = int(py(i * 400.0));
        painter.drawLine(x, bottom, x, bottom + 7);
        painter.drawText(x - 10, bottom + 20, QString::number(i * 200));
        painter.drawLine(left - 6, y, left, y);
        painter.drawText(left - 40, y + 5, QString::number(i * 400));
    }
    for (int i = 0; i <= 20; ++i) {
        painter.drawLine(int(px(i * 50.0)), bottom, int(px(i * 50.0)), bottom + 4);
        painter.drawLine(left - 4, int(py(i * 100.0)), left, int(py(i * 100.0)));
    }
    // One slice per step, its height the function at its left edge; min cuts the last one at 1000,
    // so width 7 ends with a slice from 994 to 1000.
    for (double x = 0; 1000 > x; x += width) {
        const double xEnd = std::min(x + width, 1000.0), h = FuncValue(4, x);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(QColor(192, 192, 192));
        painter.drawRect(QRectF(QPointF(px(x), py(h)), QPointF(px(xEnd), py(0))));
        painter.setPen(QColor(255, 204, 170));
        // Guide from the top of the y range down to the slice's top edge.
        painter.drawLine(QPointF(px(x), py(2000)), QPointF(px(x), py(h)));
    }
    QPolygonF curve;
    curve << QPointF(px(0), py(0));
    for (int k = 1; k <= 1000; ++k)
        curve << QPointF(px(k), py(FuncValue(4, k)));
    painter.setPen(QPen(QColor(0, 0, 255), 2));
    painter.drawPolyline(curve);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(left, top, right - left, bottom - top);
}

void BM_SumPlotPolynomialPlainQPainter(benchmark::State& state)
{
    // One image reused by every iteration, so only the painting is timed.
    QImage image(ChartWidth, ChartHeight, QImage::Format_RGB32);
    const double width = double(state.range(0));
    for (auto _ : state)
        PaintWithQPainter(image, width);
}
BENCHMARK(BM_SumPlotPolynomialPlainQPainter)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
