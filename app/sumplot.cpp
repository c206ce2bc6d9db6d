#include "app/sumplot.h"

#include "app/funccatalog.h"
#include "charting/graphpane.h"

#include <algorithm>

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
    switch (function) {
    case 0: chart.Line(0, 7, 1000, 7); break;
    case 1: chart.Line(0, 10, 1000, 80); break;
    case 2: chart.Line(0, 80, 1000, 10); break;
    case 3:
        // The circle about (500, 0); the y range shows its upper half.
        chart.NoFill = true;
        chart.Ellipse(500, 0, 400, 400);
        chart.NoFill = false;
        break;
    case 4:
        // The first segment runs from the origin, not from (0, f(0)).
        chart.MoveTo(0, 0);
        for (int k = 1; k <= 1000; ++k)
            chart.DrawTo(k, FuncValue(4, k));
        break;
    default: break;
    }
}

} // namespace

void SetUpSimulationChart(TGraphPane& chart, const QString& xCaption, const QString& yCaption, double xHigh,
                          double yLow, double yHigh)
{
    chart.SuppressPaint(true);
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
    chart.SetRange(1, 0, yLow, xHigh, yHigh);
    chart.SuppressPaint(false);
}

void SetUpErrorCrossHair(TGraphPane& chart)
{
    TCrossHair& crossHair = *chart.CrossHair1();
    crossHair.SetMode(chVert);
    crossHair.SetColor(clNavy);
    crossHair.SetLineType(psDashDot);
    crossHair.SetLineWid(1);
    crossHair.SetLayer(1);
}

double DrawSumPlot(TGraphPane& chart, int function, double width)
{
    chart.SuppressPaint(true);
    chart.ClearGraf();
    const TPlotRange& range = FuncPlotRange[size_t(std::clamp(function, 0, FuncCount - 1))];
    chart.SetRange(1, range.XLow, range.YLow, range.XHigh, range.YHigh);
    chart.SetFillColor(SliceFill);
    const double top = chart.Scale1Y()->RangeHigh();
    double sum = 0;
    ForEachLeftSlice(function, width, chart.Scale1X()->RangeLow(), chart.Scale1X()->RangeHigh(),
                     [&](double x, double xEnd, double height) {
                         chart.SetDataColor(SliceOutline);
                         chart.Rectangle(x, 0, xEnd, height);
                         sum += height * (xEnd - x);
                         chart.SetDataColor(GuideLine);
                         chart.Line(x, top, x, height);
                     });
    chart.SetLineWidth(2);
    chart.SetDataColor(Curve);
    DrawCurve(chart, function);
    chart.SetLineWidth(1);
    chart.SuppressPaint(false);
    return sum;
}

void DrawErrorPlot(TGraphPane& chart, const TGraphPane& sumChart, int function, int maxWidth, int position)
{
    chart.SuppressPaint(true);
    const TErrorRange& range = FuncErrorRange[size_t(std::clamp(function, 0, FuncCount - 1))];
    chart.SetRange(1, 0, range.YLow, maxWidth, range.YHigh);
    chart.ClearGraf();
    chart.SetDataColor(ErrorCurveColor);
    chart.MoveTo(0, 0);
    const double exact = FuncExactArea[size_t(std::clamp(function, 0, FuncCount - 1))];
    const double low = sumChart.Scale1X()->RangeLow(), high = sumChart.Scale1X()->RangeHigh();
    for (int width = 1; width <= maxWidth; ++width)
        chart.DrawTo(width, ((LeftSum(function, width, low, high) / 100 - exact) * 100) / exact);
    chart.MoveCrossHairX(1, position);
    chart.SuppressPaint(false);
}
