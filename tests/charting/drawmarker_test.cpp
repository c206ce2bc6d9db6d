#include "charting/drawmarker.h"
#include "platform/bitmap.h"
#include "support/picture.h"

#include <gtest/gtest.h>

namespace {

const Legend Colors = {{clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}};

class DrawMarkerTest : public testing::Test {
protected:
    DrawMarkerTest() : bitmap(9, 9)
    {
        bitmap.Canvas().Pen().Color = clRed;
        bitmap.Canvas().Brush().Color = clBlue;
    }
    Picture Marker(uint8_t kind)
    {
        DrawMarker(bitmap.Canvas(), kind, 4, 4);
        return PictureOf(bitmap.Image(), Colors);
    }

    TBitmap bitmap;
};

TEST_F(DrawMarkerTest, ScreenGlyphIsTheSameWhateverThePenWidth)
{
    bitmap.Canvas().Pen().Width = 3;
    EXPECT_EQ(Marker(2), (Picture{".........", ".........", "....r....", "....r....", "..rrrrr..", "....r....",
                                  "....r....", ".........", "........."}));
}

TEST_F(DrawMarkerTest, PrinterDrawsTheGlyphKindsAsStrokes)
{
    bitmap.Canvas().SetIsPrinter(true);
    EXPECT_EQ(Marker(2), (Picture{".........", "....r....", "....r....", "....r....", ".rrrrrr..", "....r....",
                                  "....r....", ".........", "........."}));
}

TEST_F(DrawMarkerTest, FilledAndOpenSquares)
{
    EXPECT_EQ(Marker(8), (Picture{".........", ".........", "..rrrrr..", "..rrrrr..", "..rrrrr..", "..rrrrr..",
                                  "..rrrrr..", ".........", "........."}));
    bitmap.SetSize(1, 1);
    bitmap.SetSize(9, 9);
    EXPECT_EQ(Marker(11), (Picture{".........", ".........", "..rrrrr..", "..r...r..", "..r...r..", "..r...r..",
                                   "..rrrrr..", ".........", "........."}));
}

TEST_F(DrawMarkerTest, FilledTriangleCoversItsCorners)
{
    Marker(30);
    TCanvas& canvas = bitmap.Canvas();
    EXPECT_EQ(canvas.Pixels(1, 4), clRed);
    EXPECT_EQ(canvas.Pixels(4, 7), clRed);
    EXPECT_EQ(canvas.Pixels(7, 4), clRed);
    EXPECT_EQ(canvas.Pixels(4, 5), clRed) << "filled inside";
    EXPECT_EQ(canvas.Pixels(4, 3), clWhite) << "nothing above the top edge";
}

TEST_F(DrawMarkerTest, RestoresTheBrushColourForTheNextShape)
{
    Marker(24);
    EXPECT_EQ(bitmap.Canvas().Brush().Color, clBlue);
    EXPECT_EQ(bitmap.Canvas().Brush().Style, bsSolid);
    bitmap.Canvas().Pen().Style = psClear;
    bitmap.Canvas().Rectangle(0, 0, 2, 2);
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clBlue);
}

TEST(DrawMarkerCharacterTest, WritesTheCharacterCentredOnThePoint)
{
    TBitmap bitmap(40, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().Color = clRed;
    canvas.Font().Color = clBlack;
    DrawMarker(canvas, 65, 20, 20);
    const int width = canvas.TextWidth("A"), height = canvas.TextHeight("A");
    const int left = 20 - width / 2, top = 20 - height / 2;
    int lit = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor pixel = canvas.Pixels(x, y);
            if (pixel == clWhite)
                continue;
            ++lit;
            EXPECT_EQ(pixel, clRed) << "characters take the pen colour";
            EXPECT_TRUE(x >= left && x < left + width && y >= top && y < top + height) << x << "," << y;
        }
    EXPECT_GT(lit, 8);
    EXPECT_EQ(canvas.Font().Color, clBlack);
}

} // namespace
