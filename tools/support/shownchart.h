#pragma once

#include "charting/graphpane.h"

#include <QWidget>

// A chart of the simulation's size (538 x 517) in a holder that is shown without
// reaching the screen: a chart paints only once it has been shown. For the
// gallery and the benchmarks, which draw charts without a window of their own;
// a pixel ratio above 0 draws it at that scale, whatever the screen's.
struct TShownChart {
    static constexpr int Width = 538, Height = 517;

    QWidget window;
    TGraphPane* chart = new TGraphPane(&window);

    explicit TShownChart(double pixelRatio = 0)
    {
        chart->SetPixelRatio(pixelRatio);
        chart->SetBounds(0, 0, Width, Height);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
};
