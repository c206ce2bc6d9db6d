/*
 * Builds a list of named chart set-ups and renders each one into its own PNG file. Pictures
 * assembles ChartPicture entries, each a file name plus a lambda that configures a TGraphPane.
 * WriteChartPictures then creates a fresh ChartHolder for each entry, runs the lambda on its
 * chart, paints it and saves the chart's bitmap. Because every picture gets its own holder, no
 * setting carries over from one picture to the next. Scatter supplies the shared sine curve used
 * by the grid, label, background, area and layout pictures.
 */
#include "charts.h"

#include "app/sumplot.h"
#include "charting/graphpane.h"
#include "tools/support/shownchart.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The name becomes the PNG file name without its extension. setUp receives a chart that has not
// been painted yet, and must leave it ready for Paint.
struct ChartPicture {
    QString name;
    std::function<void(TGraphPane&)> setUp;
};

using ChartHolder = TShownChart;

// Draws a polyline of 101 points inside a 0..10 by 0..10 range: first (0, 1), then x = i/10 from
// 0.1 to 10 with y = 5 + 4 sin(i/8), so y stays within 1..9. For example, i = 40 gives x = 4 and y
// = 5 + 4 sin(5) ≈ 1.16.
void Scatter(TGraphPane& chart)
{
    chart.SetRange(1, 0, 0, 10, 10);
    chart.SetDataColor(clNavy);
    // The curve starts at (0, 1) rather than at a sine value, so its first segment jumps up to y ≈
    // 5.50 at x = 0.1.
    chart.MoveTo(0, 1);
    for (int i = 1; i <= 100; ++i)
        chart.DrawTo(i / 10.0, 5 + 4 * std::sin(i / 8.0));
}

// Paints a 60×40 gradient with a border and saves it in the system temp folder, returning the path
// so a chart can load it by name. Each channel stays inside 0..255: red runs 200..229 with x,
// green 220..181 with y, and blue 255..206 with x + y.
QString BackgroundImageFile()
{
    QImage image(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(200 + x / 2, 220 - y, 255 - (x + y) / 2));
    QPainter painter(&image);
    painter.setPen(QColor(120, 120, 200));
    // The rectangle is one pixel smaller than the image in each direction, so the outline falls on
    // the last column and row.
    painter.drawRect(0, 0, 59, 39);
    // The painter is ended so that drawing is finished before the image is saved.
    painter.end();
    // The file name is fixed, so each background picture writes over the same file.
    const QString file = QDir::temp().filePath(QStringLiteral("quadrilo-gallery-background.png"));
    image.save(file);
    return file;
}

// Produces 23 pictures in this order: five sum functions, the width-1 polynomial, the error chart,
// seven grid styles, the log grid, the text labels, three background fills, two areas and two
// layouts.
std::vector<ChartPicture> Pictures()
{
    std::vector<ChartPicture> pictures;
    // The array index is also the function number passed to DrawSumPlot, so
    // "chart-function-3-semicircle-width50" is drawn with function 3.
    const char* functionNames[] = {"horizontal", "increasing", "decreasing", "semicircle", "polynomial"};
    for (int function = 0; function < 5; ++function)
        pictures.push_back({QStringLiteral("chart-function-%1-%2-width50").arg(function).arg(functionNames[function]),
                            [function](TGraphPane& chart) {
                                SetUpSumChart(chart);
                                DrawSumPlot(chart, function, 50);
                            }});
    pictures.push_back({"chart-function-4-polynomial-width1", [](TGraphPane& chart) {
                            SetUpSumChart(chart);
                            DrawSumPlot(chart, 4, 1);
                        }});
    // The error chart is drawn from a sum chart. A second holder lives only inside this lambda,
    // and its chart is set up and drawn before it is passed to DrawErrorPlot.
    pictures.push_back({"chart-error-increasing", [](TGraphPane& chart) {
                            ChartHolder sum;
                            SetUpSumChart(*sum.chart);
                            DrawSumPlot(*sum.chart, 1, 50);
                            SetUpErrorChart(chart);
                            DrawErrorPlot(chart, *sum.chart, 1, 50);
                        }});
    // Each grid picture has the same gray grid over the Scatter curve, so only the grid style
    // differs between the seven files.
    const std::pair<const char*, GridStyleType> grids[] = {
        {"points", gsPoints},           {"vert-lines", gsVertLines},         {"horiz-lines", gsHorizLines},
        {"lines", gsLines},             {"horiz-dot-lines", gsHorizDotLines}, {"vert-dot-lines", gsVertDotLines},
        {"dot-lines", gsDotLines},
    };
    for (const auto& [name, style] : grids)
        pictures.push_back({QStringLiteral("chart-grid-%1").arg(name), [style](TGraphPane& chart) {
                                chart.SetGridStyle(style);
                                chart.SetGridColor(clGray);
                                Scatter(chart);
                            }});
    // No data is drawn here: the picture shows only the grid, with the first x scale logarithmic.
    pictures.push_back({"chart-grid-log-decades", [](TGraphPane& chart) {
                            chart.SetRange(1, 1, 1, 10000, 100);
                            chart.Scale1X()->SetLogarithmic(true);
                            chart.SetGridStyle(gsLines);
                            chart.SetGridDx(-3);
                            chart.SetGridDy(10);
                            chart.SetGridColor(clSilver);
                        }});
    pictures.push_back({"chart-text-labels", [](TGraphPane& chart) {
                            Scatter(chart);
                            const std::pair<const char*, TTxtLblMode> modes[] = {
                                {"simple", tlsimple}, {"box", tlBox}, {"underline", tlUnderline},
                                {"shadow", tlShadow}, {"two\nlines", tlBox}};
                            // Labels 1..5 are placed at x = 1.5, 3.3, 5.1, 6.9 and 8.7. Their y
                            // alternates between 8.5 and 2 so that neighbours don't overlap, and
                            // only the first label has a yellow background.
                            for (int i = 0; i < 5; ++i) {
                                TTextLabel* label = chart.TextLabel(i + 1);
                                label->SetCaption(modes[i].first);
                                label->SetMode(modes[i].second);
                                label->SetPosX(1.5 + i * 1.8);
                                label->SetPosY(i % 2 == 0 ? 8.5 : 2);
                                label->SetColorBkg(i == 0 ? clYellow : clWhite);
                                label->SetVisible(true);
                            }
                            // Label 6 uses tlamNone, unlike labels 1..5, and its position lies far
                            // outside the 0..10 data range, which matches the pixel placement
                            // named by its caption.
                            TTextLabel* pixels = chart.TextLabel(6);
                            pixels->SetAttachToData(tlamNone);
                            pixels->SetPosX(300);
                            pixels->SetPosY(60);
                            pixels->SetTransparent(true);
                            pixels->SetAlignment(taLeftJustify);
                            pixels->SetCaption("transparent, in pixels");
                            pixels->SetVisible(true);
                        }});
    const std::pair<const char*, TBkgFill> fills[] = {{"simple", bfSimple}, {"stretch", bfStretch}, {"tile", bfTile}};
    for (const auto& [name, fill] : fills)
        pictures.push_back({QStringLiteral("chart-background-%1").arg(name), [fill](TGraphPane& chart) {
                                chart.BackGroundImg()->SetIncludePath(true);
                                chart.BackGroundImg()->SetFillMode(fill);
                                chart.BackGroundImg()->SetName(BackgroundImageFile());
                                Scatter(chart);
                            }});
    pictures.push_back({"chart-area-vstripe", [](TGraphPane& chart) {
                            Scatter(chart);
                            // Only the left and right edges are set for a vertical stripe, from x
                            // = 3 to 6.
                            chart.BackGroundImg()->SetAreaLeft(3);
                            chart.BackGroundImg()->SetAreaRight(6);
                            chart.BackGroundImg()->SetAreaMode(bamVStripe);
                        }});
    pictures.push_back({"chart-area-rect", [](TGraphPane& chart) {
                            Scatter(chart);
                            // All four edges are set here, with top 8 above bottom 3.
                            chart.BackGroundImg()->SetAreaLeft(2);
                            chart.BackGroundImg()->SetAreaTop(8);
                            chart.BackGroundImg()->SetAreaRight(7);
                            chart.BackGroundImg()->SetAreaBottom(3);
                            chart.BackGroundImg()->SetAreaMode(bamRect);
                        }});
    pictures.push_back({"chart-layout-two-axes", [](TGraphPane& chart) {
                            chart.SetStandardLayout(rcl_X1Bottom_Y2Both);
                            chart.SetCaption("two y axes");
                            Scatter(chart);
                            // Scatter draws on the first scale, and the second y scale then gets
                            // its own range, so the two axes show different numbers.
                            chart.SetRange(2, 0, -50, 10, 150);
                            chart.Scale1Y()->SetCaption("left");
                            chart.ScaleY(2)->SetCaption("right");
                        }});
    pictures.push_back({"chart-layout-four-axes", [](TGraphPane& chart) {
                            chart.SetStandardLayout(rcl_X2Both_Y2Both);
                            chart.SetCaption("four axes");
                            Scatter(chart);
                            chart.SetRange(2, 100, 1000, 0, 0);
                            chart.Scale1X()->SetCaption("x1");
                            chart.ScaleX(2)->SetCaption("x2");
                            chart.Scale1Y()->SetCaption("y1");
                            chart.ScaleY(2)->SetCaption("y2");
                            chart.SetShadowWidth(6);
                        }});
    return pictures;
}

} // namespace

// Each save failure is counted and the loop goes on, so one file that cannot be written doesn't
// stop the rest. Paint runs after the set-up, so the saved bitmap includes every setting.
int WriteChartPictures(const QDir& folder)
{
    int failures = 0;
    for (const ChartPicture& picture : Pictures()) {
        ChartHolder holder;
        picture.setUp(*holder.chart);
        holder.chart->Paint();
        if (!holder.chart->ControlBitmap().Image().save(folder.filePath(picture.name + ".png")))
            ++failures;
    }
    return failures;
}
