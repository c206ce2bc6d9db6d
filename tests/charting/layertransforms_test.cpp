#include "charting/itemreplay.h"
#include "charting/layertransforms.h"
#include "platform/bitmap.h"
#include "support/picture.h"

#include <gmpxx.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

namespace {

TAxisStyle Range(double low, double high, bool logarithmic = false)
{
    TAxisStyle style;
    style.RangeLow = low;
    style.RangeHigh = high;
    style.Logarithmic = logarithmic;
    return style;
}

// A layer number outside 1 .. 16 is taken as the nearest layer, both ways.
TEST(LayerTransformsTest, LayerNumbersAreClampedToOneToSixteen)
{
    TLayerTransforms transforms;
    const TDataArea area{50, 20, 518, 477, 538, 517};
    transforms.Calc(1, area, Range(0, 1000), Range(0, 10));
    transforms.Calc(16, area, Range(0, 100), Range(0, 100));
    const std::pair<int, int> layers[] = {{0, 1},   {-5, 1},  {std::numeric_limits<int>::min(), 1},
                                          {17, 16}, {99, 16}, {std::numeric_limits<int>::max(), 16}};
    for (const auto& [given, used] : layers) {
        EXPECT_EQ(transforms.WorldToPixel(given, 50, 5), transforms.WorldToPixel(used, 50, 5)) << given;
        EXPECT_EQ(transforms.PixelToWorld(given, 300, 300).X, transforms.PixelToWorld(used, 300, 300).X) << given;
    }
    EXPECT_NE(transforms.WorldToPixel(1, 50, 5), transforms.WorldToPixel(16, 50, 5));
}

TEST(LayerTransformsTest, MapsRangesOntoTheDataAreaAndBack)
{
    TLayerTransforms transforms;
    const TDataArea area{50, 20, 518, 477, 538, 517};
    transforms.Calc(1, area, Range(0, 1000), Range(0, 10));
    EXPECT_EQ(transforms.WorldToPixel(1, 0, 0), (TPoint{50, 477}));
    EXPECT_EQ(transforms.WorldToPixel(1, 1000, 10), (TPoint{518, 20}));
    const TWorldPoint origin = transforms.PixelToWorld(1, 50, 477);
    EXPECT_NEAR(origin.X, 0, 1e-12);
    EXPECT_NEAR(origin.Y, 0, 1e-12);

    transforms.Calc(2, area, Range(1, 1000, true), Range(10, 1, true));
    EXPECT_EQ(transforms.WorldToPixel(2, 0, 0), (TPoint{0, 0})) << "no logarithm: the ascending x end, the reversed y end";
    transforms.Calc(2, area, Range(1000, 1, true), Range(1, 10, true));
    EXPECT_EQ(transforms.WorldToPixel(2, -1, -1), (TPoint{538, 517}));

    transforms.Calc(3, {50, 20, 50, 20, 538, 517}, Range(0, 1), Range(0, 1));
    EXPECT_EQ(transforms.WorldToPixel(3, 123, 456), (TPoint{269, 258})) << "no data area: the middle, halves to even";
}

// A layer worked out again from inputs that differ in any one thing maps as a
// layer worked out from those inputs alone; from the same inputs, it stays.
TEST(LayerTransformsTest, WorkingALayerOutAgainFollowsEveryInput)
{
    const TDataArea area{50, 20, 518, 477, 538, 517};
    const TAxisStyle x = Range(1, 1000), y = Range(2, 50);
    struct Change {
        const char* name;
        std::function<void(TDataArea&, TAxisStyle&, TAxisStyle&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](TDataArea&, TAxisStyle&, TAxisStyle&) {}},
        {"left", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Left = 60; }},
        {"top", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Top = 30; }},
        {"right", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Right = 500; }},
        {"bottom", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Bottom = 400; }},
        {"no width", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Right = a.Left, a.Width = 300; }},
        {"no height", [](TDataArea& a, TAxisStyle&, TAxisStyle&) { a.Bottom = a.Top, a.Height = 300; }},
        {"x low", [](TDataArea&, TAxisStyle& h, TAxisStyle&) { h.RangeLow = 3; }},
        {"x high", [](TDataArea&, TAxisStyle& h, TAxisStyle&) { h.RangeHigh = 900; }},
        {"x reversed", [](TDataArea&, TAxisStyle& h, TAxisStyle&) { std::swap(h.RangeLow, h.RangeHigh); }},
        {"x logarithmic", [](TDataArea&, TAxisStyle& h, TAxisStyle&) { h.Logarithmic = true; }},
        {"y low", [](TDataArea&, TAxisStyle&, TAxisStyle& v) { v.RangeLow = -0.5; }},
        {"y high", [](TDataArea&, TAxisStyle&, TAxisStyle& v) { v.RangeHigh = 51; }},
        {"y reversed", [](TDataArea&, TAxisStyle&, TAxisStyle& v) { std::swap(v.RangeLow, v.RangeHigh); }},
        {"y logarithmic", [](TDataArea&, TAxisStyle&, TAxisStyle& v) { v.Logarithmic = true; }},
    };
    for (const Change& change : changes) {
        TDataArea a = area;
        TAxisStyle h = x, v = y;
        change.apply(a, h, v);
        TLayerTransforms again, fresh;
        again.Calc(3, area, x, y);
        again.Calc(3, a, h, v);
        fresh.Calc(3, a, h, v);
        for (double value : {-5.0, 0.0, 0.7, 2.5, 10.0, 47.0, 333.3, 2000.0})
            ASSERT_EQ(again.WorldToPixel(3, value, value / 20), fresh.WorldToPixel(3, value, value / 20))
                << change.name << " at " << value;
        for (int pixel : {-300, 0, 51, 260, 470, 900}) {
            const TWorldPoint p = again.PixelToWorld(3, pixel, pixel), q = fresh.PixelToWorld(3, pixel, pixel);
            ASSERT_TRUE(p.X == q.X || (std::isnan(p.X) && std::isnan(q.X))) << change.name << " at pixel " << pixel;
            ASSERT_TRUE(p.Y == q.Y || (std::isnan(p.Y) && std::isnan(q.Y))) << change.name << " at pixel " << pixel;
        }
    }
}

// A layer's mapping taken once maps as WorldToPixel does, on every kind of
// axis: logarithmic, offsets beyond the fast path's reach, values off the
// scale or not a number.
TEST(LayerTransformsTest, AMappingTakenOnceMapsAsWorldToPixel)
{
    TLayerTransforms transforms;
    const TDataArea area{50, 20, 518, 477, 538, 517};
    transforms.Calc(1, area, Range(1, 1000, true), Range(0, 10));
    transforms.Calc(2, area, Range(0, 10), Range(1e-3, 1e3, true));
    transforms.Calc(3, area, Range(1e7, 1e7 + 1), Range(-1e9, -1e9 + 3));
    transforms.Calc(4, area, Range(0, 1), Range(0, 1));
    const double values[] = {-1e30, -100, -64.2, -5, -1, 0, 1e-200, 0.3, 1, 2.5, 7, 64.2, 100, 999.5, 1e7 + 0.25,
                             -1e9 + 1, 1e30, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    const TPoint origin{37, -12};
    int fast = 0;
    for (int layer = 1; layer <= 4; ++layer) {
        const TLayerTransforms::TMapping mapping = transforms.Mapping(layer);
        for (double x : values)
            for (double y : values) {
                const TPoint pixel = transforms.WorldToPixel(layer, x, y);
                ASSERT_EQ(mapping(x, y), pixel) << "layer " << layer << ": " << x << ", " << y;
                // Both axes at once, clamped and shifted as the replay places a point.
                TPoint both{-7, -7};
                if (mapping.FastClampedLess(x, y, ChartPixelLimit, origin, both)) {
                    ++fast;
                    const TPoint clamped = Clamped(pixel);
                    ASSERT_EQ(both, (TPoint{clamped.X - origin.X, clamped.Y - origin.Y}))
                        << "layer " << layer << ": " << x << ", " << y;
                } else {
                    ASSERT_EQ(both, (TPoint{-7, -7})) << "left as it was";
                }
            }
    }
    // Layer 4 maps 0 .. 1 onto the area, y upwards: 100 lands beyond the clamp, -100 before it.
    TPoint far;
    ASSERT_TRUE(transforms.Mapping(4).FastClampedLess(100, -100, ChartPixelLimit, origin, far));
    EXPECT_EQ(far, (TPoint{ChartPixelLimit - origin.X, ChartPixelLimit - origin.Y}));
    ASSERT_TRUE(transforms.Mapping(4).FastClampedLess(-100, 100, ChartPixelLimit, origin, far));
    EXPECT_EQ(far, (TPoint{-ChartPixelLimit - origin.X, -ChartPixelLimit - origin.Y}));
    // Logarithmic axes and far offsets never take the fast path; plain values on plain axes do.
    TPoint unused;
    EXPECT_FALSE(transforms.Mapping(1).FastClampedLess(10, 5, ChartPixelLimit, origin, unused)) << "logarithmic x";
    EXPECT_FALSE(transforms.Mapping(2).FastClampedLess(5, 10, ChartPixelLimit, origin, unused)) << "logarithmic y";
    EXPECT_FALSE(transforms.Mapping(3).FastClampedLess(1e7, -1e9, ChartPixelLimit, origin, unused)) << "far offsets";
    EXPECT_GT(fast, 40);
}

// A pixel is the extended-precision value rounded; narrowing it to a double
// first would round values a hair off a half to the wrong side.
TEST(LayerTransformsTest, RoundsTheExtendedValueNotANarrowedOne)
{
    TLayerTransforms transforms;
    transforms.Calc(1, {60, 0, 160, 100, 200, 120}, Range(0, 1), Range(0, 1));
    const struct {
        double x;
        int pixel;
    } cases[] = {{0.015, 61}, {0.005, 61}, {0.125, 72}, {0.5, 110}, {1e30, 2147483647}, {-1e30, -2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(transforms.WorldToPixel(1, c.x, 0).X, c.pixel) << c.x;
}

// The pixel of x on an axis mapping low .. high onto left .. right, worked out
// in exact rational arithmetic: left + (right - left)(x - low) / (high - low),
// rounded to the nearest, halves to even. `undecided` when it lies so close to
// a half that the transforms' extended precision (64-bit mantissa, a few
// roundings) cannot tell the side: there either neighbour is right.
struct TExactPixel {
    long Pixel;
    bool Undecided;
};

TExactPixel ExactPixel(int left, int right, double low, double high, double x)
{
    const mpq_class exact = mpq_class(left) + mpq_class(right - left) * (mpq_class(x) - mpq_class(low)) / (mpq_class(high) - mpq_class(low));
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), exact.get_num_mpz_t(), exact.get_den_mpz_t());
    const mpq_class fromHalf = exact - whole - mpq_class(1, 2);
    const bool up = sgn(fromHalf) > 0 || (sgn(fromHalf) == 0 && mpz_odd_p(whole.get_mpz_t()));
    const double factor = (right - left) / (high - low), offset = (left * high - right * low) / (high - low);
    const double precision = std::ldexp(std::fabs(factor * x) + std::fabs(offset) + std::abs(left) + std::abs(right), -60);
    return {whole.get_si() + (up ? 1 : 0), std::fabs(fromHalf.get_d()) < precision};
}

// Most pixels are found in double precision; whatever the range and value, the
// result must be the exact value rounded, halves to even. The sweep aims many
// values at a hair's breadth from a half, where a narrowed sum would round to
// the wrong side.
TEST(LayerTransformsTest, EveryPixelIsTheExactValueRounded)
{
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53);
    };
    TLayerTransforms transforms;
    int nearHalves = 0, decided = 0, fast = 0;
    for (int round = 0; round < 2000; ++round) {
        const int left = int(next() * 200) - 50, right = left + 1 + int(next() * 2000);
        const double scale = std::pow(10.0, next() * 24 - 12);
        const double low = (next() - 0.5) * scale * (round % 3 == 0 ? 1e6 : 1), high = low + scale * (next() + 1e-3);
        // y the same range onto the same pixels, upwards.
        transforms.Calc(1, {left, left, right, right, 3000, 3000}, Range(low, high), Range(low, high));
        const TLayerTransforms::TMapping mapping = transforms.Mapping(1);
        const double factor = (right - left) / (high - low), offset = (left * high - right * low) / (high - low);
        for (int i = 0; i < 50; ++i) {
            double x = low + (high - low) * (next() * 1.4 - 0.2);
            if (i % 2 == 0) {
                // Just off the value that maps onto a half.
                x = (std::floor(factor * x + offset) + 0.5 - offset) / factor;
                x = i % 4 == 0 ? std::nextafter(x, 1e300) : x;
                ++nearHalves;
            }
            const TExactPixel expected = ExactPixel(left, right, low, high, x);
            const TExactPixel expectedY = ExactPixel(right, left, low, high, x);
            if (expected.Undecided || expectedY.Undecided)
                continue;
            ++decided;
            const TPoint pixel = transforms.WorldToPixel(1, x, x);
            ASSERT_EQ(pixel, (TPoint{int(expected.Pixel), int(expectedY.Pixel)}))
                << "range " << low << " .. " << high << " onto " << left << " .. " << right << ", x " << x;
            ASSERT_EQ(mapping(x, x), pixel) << "a layer's mapping taken once";
            TPoint both;
            if (mapping.FastClampedLess(x, x, ChartPixelLimit, {left, -left}, both)) {
                ++fast;
                ASSERT_EQ(both, (TPoint{pixel.X - left, pixel.Y + left})) << "both axes at once, x " << x;
            }
        }
    }
    EXPECT_GT(nearHalves, 10000);
    EXPECT_GT(decided, 95000) << "the sweep decides nearly every case";
    EXPECT_GT(fast, decided / 4) << "the sweep takes the fast path often";
}

// A list that starts with a move to (x, y), for draw-tos to follow.
TDisplayList StartedAt(double x, double y)
{
    TDisplayList items;
    TGraphItem move;
    move.ItemKind = TGraphItem::MoveTo;
    move.X1 = x, move.Y1 = y;
    items.Append(move, 10);
    return items;
}

// A blue draw-to item to (x, y).
TGraphItem BlueDrawTo(double x, double y)
{
    TGraphItem item;
    item.ItemKind = TGraphItem::DrawTo;
    item.X1 = x, item.Y1 = y;
    item.Color = clBlue;
    return item;
}

// The polylines a replay of `items` onto an 11 x 11 bitmap tells of, each as its points.
std::vector<std::vector<TPoint>> ToldPolylines(TItemReplay& replay, const TDisplayList& items)
{
    std::vector<std::vector<TPoint>> polylines;
    replay.OnPolylineDrawn = [&](std::span<const TPoint> points) { polylines.emplace_back(points.begin(), points.end()); };
    TBitmap bitmap(11, 11);
    replay.Replay(bitmap.Canvas(), items);
    return polylines;
}

TEST(ItemReplayTest, DrawsShownItemsThroughTheirLayersMapping)
{
    TLayerTransforms transforms;
    // Layer 1: x 0..10 and y 0..10 onto pixels 2..12 and 12..2 of a 16 x 16 control.
    transforms.Calc(1, {2, 2, 12, 12, 16, 16}, Range(0, 10), Range(0, 10));
    TDisplayList items;
    TGraphItem slice;
    slice.ItemKind = TGraphItem::Rectangle;
    slice.X1 = 0, slice.Y1 = 0, slice.X2 = 3, slice.Y2 = 2;
    slice.Color = clBlack;
    slice.FillColor = clRed;
    items.Append(slice, 10);
    TGraphItem hidden = slice;
    hidden.Layer = 2;
    hidden.X2 = 10, hidden.Y2 = 10;
    items.Append(hidden, 10);
    std::vector<int> polylineLengths;
    TGraphItem move;
    move.ItemKind = TGraphItem::MoveTo;
    move.X1 = 5, move.Y1 = 5;
    items.Append(move, 10);
    TGraphItem step = move;
    step.ItemKind = TGraphItem::DrawTo;
    step.Color = clBlue;
    step.X1 = 8;
    items.Append(step, 10);

    std::array<bool, 16> layers{};
    layers[0] = true;
    TItemReplay replay(transforms, {2, 2});
    replay.LayerVisible = &layers;
    replay.OnPolylineDrawn = [&](std::span<const TPoint> points) { polylineLengths.push_back(int(points.size())); };
    TBitmap bitmap(11, 11);
    replay.Replay(bitmap.Canvas(), items);

    const Picture expected = {
        "...........", "...........", "...........", "...........", "...........", ".....bbb...",
        "...........", "...........", "kkkk.......", "krrk.......", "kkkk.......",
    };
    EXPECT_EQ(PictureOf(bitmap.Image(), {{clWhite, '.'}, {clBlack, 'k'}, {clRed, 'r'}, {clBlue, 'b'}}), expected);
    EXPECT_EQ(polylineLengths, std::vector<int>{2});
}

// The polylines told of when a move to (1, 5) is followed by draw-tos to x = 2 .. 7
// on y = 5, each changed by `vary` first, and only layer 1 is shown.
std::vector<std::vector<TPoint>> RunTold(const std::function<void(TGraphItem&, int x)>& vary)
{
    TLayerTransforms transforms;
    transforms.Calc(1, {2, 2, 12, 12, 16, 16}, Range(0, 10), Range(0, 10));
    TDisplayList items = StartedAt(1, 5);
    TGraphItem item = BlueDrawTo(2, 5);
    for (int x = 2; x <= 7; ++x) {
        item.X1 = x;
        vary(item, x);
        items.Append(item, 10);
    }
    std::array<bool, 16> layers{};
    layers[0] = true;
    TItemReplay replay(transforms, {2, 2});
    replay.LayerVisible = &layers;
    return ToldPolylines(replay, items);
}

// A run of draw-to items leaves out a hidden one and ends where the pen's width changes.
TEST(ItemReplayTest, ARunOfDrawTosSkipsHiddenItemsAndEndsAtAnotherWidth)
{
    const auto told = RunTold([](TGraphItem& item, int x) {
        item.Layer = x == 4 ? 2 : 1;
        item.LineWidth = x >= 6 ? 2 : 1;
    });
    EXPECT_EQ(told, (std::vector<std::vector<TPoint>>{{{1, 5}, {2, 5}, {3, 5}, {5, 5}}, {{5, 5}, {6, 5}, {7, 5}}}));
}

// A run of draw-tos ends at a change of colour or pen style: each part is a
// polyline of its own, drawn in its own pen.
TEST(ItemReplayTest, ARunOfDrawTosEndsAtAnotherColourOrStyle)
{
    const auto told = RunTold([](TGraphItem& item, int x) {
        item.Color = x == 4 || x == 5 ? clRed : clBlue;
        item.PenStyle = x == 7 ? psDot : psSolid;
    });
    EXPECT_EQ(told, (std::vector<std::vector<TPoint>>{
                        {{1, 5}, {2, 5}, {3, 5}}, {{3, 5}, {4, 5}, {5, 5}}, {{5, 5}, {6, 5}}, {{6, 5}, {7, 5}}}));
}

// A hook told of a polyline may keep a copy of the picture: what the replay
// draws afterwards does not show in that copy.
TEST(ItemReplayTest, APictureCopiedWhenAPolylineIsToldKeepsItsPixels)
{
    TLayerTransforms transforms;
    transforms.Calc(1, {0, 0, 10, 10, 11, 11}, Range(0, 10), Range(0, 10));
    TDisplayList items = StartedAt(1, 9);
    TGraphItem item = BlueDrawTo(8, 9);
    items.Append(item, 10);
    item.ItemKind = TGraphItem::Rectangle;
    item.Color = item.FillColor = clRed;
    item.X1 = 2, item.Y1 = 2, item.X2 = 6, item.Y2 = 6;
    items.Append(item, 10);
    TBitmap bitmap(11, 11);
    QImage told;
    TItemReplay replay(transforms, {0, 0});
    replay.OnPolylineDrawn = [&](std::span<const TPoint>) { told = *bitmap.Canvas().Image(); };
    replay.Replay(bitmap.Canvas(), items);
    const Legend legend{{clWhite, '.'}, {clBlue, 'b'}, {clRed, 'r'}};
    const Picture line = {"...........", ".bbbbbbb...", "..........."};
    Picture expected(11, line[0]);
    expected[1] = line[1];
    EXPECT_EQ(PictureOf(told, legend), expected);
    for (int y = 4; y <= 8; ++y)
        expected[size_t(y)] = "..rrrrr....";
    EXPECT_EQ(PictureOf(bitmap.Image(), legend), expected);
}

// A run of draw-tos maps each item through its own layer's mapping and leaves
// out an item of a hidden class, whatever the class of the run's first.
TEST(ItemReplayTest, ARunOfDrawTosMapsEachItemOnItsLayerAndLeavesOutHiddenClasses)
{
    TLayerTransforms transforms;
    transforms.Calc(1, {2, 2, 12, 12, 16, 16}, Range(0, 10), Range(0, 10));
    transforms.Calc(2, {2, 2, 12, 12, 16, 16}, Range(0, 20), Range(0, 10));
    TDisplayList items = StartedAt(1, 5);
    TGraphItem item = BlueDrawTo(2, 5);
    struct {
        double X;
        int Layer;
        uint8_t Class;
    } const drawTos[] = {{2, 1, 3}, {3, 1, 7}, {4, 2, 3}, {5, 1, 4}, {6, 1, 3}};
    for (const auto& d : drawTos) {
        item.X1 = d.X, item.Layer = d.Layer, item.ItemClass = d.Class;
        items.Append(item, 10);
    }
    std::array<bool, 256> classes;
    classes.fill(true);
    classes[7] = false;
    TItemReplay replay(transforms, {2, 2});
    replay.ClassVisible = &classes;
    EXPECT_EQ(ToldPolylines(replay, items), (std::vector<std::vector<TPoint>>{{{1, 5}, {2, 5}, {2, 5}, {5, 5}, {6, 5}}}));
}

} // namespace

namespace {

// Replayed in bands of rows, a list draws the picture it draws in one go: every
// kind of item, pens thin, dashed and wide, across the bands' edges, far off
// and at a pixel scale; the polylines are told once. (A dashed ellipse's dashes
// follow the part of its outline in sight, so a list with one is not banded.)
TEST(ItemReplayTest, BandsOfRowsDrawThePictureOfOneGo)
{
    TLayerTransforms transforms;
    transforms.Calc(1, {10, 10, 190, 290, 200, 300}, Range(0, 100), Range(0, 100));
    TDisplayList items;
    std::mt19937 random(5);
    auto value = [&] { return random() % 20 == 0 ? double(random() % 2000000) - 1000000 : double(random() % 1400) / 10 - 20; };
    const TGraphItem::Kind kinds[] = {TGraphItem::Rectangle, TGraphItem::Line, TGraphItem::Ellipse,
                                      TGraphItem::MoveTo, TGraphItem::DrawTo, TGraphItem::DrawTo};
    const TPenStyle styles[] = {psSolid, psDash, psDashDot};
    for (int i = 0; i < 400; ++i) {
        TGraphItem item;
        item.ItemKind = kinds[random() % std::size(kinds)];
        item.X1 = value(), item.Y1 = value(), item.X2 = value() / 4, item.Y2 = value() / 4;
        if (item.ItemKind == TGraphItem::Rectangle)
            item.X2 = item.X1 + value() / 10, item.Y2 = value();
        item.Color = TColor(random() & 0xFFFFFF);
        item.FillColor = TColor(random() & 0xFFFFFF);
        item.NoFill = random() % 3 == 0;
        item.PenStyle = styles[random() % std::size(styles)];
        item.LineWidth = uint8_t(1 + random() % 3);
        if (item.ItemKind == TGraphItem::Ellipse && item.LineWidth == 1)
            item.PenStyle = psSolid;
        items.Append(item, 10);
    }
    EXPECT_FALSE(TItemReplay::WorthBands(items)) << "not enough boxes and lines";
    for (double ratio : {1.0, 2.0}) {
        std::vector<std::vector<TPoint>> told[2];
        QImage pictures[2];
        for (int banded = 0; banded < 2; ++banded) {
            TItemReplay replay(transforms, {10, 10});
            replay.OnPolylineDrawn = [&](std::span<const TPoint> points) {
                told[banded].emplace_back(points.begin(), points.end());
            };
            TBitmap bitmap(181, 281);
            bitmap.Canvas().SetScale(TPixelScale(ratio));
            // What lies beneath, drawn into each band at the band's rows.
            auto beneath = [](TCanvas& band, int top) {
                band.Brush() = TBrush{clYellow, bsSolid};
                band.Pen() = TPen{clGreen, 2, psSolid, pmCopy};
                band.Rectangle(20, 30 - top, 150, 250 - top);
                band.MoveTo(0, 280 - top);
                band.LineTo(180, -top);
            };
            replay.Replay(bitmap.Canvas(), items, banded ? 37 : 0, beneath);
            pictures[banded] = bitmap.Image();
        }
        EXPECT_EQ(pictures[1], pictures[0]) << ratio;
        EXPECT_EQ(told[1], told[0]) << ratio;
        EXPECT_GT(told[0].size(), 10u);
    }
    TGraphItem box;
    box.ItemKind = TGraphItem::Rectangle;
    for (int i = 0; i < 256; ++i)
        items.Append(box, 10);
    EXPECT_TRUE(TItemReplay::WorthBands(items));
    TGraphItem dashed;
    dashed.ItemKind = TGraphItem::Ellipse;
    dashed.PenStyle = psDot;
    items.Append(dashed, 10);
    EXPECT_FALSE(TItemReplay::WorthBands(items));
}

} // namespace
