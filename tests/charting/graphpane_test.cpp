/*
 * Tests of the chart pane: how its list of graph items grows and clears, what drawing state each
 * item keeps, how charts share one list, when the pane paints, and how layers map world values to
 * pixels, keep their ranges, follow joined layers and take standard layouts. Most tests use the
 * GraphPaneTest fixture, which builds a pane in a parent shown off the screen and collects every
 * message box text in order. PaintCount is the common measure throughout: a test reads it before
 * and after a call to tell whether that call painted, and how often.
 */
#include "charting/axisruler.h"
#include "charting/graphpane.h"
#include "charting/qlberrors.h"
#include "platform/dialogs.h"

#include <QMetaProperty>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// A chart inside a parent that is shown without reaching the screen, so that it paints.
class GraphPaneTest : public testing::Test {
protected:
    // The initializer takes the address of window, so window must stay declared before chart among
    // the members; members are built in declaration order.
    GraphPaneTest() : chart(new TGraphPane(&window))
    {
        // Message boxes go to a lambda that only records their texts, so refusals can be checked
        // without a dialog; the handler that was in place is kept and put back by the destructor.
        previousHandler = SetMessageBoxHandler([this](TMessageBoxKind, const QString& text) { messages << text; });
        // Shown but never drawn on the screen: the pane counts as shown, and so may paint, which
        // it does not do before its first showing.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
    }
    ~GraphPaneTest() override { SetMessageBoxHandler(previousHandler); }

    QWidget window;
    TGraphPane* chart;
    // Texts in the order they arrived; tests read them with value(n), which gives an empty string
    // for an index not yet reached, so a missing message fails the comparison instead of crashing.
    QStringList messages;
    TMessageBoxHandler previousHandler;
};

// Capacity is 0 after a clear, the first append allocates one AllocSize step (1000 by default),
// and the 1001st item adds a second step, to 2000.
TEST_F(GraphPaneTest, ListGrowsByAllocSizeAndClearsToNothing)
{
    chart->ClearGraf();
    EXPECT_EQ(chart->Items().Count(), 0);
    EXPECT_EQ(chart->Items().Capacity(), 0);
    chart->MoveTo(0, 0);
    EXPECT_EQ(chart->Items().Capacity(), 1000);
    // Items 1 to 999 after the MoveTo fill the list to exactly 1000, so its capacity does not
    // change yet.
    for (int i = 1; i < 1000; ++i)
        chart->DrawTo(i, -i);
    EXPECT_EQ(chart->Items().Capacity(), 1000);
    chart->DrawTo(1000, -1000);
    EXPECT_EQ(chart->Items().Count(), 1001);
    EXPECT_EQ(chart->Items().Capacity(), 2000);
    EXPECT_EQ(chart->Items()[999].X1, 999);
    EXPECT_EQ(chart->Items()[999].Y1, -999);
    EXPECT_EQ(chart->Items()[0].ItemKind, TGraphItem::MoveTo);

    // Both 0 and 1000001 are refused and leave the step at 1000; the next call's 7 is taken.
    chart->SetAllocSize(0);
    chart->SetAllocSize(1000001);
    EXPECT_EQ(chart->AllocSize(), 1000);
    chart->SetAllocSize(7);
    // The clear gives up the memory, so the next append allocates at the new step of 7.
    chart->ClearGraf();
    chart->Line(0, 0, 1, 1);
    EXPECT_EQ(chart->Items().Capacity(), 7);
}

// Each item copies the pane's drawing state at the moment it is appended; later changes to that
// state reach only later items.
TEST_F(GraphPaneTest, ItemsKeepTheDrawingStateOfTheirAppend)
{
    chart->SetDataColor(clRed);
    chart->SetFillColor(clBlue);
    chart->SetPenStyle(psDot);
    chart->SetLineWidth(2);
    chart->SetClassDefault(7);
    // A class of 255 is ignored, so 7 stays the class default.
    chart->SetClassDefault(255);
    chart->NoFill = true;
    chart->Rectangle(1, 2, 3, 4);
    chart->NoFill = false;
    chart->SetDataColor(clGreen);
    chart->Ellipse(5, 6, 7, 8);
    chart->DrawTo(9, 9);

    const TGraphItem& rectangle = chart->Items()[0];
    EXPECT_EQ(rectangle.ItemKind, TGraphItem::Rectangle);
    EXPECT_EQ(rectangle.Color, clRed) << "a later DataColor does not reach it";
    EXPECT_EQ(rectangle.FillColor, clBlue);
    EXPECT_EQ(rectangle.PenStyle, psDot);
    EXPECT_EQ(rectangle.LineWidth, 2);
    EXPECT_EQ(rectangle.ItemClass, 7) << "class 255 was ignored";
    EXPECT_TRUE(rectangle.NoFill);
    // Layer 1 although DataLayer was never set here.
    EXPECT_EQ(rectangle.Layer, 1);
    EXPECT_EQ(rectangle.X2, 3);
    const TGraphItem& ellipse = chart->Items()[1];
    EXPECT_EQ(ellipse.ItemKind, TGraphItem::Ellipse);
    EXPECT_EQ(ellipse.Color, clGreen);
    EXPECT_FALSE(ellipse.NoFill);
    EXPECT_EQ(ellipse.Y2, 8);
    EXPECT_EQ(chart->Items()[2].ItemKind, TGraphItem::DrawTo);
}

// Compares twelve fields of each pair of items as tuples; the four-iterator std::equal also
// returns false when the lists differ in length.
bool SameItems(const TDisplayList& a, const TDisplayList& b)
{
    auto fields = [](const TGraphItem& i) {
        return std::tuple(i.X1, i.Y1, i.X2, i.Y2, i.Color, i.FillColor, i.PenStyle, i.LineWidth, i.ItemClass,
                          i.ItemKind, i.Layer, i.NoFill);
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const TGraphItem& x, const TGraphItem& y) { return fields(x) == fields(y); });
}

// Many draw-tos in one call against as many DrawTo calls: the same items with
// the same drawing state, the same capacity steps, and after a clear a shorter
// list of only its own items (the list's memory is written over, not rebuilt).
TEST_F(GraphPaneTest, DrawToPointsAppendsWhatDrawToDoes)
{
    // The reference chart, fed by single DrawTo calls while chart gets the same points from one
    // DrawToPoints call.
    TGraphPane* oneByOne = new TGraphPane(&window);
    struct TCase {
        int allocSize, before, count;
    } cases[] = {{1000, 1, 1000}, {7, 0, 7}, {3, 2, 0}, {3, 2, -4}, {1, 0, 1}, {7, 6, 30}, {7, 3, 4}, {7, 3, 5}};
    // Both panes get the same state, including a fill colour and NoFill, which a draw-to must not
    // take over.
    for (TGraphPane* c : {chart, oneByOne}) {
        c->SetDataColor(clRed);
        c->SetFillColor(clBlue);
        c->SetPenStyle(psDash);
        c->SetLineWidth(3);
        c->SetClassDefault(9);
        c->DataLayer = 4;
        c->NoFill = true;
    }
    for (const TCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "AllocSize " << t.allocSize << ", " << t.before << " items before, "
                                        << t.count << " points");
        auto pointOf = [](int i) { return std::pair{0.5 * i, 100.0 - i}; };
        for (TGraphPane* c : {chart, oneByOne}) {
            // The step is set before the clear, so the first append after it allocates at this
            // case's size.
            c->SetAllocSize(t.allocSize);
            c->ClearGraf();
            for (int i = 0; i < t.before; ++i)
                c->Line(i, i, -i, -i);
        }
        chart->DrawToPoints(t.count, pointOf);
        for (int i = 0; i < t.count; ++i) {
            const auto [x, y] = pointOf(i);
            oneByOne->DrawTo(x, y);
        }
        // The max covers the negative count, which must leave the two lines alone rather than
        // remove any.
        EXPECT_EQ(chart->Items().Count(), std::max(t.before + t.count, t.before));
        EXPECT_EQ(chart->Items().Count(), oneByOne->Items().Count());
        EXPECT_EQ(chart->Items().Capacity(), oneByOne->Items().Capacity());
        EXPECT_TRUE(SameItems(chart->Items(), oneByOne->Items()));
    }
    // After the last case, {7, 3, 5}, items 0 to 2 are the lines and item 3 is the first draw-to,
    // at pointOf(0) = (0, 100).
    const TGraphItem& first = chart->Items()[3];
    EXPECT_EQ(chart->Items()[2].ItemKind, TGraphItem::Line);
    EXPECT_EQ(first.ItemKind, TGraphItem::DrawTo);
    EXPECT_EQ(first.X1, 0);
    EXPECT_EQ(first.Y1, 100);
    EXPECT_EQ(first.Color, clRed);
    // The blue fill colour and NoFill set above are not in the item: a draw-to gets the default
    // fill of a fresh TGraphItem and NoFill false.
    EXPECT_EQ(first.FillColor, TGraphItem{}.FillColor) << "a draw-to takes no fill";
    EXPECT_FALSE(first.NoFill);
    EXPECT_EQ(first.Layer, 4);

    TGraphPane* sharer = new TGraphPane(&window);
    // The sharer uses chart's list, so a batch appended by DrawToPoints must show in its count as
    // well.
    sharer->SetUseDataOf(chart);
    chart->DrawToPoints(2, [](int i) { return std::pair{double(i), 1.0}; });
    EXPECT_EQ(sharer->Items().Count(), chart->Items().Count()) << "a chart sharing the list sees them";
}

// A point function that appends to the chart itself, enough to move the list's
// memory, or that makes the chart share another's list: the draw-tos come first
// and whole, nothing is written where the list no longer is.
TEST_F(GraphPaneTest, DrawToPointsOutlastsAPointFunctionThatChangesTheList)
{
    // At i == 1 the point function appends 5000 lines, far past the first 1000 slots, so the
    // list's memory moves while the batch is still running.
    chart->DrawToPoints(3, [&](int i) {
        if (i == 1)
            for (int k = 0; k < 5000; ++k)
                chart->Line(k, k, -k, -k);
        return std::pair{double(i), -1.0 - i};
    });
    // Three draw-tos and 5000 lines, with the draw-tos at indices 0 to 2 and the lines after them.
    ASSERT_EQ(chart->Items().Count(), 5003);
    for (int i = 0; i < 3; ++i) {
        const TGraphItem& item = chart->Items()[i];
        EXPECT_EQ(std::tuple(item.ItemKind, item.X1, item.Y1), std::tuple(TGraphItem::DrawTo, double(i), -1.0 - i))
            << "draw-to " << i;
    }
    EXPECT_EQ(chart->Items()[3].ItemKind, TGraphItem::Line);
    EXPECT_EQ(chart->Items()[5002].X1, 4999);
    // 5003 items in steps of 1000 round up to 6000.
    EXPECT_EQ(chart->Items().Capacity(), 6000);

    TGraphPane* other = new TGraphPane(&window);
    other->MoveTo(7, 7);
    // The first call of the point function makes chart share other's list before any point is
    // appended.
    chart->DrawToPoints(2, [&](int i) {
        if (i == 0)
            chart->SetUseDataOf(other);
        return std::pair{0.0, 0.0};
    });
    // Only other's MoveTo is there: none of the two draw-tos landed in the list chart now uses.
    EXPECT_EQ(chart->Items().Count(), 1) << "the list now is the other chart's";
    EXPECT_EQ(chart->Items()[0].X1, 7);
}

// An item of the list appended to it again while the list grows: the copy is
// taken before its slot moves.
TEST(DisplayListTest, AnItemOfTheListItselfIsAppendedWhole)
{
    // Each append passes list[0], a reference into the list's own storage.
    TDisplayList list;
    list.Append(TGraphItem{.X1 = 3, .Y1 = 4, .ItemKind = TGraphItem::DrawTo}, 1);
    for (int i = 0; i < 200; ++i)
        list.Append(list[0], 1);
    ASSERT_EQ(list.Count(), 201);
    for (const TGraphItem& item : list)
        ASSERT_EQ(std::tuple(item.X1, item.Y1, item.ItemKind), std::tuple(3.0, 4.0, TGraphItem::DrawTo));
    // Capacity equals the count of 201, so the storage was allocated again as the list grew, and
    // each copy still came out whole.
    EXPECT_EQ(list.Capacity(), 201);
}

// Two suppressions are ended by one release, and a release paints once only if it ended a
// suppression.
TEST_F(GraphPaneTest, SuppressPaintIsAFlagNotACounter)
{
    int paints = chart->PaintCount();
    // Nothing was suppressed, so this release must not paint.
    chart->SuppressPaint(false);
    EXPECT_EQ(chart->PaintCount(), paints) << "it was not suppressed";
    chart->SuppressPaint(true);
    chart->SuppressPaint(true);
    chart->MoveTo(1, 1);
    chart->SetRange(1, 0, 0, 10, 10);
    // Neither the append nor the range change painted while suppressed.
    EXPECT_EQ(chart->PaintCount(), paints);
    chart->SuppressPaint(false);
    EXPECT_EQ(chart->PaintCount(), paints + 1);
    EXPECT_FALSE(chart->PaintSuppressed());

    paints = chart->PaintCount();
    chart->SetDataColor(clRed);
    chart->DrawTo(2, 2);
    EXPECT_EQ(chart->PaintCount(), paints) << "appends and drawing state never paint";
}

// A Paint while hidden is dropped, and one while loading is held until Loaded, which paints once.
TEST_F(GraphPaneTest, PaintWaitsWhileHiddenOrLoading)
{
    const int paints = chart->PaintCount();
    chart->hide();
    chart->Paint();
    EXPECT_EQ(chart->PaintCount(), paints);
    chart->show();
    chart->BeginLoading();
    chart->Paint();
    EXPECT_EQ(chart->PaintCount(), paints);
    chart->Loaded();
    EXPECT_EQ(chart->PaintCount(), paints + 1);
}

// A second pane uses the first's list, appends from either show in both, a third that asks a
// sharer ends at the owner, and a pane that stops sharing keeps a copy of what it saw.
TEST_F(GraphPaneTest, ChartsShareOneListBothWays)
{
    TGraphPane* second = new TGraphPane(&window);
    chart->MoveTo(1, 1);
    second->SetUseDataOf(chart);
    EXPECT_EQ(second->Items().Count(), 1);
    second->DrawTo(2, 2);
    chart->DrawTo(3, 3);
    EXPECT_EQ(chart->Items().Count(), 3);
    EXPECT_EQ(second->Items().Count(), 3);
    EXPECT_EQ(second->Items()[1].X1, 2);

    TGraphPane* third = new TGraphPane(&window);
    third->SetUseDataOf(second);
    // Asking for second gives chart: a sharer's own owner is taken, so groups are never chained.
    EXPECT_EQ(third->UseDataOf(), chart) << "sharing is one level deep";
    chart->ClearGraf();
    EXPECT_EQ(third->Items().Count(), 0);

    chart->MoveTo(4, 4);
    second->SetUseDataOf(nullptr);
    // Only third is left in chart's group once second stops sharing.
    EXPECT_EQ(chart->DataSharers().size(), 1u);
    chart->DrawTo(5, 5);
    // second holds the MoveTo(4, 4) it saw when it left, and not the DrawTo(5, 5) that came after.
    EXPECT_EQ(second->Items().Count(), 1) << "a chart that stops sharing keeps what it saw";
    EXPECT_EQ(third->Items().Count(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

// Each refusal shows a message and leaves the sharing as it was.
TEST_F(GraphPaneTest, SharingRefusalsChangeNothing)
{
    chart->SetUseDataOf(chart);
    EXPECT_EQ(messages.value(0), "GraphPane: Cannot share data with myself");
    EXPECT_EQ(chart->UseDataOf(), nullptr);

    std::vector<TGraphPane*> sharers;
    for (int i = 0; i < 5; ++i) {
        sharers.push_back(new TGraphPane(&window));
        sharers.back()->SetUseDataOf(chart);
    }
    // The group holds four sharers; the fifth request is refused with the second message.
    EXPECT_EQ(chart->DataSharers().size(), 4u);
    EXPECT_EQ(sharers[4]->UseDataOf(), nullptr);
    EXPECT_EQ(messages.value(1), "GraphPane: Max. number of data shares exceeded");

    // A sharer of the full group asking through another sharer ends at the same owner, whose group is full.
    const std::vector<TCustomGraphPane*> group = chart->DataSharers();
    // sharers[1] belongs to chart, so the request goes to chart, whose group is full even though
    // sharers[0] is already in it.
    sharers[0]->SetUseDataOf(sharers[1]);
    EXPECT_EQ(messages.value(2), "GraphPane: Max. number of data shares exceeded");
    EXPECT_EQ(chart->DataSharers(), group);
    sharers[0]->SetUseDataOf(chart);
    EXPECT_EQ(messages.size(), 3) << "asking for the chart it already uses does nothing";

    TGraphPane other(&window);
    chart->SetUseDataOf(&other);
    EXPECT_EQ(messages.value(3), "GraphPane: Cannot use foreign data. Other GraphPanes are using my own data.");
    EXPECT_EQ(chart->UseDataOf(), nullptr);

    // With one place free, the same request is granted, and sharers[0] stays in the group once:
    // three sharers, not four.
    sharers[3]->SetUseDataOf(nullptr);
    sharers[0]->SetUseDataOf(sharers[1]);
    EXPECT_EQ(messages.size(), 4) << "in a group with room the same request is granted";
    EXPECT_EQ(sharers[0]->UseDataOf(), chart);
    EXPECT_EQ(chart->DataSharers().size(), 3u);
}

// With margins 50, 20, 20 and 40, a 538 x 517 pane has its data area from x 50 to 518 and from y
// 20 to 477, with y growing upwards in world values.
TEST_F(GraphPaneTest, MapsWorldToPixelsPerLayer)
{
    chart->SetBounds(0, 0, 538, 517);
    chart->SetRange(1, 0, 0, 1000, 10);
    EXPECT_EQ(chart->WorldToPixel(1, 0, 0), (TPoint{50, 477}));
    EXPECT_EQ(chart->WorldToPixel(1, 1000, 10), (TPoint{518, 20}));
    EXPECT_EQ(chart->WorldToPixel(0, 1000, 10), (TPoint{518, 20})) << "layer clamped to 1";
    const TWorldPoint origin = chart->PixelToWorld(1, 50, 477);
    EXPECT_NEAR(origin.X, 0, 1e-12);
    EXPECT_NEAR(origin.Y, 0, 1e-12);
    // Out-of-range results are clamped to the largest int; -1e300 lies below the area, which is a
    // large pixel y, so it clamps the same way.
    EXPECT_EQ(chart->WorldToPixel(1, 1e300, -1e300), (TPoint{2147483647, 2147483647}));
    // A NaN value maps to pixel 0.
    EXPECT_EQ(chart->WorldToPixel(1, std::nan(""), 0).X, 0);

    chart->SetRange(2, 1, 0, 1000, 10);
    chart->ScaleX(2)->SetLogarithmic(true);
    EXPECT_EQ(chart->WorldToPixel(2, 1, 0).X, 50);
    // The log of 0 on an ascending axis lands at pixel 0, and on a descending one at 538, the full
    // width.
    EXPECT_EQ(chart->WorldToPixel(2, 0, 0).X, 0) << "log of 0 on an ascending axis";
    chart->SetRange(2, 1000, 0, 1, 10);
    EXPECT_EQ(chart->WorldToPixel(2, 0, 0).X, 538) << "and on a descending one";
}

// Equal ends are moved apart by 5e-11 each way; a layer outside 0 to 16 or a NaN or infinite end
// leaves the range as it was.
TEST_F(GraphPaneTest, SetRangeWidensEqualEndsAndIgnoresBadCalls)
{
    chart->SetRange(1, 5, 0, 5, 10);
    EXPECT_DOUBLE_EQ(chart->ScaleX(1)->RangeLow(), 5 - 5e-11);
    EXPECT_DOUBLE_EQ(chart->ScaleX(1)->RangeHigh(), 5 + 5e-11);
    EXPECT_EQ(chart->RulerX(1)->RangeHigh(), chart->ScaleX(1)->RangeHigh()) << "copied into the ruler";

    chart->SetRange(17, 0, 0, 1, 1);
    chart->SetRange(-1, 0, 0, 1, 1);
    chart->SetRange(1, 0, std::nan(""), 1, 1);
    chart->SetRange(1, 0, 0, std::numeric_limits<double>::infinity(), 1);
    EXPECT_DOUBLE_EQ(chart->ScaleX(1)->RangeLow(), 5 - 5e-11);

    // Layer 0 applies the range to all 16 layers.
    chart->SetRange(0, -1, -2, 3, 4);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(chart->ScaleX(n)->RangeLow(), -1) << n;
        EXPECT_EQ(chart->ScaleY(n)->RangeHigh(), 4) << n;
    }
}

// Joining copies the controller's x range to the joined layer at once, and every later range of
// the controller; a range asked for a joined layer keeps its x and takes only its y.
TEST_F(GraphPaneTest, JoinedLayersFollowTheirController)
{
    TJointLayers& joints = *chart->JointLayers();
    chart->SetRange(2, 0, 50, 1, 60);
    chart->SetRange(1, 0, 0, 5, 5);
    joints.SetL02xControlledBy(1);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 5);
    chart->SetRange(1, 0, 0, 10, 10);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 10) << "x follows layer 1";
    EXPECT_EQ(chart->ScaleY(2)->RangeHigh(), 60) << "y stays";
    chart->SetRange(2, 100, 0, 200, 1);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 10) << "a request for a joined x is ignored";
    EXPECT_EQ(chart->ScaleY(2)->RangeHigh(), 1);

    struct Refusal {
        std::function<void()> call;
        const char* message;
    };
    // Each refusal throws EQLBGraphPaneError, with a text naming the layers involved.
    const Refusal refusals[] = {
        {[&] { joints.SetL01xControlledBy(3); }, "Layer 1 is joined by other layers (2)"},
        {[&] { joints.SetL03xControlledBy(2); }, "Destination layer 2 is already joined"},
        {[&] { joints.SetL03xControlledBy(17); }, "Destination layer 17 is out of range"},
        {[&] { joints.SetL03xControlledBy(0); }, "Destination layer 0 is out of range"},
    };
    for (const Refusal& refusal : refusals) {
        try {
            refusal.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error for " << refusal.message;
        } catch (const EQLBGraphPaneError& error) {
            EXPECT_STREQ(error.what(), refusal.message);
        }
    }
    joints.SetL04xControlledBy(1);
    try {
        joints.SetL01xControlledBy(5);
        ADD_FAILURE();
    } catch (const EQLBError& error) {
        EXPECT_STREQ(error.what(), "Layer 1 is joined by other layers (2, 4)");
    }
    // The refused call left layer 1 controlled by itself.
    EXPECT_EQ(joints.L01xControlledBy(), 1);

    const int paints = chart->PaintCount();
    // A layer controlled by itself is free again; it keeps the range it had and does not paint.
    joints.SetL02xControlledBy(2);
    EXPECT_EQ(joints.L02xControlledBy(), 2);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 10) << "freed without a range change";
    EXPECT_EQ(chart->PaintCount(), paints) << "and without a notification";
}

// Defaults of a new pane: each layer's colours, ruler types that alternate between odd and even
// layers, positions, only layer 1's axes visible, and a size of 280 x 200.
TEST_F(GraphPaneTest, LayersGetTheirColoursRulerTypesAndPositions)
{
    EXPECT_EQ(chart->ScaleX(10)->ColorScale(), clRed);
    EXPECT_EQ(chart->ScaleY(16)->ColorScale(), clWhite);
    EXPECT_EQ(chart->ScaleX(5)->ScaleType(), sctXT);
    EXPECT_EQ(chart->ScaleX(6)->ScaleType(), sctXB);
    EXPECT_EQ(chart->ScaleY(5)->ScaleType(), sctYR);
    EXPECT_EQ(chart->ScaleY(6)->ScaleType(), sctYL);
    EXPECT_EQ(chart->ScaleX(6)->ScalePos(), 60);
    EXPECT_EQ(chart->ScaleY(7)->ScalePos(), 150);
    // Layer 0 is not a layer; the pane hands back layer 1's description.
    EXPECT_EQ(chart->ScaleX(0), chart->ScaleX(1)) << "an unknown layer yields layer 1";
    EXPECT_TRUE(chart->ScaleX(1)->Visible());
    EXPECT_TRUE(chart->ScaleY(1)->Visible());
    EXPECT_FALSE(chart->ScaleX(2)->Visible());
    EXPECT_EQ(chart->width(), 280);
    EXPECT_EQ(chart->height(), 200);
}

// The default layout has margins 50, 20, 20 and 40; a standard layout changes the margins, caption
// positions, anchors and which axes are shown and where.
TEST_F(GraphPaneTest, StandardLayoutsSetMarginsAndAxes)
{
    EXPECT_EQ((std::array{chart->MarginLeft(), chart->MarginRight(), chart->MarginTop(), chart->MarginBottom()}),
              (std::array{50, 20, 20, 40}));
    EXPECT_EQ(chart->CaptionPosY(), -16);
    EXPECT_EQ(chart->ScaleY(1)->CaptionAlignment(), taLeftJustify);

    chart->SetStandardLayout(rcl_X2Both_Y2Both);
    EXPECT_EQ((std::array{chart->MarginLeft(), chart->MarginRight(), chart->MarginTop(), chart->MarginBottom()}),
              (std::array{50, 50, 48, 40}));
    EXPECT_EQ(chart->CaptionPosY(), -46);
    EXPECT_EQ(chart->CaptionAnchorHoriz(), cahChartCenter);
    EXPECT_TRUE(chart->ScaleX(2)->Visible());
    EXPECT_EQ(chart->ScaleX(2)->ScaleLocation(), slTop);
    EXPECT_EQ(chart->ScaleX(2)->ScaleType(), sctXB);
    EXPECT_EQ(chart->ScaleX(2)->CaptionPosY(), -24);
    EXPECT_EQ(chart->ScaleY(2)->ScaleLocation(), slRight);
    EXPECT_EQ(chart->ScaleY(2)->CaptionAlignment(), taLeftJustify);
    EXPECT_EQ(chart->ScaleY(1)->CaptionPosY(), -40);
    EXPECT_FALSE(chart->ScaleY(3)->Visible());
    EXPECT_EQ(chart->ScaleY(3)->CaptionPosY(), -23);

    // A layout with four left axes widens the left margin to 200 to make room for them.
    chart->SetStandardLayout(rcl_X1Bottom_Y4Left);
    EXPECT_EQ(chart->MarginLeft(), 200);
    EXPECT_EQ(chart->ScaleY(4)->ScalePos(), 150);
    EXPECT_TRUE(chart->ScaleY(4)->Visible());
    EXPECT_FALSE(chart->ScaleX(2)->Visible());
}

// With bounds 538 x 517 and this layout's margins, each ruler's margin puts its axis line on the
// edge of the data area, and the high end of x maps to pixel 488.
TEST_F(GraphPaneTest, RulersSitOnTheEdgesOfTheDataArea)
{
    chart->SetBounds(0, 0, 538, 517);
    chart->SetStandardLayout(rcl_X1Bottom_Y2Both);
    // Bottom x axis (sctXT) at y = H - MB; left y axis (sctYR) at x = ML; right one (sctYL) at W - MR.
    EXPECT_EQ(chart->RulerX(1)->MarginTop(), 517 - 40);
    EXPECT_EQ(chart->RulerY(1)->width() - chart->RulerY(1)->MarginRight() - 1, 50);
    EXPECT_EQ(chart->RulerY(2)->MarginLeft(), 538 - 50);
    EXPECT_EQ(chart->RulerX(1)->ValueToPixel(chart->ScaleX(1)->RangeHigh()), 538 - 50);
}

// Bounds too small for the margins are raised, to 150 x 80 here, leaving a data area of 81 x 21,
// since both edges count (150 - 50 - 20 + 1).
TEST_F(GraphPaneTest, SizeIsRaisedToWhatTheMarginsNeed)
{
    chart->SetBounds(0, 0, 100, 50);
    EXPECT_EQ(chart->width(), 150);
    EXPECT_EQ(chart->height(), 80);
    EXPECT_EQ(chart->DataAreaSize().width(), 81);
    EXPECT_EQ(chart->DataAreaSize().height(), 21);
    chart->SetBounds(0, 0, 150, 200);
    chart->SetShadowWidth(40);
    // A shadow width of 40 is cut to 32, which is then taken from both sides of the data area.
    EXPECT_EQ(chart->ShadowWidth(), 32);
    EXPECT_EQ(chart->DataAreaSize().width(), 150 - 50 - 20 - 32 + 1);
    EXPECT_EQ(chart->DataAreaSize().height(), 200 - 20 - 40 - 32 + 1);
}

// Isometry sets y to as many world units per pixel as x has: with 261 units over 261 pixels y
// spans 201 units, and 522 units make 2 per pixel, so y spans 402 from its low end of 10;
// switching it off keeps the range.
TEST_F(GraphPaneTest, IsometricMakesYFollowX)
{
    chart->SetBounds(0, 0, 330, 260); // data area 261 x 201
    chart->SetRange(1, 0, 0, 261, 1);
    chart->SetIsometric(true);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 201);
    chart->SetRange(1, 0, 10, 522, 11);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 10 + 402);
    chart->SetIsometric(false);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 10 + 402);
}

// Edits of a description apply the ranges as they stand: isometry is made by
// SetRange, margins, resizing and switching it on, not by every axis edit.
TEST_F(GraphPaneTest, AxisEditsOfAnIsometricChartKeepTheirRanges)
{
    chart->SetBounds(0, 0, 330, 260);
    chart->SetRange(1, 0, 0, 261, 1);
    chart->SetIsometric(true);
    chart->ScaleY(1)->SetRangeHigh(50);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 50);
    chart->ScaleX(1)->SetCaption("x");
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 50) << "a caption leaves the y range alone";
    chart->ScaleX(1)->SetRangeHigh(130.5);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 50);
    EXPECT_DOUBLE_EQ(chart->ScaleX(1)->RangeHigh(), 130.5);
    chart->SetRange(1, 0, 0, 261, 1);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 201) << "SetRange still makes it isometric";
    chart->ScaleY(1)->SetRangeHigh(50);
    chart->SetIsometric(true);
    EXPECT_DOUBLE_EQ(chart->ScaleY(1)->RangeHigh(), 201) << "switching it on again makes it isometric again";
}

// The 300 x 200 pane's data area, 50 to 280 by 20 to 160, is filled with the chart colour inside
// its black frame, and the margin has the button face colour.
TEST_F(GraphPaneTest, PaintComposesTheDataAreaIntoTheControl)
{
    chart->SetBounds(0, 0, 300, 200);
    chart->SetChartColor(clYellow);
    chart->ClearGraf();
    chart->Paint();
    const TCanvas& canvas = chart->ControlBitmap().Canvas();
    EXPECT_EQ(canvas.Pixels(51, 21), clYellow);
    EXPECT_EQ(canvas.Pixels(279, 159), clYellow);
    EXPECT_EQ(canvas.Pixels(50, 20), clBlack) << "the chart frame";
    EXPECT_EQ(canvas.Pixels(280, 160), clBlack);
    EXPECT_EQ(canvas.Pixels(290, 5), ColorToRGB(clBtnFace));
}

// The description's own setters reject bad values and call OnChange only when something changed.
TEST(AxisDescriptionTest, SettersValidateTheirValues)
{
    DIdivaPropsHoriz scale;
    int changes = 0;
    scale.OnChange = [&changes](QObject*) { ++changes; };
    // A MinRange of 4 widens the range about its centre of 0.5, to -1.5 .. 2.5.
    scale.SetMinRange(4);
    EXPECT_EQ(scale.RangeLow(), -1.5);
    EXPECT_EQ(scale.RangeHigh(), 2.5);
    EXPECT_EQ(changes, 1);
    for (double ignored : {1e-200, 1e-100, 0.0, -1.0}) {
        scale.SetMinRange(ignored);
        EXPECT_EQ(scale.MinRange(), 4) << ignored << " is ignored";
    }
    // 1e-10 is taken, but the range already spans more than that, so OnChange is not called.
    scale.SetMinRange(1e-10);
    EXPECT_EQ(scale.MinRange(), 1e-10);
    EXPECT_EQ(changes, 1) << "a MinRange that leaves the range alone raises nothing";

    scale.StoreRange(0, 1);
    // A low end within 1e-10 of the high end pushes the high end to low + 1e-10, the MinRange.
    scale.SetRangeLow(0.99999999999);
    EXPECT_DOUBLE_EQ(scale.RangeHigh(), 0.99999999999 + 1e-10);

    scale.StoreRange(0, 1);
    // A new description is loading, so log is accepted even over 0 .. 1; once loading ends it is
    // refused while the range reaches 0, and taken for 1 .. 100.
    scale.SetLogarithmic(true);
    EXPECT_TRUE(scale.Logarithmic()) << "accepted while loading";
    scale.SetLogarithmic(false);
    scale.SetLoading(false);
    scale.SetLogarithmic(true);
    EXPECT_FALSE(scale.Logarithmic()) << "refused after loading";
    scale.StoreRange(1, 100);
    scale.SetLogarithmic(true);
    EXPECT_TRUE(scale.Logarithmic());
    scale.SetRangeLow(0);
    EXPECT_EQ(scale.RangeLow(), 1) << "a log axis ignores an end below 1e-100";

    // Decimals are held between -3 and 12; the time label type sets 4, and the date-time one
    // switches log off.
    scale.SetDecPlaces(20);
    EXPECT_EQ(scale.DecPlaces(), 12);
    scale.SetDecPlaces(-5);
    EXPECT_EQ(scale.DecPlaces(), -3);
    scale.SetLabelType(ftTime);
    EXPECT_EQ(scale.DecPlaces(), 4);
    scale.SetLabelType(ftDateTime);
    EXPECT_FALSE(scale.Logarithmic());

    const int before = changes;
    scale.DateFormat()->SetDateSeparator('/');
    EXPECT_EQ(changes, before + 1) << "a date-format change is a change of the description";
}

// A pane without a parent: the names are published properties, property reads and writes reach the
// same values as the accessors, and it may not paint since it was never shown.
TEST(GraphPanePropertiesTest, PublishesScalesCrossHairsAndMargins)
{
    TGraphPane chart;
    const QMetaObject* meta = chart.metaObject();
    for (const char* name : {"AllocSize", "AutoRedraw", "DataColor", "UseDataOf", "Scale1X", "Scale4Y",
                             "CrossHair4", "JointLayers", "LRim", "BRim", "StandardLayout", "WindColor",
                             "CaptionAnchorVert", "TextBkStyle"})
        EXPECT_GE(meta->indexOfProperty(name), 0) << name;
    EXPECT_EQ(chart.property("FillColor").toUInt(), 12632256u);
    EXPECT_EQ(chart.property("WindColor").toUInt(), 2147483663u);
    EXPECT_EQ(chart.property("ShadowColor").toUInt(), 2147483665u);
    chart.setProperty("TRim", 33);
    EXPECT_EQ(chart.MarginTop(), 33);
    EXPECT_EQ(chart.property("Scale2X").value<DIdivaPropsHoriz*>(), chart.ScaleX(2));
    EXPECT_EQ(chart.CrossHair(3)->Layer(), 3);
    EXPECT_EQ(chart.TextLabel(30)->Mode(), tlBox);
    EXPECT_FALSE(chart.TextLabel(1)->Visible());
    EXPECT_FALSE(chart.MayPaint()) << "not before it is first shown";
}

// Changes made before the parent is first shown do not paint; the showing paints once.
TEST(GraphPanePaintRuleTest, NothingPaintsBeforeTheFirstShowing)
{
    QWidget window;
    auto* chart = new TGraphPane(&window);
    chart->SetBounds(0, 0, 300, 200);
    chart->SetRange(0, 0, 0, 10, 10);
    chart->SetMarginLeft(60);
    chart->Scale1X()->SetCaption("x");
    chart->SetIsometric(true);
    chart->SuppressPaint(true);
    chart->SuppressPaint(false);
    chart->Paint();
    EXPECT_EQ(chart->PaintCount(), 0);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    EXPECT_EQ(chart->PaintCount(), 1) << "the first showing paints";
}

// Setting a value to what it already is never paints; a real change paints exactly once.
TEST_F(GraphPaneTest, EachChangePaintsOnceAndNoChangeNotAtAll)
{
    struct Case {
        const char* name;
        std::function<void(TGraphPane&)> change;
        int paints;
    };
    const Case cases[] = {
        {"DecPlaces as it is", [](TGraphPane& c) { c.Scale1Y()->SetDecPlaces(-2); }, 0},
        {"Caption as it is", [](TGraphPane& c) { c.Scale1X()->SetCaption(c.Scale1X()->Caption()); }, 0},
        {"ChartColor as it is", [](TGraphPane& c) { c.SetChartColor(c.ChartColor()); }, 0},
        {"date format as it is", [](TGraphPane& c) { c.Scale1X()->DateFormat()->SetMonthName(true); }, 0},
        {"Isometric as it is", [](TGraphPane& c) { c.SetIsometric(false); }, 0},
        {"margins as they are", [](TGraphPane& c) {
             // The comma operator only chains the calls; each margin is set to its own current
             // value.
             c.SetMarginLeft(c.MarginLeft()), c.SetMarginRight(c.MarginRight());
             c.SetMarginTop(c.MarginTop()), c.SetMarginBottom(c.MarginBottom());
         }, 0},
        {"ShadowWidth as it is", [](TGraphPane& c) { c.SetShadowWidth(c.ShadowWidth()); }, 0},
        {"DecPlaces", [](TGraphPane& c) { c.Scale1Y()->SetDecPlaces(1); }, 1},
        {"all 16 layers' ranges", [](TGraphPane& c) { c.SetRange(0, 0, 0, 5, 5); }, 1},
        {"Isometric on", [](TGraphPane& c) { c.SetIsometric(true); }, 1},
        {"Isometric on again", [](TGraphPane& c) { c.SetIsometric(true); }, 1},
        {"margin", [](TGraphPane& c) { c.SetMarginTop(30); }, 1},
        {"ShadowWidth", [](TGraphPane& c) { c.SetShadowWidth(c.ShadowWidth() + 1); }, 1},
        {"standard layout", [](TGraphPane& c) { c.SetStandardLayout(rcl_X2Both_Y2Both); }, 1},
    };
    for (const Case& c : cases) {
        const int before = chart->PaintCount();
        c.change(*chart);
        EXPECT_EQ(chart->PaintCount() - before, c.paints) << c.name;
    }
}

// Holds nest; Paint calls and changes inside them wait, and only the end of the outermost hold
// paints, once.
TEST_F(GraphPaneTest, PaintHoldsNestAndEndInOnePaint)
{
    const int before = chart->PaintCount();
    {
        const TGraphPane::TPaintHold outer(*chart);
        {
            const TGraphPane::TPaintHold inner(*chart);
            chart->Paint();
            chart->SetChartColor(clYellow);
        }
        chart->Paint();
        EXPECT_EQ(chart->PaintCount(), before);
    }
    EXPECT_EQ(chart->PaintCount(), before + 1);
    {
        // A hold during which nothing asked to paint ends without painting.
        const TGraphPane::TPaintHold idle(*chart);
    }
    EXPECT_EQ(chart->PaintCount(), before + 1) << "a hold that nobody asked to paint in ends quietly";
}

} // namespace
