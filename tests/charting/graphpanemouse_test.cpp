/*
 * Tests of how the chart pane answers mouse input, run once for each pixel ratio in the parameter.
 * The fixture sends press, move and release events straight to the pane and reads back its layer
 * ranges, its picture, its cursor and the callbacks it fires. Drag wraps the usual sequence of
 * events, and each mouse action mode is set with SetMouseAction before the events that exercise
 * it; the expectations are written in layout pixels, so the same numbers hold at each ratio.
 */
#include "charting/graphpane.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A 300 x 200 chart, shown off the screen: its data area spans x 50 .. 280
// (230 pixels) and y 20 .. 160 (140 pixels); layer 1 shows 0 .. 100 on both axes.
// Drawn at each pixel ratio of the parameter: the mouse works in the layout's
// pixels whatever the ratio, so every expectation holds at each.
class ChartMouseTest : public testing::TestWithParam<double> {
protected:
    ChartMouseTest() : chart(new TGraphPane(&window))
    {
        // The ratio is set before the bounds, so the pane's picture is sized at this ratio from
        // the start.
        chart->SetPixelRatio(GetParam());
        chart->SetBounds(0, 0, 300, 200);
        chart->SetRange(1, 0, 0, 100, 100);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        // Counts each finished zoom or pan.
        chart->OnZoomPan = [this](QObject*) { ++zoomPans; };
    }
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The position is in the pane's own pixels, and mapToGlobal gives the matching screen
        // position.
        QMouseEvent event(type, QPointF(x, y), chart->mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
        QApplication::sendEvent(chart, &event);
    }
    void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // At a press the pressed button is also the one held.
        Send(QEvent::MouseButtonPress, x, y, button, button);
    }
    void Move(int x, int y, Qt::MouseButtons held = Qt::LeftButton)
    {
        Send(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void Release(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // After a release no button is held any longer.
        Send(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // A drag with the left button: the first move starts it, the second moves.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        // Press, a move on the spot that starts the drag, the move to the end, the release, and a
        // move with no button held afterwards.
        Press(fromX, fromY);
        Move(fromX, fromY);
        Move(toX, toY);
        Release(toX, toY);
        Move(toX, toY, Qt::NoButton);
    }
    // copy() takes a deep copy, so later drawing on the pane does not change a picture kept for
    // comparison.
    QImage Picture() const { return chart->ControlBitmap().Image().copy(); }
    // In the order x low, x high, y low, y high.
    std::array<double, 4> Ranges(int layer = 1) const
    {
        return {chart->ScaleX(layer)->RangeLow(), chart->ScaleX(layer)->RangeHigh(), chart->ScaleY(layer)->RangeLow(),
                chart->ScaleY(layer)->RangeHigh()};
    }

    QWidget window;
    TGraphPane* chart;
    int zoomPans = 0;
};

// Without a mouse action, moves only report positions; (10, 10) lies in the margin, (50, 20) on
// the frame, (281, 100) one pixel right of it, and (165, 90) is world (50, 50): (165 - 50) / 230 *
// 100 and (160 - 90) / 140 * 100.
TEST_P(ChartMouseTest, WithoutAMouseActionTheChartOnlyReportsPositions)
{
    struct Report {
        bool inChart;
        double x, y;
    };
    std::vector<Report> reports;
    chart->OnMouseMoveInChart = [&](QObject*, bool inChart, TShiftState, double x, double y) {
        reports.push_back({inChart, x, y});
    };
    const QImage before = Picture();
    for (auto [x, y] : {std::pair{10, 10}, {50, 20}, {280, 160}, {281, 100}, {165, 90}})
        Move(x, y, Qt::NoButton);
    // A drag must change neither the ranges nor the picture.
    Drag(100, 100, 200, 50);
    ASSERT_GE(reports.size(), 5u);
    EXPECT_FALSE(reports[0].inChart) << "the margin";
    EXPECT_TRUE(reports[1].inChart) << "the frame line";
    EXPECT_TRUE(reports[2].inChart);
    EXPECT_FALSE(reports[3].inChart);
    EXPECT_NEAR(reports[4].x, 50, 0.5);
    EXPECT_NEAR(reports[4].y, 50, 0.5);
    EXPECT_EQ(Ranges(), (std::array<double, 4>{0, 100, 0, 100}));
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor) << "a fixed cursor";
}

// Panning moves the ranges by the dragged distance: 115 of 230 pixels is half the x span, so 0 ..
// 100 becomes -50 .. 50, and layer 2, joined to layer 1 in x, gets the same range.
TEST_P(ChartMouseTest, PanningMovesTheRangesWithTheMouseAndJointLayersFollow)
{
    chart->SetRange(2, 0, 0, 10, 10);
    chart->JointLayers()->SetControlledBy(2, TJointLayers::Axis::X, 1);
    chart->SetMouseAction(maPan);
    Drag(100, 100, 215, 100);
    const std::array<double, 4> panned = Ranges();
    EXPECT_NEAR(panned[0], -50, 1e-9) << "half the width to the right";
    EXPECT_NEAR(panned[1], 50, 1e-9);
    EXPECT_NEAR(panned[2], 0, 1e-9);
    EXPECT_NEAR(chart->ScaleX(2)->RangeLow(), -50, 1e-9) << "the joined layer follows";
    EXPECT_EQ(zoomPans, 1);

    chart->SetRange(1, 0, 0, 100, 100);
    chart->SetMouseAction(maPanVert);
    // 70 of 140 pixels up shifts y by half its span, to -50 .. 50, while x stays.
    Drag(100, 100, 200, 30);
    EXPECT_NEAR(Ranges()[0], 0, 1e-9) << "a vertical pan keeps x";
    EXPECT_NEAR(Ranges()[2], -50, 1e-9) << "70 of 140 pixels up";

    chart->SetRange(1, 1, 0, 100, 100);
    chart->ScaleX(1)->SetLogarithmic(true);
    chart->SetMouseAction(maPanHoriz);
    // On a log axis 1 .. 100 spans two decades, so half the width moves it by one decade, to 0.1
    // .. 10.
    Drag(100, 100, 215, 60);
    EXPECT_NEAR(Ranges()[0], 0.1, 1e-12) << "a logarithmic axis pans by factors";
    EXPECT_NEAR(Ranges()[1], 10, 1e-9);
    EXPECT_NEAR(Ranges()[2], 0, 1e-9) << "a horizontal pan keeps y";
}

// A drag zooms about the centre: 75 pixels right narrows x to 100 * (1 - 75 / 300) = 75, and 50
// pixels down widens y to 100 * (1 + 50 / 200) = 125.
TEST_P(ChartMouseTest, ZoomByDraggingNarrowsToTheRightAndWidensDownwards)
{
    chart->SetMouseAction(maZoomDrag);
    Drag(100, 100, 175, 150);
    const std::array<double, 4> zoomed = Ranges();
    EXPECT_NEAR(zoomed[1] - zoomed[0], 75, 1e-9) << "1 - 75 / 300 of the width";
    EXPECT_NEAR(zoomed[0] + zoomed[1], 100, 1e-9) << "about the centre";
    EXPECT_NEAR(zoomed[3] - zoomed[2], 125, 1e-9) << "1 + 50 / 200 of the height";
}

// A zoom window takes its directions from the drag in maZoomWind and stays ascending in
// maZoomWindPos; in every case the x range starts 10 of 230 pixels in, at 10 / 2.3.
TEST_P(ChartMouseTest, ZoomWindowsFollowTheDragOrKeepTheDirections)
{
    struct Case {
        TMouseActMode mode;
        QPoint from, to;
        bool xAscending, yAscending;
    };
    const Case cases[] = {
        {maZoomWind, {60, 150}, {200, 40}, true, true},
        {maZoomWind, {60, 40}, {200, 150}, true, false},
        {maZoomWind, {200, 40}, {60, 150}, false, false},
        {maZoomWindPos, {60, 40}, {200, 150}, true, true},
        {maZoomWindPos, {200, 150}, {60, 40}, true, true},
    };
    for (const Case& c : cases) {
        chart->SetRange(1, 0, 0, 100, 100);
        chart->SetMouseAction(c.mode);
        Press(c.from.x(), c.from.y());
        Move(c.to.x(), c.to.y());
        Release(c.to.x(), c.to.y());
        const std::array<double, 4> r = Ranges();
        EXPECT_EQ(r[1] > r[0], c.xAscending) << int(c.mode) << " from " << c.from.x() << "," << c.from.y();
        EXPECT_EQ(r[3] > r[2], c.yAscending) << int(c.mode) << " from " << c.from.x() << "," << c.from.y();
        EXPECT_NEAR(std::min(r[0], r[1]), 10 / 2.3, 1e-9);
    }
    // Each of the five windows zoomed once.
    EXPECT_EQ(zoomPans, 5);
}

// The window is drawn onto the picture without a repaint, kept inside the data area, and a
// right-button release takes it away without zooming.
TEST_P(ChartMouseTest, TheZoomWindowIsDrawnOverThePictureAndCostsNoRepaint)
{
    chart->SetMouseAction(maZoomWind);
    const QImage before = Picture();
    const int paints = chart->PaintCount();
    Press(10, 10);
    EXPECT_FALSE(chart->ZoomWindowActive()) << "a press outside the data area starts nothing";
    Press(100, 100);
    Move(150, 130);
    EXPECT_NE(Picture(), before);
    EXPECT_EQ(chart->ZoomWindow(), QRect(QPoint(100, 100), QPoint(150, 130)));
    Move(400, -50);
    // The corner at (400, -50) is clamped to (280, 20), and the rectangle is normalized to run
    // from (100, 20) to (280, 100).
    EXPECT_EQ(chart->ZoomWindow(), QRect(QPoint(100, 20), QPoint(280, 100))) << "clamped to the data area";
    EXPECT_EQ(chart->PaintCount(), paints) << "moving the window replays nothing";
    Release(280, 20, Qt::RightButton);
    EXPECT_FALSE(chart->ZoomWindowActive());
    EXPECT_EQ(Picture(), before) << "a right-button release erases the window";
    EXPECT_EQ(Ranges(), (std::array<double, 4>{0, 100, 0, 100}));
    EXPECT_EQ(zoomPans, 0);
}

// Collects the device pixels that drawing the window changed, to check that it covers exactly
// layout pixels 100 to 200 and 60 to 120 at the current ratio.
TEST_P(ChartMouseTest, TheZoomWindowLiesWhereTheMouseIsAtAnyRatio)
{
    chart->SetMouseAction(maZoomWind);
    const QImage before = Picture();
    Press(100, 60);
    Move(200, 120);
    // The pixels the window changed, in device pixels: from where the layout's
    // pixel 100 begins to where the one after 200 does.
    const QImage during = Picture();
    QRect changed;
    for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
            if (during.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    const TPixelScale scale = chart->PixelScale();
    // Px(201) - 1 is the last device pixel of layout pixel 200, which matters at 1.5, where pixel
    // boundaries fall between device pixels.
    EXPECT_EQ(changed, QRect(QPoint(scale.Px(100), scale.Px(60)), QPoint(scale.Px(201) - 1, scale.Px(121) - 1)));
    EXPECT_EQ(during.size(), QSize(scale.Px(300), scale.Px(200)));
}

// A crosshair moved under a zoom window puts back only what lay beneath it;
// when the window is taken away, the picture is the chart's as a full paint draws it.
TEST_P(ChartMouseTest, ACrossHairMovedUnderAZoomWindowLeavesNoTrace)
{
    chart->CrossHair(1)->SetMode(chBoth);
    chart->CrossHair(1)->SetColor(clRed);
    chart->CrossHair(1)->SetPosY(50);
    chart->SetMouseAction(maZoomWind);
    Press(100, 60);
    Move(200, 120);
    for (double x : {40.0, 45.0, 70.0, 10.0})
        chart->MoveCrossHairX(1, x);
    Move(150, 150);
    chart->MoveCrossHairX(1, 55);
    Release(150, 150, Qt::RightButton);
    const QImage moved = Picture();
    chart->Paint();
    EXPECT_EQ(moved, Picture());
    // The data area's picture is without the crosshair.
    const QImage data = chart->DataAreaPicture();
    chart->CrossHair(1)->SetMode(chOff);
    const TPixelScale scale = chart->PixelScale();
    EXPECT_EQ(data, Picture().copy(scale.Px(50), scale.Px(20), data.width(), data.height()));
}

// In an isometric chart the window stays square whichever way it is dragged.
TEST_P(ChartMouseTest, AnIsometricZoomWindowIsSquare)
{
    chart->SetIsometric(true);
    chart->SetMouseAction(maZoomWind);
    for (QPoint to : {QPoint(160, 60), QPoint(130, 150), QPoint(70, 50)}) {
        Press(100, 90);
        Move(to.x(), to.y());
        const QRect window = chart->ZoomWindow();
        EXPECT_EQ(window.width(), window.height()) << to.x() << "," << to.y();
        Release(to.x(), to.y(), Qt::RightButton);
    }
}

// The only crosshair goes to the release point, x 165 being world 50, even from a drag that began
// far from it.
TEST_P(ChartMouseTest, DraggingMovesTheNearestCrossHair)
{
    chart->CrossHair1()->SetMode(chVert);
    chart->CrossHair1()->SetPosX(20);
    int moved = 0;
    chart->OnCrossHairMove = [&](QObject*, int which) { moved = which; };
    chart->SetMouseAction(maDragCrossH);
    Drag(250, 150, 165, 90);
    EXPECT_NEAR(chart->CrossHair1()->PosX(), 50, 0.5) << "the only crosshair follows, wherever the drag began";
    EXPECT_EQ(moved, 1);

    chart->CrossHair2()->SetLayer(1);
    chart->CrossHair2()->SetMode(chHoriz);
    chart->CrossHair2()->SetPosY(90);
    // At y 35 the horizontal crosshair at world 90, about pixel 34, is nearer than the vertical
    // one at pixel 165.
    Drag(100, 35, 120, 60);
    EXPECT_EQ(moved, 2) << "the horizontal one is nearer";
    EXPECT_NEAR(chart->CrossHair2()->PosY(), chart->PixelToWorld(1, 120, 60).Y, 1e-9);
}

// A dragged label ends at the release point: an unattached one at pixels 120, 90, not its position
// plus the drag offset (125, 92); an attached one at the world values of that point.
TEST_P(ChartMouseTest, DraggingALabelFollowsItsAttachMode)
{
    TTextLabel& attached = *chart->TextLabel(1);
    attached.SetCaption("world");
    attached.SetAttachToData(tlamBoth);
    attached.SetPosX(20);
    attached.SetPosY(80);
    attached.SetVisible(true);
    TTextLabel& loose = *chart->TextLabel(2);
    loose.SetCaption("pixels");
    loose.SetAttachToData(tlamNone);
    loose.SetPosX(250);
    loose.SetPosY(150);
    loose.SetVisible(true);
    int moved = 0;
    chart->OnTextLabelMove = [&](QObject*, int which) { moved = which; };
    chart->SetMouseAction(maDragLabel);
    Drag(245, 148, 120, 90);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(loose.PosX(), 120) << "an unattached label moves in pixels";
    EXPECT_EQ(loose.PosY(), 90);
    const TPoint anchor = chart->WorldToPixel(1, 20, 80);
    // Pressed 2 pixels right of the attached label's anchor and released at (165, 90), which is
    // world (50, 50).
    Drag(anchor.X + 2, anchor.Y, 165, 90);
    EXPECT_EQ(moved, 1);
    EXPECT_NEAR(attached.PosX(), 50, 0.5) << "an attached label moves in world values";
    EXPECT_NEAR(attached.PosY(), 50, 0.5);
}

// Inside the data area the cursor shows the mode, each custom one with its own picture; outside it
// is the arrow.
TEST_P(ChartMouseTest, TheCursorShowsTheModeInsideTheDataArea)
{
    chart->SetMouseCursorFixed(false);
    const struct {
        TMouseActMode mode;
        bool custom;
        Qt::CursorShape shape;
    } cases[] = {
        {maNone, false, Qt::CrossCursor}, {maPan, true, Qt::BitmapCursor},       {maZoomWind, true, Qt::BitmapCursor},
        {maZoomWindPos, true, Qt::BitmapCursor}, {maZoomDrag, true, Qt::BitmapCursor}, {maDragCrossH, false, Qt::ArrowCursor},
    };
    QPixmap previous;
    for (const auto& c : cases) {
        chart->SetMouseAction(c.mode);
        Move(150, 90, Qt::NoButton);
        EXPECT_EQ(chart->cursor().shape(), c.shape) << int(c.mode);
        if (c.custom) {
            EXPECT_FALSE(chart->cursor().pixmap().isNull()) << "loaded from the resources";
            // Only compared with the custom cursor before it, so two next to each other must
            // differ.
            EXPECT_NE(chart->cursor().pixmap().toImage(), previous.toImage()) << "a picture of its own";
            previous = chart->cursor().pixmap();
        }
        Move(10, 10, Qt::NoButton);
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor) << "outside the data area";
    }
}

// Enter and leave events each call their callback once, in the order sent.
TEST_P(ChartMouseTest, EnterAndLeaveAreReported)
{
    QStringList events;
    chart->OnMouseEnter = [&](QObject*) { events << "enter"; };
    chart->OnMouseLeave = [&](QObject*) { events << "leave"; };
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), chart->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(chart, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    EXPECT_EQ(events, (QStringList{"enter", "leave"}));
}

// At 1.5, layout pixels do not fall on whole device pixels.
INSTANTIATE_TEST_SUITE_P(AtPixelRatios, ChartMouseTest, testing::Values(1.0, 2.0, 1.5));

} // namespace
