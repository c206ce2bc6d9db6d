/*
 * Tests DrawMarker, which draws the marker chosen by a kind number centred on a point, using the
 * canvas's pen. The tests compare glyphs on a screen canvas and on a printer canvas, filled and
 * open squares, and a filled triangle. They also check that a character kind stays inside its text
 * box, that the brush comes back unchanged, and, by flood fill, that filled kinds leave no
 * enclosed white pixels.
 */
#include "charting/drawmarker.h"
#include "platform/bitmap.h"
#include "support/picture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const Legend Colors = {{clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}};

class DrawMarkerTest : public testing::Test {
protected:
    // Red pen and blue brush are told apart by the legend. The filled square below comes out all
    // red, so the fill takes the pen colour, not the brush.
    DrawMarkerTest() : bitmap(9, 9)
    {
        bitmap.Canvas().Pen().Color = clRed;
        bitmap.Canvas().Brush().Color = clBlue;
    }
    Picture Marker(uint8_t kind)
    {
        // The point 4, 4 is the centre of the 9 x 9 bitmap.
        DrawMarker(bitmap.Canvas(), kind, 4, 4);
        return PictureOf(bitmap.Image(), Colors);
    }

    TBitmap bitmap;
};

TEST_F(DrawMarkerTest, ScreenGlyphIsTheSameWhateverThePenWidth)
{
    // A pen width of 3 still gives a one-pixel cross with arms of 2 pixels.
    bitmap.Canvas().Pen().Width = 3;
    EXPECT_EQ(Marker(2), (Picture{".........", ".........", "....r....", "....r....", "..rrrrr..", "....r....",
                                  "....r....", ".........", "........."}));
}

TEST_F(DrawMarkerTest, PrinterDrawsTheGlyphKindsAsStrokes)
{
    // On a printer canvas, kind 2 is drawn as strokes whose ends differ from the screen glyph: the
    // upright starts at row 1 and the bar starts at column 1.
    bitmap.Canvas().SetIsPrinter(true);
    EXPECT_EQ(Marker(2), (Picture{".........", "....r....", "....r....", "....r....", ".rrrrrr..", "....r....",
                                  "....r....", ".........", "........."}));
}

TEST_F(DrawMarkerTest, FilledAndOpenSquares)
{
    EXPECT_EQ(Marker(8), (Picture{".........", ".........", "..rrrrr..", "..rrrrr..", "..rrrrr..", "..rrrrr..",
                                  "..rrrrr..", ".........", "........."}));
    // Shrinking and regrowing leaves a blank bitmap, which the open square's white inside in the
    // next expectation relies on.
    bitmap.SetSize(1, 1);
    bitmap.SetSize(9, 9);
    EXPECT_EQ(Marker(11), (Picture{".........", ".........", "..rrrrr..", "..r...r..", "..r...r..", "..r...r..",
                                   "..rrrrr..", ".........", "........."}));
}

TEST_F(DrawMarkerTest, FilledTriangleCoversItsCorners)
{
    // Kind 30 has its top edge on row 4 and its apex at 4, 7, so the corners tested are 1, 4 and
    // 7, 4 and 4, 7.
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
    // With the pen cleared, the rectangle's pixels come from the brush alone, which shows that the
    // restored brush is the one in use.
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
    // Kind 65 writes the letter A, as the box measured with TextWidth("A") and TextHeight("A")
    // shows. Any lit pixel must lie in that box centred on 20, 20.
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

// A filled shape leaves no pixel inside its outline unfilled: every white pixel
// of the picture can be reached from its border.
TEST(DrawMarkerFillTest, FilledShapesHaveNoHoles)
{
    // The kinds checked here are the filled ones. Each is drawn in pen red on a fresh 21 x 21
    // bitmap, centred on 10, 10.
    for (int kind : {7, 8, 9, 13, 14, 15, 24, 26, 28, 29, 30, 34, 36, 41, 43, 45, 47}) {
        TBitmap bitmap(21, 21);
        bitmap.Canvas().Pen().Color = clRed;
        DrawMarker(bitmap.Canvas(), uint8_t(kind), 10, 10);
        std::vector<bool> reached(21 * 21, false);
        std::vector<TPoint> open;
        // The fill starts from every border pixel. Corners are pushed twice, and the reached check
        // skips the repeats.
        for (int i = 0; i < 21; ++i)
            for (TPoint p : {TPoint{i, 0}, TPoint{i, 20}, TPoint{0, i}, TPoint{20, i}})
                open.push_back(p);
        while (!open.empty()) {
            const TPoint p = open.back();
            open.pop_back();
            // The bounds test comes before indexing, because neighbours of border pixels fall
            // outside the grid.
            if (p.X < 0 || p.Y < 0 || p.X > 20 || p.Y > 20 || reached[size_t(p.Y * 21 + p.X)]
                || bitmap.Canvas().Pixels(p.X, p.Y) != clWhite)
                continue;
            reached[size_t(p.Y * 21 + p.X)] = true;
            for (TPoint next : {TPoint{p.X + 1, p.Y}, TPoint{p.X - 1, p.Y}, TPoint{p.X, p.Y + 1}, TPoint{p.X, p.Y - 1}})
                open.push_back(next);
        }
        // A pixel that is neither reached from the border nor red is a hole. The message gives its
        // offset from the centre.
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                EXPECT_TRUE(reached[size_t(y * 21 + x)] || bitmap.Canvas().Pixels(x, y) == clRed)
                    << "kind " << kind << " leaves (X" << x - 10 << ", Y" << y - 10 << ") unfilled";
    }
}

} // namespace
