/*
 * Sets up and draws the simulation's two charts: the sum chart shows a function's curve over the
 * slices of its left sum, and the error chart shows the percent error for each slice width.
 * SetUpSumChart and SetUpErrorChart give each chart its fixed settings once. After that,
 * DrawSumPlot and DrawErrorPlot redraw the charts for a function and a width. DrawErrorPlot reads
 * its x range from the sum chart, so the sum chart is drawn first for the same function. Each
 * drawing runs under a TPaintHold, so the chart paints once when the hold ends.
 */
#include "app/sumplot.h"

#include "app/funccatalog.h"
#include "charting/graphpane.h"

#include <algorithm>
#include <utility>

namespace {

constexpr TColor SliceFill = 0xC0C0C0;
constexpr TColor SliceOutline = 0x808080;
constexpr TColor GuideLine = 0xAACCFF;
constexpr TColor Curve = 0xFF0000;
constexpr TColor ErrorCurveColor = 0x0000FF;

void SetUpScale(DIdivaProps& scale, const QString& caption, int captionY, TAlignment alignment, DIdivaUnitAnchor anchor)
{
    scale.SetCaption(caption);
    scale.SetCaptionPosX(0);
    scale.SetCaptionPosY(captionY);
    scale.SetCaptionAlignment(alignment);
    scale.SetCaptionAnchor(anchor);
    scale.SetColorScale(clBlack);
    scale.SetFont(TFont{QStringLiteral("MS Sans Serif"), 13, 0, clBlack});
    scale.SetDecPlaces(-2);
    scale.SetLabelType(ftNum);
    scale.SetMinTicks(3);
    scale.SetMinRange(1e-10);
    scale.SetShortTicks(true);
}

void DrawCurve(TGraphPane& chart, int function)
{
    const double low = chart.Scale1X()->RangeLow(), high = chart.Scale1X()->RangeHigh();
    switch (FuncCurveShape[size_t(function)]) {
    case TCurveShape::Line: chart.Line(low, FuncValue(function, low), high, FuncValue(function, high)); break;
    case TCurveShape::Circle:
        // The flag is set only for the circle and reset afterwards, so the slice rectangles drawn
        // on the next redraw are filled again.
        chart.NoFill = true;
        chart.Ellipse(SemicircleCentreX, 0, SemicircleRadius, SemicircleRadius);
        chart.NoFill = false;
        break;
    case TCurveShape::UnitSegmentsFromOrigin:
        chart.MoveTo(low, 0);
        // The interval's ends are whole numbers: x = low + 1, low + 2, ..., high.
        chart.DrawToPoints(high >= low + 1 ? int(high - low) : 0, [&](int i) {
            // For low 0 and high 4 the count is 4 and the points are x = 1, 2, 3, 4; when high is
            // less than low + 1, only the move to (low, 0) is made.
            const double x = low + 1 + i;
            return std::pair{x, FuncValue(function, x)};
        });
        break;
    }
}

// The settings both charts share, with their axis captions and layer-1 design range.
void SetUpSimulationChart(TGraphPane& chart, const QString& xCaption, const QString& yCaption, double xHigh,
                          double yLow, double yHigh)
{
    // With auto redraw on, the hold keeps the many setters below from painting one by one.
    const TGraphPane::TPaintHold hold(chart);
    chart.SetAllocSize(1000);
    chart.SetAutoRedraw(true);
    chart.SetMarginRight(20);
    chart.SetMarginTop(20);
    chart.SetMarginBottom(40);
    chart.SetGridStyle(gsNone);
    chart.SetIsometric(false);
    chart.SetClassDefault(0);
    chart.SetShadowStyle(ssFlying);
    chart.SetShadowColor(clGrayText);
    chart.SetShadowBakColor(clBtnFace);
    chart.BackGroundImg()->SetFillMode(bfStretch);
    chart.BackGroundImg()->SetAreaMode(bamNone);
    chart.BackGroundImg()->SetAreaColor(0xDDDDDD);
    chart.SetCaption(QString());
    chart.SetCaptionPosX(0);
    chart.SetCaptionPosY(-16);
    chart.SetCaptionAnchorHoriz(cahChartRight);
    chart.SetCaptionAnchorVert(cavChartTop);
    chart.SetCaptionAlignment(taRightJustify);
    chart.SetTextBkStyle(tbClear);
    chart.SetTextBkColor(clWhite);
    chart.SetTextAlignment(taCenter);
    SetUpScale(*chart.Scale1X(), xCaption, 22, taCenter, uaSclCenter);
    SetUpScale(*chart.Scale1Y(), yCaption, -16, taLeftJustify, uaSclTopLft);
    // Layer 1 starts at x = 0 with this design range; the draw functions replace it with the range
    // of each function.
    chart.SetRange(1, 0, yLow, xHigh, yHigh);
}

} // namespace

void SetUpSumChart(TGraphPane& chart)
{
    SetUpSimulationChart(chart, QStringLiteral("x"), QStringLiteral("y"), SumXHigh, 0, 1);
}

void SetUpErrorChart(TGraphPane& chart)
{
    // The x axis runs from 0 to the widest slice, so every width the scroll bar offers has a place
    // on it.
    SetUpSimulationChart(chart, QStringLiteral("LX_Slice Width"), QStringLiteral("LX_% Error"), MaxSliceWidth, -1200,
                         200);
    // The vertical cross hair marks the current slice width on layer 1; DrawErrorPlot and the
    // window's width handler move it.
    TCrossHair& crossHair = *chart.CrossHair1();
    crossHair.SetMode(chVert);
    crossHair.SetColor(clNavy);
    crossHair.SetLineType(psDashDot);
    crossHair.SetLineWid(1);
    crossHair.SetLayer(1);
}

// LeftSum calls back for each slice: an outlined rectangle from 0 to the slice height, then a
// guide line from the chart's top down to the slice at its left edge. The curve is drawn last so
// it lies over the slices. The returned sum feeds the area display.
double DrawSumPlot(TGraphPane& chart, int function, double width)
{
    const TGraphPane::TPaintHold hold(chart);
    chart.ClearGraf();
    // An index outside the catalog uses the first or last function, e.g. the -1 that
    // QButtonGroup::checkedId gives when nothing is checked.
    function = std::clamp(function, 0, FuncCount - 1);
    const TPlotRange& range = FuncPlotRange[size_t(function)];
    chart.SetRange(1, range.XLow, range.YLow, range.XHigh, range.YHigh);
    chart.SetFillColor(SliceFill);
    // Read after SetRange, so the guide lines reach the top of the new function's range.
    const double top = chart.Scale1Y()->RangeHigh();
    const double sum = LeftSum(function, width, chart.Scale1X()->RangeLow(), chart.Scale1X()->RangeHigh(),
                               [&](double x, double xEnd, double height) {
                                   chart.SetDataColor(SliceOutline);
                                   chart.Rectangle(x, 0, xEnd, height);
                                   chart.SetDataColor(GuideLine);
                                   chart.Line(x, top, x, height);
                               });
    chart.SetLineWidth(2);
    chart.SetDataColor(Curve);
    DrawCurve(chart, function);
    chart.SetLineWidth(1);
    // Painted once, when the hold ends.
    chart.Paint();
    return sum;
}

void DrawErrorPlot(TGraphPane& chart, const TGraphPane& sumChart, int function, int position)
{
    const TGraphPane::TPaintHold hold(chart);
    function = std::clamp(function, 0, FuncCount - 1);
    const TErrorRange& range = FuncErrorRange[size_t(function)];
    chart.SetRange(1, 0, range.YLow, MaxSliceWidth, range.YHigh);
    chart.ClearGraf();
    chart.SetDataColor(ErrorCurveColor);
    // The curve starts at the origin, so its first segment runs from (0, 0) to the point of the
    // smallest width.
    chart.MoveTo(0, 0);
    const double low = sumChart.Scale1X()->RangeLow(), high = sumChart.Scale1X()->RangeHigh();
    for (int width = MinSliceWidth; width <= MaxSliceWidth; ++width)
        chart.DrawTo(width, PercentError(function, width, low, high));
    chart.MoveCrossHairX(1, position);
    chart.Paint();
}
