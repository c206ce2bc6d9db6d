#pragma once

#include <QString>

class TGraphPane;

// How the simulation draws on its two charts: the function chart with the
// slices of the left sum, and the percent-error chart over every slice width.

// The settings both charts of the simulation share, with their axis captions and
// layer-1 design range.
void SetUpSimulationChart(TGraphPane& chart, const QString& xCaption, const QString& yCaption, double xHigh,
                          double yLow, double yHigh);
// The error chart's vertical dash-dot crosshair.
void SetUpErrorCrossHair(TGraphPane& chart);

// Draws function `function` with the slices of width `width` over the chart's
// layer-1 x range, then the curve; paints once at the end. Returns the sum.
double DrawSumPlot(TGraphPane& chart, int function, double width);

// Draws the percent error for every width 1 .. maxWidth, summed over the sum
// chart's x range, and puts crosshair 1 at `position`; paints once at the end.
void DrawErrorPlot(TGraphPane& chart, const TGraphPane& sumChart, int function, int maxWidth, int position);
