#pragma once

class TGraphPane;

// How the simulation draws on its two charts: the function chart with the
// slices of the left sum, and the percent-error chart over every slice width.

// The function chart: axes "x" and "y", design range x over the summation
// interval and y 0 .. 1 until the first drawing sets the function's range.
void SetUpSumChart(TGraphPane& chart);
// The error chart: axes "LX_Slice Width" and "LX_% Error" over the slice
// widths, and its vertical dash-dot crosshair.
void SetUpErrorChart(TGraphPane& chart);

// Draws function `function` with the slices of width `width` over the chart's
// layer-1 x range, then the curve; paints once at the end. Returns the sum.
double DrawSumPlot(TGraphPane& chart, int function, double width);

// Draws the percent error for every width up to the largest slice width, summed
// over the sum chart's x range, and puts crosshair 1 at `position`; paints once
// at the end.
void DrawErrorPlot(TGraphPane& chart, const TGraphPane& sumChart, int function, int position);
