#include "charting/itemreplay.h"
#include "charting/layertransforms.h"
#include "platform/bitmap.h"
#include "support/picture.h"

#include <gtest/gtest.h>
#include <cmath>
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
    EXPECT_EQ(transforms.WorldToPixel(99, 1000, 10), (TPoint{518, 20})) << "a layer outside 1..16 is layer 1";

    transforms.Calc(2, area, Range(1, 1000, true), Range(10, 1, true));
    EXPECT_EQ(transforms.WorldToPixel(2, 0, 0), (TPoint{0, 0})) << "no logarithm: the ascending x end, the reversed y end";
    transforms.Calc(2, area, Range(1000, 1, true), Range(1, 10, true));
    EXPECT_EQ(transforms.WorldToPixel(2, -1, -1), (TPoint{538, 517}));

    transforms.Calc(3, {50, 20, 50, 20, 538, 517}, Range(0, 1), Range(0, 1));
    EXPECT_EQ(transforms.WorldToPixel(3, 123, 456), (TPoint{269, 258})) << "no data area: the middle, halves to even";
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

// Most pixels are found in double precision; whatever the range and value, the
// result must be the extended-precision value rounded, halves to even. The
// sweep aims many values at a hair's breadth from a half, where the two differ.
TEST(LayerTransformsTest, EveryPixelIsTheExtendedValueRounded)
{
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53);
    };
    TLayerTransforms transforms;
    int nearHalves = 0;
    for (int round = 0; round < 2000; ++round) {
        const int left = int(next() * 200) - 50, right = left + 1 + int(next() * 2000);
        const double scale = std::pow(10.0, next() * 24 - 12);
        const double low = (next() - 0.5) * scale * (round % 3 == 0 ? 1e6 : 1), high = low + scale * (next() + 1e-3);
        transforms.Calc(1, {left, 0, right, 100, 3000, 120}, Range(low, high), Range(0, 1));
        const long double factor = (long double)(right - left) / ((long double)high - low);
        const long double offset = ((long double)left * high - (long double)right * low) / ((long double)high - low);
        for (int i = 0; i < 50; ++i) {
            double x = low + (high - low) * (next() * 1.4 - 0.2);
            if (i % 2 == 0) {
                // Just off the value that maps onto a half.
                const long double half = std::floor(factor * x + offset) + 0.5L;
                x = double((half - offset) / factor);
                x = i % 4 == 0 ? std::nextafter(x, 1e300) : x;
                ++nearHalves;
            }
            ASSERT_EQ(transforms.WorldToPixel(1, x, 0).X, RoundPixel(factor * x + offset))
                << "range " << low << " .. " << high << " onto " << left << " .. " << right << ", x " << x;
        }
    }
    EXPECT_GT(nearHalves, 10000);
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

} // namespace
