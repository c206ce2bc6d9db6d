/*
 * Drives the real main window through its controls and checks what its two charts hold. The
 * function chart RC1 holds slices, guides and the curve, and the error chart RCErr holds one point
 * per width and a crosshair at the current width. The fixture swaps in collectors for the URL
 * opener and message-box handler while it lives, then restores the previous ones. Other tests
 * count paints to show that work is not redone, compare the program's snapshot run with the
 * window, and check which link schemes may open.
 */
#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "app/windowpicture.h"
#include "charting/formatfixed.h"
#include "charting/graphpane.h"
#include "html/htmlviewer.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <array>

namespace {

// Copies the chart's display items of one kind in display order, so tests can index slices, guides
// or points.
std::vector<TGraphItem> ItemsOf(const TGraphPane& chart, TGraphItem::Kind kind)
{
    std::vector<TGraphItem> items;
    for (const TGraphItem& item : chart.Items())
        if (item.ItemKind == kind)
            items.push_back(item);
    return items;
}

// The real window on the offscreen platform, driven through its controls.
class MainWindowTest : public testing::Test {
protected:
    // form takes the about box, so about is declared first, built before form and destroyed after
    // it.
    MainWindowTest() : form(&about)
    {
        // The collectors are in place before the window shows, so a box raised while it starts is
        // caught too.
        previousOpener = SetUrlOpener([this](const QString& address) { opened << address; });
        previousBoxes = SetMessageBoxHandler([this](TMessageBoxKind, const QString& text) { boxes << text; });
        form.show();
    }
    ~MainWindowTest() override
    {
        SetUrlOpener(previousOpener);
        SetMessageBoxHandler(previousBoxes);
    }
    void ClickFunction(int index)
    {
        // The radio buttons' order as findChildren returns them is taken as the function number.
        const QList<QRadioButton*> items = form.RGFunc->findChildren<QRadioButton*>();
        items[index]->click();
    }

    TFrmAbout about;
    TForm1 form;
    QStringList opened, boxes;
    TUrlOpener previousOpener;
    TMessageBoxHandler previousBoxes;
};

TEST_F(MainWindowTest, StartsWithTheIncreasingLineInSlicesOfFifty)
{
    // 1000 / 50 gives 20 slices, and function 1 sums to 432.5 against an exact 450.0.
    EXPECT_EQ(ItemsOf(*form.RC1, TGraphItem::Rectangle).size(), 20u);
    EXPECT_EQ(form.RLArea->Text(), "432.5");
    EXPECT_EQ(form.RLSoll->Text(), "450.0");
    EXPECT_EQ(form.RCErr->Scale1Y()->RangeLow(), -20);
    EXPECT_EQ(form.RCErr->Scale1Y()->RangeHigh(), 0);
    EXPECT_EQ(form.RCErr->CrossHair1()->PosX(), 50);
    EXPECT_EQ(form.RCErr->CrossHair1()->Mode(), chVert);
    // One error point for each width from 1 to 200.
    EXPECT_EQ(ItemsOf(*form.RCErr, TGraphItem::DrawTo).size(), 200u);
    EXPECT_EQ(form.NLabSliceWIdth->DisplayedText(), "50");
    EXPECT_EQ(form.size(), QSize(729, 621));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(MainWindowTest, TheScrollbarRedrawsTheSumAndMovesOnlyTheCrossHair)
{
    // A copy of the error curve shows that a new width leaves its points as they were.
    const std::vector<TGraphItem> errorCurve(form.RCErr->Items().begin(), form.RCErr->Items().end());
    const int errorPaints = form.RCErr->PaintCount();
    const int axisPaints = form.RC1->RulerX(1)->PaintCount() + form.RC1->RulerY(1)->PaintCount();
    form.SBarSliceWidth->setValue(7);
    EXPECT_EQ(form.RC1->RulerX(1)->PaintCount() + form.RC1->RulerY(1)->PaintCount(), axisPaints)
        << "the axes, which stay as they were, are not drawn again";
    const auto slices = ItemsOf(*form.RC1, TGraphItem::Rectangle);
    // Width 7 gives 142 full slices and one clipped slice from 994 to 1000.
    ASSERT_EQ(slices.size(), 143u);
    EXPECT_EQ(slices.back().X1, 994);
    EXPECT_EQ(slices.back().X2, 1000);
    EXPECT_EQ(form.RLArea->Text(), "447.6");
    EXPECT_EQ(form.NLabSliceWIdth->DisplayedText(), "7");
    EXPECT_EQ(form.RCErr->CrossHair1()->PosX(), 7);
    EXPECT_EQ(form.RCErr->PaintCount(), errorPaints) << "the error curve is not drawn again";
    ASSERT_EQ(form.RCErr->Items().Count(), int(errorCurve.size()));
    for (int i = 0; i < form.RCErr->Items().Count(); ++i)
        EXPECT_EQ(form.RCErr->Items()[i].Y1, errorCurve[size_t(i)].Y1);

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(form.SBarSliceWidth, &right);
    EXPECT_EQ(form.SBarSliceWidth->value(), 8) << "arrow keys move by one";
    // Page Up also moves by a single width here.
    QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(form.SBarSliceWidth, &pageUp);
    EXPECT_EQ(form.SBarSliceWidth->value(), 9) << "page keys by one too";
    // The area label matches the catalogue's own sum at width 9, formatted the same way.
    EXPECT_EQ(form.RLArea->Text(), FormatArea(AreaValue(LeftSum(1, 9, 0, 1000))));

    // Out of sight a chart never paints, so the count above proves nothing about the curve: in sight too.
    form.PageControl1->setCurrentIndex(1);
    // The paint count is taken again now that the error chart is in sight.
    const int shownPaints = form.RCErr->PaintCount();
    form.SBarSliceWidth->setValue(12);
    EXPECT_EQ(form.RCErr->CrossHair1()->PosX(), 12);
    EXPECT_EQ(form.RCErr->PaintCount(), shownPaints) << "only the crosshair moves";
}

// Once the error chart has been seen, the scrollbar still costs it nothing
// while its page is hidden; showing the page shows the crosshair where it is.
TEST_F(MainWindowTest, TheHiddenErrorChartCatchesUpWhenShown)
{
    form.PageControl1->setCurrentIndex(1);
    // Showing the error page once has painted it, so the image taken next is its state before the
    // width changes.
    form.PageControl1->setCurrentIndex(0);
    const QImage before = form.RCErr->ControlBitmap().Image().copy();
    for (int width : {60, 7})
        form.SBarSliceWidth->setValue(width);
    EXPECT_EQ(form.RCErr->ControlBitmap().Image(), before) << "nothing drawn out of sight";
    form.PageControl1->setCurrentIndex(1);
    // Reads the pixel four below the chart's top margin in the column of a given width, where the
    // crosshair is expected in navy.
    auto pixel = [this](int width) {
        const TPoint p = form.RCErr->WorldToPixel(1, width, 0);
        return form.RCErr->ControlBitmap().Canvas().Pixels(p.X, form.RCErr->MarginTop() + 4);
    };
    EXPECT_EQ(pixel(7), clNavy) << "the crosshair at the new width";
    EXPECT_NE(pixel(50), clNavy) << "and not at the old one";
    EXPECT_NE(pixel(60), clNavy);
}

TEST_F(MainWindowTest, TheSemicircleHasFlatSlicesOutsideAndAnOutline)
{
    // Function 3 is zero up to 100, so slices starting there are flat. The outline is one unfilled
    // blue ellipse whose X1 and X2 match the peak of 400 at 500.
    ClickFunction(3);
    EXPECT_EQ(form.FunctionIndex(), 3);
    for (const TGraphItem& slice : ItemsOf(*form.RC1, TGraphItem::Rectangle))
        if (slice.X1 <= 100) {
            EXPECT_EQ(slice.Y2, 0) << "slice at " << slice.X1;
        }
    const auto circles = ItemsOf(*form.RC1, TGraphItem::Ellipse);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].X1, 500);
    EXPECT_EQ(circles[0].X2, 400);
    EXPECT_TRUE(circles[0].NoFill);
    EXPECT_EQ(circles[0].Color, clBlue);
    EXPECT_EQ(form.RLSoll->Text(), "2513.3");
    EXPECT_EQ(form.RCErr->Scale1Y()->RangeLow(), -8);
}

TEST_F(MainWindowTest, ThePolynomialStartsAtTheOrigin)
{
    ClickFunction(4);
    const TDisplayList& items = form.RC1->Items();
    int start = 0;
    // Finds the curve's MoveTo. After it come exactly 1000 DrawTo points, for x from 1 to 1000.
    while (start < items.Count() && items[start].ItemKind != TGraphItem::MoveTo)
        ++start;
    ASSERT_LT(start, items.Count());
    EXPECT_EQ(items[start].X1, 0);
    EXPECT_EQ(items[start].Y1, 0);
    EXPECT_EQ(items.Count() - start - 1, 1000);
    EXPECT_EQ(items[start + 1].ItemKind, TGraphItem::DrawTo);
    EXPECT_NEAR(items[start + 1].Y1, 105.58601, 1e-9);
    EXPECT_EQ(items[start + 1].LineWidth, 2);
    EXPECT_EQ(form.RLSoll->Text(), "7325.5");
}

// The charts draw the catalogue's numbers: every slice, guide and curve point
// on the function, and every point of the error curve at the catalogue's
// percent error, for every function and a few widths.
TEST_F(MainWindowTest, BothChartsDrawTheCataloguesNumbers)
{
    // Every function, then several widths for each, including widths that do not divide 1000.
    for (int function = 0; function < FuncCount; ++function) {
        ClickFunction(function);
        const auto errorPoints = ItemsOf(*form.RCErr, TGraphItem::DrawTo);
        ASSERT_EQ(int(errorPoints.size()), MaxSliceWidth) << function;
        for (int width = MinSliceWidth; width <= MaxSliceWidth; ++width) {
            // Error point i holds width i + 1.
            const TGraphItem& point = errorPoints[size_t(width - 1)];
            EXPECT_EQ(point.X1, width);
            // Exact equality, so the chart must hold the catalogue's double, not a rounded value.
            EXPECT_EQ(point.Y1, PercentError(function, width)) << function << " at width " << width;
        }
        for (int width : {1, 7, 50, 133, 200}) {
            form.SBarSliceWidth->setValue(width);
            const auto slices = ItemsOf(*form.RC1, TGraphItem::Rectangle);
            const auto lines = ItemsOf(*form.RC1, TGraphItem::Line);
            // The count is 1000 over the width, rounded up: at 133 that is 7 full slices plus a
            // clipped one, 8.
            ASSERT_EQ(int(slices.size()), (1000 + width - 1) / width) << function << "/" << width;
            for (size_t i = 0; i < slices.size(); ++i) {
                EXPECT_EQ(slices[i].Y2, FuncValue(function, slices[i].X1));
                EXPECT_EQ(slices[i].X2, std::min(slices[i].X1 + width, 1000.0));
                // Guides pair with slices by index, so line i belongs to slice i.
                EXPECT_EQ(lines[i].X1, slices[i].X1) << "the guide stands on the slice's left edge";
                EXPECT_EQ(lines[i].Y2, slices[i].Y2);
            }
            for (const TGraphItem& point : ItemsOf(*form.RC1, TGraphItem::DrawTo))
                EXPECT_EQ(point.Y1, FuncValue(function, point.X1));
            // For a function drawn as a straight line, one extra line after the guides runs from x
            // 0 to x 1000.
            if (FuncCurveShape[size_t(function)] == TCurveShape::Line) {
                ASSERT_EQ(lines.size(), slices.size() + 1);
                const TGraphItem& curve = lines.back();
                EXPECT_EQ(curve.Y1, FuncValue(function, 0)) << function;
                EXPECT_EQ(curve.X2, 1000) << function;
                EXPECT_EQ(curve.Y2, FuncValue(function, 1000)) << function;
            }
        }
    }
    // The lesson's own figures, so that a formula wrong in both places shows too.
    ClickFunction(1);
    // Function 1 reaches 80 at x 1000, and its error at width 50 is the lesson table's -3.8889.
    EXPECT_EQ(ItemsOf(*form.RC1, TGraphItem::Line).back().Y2, 80);
    EXPECT_EQ(FormatFixed(1, 4, ItemsOf(*form.RCErr, TGraphItem::DrawTo)[49].Y1), "-3.8889");
}

// The ranges and colours of the lesson, stated here rather than read from the
// catalogue's tables, so that a changed number there shows.
TEST_F(MainWindowTest, EachFunctionHasTheLessonsRangesAndAnErrorCurveFromTheOrigin)
{
    const struct {
        double yHigh, errorLow, errorHigh;
    } lesson[] = {{10, -10, 10}, {100, -20, 0}, {100, 0, 20}, {760, -8, 8}, {2000, -20, 0}};
    for (int function = 0; function < FuncCount; ++function) {
        ClickFunction(function);
        const auto& expected = lesson[function];
        const DIdivaProps &x = *form.RC1->Scale1X(), &y = *form.RC1->Scale1Y();
        EXPECT_EQ((std::array{x.RangeLow(), x.RangeHigh(), y.RangeLow(), y.RangeHigh()}),
                  (std::array{0.0, 1000.0, 0.0, expected.yHigh}))
            << "function chart, function " << function;
        const DIdivaProps &widths = *form.RCErr->Scale1X(), &percents = *form.RCErr->Scale1Y();
        EXPECT_EQ((std::array{widths.RangeLow(), widths.RangeHigh(), percents.RangeLow(), percents.RangeHigh()}),
                  (std::array{0.0, 200.0, expected.errorLow, expected.errorHigh}))
            << "error chart, function " << function;
        const TDisplayList& curve = form.RCErr->Items();
        // 201 items: a MoveTo at the origin and one DrawTo per width.
        ASSERT_EQ(curve.Count(), 201);
        EXPECT_EQ(curve[0].ItemKind, TGraphItem::MoveTo);
        EXPECT_EQ(curve[0].X1, 0);
        EXPECT_EQ(curve[0].Y1, 0) << "the error curve starts at (0, 0)";
        for (int i = 0; i < curve.Count(); ++i)
            ASSERT_EQ(curve[i].Color, clRed) << "error curve item " << i;
    }
}

TEST_F(MainWindowTest, TheExitButtonClosesTheWindow)
{
    ASSERT_TRUE(form.isVisible());
    form.SBExit->click();
    EXPECT_FALSE(form.isVisible());
}

// A window outside the fixture, so nothing has painted before the checks; WA_DontShowOnScreen lets
// show paint without a screen.
TEST(MainWindowStartTest, ChartsPaintFirstWhenTheWindowIsShown)
{
    TFrmAbout about;
    TForm1 form(&about);
    EXPECT_EQ(form.RC1->PaintCount(), 0);
    EXPECT_EQ(form.RCErr->PaintCount(), 0);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    EXPECT_EQ(form.RC1->PaintCount(), 1) << "one paint for the first showing with the curve drawn";
    EXPECT_EQ(form.RCErr->PaintCount(), 0) << "the error chart's tab is not shown yet";
    form.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(form.RCErr->PaintCount(), 1);
}

// Web and mail links reach the shell unchanged; no other link opens anything,
// so a document can never make a click run a local file.
TEST_F(MainWindowTest, OnlyWebAndMailLinksReachTheShell)
{
    // Scheme case does not matter, and an address with spaces and escapes must reach the shell
    // exactly as given.
    const QStringList opens = {"https://example.org/a b?c=1&d=%41", "HTTP://example.org/", "mailto:teacher@example.org"};
    const QStringList refused = {"file:///bin/sh", "javascript:alert(1)", "smb://server/share", "data:text/html,x",
                                 "/usr/bin/xterm"};
    // Every link counts as handled, so the viewer never follows one itself. The plain path and the
    // two relative names are refused without a box.
    for (const QString& link : opens + refused + QStringList{"x.html", "lesson"}) {
        bool handled = false;
        form.HTMLViewHotSpotClick(form.HTMLView, link, handled);
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(opened, opens);
    ASSERT_EQ(boxes.size(), 4) << "a box for each link with another scheme";
    EXPECT_TRUE(boxes[0].contains("\"file\""));
    EXPECT_TRUE(boxes[1].contains("\"javascript\""));
    // A click on a file link inside the viewer opens nothing either.
    form.HTMLView->LoadFromString(QStringLiteral("<p><a href=\"file:///bin/sh\">x</a></p>"));
    form.HTMLView->ClickLink(QStringLiteral("file:///bin/sh"));
    EXPECT_EQ(opened, opens);
}

TEST_F(MainWindowTest, SnapshotShowsWhatTheWindowShows)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("window.png");
    // The built program draws function 1 at width 50 on its second tab, the page the window shows
    // at index 1.
    const int status = QProcess::execute(QStringLiteral(QUADRILO_BINARY),
                                         {"--snapshot", file, "--function", "1", "--width", "50", "--tab", "2"});
    ASSERT_EQ(status, 0);
    const QImage snapshot(file);
    ASSERT_EQ(snapshot.size(), QSize(729, 621));
    form.PageControl1->setCurrentIndex(1);
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The crosshair column at width 50 and a point of the error curve.
    const QPoint chartOrigin = form.RCErr->mapTo(&form, QPoint(0, 0));
    const TPoint crossHair = form.RCErr->WorldToPixel(1, 50, -10);
    const TPoint curve = form.RCErr->WorldToPixel(1, 1, form.RCErr->Items()[1].Y1);
    // The crosshair point, the pixel below it and the curve's first point must match between
    // picture and window.
    for (const TPoint& p : {crossHair, curve, TPoint{crossHair.X, crossHair.Y + 1}}) {
        const QPoint at = chartOrigin + QPoint(p.X, p.Y);
        EXPECT_EQ(snapshot.pixel(at), window.pixel(at)) << at.x() << "," << at.y();
    }
    EXPECT_EQ(QRgbToColor(window.pixel(chartOrigin + QPoint(crossHair.X, 25))), clNavy) << "a dash of the crosshair";
    // Width 0 is refused with status 2.
    EXPECT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--snapshot", file, "--width", "0"}), 2);
}

// A picture shows the window as it looks with the pointer elsewhere, even when
// the pointer rests on a flat button, which it would raise on the screen.
TEST_F(MainWindowTest, PicturesDoNotShowWhereThePointerIs)
{
    // A point over no control, where hovering changes nothing.
    const QPoint neutral = form.Panel2->mapTo(&form, QPoint(90, 500)); // below the displays
    QTest::mouseMove(&form, neutral);
    const QImage reference = form.grab().toImage();
    for (QWidget* under : std::initializer_list<QWidget*>{form.SBExit, form.SBAbout, form.SBarSliceWidth}) {
        QTest::mouseMove(under, under->rect().center());
        ASSERT_TRUE(under->underMouse()) << under->objectName().toStdString();
        // Only the Exit button is checked for a raised look on the screen.
        if (under == form.SBExit) {
            EXPECT_NE(form.grab().toImage(), reference) << "on the screen the button is raised";
        }
        // WindowPicture of the hovered window must equal the grab taken with the pointer away.
        EXPECT_EQ(WindowPicture(form), reference) << under->objectName().toStdString();
        QTest::mouseMove(&form, neutral);
    }
}

TEST_F(MainWindowTest, TheRadioItemsAreAPropertyForTheTranslator)
{
    // RGFuncItems holds the radio items' keys, such as LX_semicircle, and setting it replaces
    // them.
    EXPECT_EQ(form.property("RGFuncItems").toStringList().value(3), "LX_semicircle");
    form.setProperty("RGFuncItems", QStringList{"a", "b", "c", "d", "e"});
    EXPECT_EQ(form.RGFuncItems().value(4), "e");
}

} // namespace
