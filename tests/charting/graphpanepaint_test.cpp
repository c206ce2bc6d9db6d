/*
 * Checks, by reading pixels, what a TGraphPane paints: the data area's background, grid, frame and
 * items, plus crosshairs, text labels, highlighted areas and the decorations around the data area.
 * It also tests the helpers GridPositions and TPolylineBuffer. Most tests use the ChartPaintTest
 * fixture and queue items between SuppressPaint(true) and SuppressPaint(false), so that one paint
 * at the end draws them all. They then read pixels from the control's bitmap, not from a screen.
 * Several tests build two charts that must agree, one changed, moved or banded and one drawn
 * afresh, and compare whole images.
 */
#include "charting/graphpane.h"
#include "charting/gridpositions.h"
#include "charting/polylinebuffer.h"

#include "charting/bakgndimg.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <limits>

namespace {

// A 180 x 240 chart whose layer 1 maps x 0 .. 100 onto pixels 60 .. 160 and
// y 0 .. 18 onto pixels 200 .. 20 (10 pixels a unit).
class ChartPaintTest : public testing::Test {
protected:
    // A left margin of 60 and bounds 180 wide give the data area columns 60 .. 160, with the frame
    // on both of them. Spreading x 0 .. 100 over those 100 pixels gives one pixel per unit, so x
    // 25 lands on column 85.
    ChartPaintTest() : chart(new TGraphPane(&window))
    {
        chart->SetMarginLeft(60);
        chart->SetBounds(0, 0, 180, 240);
        chart->SetRange(1, 0, 0, 100, 18);
        // WA_DontShowOnScreen lets show() count the widget as shown without it appearing on a
        // display, so the chart paints during a headless run.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    // Reads from the canvas of the control's bitmap, the picture the chart painted, in control
    // coordinates.
    TColor Pixel(int x, int y) const { return chart->ControlBitmap().Canvas().Pixels(x, y); }

    QWidget window;
    TGraphPane* chart;
};

TEST_F(ChartPaintTest, EmptyListPaintsBackgroundGridAndFrame)
{
    chart->SetChartColor(clYellow);
    chart->SetGridColor(clRed);
    // A step of 25 in vertical-line style puts lines at x 25, 50 and 75, which are columns 85, 110
    // and 135. The frame takes columns 60 and 160 and rows 20 and 200. Column 86 keeps the chart
    // colour, so each line is one pixel wide.
    chart->SetGridDx(25);
    chart->SetGridStyle(gsVertLines);
    EXPECT_EQ(Pixel(70, 100), clYellow);
    EXPECT_EQ(Pixel(60, 100), clBlack) << "frame";
    EXPECT_EQ(Pixel(160, 100), clBlack) << "frame";
    EXPECT_EQ(Pixel(100, 20), clBlack) << "frame";
    EXPECT_EQ(Pixel(100, 200), clBlack) << "frame";
    EXPECT_EQ(Pixel(85, 100), clRed) << "grid line at x 25";
    EXPECT_EQ(Pixel(110, 100), clRed) << "grid line at x 50";
    EXPECT_EQ(Pixel(86, 100), clYellow);
}

// Items of a layer above 16 are drawn through layer 16 and hidden with it.
TEST_F(ChartPaintTest, ItemsOfLayersAboveSixteenUseLayerSixteen)
{
    // Layer 16 spreads x 0 .. 10 over the same 100 columns (10 a unit) and y 0 .. 1.8 over the
    // same 180 rows (100 a unit). Its (5, 0.9) is therefore pixel (110, 110), while layer 1's (5,
    // 0.9) is (65, 191).
    chart->SetRange(16, 0, 0, 10, 1.8); // ten times layer 1's scale
    chart->SuppressPaint(true);
    // Layer 20 is above 16, the case under test; the line has equal ends, so it draws a single
    // point.
    chart->DataLayer = 20;
    chart->SetDataColor(clRed);
    chart->Line(5, 0.9, 5, 0.9); // one pixel at layer 16's (5, 0.9): x 110, y 110
    chart->DataLayer = 1;
    chart->SuppressPaint(false);
    EXPECT_EQ(Pixel(110, 110), clRed);
    EXPECT_EQ(Pixel(65, 191), clWhite) << "not at layer 1's (5, 0.9)";
}

TEST_F(ChartPaintTest, RectanglesCoverBothCornerPixels)
{
    chart->SuppressPaint(true);
    chart->SetDataColor(clBlue);
    chart->SetFillColor(clLime);
    chart->Rectangle(10, 1, 20, 11);      // x 70 .. 80, y 190 .. 90
    chart->SetDataColor(clRed);
    // 50.01 and 5.01 land on the same pixel as 50 and 5: 5.01 gives row 149.9, which rounds to
    // 150. A rectangle whose corners meet on one pixel must still ink that pixel, (110, 150).
    chart->Rectangle(50, 5, 50.01, 5.01); // one pixel
    chart->SuppressPaint(false);
    // Both opposite corners of the outline are inked, (70, 90) and (80, 190). One pixel past each
    // edge stays white, and the inside takes the lime fill.
    EXPECT_EQ(Pixel(70, 90), clBlue);
    EXPECT_EQ(Pixel(80, 190), clBlue);
    EXPECT_EQ(Pixel(75, 150), clLime);
    EXPECT_EQ(Pixel(81, 150), clWhite);
    EXPECT_EQ(Pixel(75, 89), clWhite);
    EXPECT_EQ(Pixel(75, 191), clWhite);
    EXPECT_EQ(Pixel(110, 150), clRed);
    EXPECT_EQ(Pixel(111, 150), clWhite);
    EXPECT_EQ(Pixel(110, 149), clWhite);
}

TEST_F(ChartPaintTest, DrawToRunsBecomePolylinesOfAtMost200Points)
{
    std::vector<std::vector<TPoint>> polylines;
    // The handler records each polyline in data-area coordinates. World (0, 0) is control pixel
    // (60, 200), which becomes (0, 180) once the data area's origin (60, 20) is taken off.
    chart->OnPolylineDrawn = [&](std::span<const TPoint> points) { polylines.emplace_back(points.begin(), points.end()); };
    chart->SuppressPaint(true);
    chart->MoveTo(0, 0);
    // One move-to and 450 draw-tos give 451 points. Each run after the first repeats the previous
    // run's last point. The first run holds 200 points, the second 1 + 199, and the third 1 plus
    // the remaining 52, which is 53.
    for (int i = 1; i <= 450; ++i)
        chart->DrawTo(i * 0.2, 9);
    chart->SuppressPaint(false);
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_EQ(polylines[0].size(), 200u);
    EXPECT_EQ(polylines[1].size(), 200u);
    EXPECT_EQ(polylines[2].size(), 53u);
    EXPECT_EQ(polylines[0].front(), (TPoint{0, 180})) << "the run starts at the move-to";
    EXPECT_EQ(polylines[1].front(), polylines[0].back());
    EXPECT_EQ(polylines[2].front(), polylines[1].back());

    polylines.clear();
    // After ClearGraf there are three runs. (0,0)-(10,10) ends at the colour change, and
    // (10,10)-(20,10) in red ends at the Line. The Line does not move the draw-to position, so the
    // third run starts at world (20, 10), local (20, 80), and not at the line's end (60, 1).
    chart->ClearGraf();
    chart->MoveTo(0, 0);
    chart->DrawTo(10, 10);
    chart->SetDataColor(clRed);
    chart->DrawTo(20, 10);
    chart->Line(50, 1, 60, 1);
    chart->DrawTo(30, 0);
    chart->Paint();
    ASSERT_EQ(polylines.size(), 3u) << "a colour change or a line ends a run";
    EXPECT_EQ(polylines[2].front(), (TPoint{20, 80})) << "a draw-to after a line continues from the last point";
}

TEST_F(ChartPaintTest, ItemsFarOffOrNotANumberDrawWithoutHarm)
{
    // Every item except the last carries a NaN, infinite or huge coordinate. The paint must still
    // finish and draw the last item: a line at y 5 (row 150) reaching far past both sides, clipped
    // to the data area.
    chart->SuppressPaint(true);
    chart->MoveTo(std::nan(""), 0);
    chart->DrawTo(1e300, -1e300);
    chart->Rectangle(std::numeric_limits<double>::infinity(), 0, 50, 5);
    chart->Ellipse(50, 9, 1e200, 1e200);
    chart->Line(-1e300, 5, 1e300, 5);
    chart->SuppressPaint(false);
    EXPECT_EQ(Pixel(100, 150), clBlack) << "the horizontal line at y 5 crosses the whole area";
}

TEST_F(ChartPaintTest, CrossHairsStayInsideTheDataArea)
{
    TCrossHair* crossHair = chart->CrossHair(1);
    crossHair->SetMode(chVert);
    crossHair->SetColor(clRed);
    // x 0 maps onto column 60, the frame's left side. The loop checks rows 21 .. 199 and finds no
    // red, so a crosshair on the edge is left out rather than drawn over the frame.
    crossHair->SetPosX(0); // exactly on the left edge
    for (int y = 21; y < 200; ++y)
        EXPECT_NE(Pixel(60, y), clRed);
    crossHair->SetPosX(50);
    // x 50 is column 110. The line runs from row 21 to row 199, just inside frame rows 20 and 200.
    EXPECT_EQ(Pixel(110, 21), clRed);
    EXPECT_EQ(Pixel(110, 199), clRed);
    EXPECT_EQ(Pixel(110, 20), clBlack) << "not over the frame";
}

TEST_F(ChartPaintTest, MoveCrossHairXRedrawsOnlyTheCrossHair)
{
    chart->SuppressPaint(true);
    chart->SetFillColor(clLime);
    // The lime box covers x 10 .. 40 and y 0 .. 10, which is columns 70 .. 100 and rows 200 ..
    // 100. Both the old crosshair column 80 and the new column 90 cross it, so the test sees what
    // lies under the line.
    chart->Rectangle(10, 0, 40, 10);
    TCrossHair* crossHair = chart->CrossHair(1);
    crossHair->SetMode(chVert);
    crossHair->SetColor(clNavy);
    crossHair->SetLineType(psDashDot);
    crossHair->SetPosX(20);
    chart->SuppressPaint(false);
    // copy() takes a deep snapshot of the picture before any move.
    const QImage before = chart->ControlBitmap().Image().copy();
    const int paints = chart->PaintCount();

    // Indexes 0 and 5 fall outside 1 .. 4 and must leave the picture untouched.
    chart->MoveCrossHairX(0, 30);
    chart->MoveCrossHairX(5, 30);
    EXPECT_EQ(chart->ControlBitmap().Image(), before) << "indexes outside 1 .. 4 do nothing";

    // This is the fast path. PaintCount does not change, so the item list is not replayed. The
    // loop shows that only column 80 (old, x 20) and column 90 (new, x 30) differ from before.
    chart->MoveCrossHairX(1, 30);
    EXPECT_EQ(chart->PaintCount(), paints) << "no replay of the list";
    EXPECT_EQ(crossHair->PosX(), 30);
    const QImage after = chart->ControlBitmap().Image();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 180; ++x) {
            if (x == 80 || x == 90)
                continue;
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(Pixel(80, 165), clLime) << "the old crosshair is gone";
    EXPECT_EQ(Pixel(90, 165), clNavy) << "a dash (24-pixel dash-dot pattern from y 21)";
    EXPECT_EQ(Pixel(90, 150), clLime) << "a gap shows the chart";
    EXPECT_EQ(Pixel(90, 25), clNavy);

    chart->SuppressPaint(true);
    chart->MoveCrossHairX(1, 40);
    // The move to x 40 shows at column 100 at once, even with painting suppressed.
    EXPECT_EQ(Pixel(100, 25), clNavy) << "the fast path runs while painting is suppressed";
}

// Moved while painting is held, a crosshair shows when the hold ends: drawn by
// the paint the hold asked for, or on its own when none was asked for, even
// with painting suppressed, where the fast path runs too.
TEST_F(ChartPaintTest, ACrossHairMovedUnderAHoldShowsWhenTheHoldEnds)
{
    TCrossHair* crossHair = chart->CrossHair(1);
    crossHair->SetMode(chVert);
    crossHair->SetColor(clRed);
    crossHair->SetLineType(psSolid);
    crossHair->SetPosX(20);
    const int paints = chart->PaintCount();
    {
        // A scoped hold: while it lives, the move is recorded but not drawn, and its end shows the
        // result.
        const TGraphPane::TPaintHold hold(*chart);
        chart->MoveCrossHairX(1, 30);
        EXPECT_EQ(Pixel(80, 150), clRed) << "held: the old place still";
    }
    // When the hold ends, column 80 goes back to white and column 90 turns red, and no paint
    // happens.
    EXPECT_EQ(Pixel(80, 150), clWhite);
    EXPECT_EQ(Pixel(90, 150), clRed);
    EXPECT_EQ(chart->PaintCount(), paints) << "no replay of the list";

    {
        const TGraphPane::TPaintHold hold(*chart);
        // Inside this hold the list is cleared, the crosshair moves to x 40 (column 100), and a
        // box over columns 95 .. 105 is added. Then a paint is asked for. The result is exactly
        // one paint, at the hold's end, showing both the box and the crosshair.
        chart->ClearGraf();
        chart->MoveCrossHairX(1, 40);
        chart->SetFillColor(clLime);
        chart->Rectangle(35, 0, 45, 10);
        chart->Paint();
    }
    EXPECT_EQ(chart->PaintCount(), paints + 1) << "one paint at the hold's end";
    EXPECT_EQ(Pixel(90, 150), clWhite);
    EXPECT_EQ(Pixel(100, 150), clRed);
    EXPECT_EQ(Pixel(97, 150), clLime) << "the items drawn after the move are there";

    // With painting suppressed, the Paint inside the hold draws nothing, so the hold's end moves
    // the crosshair the fast way. Column 100 shows the lime box again, and column 110 (x 50) shows
    // the crosshair.
    chart->SuppressPaint(true);
    {
        const TGraphPane::TPaintHold hold(*chart);
        chart->MoveCrossHairX(1, 50);
        chart->Paint();
    }
    EXPECT_EQ(Pixel(100, 150), clLime);
    EXPECT_EQ(Pixel(110, 150), clRed) << "suppressed: the fast path at the hold's end";
}

// At any pixel ratio and pen width, a crosshair moved the fast way leaves the
// picture of a chart drawn afresh with the crosshair there: nothing of it
// outside the data area, no trace where it was.
class ChartCrossHairScaleTest : public testing::TestWithParam<double> {
protected:
    // window is declared before chart, so it is constructed first and can be the chart's parent.
    // Each scene is a whole chart with the lime box and crosshair 1 at (x, 9).
    struct TScene {
        QWidget window;
        TGraphPane* chart = new TGraphPane(&window);

        TScene(double ratio, int width, double x, TCrossHMode mode = chBoth)
        {
            chart->SetPixelRatio(ratio);
            chart->SetMarginLeft(60);
            chart->SetBounds(0, 0, 180, 240);
            chart->SetRange(1, 0, 0, 100, 18);
            chart->SetFillColor(clLime);
            chart->Rectangle(10, 0, 40, 10);
            TCrossHair* crossHair = chart->CrossHair(1);
            crossHair->SetMode(mode);
            crossHair->SetColor(clNavy);
            crossHair->SetLineWid(width);
            // Width 1 uses a dash-dot pen, where a pattern that restarts in the wrong place would
            // show. Wider pens are solid.
            crossHair->SetLineType(width == 1 ? psDashDot : psSolid);
            crossHair->SetPosX(x);
            crossHair->SetPosY(9);
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.show();
        }
    };
};

TEST_P(ChartCrossHairScaleTest, AMovedCrossHairLeavesThePictureOfAFreshChart)
{
    // For each width, moving's crosshair is moved the fast way from x 50 through each listed x.
    // none is the same chart with the crosshair off, and fresh is built with the crosshair already
    // at x. The list covers both edges, fractions, points outside 0 .. 100 and a return to 50.
    for (int width : {1, 2, 3}) {
        TScene moving(GetParam(), width, 50);
        const TScene none(GetParam(), width, 50, chOff);
        const QImage without = none.chart->ControlBitmap().Image();
        const TPixelScale scale = none.chart->PixelScale();
        // In device pixels, the rectangle spans logical columns 60 .. 160 and rows 20 .. 200,
        // frame included. It starts at Px(60) and ends one short of Px(161) and Px(201).
        const QRect data(QPoint(scale.Px(60), scale.Px(20)), QPoint(scale.Px(161) - 1, scale.Px(201) - 1));
        for (double x : {0.0, 0.4, 99.7, 100.0, 20.2, -3.0, 103.0, 50.0}) {
            moving.chart->MoveCrossHairX(1, x);
            const TScene fresh(GetParam(), width, x);
            const QImage picture = fresh.chart->ControlBitmap().Image();
            EXPECT_EQ(moving.chart->ControlBitmap().Image(), picture) << "width " << width << " at " << x;
            for (int py = 0; py < picture.height(); ++py)
                for (int px = 0; px < picture.width(); ++px)
                    if (!data.contains(px, py) && picture.pixel(px, py) != without.pixel(px, py))
                        FAIL() << "width " << width << " at " << x << ": " << px << "," << py << " outside the data area";
        }
    }
}

// 1.5 is a fractional ratio, where logical pixels alternately cover one and two device pixels.
INSTANTIATE_TEST_SUITE_P(AtPixelRatios, ChartCrossHairScaleTest, testing::Values(1.0, 2.0, 1.5));

// The data area is painted straight into the control's picture; the crosshair's
// fast redraw still finds the data area's last picture, or its background
// after ClearGraf, whichever way it got there.
TEST_F(ChartPaintTest, FastCrossHairRedrawFindsTheDataAreasPicture)
{
    chart->SuppressPaint(true);
    chart->SetFillColor(clLime);
    chart->Rectangle(10, 0, 40, 10);
    chart->SuppressPaint(false);
    // held shares the control image's data through a plain QImage assignment, while painted is a
    // deep copy. The last check compares them after the chart has drawn again, so the chart must
    // not change data a caller still holds.
    const QImage held = chart->ControlBitmap().Image();
    const QImage painted = held.copy();
    // The data-area picture is the 101 x 181 part of the control's picture, columns 60 .. 160 and
    // rows 20 .. 200, frame included.
    EXPECT_EQ(chart->DataAreaPicture(), painted.copy(60, 20, 101, 181));

    // Switched on without a repaint: the fast path takes the picture as painted.
    chart->SetAutoRedraw(false);
    // With AutoRedraw off, switching the crosshair on does not repaint. MoveCrossHairX draws on
    // the picture as it was last painted: column 80 turns red and column 81 stays lime.
    chart->CrossHair(1)->SetMode(chVert);
    chart->CrossHair(1)->SetColor(clRed);
    chart->MoveCrossHairX(1, 20);
    EXPECT_EQ(Pixel(80, 150), clRed);
    EXPECT_EQ(Pixel(81, 150), clLime);

    chart->SuppressPaint(true);
    // The list is cleared while painting is suppressed, so nothing repaints. Still, the fast path
    // takes the empty chart's background and frame as the picture under the crosshair, so column
    // 80 turns white instead of lime.
    chart->ClearGraf();
    chart->MoveCrossHairX(1, 30);
    EXPECT_EQ(Pixel(90, 150), clRed);
    EXPECT_EQ(Pixel(80, 150), clWhite) << "after ClearGraf the fast path shows the empty chart";
    EXPECT_EQ(Pixel(60, 150), clBlack) << "with its frame";
    // Releasing suppression paints the empty list, which matches what the fast path already
    // showed.
    chart->SuppressPaint(false);
    EXPECT_EQ(Pixel(80, 150), clWhite);
    EXPECT_EQ(Pixel(90, 150), clRed);
    EXPECT_EQ(held, painted) << "a caller's copy of the picture is not drawn into";
}

TEST_F(ChartPaintTest, AHandlerKeepingTheCanvasImageLosesNothing)
{
    QImage kept;
    // The handler copies the data-area canvas before any item is drawn. Point (20, 130) in that
    // canvas is control pixel (80, 150), which the lime box fills later; the copy must still read
    // white there. The 0xFFFFFF mask drops the QRgb's alpha byte.
    chart->OnBeforeRenderData = [&kept](QObject*, TCanvas& canvas, int, int) { kept = *canvas.Image(); };
    chart->SuppressPaint(true);
    chart->SetFillColor(clLime);
    chart->Rectangle(10, 0, 40, 10);
    chart->SuppressPaint(false);
    EXPECT_EQ(Pixel(80, 150), clLime) << "an item drawn after the handler";
    EXPECT_EQ(Pixel(60, 100), clBlack) << "the frame";
    EXPECT_EQ(kept.pixel(20, 130) & 0xFFFFFF, 0xFFFFFFu) << "the handler's copy stays as it was";
}

TEST_F(ChartPaintTest, DataAreaReachingPastTheControlIsClipped)
{
    // With no right or bottom margin, the data area runs to the control's edges. It covers columns
    // 60 .. 180 and rows 20 .. 240, 121 x 221, which is one pixel past the last column 179 and the
    // last row 239.
    chart->SetMarginRight(0);
    chart->SetMarginBottom(0);
    chart->SuppressPaint(true);
    chart->SetFillColor(clLime);
    chart->Rectangle(10, 0, 40, 10);
    chart->SuppressPaint(false);
    ASSERT_EQ(chart->DataAreaSize(), QSize(180 - 60 + 1, 240 - 20 + 1)) << "one pixel past each edge";
    EXPECT_EQ(Pixel(60, 100), clBlack) << "the frame's left side";
    EXPECT_EQ(Pixel(100, 20), clBlack) << "the frame's top";
    // The frame's right side would be column 180, outside the 180-wide control, so column 179
    // shows background.
    EXPECT_EQ(Pixel(179, 100), clWhite) << "the frame's right side lies outside";
    // Layer 1's point (20, 5) is pixel (80, 150).
    const TPoint inside = chart->WorldToPixel(1, 20, 5);
    EXPECT_EQ(Pixel(inside.X, inside.Y), clLime);
    // The visible 120 x 220 part of the data-area picture must equal the control's columns 60 ..
    // 179 and rows 20 .. 239.
    EXPECT_EQ(chart->DataAreaPicture().copy(0, 0, 120, 220), chart->ControlBitmap().Image().copy(60, 20, 120, 220));
}

// The frame around the data area is drawn again only when something it shows
// may have changed. Every kind of change, made without a paint and shown by
// the next paint of new data, must give the picture a new chart paints.
TEST(ChartFrameTest, EveryChangeAroundTheDataAreaReachesTheNextPaint)
{
    // Each entry names a change and applies it. Entries that join two calls with a comma run both
    // setters.
    const std::pair<const char*, std::function<void(TGraphPane&)>> changes[] = {
        {"caption", [](TGraphPane& c) { c.SetCaption("Title"); }},
        {"wind colour", [](TGraphPane& c) { c.SetWindColor(clYellow); }},
        {"frame colour with a caption", [](TGraphPane& c) { c.SetCaption("T"), c.SetChartFrameColor(clRed); }},
        {"shadow", [](TGraphPane& c) { c.SetShadowWidth(6), c.SetShadowColor(clMaroon); }},
        {"margin", [](TGraphPane& c) { c.SetMarginLeft(70); }},
        {"size", [](TGraphPane& c) { c.SetBounds(0, 0, 200, 230); }},
        {"range", [](TGraphPane& c) { c.SetRange(1, -5, -2, 55, 30); }},
        {"axis caption", [](TGraphPane& c) { c.Scale1X()->SetCaption("x axis"); }},
        {"decimals", [](TGraphPane& c) { c.Scale1Y()->SetDecPlaces(3); }},
        {"axis font", [](TGraphPane& c) { c.Scale1Y()->SetFont(TFont{QStringLiteral("Courier New"), 15, 0, clBlue}); }},
        {"axis colour", [](TGraphPane& c) { c.Scale1X()->SetColorScale(clGreen); }},
        {"second axis shown", [](TGraphPane& c) { c.Scale2X()->SetVisible(true); }},
        {"axis position", [](TGraphPane& c) { c.Scale1Y()->SetScalePos(8); }},
        {"date labels", [](TGraphPane& c) { c.Scale1X()->SetLabelType(ftDateTime); }},
        {"layout", [](TGraphPane& c) { c.SetStandardLayout(rcl_X2Both_Y2Both); }},
        {"isometric", [](TGraphPane& c) { c.SetIsometric(true); }},
    };
    // AutoRedraw is turned off last, so a change does not paint on its own; only the release of
    // SuppressPaint in newData shows it.
    auto prepare = [](QWidget& window, TGraphPane& chart) {
        chart.SetBounds(0, 0, 180, 240);
        chart.SetRange(1, 0, 0, 100, 18);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        chart.SetAutoRedraw(false);
    };
    // newData clears the items and adds one box under suppression. Releasing the suppression gives
    // the paint that must pick up the change.
    auto newData = [](TGraphPane& chart) {
        chart.SuppressPaint(true);
        chart.ClearGraf();
        chart.Rectangle(10, 0, 40, 10);
        chart.SuppressPaint(false);
    };
    // used paints once before the change, while fresh gets the change before its first data paint.
    // Equal pictures mean that nothing stale survives in used: no old frame, caption, axis or
    // shadow.
    for (const auto& [name, change] : changes) {
        QWidget usedWindow, freshWindow;
        auto* used = new TGraphPane(&usedWindow);
        auto* fresh = new TGraphPane(&freshWindow);
        prepare(usedWindow, *used);
        newData(*used);
        const QImage before = used->ControlBitmap().Image().copy();
        change(*used);
        newData(*used);
        prepare(freshWindow, *fresh);
        change(*fresh);
        newData(*fresh);
        // This check rules out a change that passes the next check by doing nothing in both
        // charts.
        EXPECT_NE(used->ControlBitmap().Image(), before) << name << ": the change shows";
        EXPECT_EQ(used->ControlBitmap().Image(), fresh->ControlBitmap().Image()) << name;
    }
}

TEST_F(ChartPaintTest, BackgroundImagesAndHighlightedAreas)
{
    // A file that cannot be loaded leaves Name empty and draws no image, so the chart stays white.
    chart->BackGroundImg()->SetName("/nonexistent/background.bmp");
    EXPECT_TRUE(chart->BackGroundImg()->Name().isEmpty()) << "a file that cannot be loaded is forgotten";
    EXPECT_EQ(Pixel(100, 100), clWhite);

    // Spreading x -2 .. 2 over 100 columns gives 25 a unit. The vertical stripe from x -1 to 1
    // fills columns 85 .. 134, while column 135, where x 1 lands, stays white.
    chart->SetRange(1, -2, 0, 2, 18);
    chart->BackGroundImg()->SetAreaMode(bamVStripe);
    const TColor area = chart->BackGroundImg()->AreaColor();
    EXPECT_EQ(Pixel(84, 100), clWhite);
    EXPECT_EQ(Pixel(85, 100), area) << "from x -1";
    EXPECT_EQ(Pixel(134, 100), area) << "to x 1";
    EXPECT_EQ(Pixel(135, 100), clWhite);
    EXPECT_EQ(Pixel(110, 21), area) << "full height";

    // A 7 x 5 red tile with one blue pixel at its top-left marks where each copy starts.
    QImage tile(7, 5, QImage::Format_RGB32);
    tile.fill(qRgb(255, 0, 0));
    tile.setPixel(0, 0, qRgb(0, 0, 255));
    const QString file = QDir::temp().filePath("quadrilo-tile.png");
    ASSERT_TRUE(tile.save(file));
    chart->BackGroundImg()->SetIncludePath(true);
    chart->BackGroundImg()->SetFillMode(bfTile);
    chart->BackGroundImg()->SetName(file);
    // Tiling starts at the data area's corner (60, 20), so the next tile's blue corner lies 7
    // right and 5 down, at (67, 25).
    EXPECT_EQ(Pixel(60 + 7, 20 + 5), clBlue) << "tiles repeat from the top-left corner";
    EXPECT_EQ(Pixel(60 + 8, 20 + 5), clRed);
    // Simple mode draws the image once from (60, 20), over columns 60 .. 66 and rows 20 .. 24.
    // That leaves (67, 25) white.
    chart->BackGroundImg()->SetFillMode(bfSimple);
    EXPECT_EQ(Pixel(60 + 7, 20 + 5), clWhite) << "one image at its natural size";
    EXPECT_EQ(Pixel(60 + 1, 20 + 1), clRed);
    QFile::remove(file);
}

// The area between x 25 .. 75 (pixels 85 .. 135) and y 4 .. 14 (pixels 160 .. 60),
// seen at the data area's middle and at each side of it.
TEST_F(ChartPaintTest, EveryAreaModeFillsItsPart)
{
    TBakGndImg& background = *chart->BackGroundImg();
    background.SetAreaLeft(25);
    background.SetAreaRight(75);
    background.SetAreaTop(14);
    background.SetAreaBottom(4);
    background.SetAreaColor(clYellow);
    // The probes in world units are: left x 10, middle x 50 and right x 90, all at y 9; top y 16
    // and bottom y 2, both at x 50; and corner (10, 16). Left fills x below 25 and Top fills y
    // above 14, each over the whole other axis. The stripes fill between two bounds across the
    // whole area, and Rect fills only inside all four bounds.
    const TPoint left{70, 110}, middle{110, 110}, right{150, 110}, top{110, 40}, bottom{110, 180}, corner{70, 40};
    const struct {
        TBGAreaMode mode;
        std::vector<TPoint> filled;
    } cases[] = {
        {bamNone, {}},
        {bamLeft, {left, corner}},
        {bamRight, {right}},
        {bamTop, {top, corner}},
        {bamBottom, {bottom}},
        {bamVStripe, {middle, top, bottom}},
        {bamHStripe, {left, middle, right}},
        {bamRect, {middle}},
    };
    for (const auto& c : cases) {
        background.SetAreaMode(c.mode);
        for (const TPoint& p : {left, middle, right, top, bottom, corner}) {
            const bool filled = std::find(c.filled.begin(), c.filled.end(), p) != c.filled.end();
            EXPECT_EQ(Pixel(p.X, p.Y), filled ? clYellow : clWhite) << "mode " << int(c.mode) << " at " << p.X << "," << p.Y;
        }
    }
}

// The points grid draws at most 1000 points, counted across the columns: with
// one point a unit (x 0 .. 99, y 0 .. 17, the high ends left out), columns
// x 0 .. 54 are whole (18 points each, 990), column 55 gets y 0 .. 9, and
// nothing comes after.
TEST_F(ChartPaintTest, ThePointsGridStopsAfter1000Points)
{
    chart->SetGridColor(clRed);
    chart->SetGridDx(1);
    chart->SetGridDy(1);
    chart->SetGridStyle(gsPoints);
    // Converts grid units to control pixels: one column per unit from column 60, and ten rows per
    // unit upward from row 200.
    auto at = [&](int x, int y) { return Pixel(60 + x, 200 - 10 * y); };
    EXPECT_EQ(at(54, 17), clRed);
    // The point at y 9 in column 55 is point 55 x 18 + 10 = 1000.
    EXPECT_EQ(at(55, 9), clRed) << "the 1000th point";
    EXPECT_EQ(at(55, 10), clWhite);
    EXPECT_EQ(at(56, 1), clWhite);
    EXPECT_EQ(at(99, 17), clWhite);
}

TEST_F(ChartPaintTest, TextLabelsDrawLastToFirst)
{
    TTextLabel* first = chart->TextLabel(1);
    TTextLabel* second = chart->TextLabel(2);
    for (TTextLabel* label : {first, second}) {
        label->SetCaption("MMMM");
        label->SetPosX(50);
        label->SetPosY(9);
        label->SetVisible(true);
    }
    // Both labels share the caption and the anchor (50, 9), which is pixel (110, 110); only their
    // background colours tell them apart.
    first->SetColorBkg(clYellow);
    second->SetColorBkg(clAqua);
    // Anchored at (110, 110), bottom-centred: the box's padding row below the text is y 110.
    EXPECT_EQ(Pixel(110, 110), clYellow) << "label 1 ends on top";
    EXPECT_EQ(Pixel(110, 111), clBlack) << "the box's border";
    // Label 2 moved to x 80 is anchored at column 140, and label 1 still covers column 110.
    second->SetPosX(80);
    EXPECT_EQ(Pixel(140, 110), clAqua);
    EXPECT_EQ(Pixel(110, 110), clYellow);
    first->SetMode(tlShadow);
    first->SetColorShadow(clFuchsia);
    EXPECT_EQ(Pixel(110, 113), clFuchsia) << "the shadow, 3 pixels down";
    // With label 1 off and label 2 moved away, column 110 shows the chart colour again.
    first->SetMode(tlOff);
    EXPECT_EQ(Pixel(110, 110), clWhite);
}

TEST_F(ChartPaintTest, RenderEventsSeeTheirCanvases)
{
    // Records the name of each render handler with the top and left it receives.
    std::vector<std::tuple<std::string, int, int>> events;
    chart->OnScalesRendered = [&](QObject* sender, TCanvas&, int top, int left) {
        EXPECT_EQ(sender, chart);
        events.emplace_back("scales", top, left);
    };
    chart->OnBeforeRenderData = [&](QObject*, TCanvas& canvas, int top, int left) {
        canvas.Pen().Color = clRed;
        events.emplace_back("before", top, left);
    };
    chart->OnDataRendered = [&](QObject*, TCanvas&, int top, int left) { events.emplace_back("data", top, left); };
    int ticks = 0;
    chart->OnScaleTickDrawn = [&](QObject* sender, TCanvas&, DIdivaType, double, int, int) {
        EXPECT_EQ(sender, chart);
        ++ticks;
    };
    chart->Paint();
    // Exactly three events arrive, in order. The scales come first with (0, 0). Then come the
    // events before and after the data, each with the data area's top 20 and left 60.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], std::make_tuple(std::string("scales"), 0, 0));
    EXPECT_EQ(events[1], std::make_tuple(std::string("before"), 20, 60));
    EXPECT_EQ(events[2], std::make_tuple(std::string("data"), 20, 60));
    // More than ten tick callbacks means the default axes drew their ticks through the handler.
    EXPECT_GT(ticks, 10);
}

TEST_F(ChartPaintTest, ShadowAndCaption)
{
    chart->SetShadowWidth(6);
    chart->SetShadowStyle(ssBox);
    // A 6-pixel box shadow on a 180-wide control takes columns 174 .. 179. Column 174 is the black
    // outline, column 176 the grey band, and the top right the button-face square. ColorToRGB
    // turns the system colours into the values the pixels hold.
    EXPECT_EQ(Pixel(179, 3), ColorToRGB(clBtnFace)) << "corner square";
    EXPECT_EQ(Pixel(176, 100), ColorToRGB(clGrayText)) << "right band";
    EXPECT_EQ(Pixel(174, 100), clBlack) << "outline";
    chart->SetCaption("Title");
    bool captionInk = false;
    // The caption counts as found if any black pixel appears in columns 100 .. 153 and rows 4 ..
    // 19, all above the data area's top row 20.
    for (int x = 100; x < 154; ++x)
        for (int y = 4; y < 20; ++y)
            captionInk |= Pixel(x, y) == clBlack;
    EXPECT_TRUE(captionInk) << "right-aligned above the data area";
}

TEST(GridPositionsTest, StepsTicksAndLogarithmicSequences)
{
    struct GridCase {
        double low, high;
        bool logarithmic;
        double step;
        std::vector<double> expected;
    };
    // The first two cases show that the order of low and high does not matter. A positive linear
    // step gives the multiples from low upward, while a negative one also keeps the multiple below
    // low (0 for low 0.1). Steps -1, -2 and -3 give logarithmic patterns, and a positive step on a
    // logarithmic axis steps linearly. High itself never appears: not 1000, 100 or 30.
    const GridCase cases[] = {
        {0, 1, false, 0.3, {0, 0.3, 0.6, 0.9}},
        {1, 0, false, 0.3, {0, 0.3, 0.6, 0.9}},
        {0.1, 1, false, -0.3, {0, 0.3, 0.6, 0.9}},
        {0.1, 1, false, 0.3, {0.3, 0.6, 0.9}},
        {1, 1000, true, -1, {1, 10, 100}},
        {1.5, 1000, true, -1, {10, 100}},
        {1, 100, true, -2, {2, 5, 10, 20, 50}},
        {3, 100, true, -2, {5, 10, 20, 50}},
        {1, 30, true, -3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}},
        {1, 1000, true, 100, {100, 200, 300, 400, 500, 600, 700, 800, 900}},
    };
    for (const GridCase& c : cases) {
        // The last argument is an explicit list of positions, used when the step is 0.
        const std::vector<double> positions = GridPositions(c.low, c.high, c.logarithmic, c.step, {});
        ASSERT_EQ(positions.size(), c.expected.size()) << c.low << ".." << c.high << " step " << c.step;
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], c.expected[i], 1e-9) << c.low << ".." << c.high << " step " << c.step;
    }
    // With step 0 the list is used, and 100, equal to high, is dropped. An empty list gives only
    // {0}.
    EXPECT_EQ(GridPositions(0, 100, false, 0, {0, 20, 40, 100}), (std::vector<double>{0, 20, 40}));
    EXPECT_EQ(GridPositions(0, 100, false, 0, {}), (std::vector<double>{0}));
    // 1e9 unit steps are capped at 1000 positions, and a NaN bound gives none. At 1e20 an added 1
    // cannot change a double, so only one position comes out.
    EXPECT_EQ(GridPositions(0, 1e9, false, 1, {}).size(), 1000u) << "at most 1000 lines";
    EXPECT_TRUE(GridPositions(0, std::nan(""), false, 1, {}).empty());
    EXPECT_EQ(GridPositions(1e20, 1e20 + 1e6, false, 1, {}).size(), 1u) << "a step below the resolution";
}

// Random items in every kind, pen style and width, many reaching past the
// data area, at 100 % and 200 %: drawn inside the frame the background drew,
// they give the picture of a paint that draws the frame over them (forced by
// a grid in the background's colour, which shows nothing).
TEST(ChartFrameTest, ItemsDrawnInsideTheBackgroundsFrameGiveTheSamePicture)
{
    std::mt19937 random(11);
    // About one call in 25 returns a far value in -1e6 .. 999999. The others return -20 .. 119.9
    // in steps of 0.1, reaching past the 0 .. 100 range on both sides.
    auto value = [&] { return random() % 25 == 0 ? double(random() % 2000000) - 1000000 : double(random() % 1400) / 10 - 20; };
    const TGraphItem::Kind kinds[] = {TGraphItem::Rectangle, TGraphItem::Line, TGraphItem::Ellipse,
                                      TGraphItem::MoveTo, TGraphItem::DrawTo, TGraphItem::DrawTo};
    const TPenStyle styles[] = {psSolid, psDash, psDashDot, psClear};
    for (bool dashedEllipses : {false, true})
        for (double ratio : {1.0, 2.0}) {
            QImage pictures[2];
            for (int forced = 0; forced < 2; ++forced) {
                QWidget window;
                auto* chart = new TGraphPane(&window);
                chart->SetPixelRatio(ratio);
                chart->SetMarginLeft(60);
                chart->SetBounds(0, 0, 180, 240);
                chart->SetRange(1, 0, 0, 100, 100);
                // The grid is the only difference between the two charts. It is drawn in the chart
                // colour and shows nothing, so any difference in the pictures comes from how the
                // frame is drawn.
                if (forced) {
                    chart->SetGridStyle(gsLines);
                    chart->SetGridColor(chart->ChartColor());
                }
                window.setAttribute(Qt::WA_DontShowOnScreen);
                window.show();
                // Reseeding after the chart is built gives both charts of a configuration the same
                // 300 items. The dashed and plain runs use different seeds.
                random.seed(dashedEllipses ? 7 : 3);
                chart->SuppressPaint(true);
                for (int i = 0; i < 300; ++i) {
                    const TGraphItem::Kind kind = kinds[random() % std::size(kinds)];
                    chart->SetDataColor(TColor(random() & 0xFFFFFF));
                    chart->SetFillColor(TColor(random() & 0xFFFFFF));
                    chart->NoFill = random() % 3 == 0;
                    chart->SetLineWidth(int(1 + random() % 3));
                    TPenStyle style = styles[random() % std::size(styles)];
                    // Unless dashed ellipses are under test, width-1 ellipses are made solid, and
                    // the dashed thin case is left to the rings below.
                    if (kind == TGraphItem::Ellipse && chart->LineWidth() == 1 && !dashedEllipses)
                        style = psSolid;
                    chart->SetPenStyle(style);
                    const double x = value(), y = value();
                    switch (kind) {
                    case TGraphItem::Rectangle: chart->Rectangle(x, y, x + value() / 10, value()); break;
                    case TGraphItem::Line: chart->Line(x, y, value(), value()); break;
                    case TGraphItem::Ellipse: chart->Ellipse(x, y, value() / 4, value() / 4); break;
                    case TGraphItem::MoveTo: chart->MoveTo(x, y); break;
                    default: chart->DrawTo(x, y); break;
                    }
                }
                if (dashedEllipses) {
                    // Last, so that nothing covers them: rings across each edge.
                    chart->NoFill = true;
                    chart->SetLineWidth(1);
                    chart->SetPenStyle(psDash);
                    // The centres (0, 40), (100, 70), (30, 0) and (60, 100) lie on the left,
                    // right, bottom and top edges of the 0 .. 100 square.
                    for (const auto& [x, y] : {std::pair{0, 40}, {100, 70}, {30, 0}, {60, 100}})
                        chart->Ellipse(x, y, 11, 17);
                }
                chart->SuppressPaint(false);
                // The deep copy outlives this iteration's window and chart.
                pictures[forced] = chart->ControlBitmap().Image().copy();
            }
            EXPECT_EQ(pictures[0], pictures[1]) << "ratio " << ratio << (dashedEllipses ? ", dashed ellipses" : "");
        }
}

// Whatever else is drawn onto the data area, the frame lies over it.
TEST_F(ChartPaintTest, NothingIsLeftOverTheFrame)
{
    const std::pair<const char*, std::function<void(TGraphPane&)>> cases[] = {
        {"items only", [](TGraphPane&) {}},
        {"a grid", [](TGraphPane& c) { c.SetGridStyle(gsLines); c.SetGridColor(clRed); c.SetGridDx(1); c.SetGridDy(1); }},
        {"a highlighted area", [](TGraphPane& c) {
             c.BackGroundImg()->SetAreaColor(clRed);
             // The area reaches x -50 .. 150 and y -50 .. 50, past the left, right and bottom
             // edges, over the whole width.
             c.BackGroundImg()->SetAreaLeft(-50);
             c.BackGroundImg()->SetAreaRight(150);
             c.BackGroundImg()->SetAreaTop(50);
             c.BackGroundImg()->SetAreaBottom(-50);
             c.BackGroundImg()->SetAreaMode(bamRect);
         }},
        {"a text label", [](TGraphPane& c) {
             TTextLabel& label = *c.TextLabel(1);
             // A long caption anchored near (1, 0), the bottom-left corner, runs wider than the
             // data area.
             label.SetCaption("MMMMMMMMMMMMMMMMMMMMMMMMMMMM");
             label.SetColorBkg(clRed);
             label.SetPosX(1);
             label.SetPosY(0);
             label.SetVisible(true);
         }},
        {"a handler before the items", [](TGraphPane& c) {
             // Both handlers fill the whole data-area canvas red, one before the items and one
             // after. The frame must still end up black.
             c.OnBeforeRenderData = [](QObject*, TCanvas& canvas, int, int) {
                 canvas.Brush() = TBrush{clRed, bsSolid};
                 canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
             };
         }},
        {"a handler after them", [](TGraphPane& c) {
             c.OnDataRendered = [](QObject*, TCanvas& canvas, int, int) {
                 canvas.Brush() = TBrush{clRed, bsSolid};
                 canvas.FillRect({0, 0, canvas.Width(), canvas.Height()});
             };
         }},
    };
    for (const auto& [what, setUp] : cases) {
        QWidget window;
        auto* chart = new TGraphPane(&window);
        chart->SetMarginLeft(60);
        chart->SetBounds(0, 0, 180, 240);
        chart->SetRange(1, 0, 0, 100, 18);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        chart->SuppressPaint(true);
        setUp(*chart);
        // Items over the whole data area and past it.
        chart->SetLineWidth(3);
        chart->SetDataColor(clBlue);
        chart->SetFillColor(clLime);
        chart->Rectangle(-10, -2, 110, 20);
        chart->MoveTo(-5, 9);
        chart->DrawTo(105, 9);
        chart->SuppressPaint(false);
        auto pixel = [&](int x, int y) { return chart->ControlBitmap().Canvas().Pixels(x, y); };
        // All 101 columns of rows 20 and 200, and all 181 rows of columns 60 and 160, must be
        // frame black.
        for (int x = 60; x <= 160; ++x) {
            ASSERT_EQ(pixel(x, 20), clBlack) << what << ": top, x " << x;
            ASSERT_EQ(pixel(x, 200), clBlack) << what << ": bottom, x " << x;
        }
        for (int y = 20; y <= 200; ++y) {
            ASSERT_EQ(pixel(60, y), clBlack) << what << ": left, y " << y;
            ASSERT_EQ(pixel(160, y), clBlack) << what << ": right, y " << y;
        }
        // Only with no set-up are the items themselves checked: the fill just inside the corner at
        // (61, 21), and the curve on row 110, which is y 9.
        if (std::string(what) == "items only") {
            EXPECT_EQ(pixel(61, 21), clLime) << "the box inside";
            EXPECT_EQ(pixel(61, 110), clBlue) << "the curve inside";
        }
    }
}

TEST_F(ChartPaintTest, GridStepsBelowMinusThreeAreRefused)
{
    // Steps below -3 fall back to 0. -3, the step of the 1 .. 9 logarithmic pattern, is the
    // smallest step kept.
    chart->SetGridDx(-4);
    EXPECT_EQ(chart->GridDx(), 0);
    chart->SetGridDx(-3);
    EXPECT_EQ(chart->GridDx(), -3);
}

TEST(PolylineBufferTest, RestartsAtTheLastPointAndSkipsALoneOne)
{
    TBitmap bitmap(10, 10);
    TPolylineBuffer buffer(bitmap.Canvas());
    std::vector<size_t> sizes;
    buffer.OnPolyline = [&](std::span<const TPoint> points) { sizes.push_back(points.size()); };
    TPoint position{0, 0};
    // The 398 adds start from position (0, 0). The first polyline is that start plus 199 points.
    // The second repeats the last of them and adds 199 more, which uses up all 398. Flush then
    // holds only the repeated last point and emits nothing.
    for (int i = 1; i <= 398; ++i)
        buffer.Add({i % 10, 0}, position);
    // Flush returns the last point, (8, 0), and moves the canvas pen there.
    position = buffer.Flush(position);
    EXPECT_EQ(sizes, (std::vector<size_t>{200, 200})) << "no polyline of a single point";
    EXPECT_EQ(position, (TPoint{398 % 10, 0}));
    EXPECT_EQ(bitmap.Canvas().PenPos(), position);
}

} // namespace

namespace {

// A label far off the chart, in any attach mode and alignment, draws nothing
// on it: its pixels are held where adding a width cannot overflow.
TEST(ChartFarLabelTest, LabelsFarOffTheChartDrawNothingOnIt)
{
    QWidget window;
    auto* chart = new TGraphPane(&window);
    chart->SetBounds(0, 0, 200, 150);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    const QImage empty = chart->ControlBitmap().Image().copy();
    TTextLabel& label = *chart->TextLabel(1);
    label.SetCaption("far\naway");
    label.SetVisible(true);
    const double inf = std::numeric_limits<double>::infinity();
    // The far values include ones inside int's range (1e9, -1e9), beyond it (3e9, 1e300),
    // infinities and NaN. Each is tried in every attach mode and alignment.
    for (double far : {1e9, -1e9, 3e9, 1e300, -1e300, inf, -inf, std::nan("")})
        for (TTxtLblAttachMode attach : {tlamNone, tlamXOnly, tlamYOnly, tlamBoth})
            for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
                label.SetAttachToData(attach);
                label.SetAlignment(alignment);
                label.SetPosX(far);
                label.SetPosY(far);
                chart->Paint();
                // For NaN only the paint's completion is required; every other value must leave
                // the picture empty.
                if (!std::isnan(far)) {
                    EXPECT_EQ(chart->ControlBitmap().Image(), empty) << far << " " << int(attach) << " " << int(alignment);
                }
            }
}

} // namespace

namespace {

// At twice the size a tall data area with many boxes is drawn in bands of
// rows, its background and grid band by band with the items: the picture is
// the one drawn in one go (a render handler keeps the data area whole), for
// grids and highlighted areas of every kind.
TEST(ChartBandsTest, ABandedDataAreaIsThePictureOfOneGo)
{
    // Each grid style is paired with one area mode, so every style and every mode appears once.
    const std::pair<GridStyleType, TBGAreaMode> cases[] = {
        {gsNone, bamNone},       {gsLines, bamRect},         {gsDotLines, bamHStripe}, {gsPoints, bamBottom},
        {gsVertDotLines, bamLeft}, {gsHorizDotLines, bamTop}, {gsVertLines, bamVStripe}, {gsHorizLines, bamRight}};
    for (const auto& [grid, area] : cases) {
        QImage pictures[2];
        for (int whole = 0; whole < 2; ++whole) {
            QWidget window;
            TGraphPane* chart = new TGraphPane(&window);
            // Ratio 2 doubles the device size, so the 400-row control has 800 device rows.
            chart->SetPixelRatio(2);
            chart->SetBounds(0, 0, 300, 400);
            chart->SetRange(1, 0, 0, 100, 100);
            chart->SetGridStyle(grid);
            chart->SetGridColor(clRed);
            chart->SetGridDx(7);
            chart->SetGridDy(7);
            TBakGndImg& background = *chart->BackGroundImg();
            background.SetAreaMode(area);
            background.SetAreaLeft(20);
            background.SetAreaRight(70);
            background.SetAreaTop(81);
            background.SetAreaBottom(33);
            background.SetAreaColor(clYellow);
            // The handler is empty; only its presence differs between the two charts.
            if (whole)
                chart->OnDataRendered = [](QObject*, TCanvas&, int, int) {};
            // Slices over the left half, with the background seen beside and above them.
            for (int i = 0; i < 300; ++i) {
                // 300 slices of width 1/6 fill x 0 .. 50. Each top follows a sine between 5 and
                // 95, and each line runs from 98 .. 100 down to 5 above its slice's top.
                const double x = i / 6.0, top = 50 + 45 * std::sin(i / 17.0);
                // The fill colours are multiples of 0x102030 up to 0x60C120, all within 24 bits.
                chart->SetFillColor(TColor(0x102030 * (i % 7)));
                chart->SetDataColor(clGray);
                chart->Rectangle(x, 0, x + 1.0 / 6, top);
                chart->SetDataColor(clBlue);
                chart->Line(x, 100 - i % 3, x, top + 5);
            }
            window.setAttribute(Qt::WA_DontShowOnScreen);
            window.show();
            // WorthBands must judge the list large enough for bands; otherwise both pictures would
            // be drawn in one go and the comparison would prove nothing.
            ASSERT_TRUE(TItemReplay::WorthBands(chart->Items()));
            pictures[whole] = chart->ControlBitmap().Image().copy();
            // More than 512 device rows of data area.
            ASSERT_GT(chart->DataAreaPicture().height(), 2 * 256) << "tall enough for bands";
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "grid " << int(grid) << ", area " << int(area);
    }
}

} // namespace
