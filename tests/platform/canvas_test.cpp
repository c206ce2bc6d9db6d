/*
 * Checks the raster canvas pixel by pixel. A 1-pixel line leaves out its end pixel, wide pens
 * stamp a square at each walked pixel, and boxes are right- and bottom-exclusive; clipping, dash
 * patterns, XOR, text, copying, pixel holds and scaling are checked too. Most tests draw into a
 * TBitmap through its Canvas and compare PictureOf of the image, rows of characters from the
 * Colors legend, with a written Picture or with a reference drawn another way. References are the
 * same shape on a larger image cropped, the segments drawn one by one, an enlargement, or a model
 * that sets each pixel on its own. Random cases use fixed seeds, so a failing round repeats with
 * the same points.
 */
#include "platform/bitmap.h"
#include "platform/raster.h"
#include "support/picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Each colour the tests draw with has one character. White is '.', so an untouched pixel of a new
// bitmap reads '.'.
const Legend Colors = {{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};

// The fixture gives each test its own 8 x 6 bitmap. The size comes from default arguments, because
// gtest builds fixtures without arguments.
class CanvasTest : public testing::Test {
protected:
    explicit CanvasTest(int width = 8, int height = 6) : bitmap(width, height) {}
    // Turns the current image into rows of characters, one per pixel, so a failure prints a
    // readable picture.
    Picture Drawn() const { return PictureOf(bitmap.Image(), Colors); }
    TCanvas& Canvas() { return bitmap.Canvas(); }

    TBitmap bitmap;
};

// One LineTo case: a name for failure messages, the pen's start and end, and the whole picture
// expected.
struct LineCase {
    const char* name;
    TPoint from, to;
    Picture expected;
};

TEST_F(CanvasTest, LineToLeavesOutItsEndPixel)
{
    // The end pixel is never set. "leftwards" from 6,1 to 1,1 sets x 2 to 6, a single point sets
    // nothing, and "shallow" from 0,1 to 8,3 steps down a row every two or four pixels: x 0-1 on
    // row 1, 2-5 on row 2, 6-7 on row 3.
    const LineCase cases[] = {
        {"horizontal", {1, 1}, {6, 1}, {"........", ".#####..", "........", "........", "........", "........"}},
        {"leftwards", {6, 1}, {1, 1}, {"........", "..#####.", "........", "........", "........", "........"}},
        {"vertical", {2, 0}, {2, 4}, {"..#.....", "..#.....", "..#.....", "..#.....", "........", "........"}},
        {"diagonal", {0, 0}, {5, 5}, {"#.......", ".#......", "..#.....", "...#....", "....#...", "........"}},
        {"anti-diagonal", {5, 0}, {0, 5}, {".....#..", "....#...", "...#....", "..#.....", ".#......", "........"}},
        {"shallow", {0, 1}, {8, 3}, {"........", "##......", "..####..", "......##", "........", "........"}},
        {"single point", {3, 3}, {3, 3}, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const LineCase& c : cases) {
        // Shrinking and growing the bitmap clears it, so every case starts from a white picture.
        bitmap.SetSize(1, 1);
        bitmap.SetSize(8, 6);
        Canvas().MoveTo(c.from.X, c.from.Y);
        Canvas().LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(Drawn(), c.expected) << c.name;
        // The pen ends at the segment's end point even though that pixel stays unset.
        EXPECT_EQ(Canvas().PenPos(), c.to) << c.name;
    }
}

TEST_F(CanvasTest, PolylineDrawsEverySegmentLikeLineTo)
{
    const TPoint points[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // Each inner corner is drawn as the first pixel of the following segment. The last point, 1,4,
    // is left out like LineTo's end, so row 4 starts at x 2.
    Canvas().Polyline(points);
    EXPECT_EQ(Drawn(), (Picture{"........", ".#####..", ".....#..", ".....#..", "..####..", "........"}));
}

TEST_F(CanvasTest, WidePolylineSetsItsDotAtEveryPointOfSmallStepsFirstIncluded)
{
    Canvas().Pen().Width = 2;
    const TPoint points[] = {{1, 1}, {2, 2}, {3, 2}, {3, 2}, {4, 3}};
    // With width 2 each walked pixel gets the 2 x 2 square reaching right and down, and here the
    // last point's square is set too. Squares at 1,1, 2,2, 3,2 and 4,3 give rows x 1-2, 1-4, 2-5
    // and 4-5; the repeated 3,2 adds nothing.
    Canvas().Polyline(points);
    EXPECT_EQ(Drawn(), (Picture{"........", ".##.....", ".####...", "..####..", "....##..", "........"}));
}

// A dense curve is mostly steps to a neighbouring pixel, some repeated, some
// longer, wandering over the image's edges: a wide pen's polyline must show
// exactly the pixels of its segments drawn one by one.
TEST(CanvasPolylineTest, WidePolylineOfSmallStepsMatchesItsSegmentsDrawnOneByOne)
{
    // A fixed seed, so a failing run draws the same curve again.
    std::mt19937 random(29);
    std::uniform_int_distribution<int> step(-1, 1), jump(0, 15), far(-4, 4);
    for (int width = 2; width <= 5; ++width)
        for (int run = 0; run < 20; ++run) {
            // Start points differ with run, and some lie two pixels left of or above the image.
            std::vector<TPoint> points{{run % 14 - 2, run * 3 % 14 - 2}};
            for (int i = 0; i < 300; ++i) {
                const TPoint last = points.back();
                // In one step of 16 the jump distribution gives 0, and then a longer move of up to
                // 4 pixels is added to X and taken from Y.
                const int spread = jump(random) == 0 ? far(random) : 0;
                // The clamp keeps every point within a few pixels of the 14 x 12 image, so the
                // curve keeps crossing its edges.
                points.push_back({std::clamp(last.X + step(random) + spread, -4, 17),
                                  std::clamp(last.Y + step(random) - spread, -4, 15)});
            }
            TBitmap whole(14, 12), bySegments(14, 12);
            for (TBitmap* bitmap : {&whole, &bySegments})
                bitmap->Canvas().Pen() = TPen{clBlack, width, psSolid, pmCopy};
            whole.Canvas().Polyline(points);
            bySegments.Canvas().MoveTo(points[0].X, points[0].Y);
            for (size_t i = 1; i < points.size(); ++i)
                bySegments.Canvas().LineTo(points[i].X, points[i].Y);
            // ASSERT stops the test at the first different picture, and the message names the
            // width and run that failed.
            ASSERT_EQ(PictureOf(whole.Image(), Colors), PictureOf(bySegments.Image(), Colors))
                << "pen width " << width << ", run " << run;
        }
}

// The 2-pixel pen's polyline is its 2 x 2 square at every pixel of every
// segment, both ends included, clipped to the image. Here against a model that
// finds each pixel on its own (the minor coordinate after i steps is
// i * minor / major rounded, halves onward), for polylines that mix steps to a
// neighbour, steep and flat runs both ways, repeats, and jumps out of the image
// and far beyond.
TEST(CanvasPolylineTest, TwoPixelPenPolylineIsItsSquareAtEveryPixelOfEverySegment)
{
    // Sizes that are odd and unequal, so a swap of width and height would show.
    constexpr int width = 23, height = 17;
    std::mt19937 random(2911);
    std::uniform_int_distribution<int> kind(0, 9), small(-1, 1), run(-25, 25), across(-3, 3), far(-40000, 40000);
    for (int round = 0; round < 200; ++round) {
        // The first point lies anywhere from 4 pixels before the image to a few pixels past it.
        std::vector<TPoint> points{{int(random() % 31) - 4, int(random() % 25) - 4}};
        for (int i = 0; i < 40; ++i) {
            const TPoint last = points.back();
            const int k = kind(random);
            TPoint next = last;
            // Kinds 0 to 4 step to a neighbour or repeat, 5 and 6 make steep runs, 7 and 8 make
            // flat runs, and 9 jumps up to 40000 pixels away.
            if (k < 5)
                next = {last.X + small(random), last.Y + small(random)};
            else if (k < 7)
                next = {last.X + across(random), last.Y + run(random)};
            else if (k < 9)
                next = {last.X + run(random), last.Y + across(random)};
            else
                next = {far(random), far(random)};
            // Back near the image after a far jump, mostly.
            if (std::abs(next.X) > 60 || std::abs(next.Y) > 60)
                points.push_back(next), next = {int(random() % 31) - 4, int(random() % 25) - 4};
            points.push_back(next);
        }
        QImage expected(width, height, QImage::Format_RGB32);
        expected.fill(Qt::white);
        // Sets the 2 x 2 square with its top-left at x, y, cut to the image. It takes int64 values
        // because the model's coordinates can lie far outside.
        auto square = [&](int64_t x, int64_t y) {
            for (int64_t dy = 0; dy < 2; ++dy)
                for (int64_t dx = 0; dx < 2; ++dx)
                    if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                        expected.setPixel(int(x + dx), int(y + dy), qRgb(0, 0, 0));
        };
        for (size_t i = 1; i < points.size(); ++i) {
            const TPoint a = points[i - 1], b = points[i];
            // The differences are taken in int64 because far points can be 80000 apart, and 2 *
            // step * minor in the rounding would then pass the int range.
            const int64_t dx = std::abs(int64_t(b.X) - a.X), dy = std::abs(int64_t(b.Y) - a.Y);
            const int64_t major = std::max(dx, dy), minor = std::min(dx, dy);
            const int sx = b.X >= a.X ? 1 : -1, sy = b.Y >= a.Y ? 1 : -1;
            // step runs from 0 to major inclusive, so both ends are squared. A repeated point has
            // major 0 and adds no step.
            for (int64_t step = 0; step <= major && major > 0; ++step) {
                // Rounds step * minor / major with halves upward. For major 4 and minor 1, steps 0
                // to 4 give 0, 0, 1, 1, 1.
                const int64_t across = (2 * step * minor + major) / (2 * major);
                const int64_t x = a.X + sx * (dx >= dy ? step : across), y = a.Y + sy * (dx >= dy ? across : step);
                // Far from the image a square shows nothing: the model skips those steps.
                if (x >= -2 && x <= width && y >= -2 && y <= height)
                    square(x, y);
                else if (dx >= dy ? (sx > 0 ? x > width : x < -2) : (sy > 0 ? y > height : y < -2))
                    break;
            }
        }
        // The canvas draws the same points with a 2-pixel pen, and its picture must equal the
        // model's.
        TBitmap drawn(width, height);
        drawn.Canvas().Pen() = TPen{clBlack, 2, psSolid, pmCopy};
        drawn.Canvas().Polyline(points);
        ASSERT_EQ(PictureOf(drawn.Image(), Colors), PictureOf(expected, Colors)) << "round " << round;
    }
}

TEST_F(CanvasTest, LinesFarOffTheImageDrawOnlyTheirVisiblePart)
{
    // The ends lie two billion pixels out, so their difference does not fit an int; the canvas
    // must still show the row and column across the whole image.
    Canvas().MoveTo(-2000000000, 2);
    Canvas().LineTo(2000000000, 2);
    Canvas().MoveTo(3, -2000000000);
    Canvas().LineTo(3, 2000000000);
    EXPECT_EQ(Drawn(), (Picture{"...#....", "...#....", "########", "...#....", "...#....", "...#...."}));
}

// Only the visible part of a line is walked. Whatever the angle and offset at
// which it comes in from far outside, and whether it ends outside or inside,
// it must show exactly the pixels of the whole line drawn into an image large
// enough to hold all of it, cropped: pattern phase and wide pen included.
TEST(CanvasLineClipTest, LinesFromFarOutsideShowTheirWholeLineCropped)
{
    // whole is 1224 pixels square, and crop is its 24-pixel middle at 600, 600, which is what
    // clipped shows.
    constexpr int size = 24, far = 600;
    const TRect crop{far, far, far + size, far + size};
    TBitmap whole(size + 2 * far, size + 2 * far), clipped(size, size);
    const TPen pens[] = {{clBlack, 1, psSolid, pmCopy},
                         {clBlack, 1, psDash, pmCopy},
                         {clBlack, 2, psSolid, pmCopy},
                         {clBlack, 3, psSolid, pmCopy}};
    for (const TPen& pen : pens)
        for (int degrees = 0; degrees < 360; degrees += 5)
            for (int offset = -15; offset <= 15; offset += 5)
                for (bool endsInside : {false, true}) {
                    // Every 5 degrees and every offset from -15 to 15, so lines cross the middle,
                    // pass near a corner or cut only an edge.
                    const double angle = degrees * M_PI / 180, c = std::cos(angle), s = std::sin(angle);
                    // From the image's centre: out along the angle, across by the offset.
                    auto point = [&](double along) {
                        return TPoint{int(std::lround(size / 2.0 + along * c - offset * s)),
                                      int(std::lround(size / 2.0 + along * s + offset * c))};
                    };
                    // from lies 580 pixels out along the angle. to lies 3 pixels from the centre
                    // when the line ends inside, or 580 pixels out on the other side.
                    const TPoint from = point(far - 20), to = endsInside ? point(3) : point(20 - far);
                    // Only the crop of whole is cleared, because earlier lines outside it are
                    // never compared.
                    clipped.SetSize(0, 0), clipped.SetSize(size, size);
                    whole.Canvas().Brush() = TBrush{clWhite, bsSolid};
                    whole.Canvas().FillRect(crop);
                    // Both draw the same line, with whole's coordinates shifted by far, so its
                    // crop lines up with clipped.
                    for (auto [bitmap, shift] : {std::pair{&clipped, 0}, std::pair{&whole, far}}) {
                        bitmap->Canvas().Pen() = pen;
                        // A clear brush leaves the dash gaps white, so only the dash phase decides
                        // which pixels are set.
                        bitmap->Canvas().Brush() = TBrush{clWhite, bsClear};
                        bitmap->Canvas().MoveTo(from.X + shift, from.Y + shift);
                        bitmap->Canvas().LineTo(to.X + shift, to.Y + shift);
                    }
                    // Exact equality needs the clipped line to keep the whole line's dash phase
                    // and wide-pen pixels where it enters the image.
                    ASSERT_EQ(PictureOf(clipped.Image(), Colors),
                              PictureOf(whole.Image().copy(far, far, size, size), Colors))
                        << "pen width " << pen.Width << " style " << int(pen.Style) << ", " << degrees
                        << " degrees, offset " << offset << (endsInside ? ", ending inside" : "");
                }
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrushRightAndBottomExclusive)
{
    Canvas().Brush().Color = clRed;
    // The box covers x 1 to 5 and y 1 to 4. The pen draws its one-pixel ring, and the brush fills
    // the 3 x 2 inside.
    Canvas().Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Drawn(), (Picture{"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}));
}

TEST_F(CanvasTest, RectangleWithClearBrushKeepsTheInside)
{
    Canvas().Brush().Color = clRed;
    Canvas().FillRect({0, 0, 8, 6});
    Canvas().Brush().Style = bsClear;
    // The corners are given as right, bottom then left, top, and draw the same box as 1, 1, 5, 4.
    Canvas().Rectangle(5, 4, 1, 1); // corners in any order
    EXPECT_EQ(Drawn(), (Picture{"rrrrrrrr", "r####rrr", "r#rr#rrr", "r####rrr", "rrrrrrrr", "rrrrrrrr"}));
}

TEST_F(CanvasTest, RectangleWithClearPenFillsTheWholeBox)
{
    // With a clear pen the brush covers the whole box, 2, 1 to 4, 3 exclusive, which is 2 x 2
    // pixels.
    Canvas().Pen().Style = psClear;
    Canvas().Brush().Color = clBlue;
    Canvas().Rectangle(2, 1, 4, 3);
    EXPECT_EQ(Drawn(), (Picture{"........", "..bb....", "..bb....", "........", "........", "........"}));
}

TEST_F(CanvasTest, FillRectUsesOnlyTheBrushAndNothingWhenItIsClear)
{
    Canvas().Pen().Color = clRed;
    Canvas().Brush().Color = clBlue;
    // The red pen is not used; the blue brush fills x 1-3 on rows 2-3.
    Canvas().FillRect({1, 2, 4, 4});
    Canvas().Brush().Style = bsClear;
    Canvas().Brush().Color = clBlack;
    // With a clear brush nothing is drawn, whatever colour the brush holds.
    Canvas().FillRect({0, 0, 8, 6});
    EXPECT_EQ(Drawn(), (Picture{"........", "........", ".bbb....", ".bbb....", "........", "........"}));
}

TEST_F(CanvasTest, WidePenDrawsRectangleOutlineInward)
{
    Canvas().Pen().Width = 2;
    Canvas().Brush().Color = clRed;
    // A 2-pixel pen draws its ring inside the box, 0, 0 to 7, 6, so column 7 stays white and the
    // red filling shrinks to x 2-4 on rows 2-3.
    Canvas().Rectangle(0, 0, 7, 6);
    EXPECT_EQ(Drawn(), (Picture{"#######.", "#######.", "##rrr##.", "##rrr##.", "#######.", "#######."}));
}

// Every box from one pixel wide up, cut by every edge of the image, with pens
// of 1 to 3 pixels, filled and clear: the ring of the pen's width inside the
// box, the brush within it, everything else left as it was.
TEST(CanvasRectangleSweepTest, EveryBoxIsItsRingAndFillingWhereverItIsCut)
{
    // 22 columns let a box reach well past both sides and still leave a long filling.
    constexpr int Width = 22, Height = 7; // wide enough for a long filling
    TBitmap bitmap(Width, Height);
    TCanvas& canvas = bitmap.Canvas();
    // Lefts from -3 and rights up to 3 past the image, with vertical spans that sit inside, cut
    // the top, cut the bottom, or are one row high.
    for (int pen = 1; pen <= 3; ++pen)
        for (bool filled : {true, false})
            for (int left = -3; left < Width; ++left)
                for (int right = left + 1; right <= Width + 3; ++right)
                    for (auto [top, bottom] : {std::pair{1, 6}, std::pair{-2, 3}, std::pair{4, 9}, std::pair{2, 3}}) {
                        // The whole image is cleared to white before each box.
                        canvas.Brush() = TBrush{clWhite, bsSolid};
                        canvas.FillRect({0, 0, Width, Height});
                        canvas.Pen() = TPen{clBlack, pen, psSolid, pmCopy};
                        canvas.Brush() = TBrush{clRed, filled ? bsSolid : bsClear};
                        canvas.Rectangle(left, top, right, bottom);
                        // In the model a pixel of box and image is ring within pen pixels of any
                        // side, and filling elsewhere. A one-row box, 2 to 3, is ring throughout,
                        // and pixels cut off the image stay '.'.
                        Picture expected(Height, std::string(Width, '.'));
                        for (int y = std::max(top, 0); y < std::min(bottom, Height); ++y)
                            for (int x = std::max(left, 0); x < std::min(right, Width); ++x) {
                                const bool ring = x < left + pen || x >= right - pen || y < top + pen
                                    || y >= bottom - pen;
                                // A Picture is indexed by row first, then column.
                                expected[size_t(y)][size_t(x)] = ring ? '#' : filled ? 'r' : '.';
                            }
                        ASSERT_EQ(PictureOf(bitmap.Image(), Colors), expected)
                            << "pen " << pen << (filled ? " filled" : " clear") << ", box " << left << " " << top
                            << " " << right << " " << bottom;
                    }
}

TEST_F(CanvasTest, WidePenLineIsThickerThanOnePixel)
{
    Canvas().Pen().Width = 3;
    Canvas().MoveTo(1, 3);
    // A 3-pixel pen widens a horizontal line by one row above and one below, so rows 2 to 4 are
    // black over x 2 to 5.
    Canvas().LineTo(6, 3);
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 4; ++y)
            EXPECT_EQ(Canvas().Pixels(x, y), clBlack) << x << "," << y;
    // Rows 0 and 5 stay white, so the pen is no wider than 3 pixels.
    EXPECT_EQ(Canvas().Pixels(3, 0), clWhite);
    EXPECT_EQ(Canvas().Pixels(3, 5), clWhite);
}

// The inscribed ellipse of every box up to 40 x 40: inside the box, touching the
// middle of each side, its outline one closed ring around the filling, and the
// same outline with and without a brush.
TEST(CanvasEllipseTest, EveryBoxGivesAClosedOutlineThatTouchesTheMiddleOfEachSide)
{
    // A margin of 2 on each side lets the test see pixels just outside every box, up to 40 + 4 =
    // 44.
    constexpr int margin = 2;
    TBitmap filled(44, 44), hollow(44, 44);
    for (int penWidth : {1, 2})
        for (int w = 1; w <= 40; ++w)
            for (int h = 1; h <= 40; ++h) {
                const std::string box = std::to_string(w) + " x " + std::to_string(h) + " pen " + std::to_string(penWidth);
                // Resizing clears both bitmaps for each box.
                filled.SetSize(0, 0), filled.SetSize(44, 44);
                hollow.SetSize(0, 0), hollow.SetSize(44, 44);
                for (TBitmap* b : {&filled, &hollow}) {
                    b->Canvas().Pen().Width = penWidth;
                    // Both use the same pen and box; only filled has a solid brush, so their
                    // outlines can be compared.
                    b->Canvas().Brush() = TBrush{clRed, b == &filled ? bsSolid : bsClear};
                    b->Canvas().Ellipse(margin, margin, margin + w, margin + h);
                }
                auto at = [&](int x, int y) { return filled.Canvas().Pixels(x, y); };
                bool outside = false, leak = false, sameOutline = true;
                for (int y = 0; y < 44; ++y)
                    for (int x = 0; x < 44; ++x) {
                        const bool inBox = x >= margin && x < margin + w && y >= margin && y < margin + h;
                        // Any pixel of either bitmap that is not white outside the box fails the
                        // test.
                        outside |= !inBox && (at(x, y) != clWhite || hollow.Canvas().Pixels(x, y) != clWhite);
                        // The black pixels must be the same with and without a brush, so the
                        // filling never covers the outline.
                        sameOutline &= (at(x, y) == clBlack) == (hollow.Canvas().Pixels(x, y) == clBlack);
                        // A red pixel beside a white one means the outline has a gap through which
                        // the filling reaches the outside.
                        if (at(x, y) == clRed)
                            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                                leak |= at(x + dx, y + dy) == clWhite;
                    }
                ASSERT_FALSE(outside) << box;
                ASSERT_FALSE(leak) << box << ": the filling touches the outside";
                ASSERT_TRUE(sameOutline) << box;
                // The middle row or rows: for h 5 both values are row 2 past the margin, and for h
                // 4 they are rows 1 and 2, each of which must touch the sides.
                for (int y : {margin + (h - 1) / 2, margin + h / 2}) {
                    ASSERT_EQ(at(margin, y), clBlack) << box << " left side, row " << y;
                    ASSERT_EQ(at(margin + w - 1, y), clBlack) << box << " right side, row " << y;
                }
                for (int x : {margin + (w - 1) / 2, margin + w / 2}) {
                    ASSERT_EQ(at(x, margin), clBlack) << box << " top, column " << x;
                    ASSERT_EQ(at(x, margin + h - 1), clBlack) << box << " bottom, column " << x;
                }
            }
}

TEST(CanvasEllipseTest, FlatBoxesOfTheReportAreClosedAndStayInside)
{
    TBitmap bitmap(140, 110);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().Color = clRed;
    // A 20 x 5 box at 100, 98. Row 100 is its middle, so the first and last columns, 100 and 119,
    // must be black, and the columns just outside must stay white.
    canvas.Ellipse(100, 98, 120, 103);
    EXPECT_EQ(canvas.Pixels(100, 100), clBlack);
    EXPECT_EQ(canvas.Pixels(119, 100), clBlack);
    EXPECT_EQ(canvas.Pixels(99, 100), clWhite);
    EXPECT_EQ(canvas.Pixels(120, 100), clWhite);
}

TEST_F(CanvasTest, XorPenDrawnTwiceRestoresThePicture)
{
    Canvas().Brush().Color = clRed;
    // A red left half and a blue dot give the XOR something other than white to change.
    Canvas().FillRect({0, 0, 4, 6});
    Canvas().SetPixels(6, 2, clBlue);
    const QImage before = bitmap.Image().copy();
    Canvas().Pen().Mode = pmXor;
    Canvas().Pen().Color = clWhite;
    Canvas().Brush().Style = bsClear;
    // Each pass applies the same XOR to the same pixels, so two passes cancel whatever the line,
    // box and ellipse overlap, at width 1 and 3.
    for (int penWidth : {1, 3}) {
        Canvas().Pen().Width = penWidth;
        for (int pass = 0; pass < 2; ++pass) {
            Canvas().MoveTo(0, 2);
            Canvas().LineTo(8, 2);
            Canvas().MoveTo(1, 0);
            Canvas().LineTo(7, 6);
            Canvas().Rectangle(1, 1, 7, 5);
            Canvas().Ellipse(0, 0, 8, 6);
        }
        EXPECT_EQ(bitmap.Image(), before) << "pen width " << penWidth;
    }
    Canvas().Pen().Width = 1;
    Canvas().MoveTo(0, 2);
    Canvas().LineTo(8, 2);
    // One pass over red and blue shows the XOR of the colour values, not a plain copy of the pen
    // colour.
    EXPECT_EQ(Canvas().Pixels(1, 2), RGBColor(0, 255, 255)) << "white XOR red";
    EXPECT_EQ(Canvas().Pixels(6, 2), clYellow) << "white XOR blue";
}

TEST_F(CanvasTest, DashedPenPaintsGapsInASolidBrushOnly)
{
    TBitmap wide(30, 2);
    TCanvas& canvas = wide.Canvas();
    canvas.Pen().Style = psDash;
    canvas.Brush().Color = clRed;
    canvas.MoveTo(0, 0);
    // The dash pattern here gives 18 pixels on, 6 off, then on again. The gap is painted with the
    // red brush because the brush is solid.
    canvas.LineTo(30, 0);
    canvas.Brush().Style = bsClear;
    canvas.MoveTo(0, 1);
    // With a clear brush the same gap stays white.
    canvas.LineTo(30, 1);
    const Picture expected = {std::string(18, '#') + std::string(6, 'r') + std::string(6, '#'),
                              std::string(18, '#') + std::string(6, '.') + std::string(6, '#')};
    EXPECT_EQ(PictureOf(wide.Image(), Colors), expected);
}

TEST_F(CanvasTest, DotPatternRunsOnAcrossConnectedSegmentsUntilMoveTo)
{
    TBitmap wide(12, 1);
    TCanvas& canvas = wide.Canvas();
    canvas.Pen().Style = psDot;
    canvas.Brush().Style = bsClear;
    canvas.MoveTo(0, 0);
    // The first segment covers x 0 to 3, so pixel 3 is the first pixel of the gap. The second
    // segment goes on in the same phase instead of starting again at x 4, which would have set x 4
    // to 6.
    canvas.LineTo(4, 0);
    canvas.LineTo(12, 0);
    EXPECT_EQ(PictureOf(wide.Image(), Colors), Picture{"###...###..."});
}

TEST_F(CanvasTest, PixelsReadAndWriteAndIgnoreTheOutside)
{
    Canvas().SetPixels(7, 5, clRed);
    // x 8 is past the 8-pixel width, and like -1 it is not drawn.
    Canvas().SetPixels(8, 5, clRed);
    Canvas().SetPixels(-1, 0, clRed);
    EXPECT_EQ(Canvas().Pixels(7, 5), clRed);
    EXPECT_EQ(Canvas().Pixels(0, 0), clWhite);
    // Reading outside the image gives clNone rather than a colour.
    EXPECT_EQ(Canvas().Pixels(8, 5), clNone);
    Canvas().SetPixels(0, 0, clBtnFace);
    // A system colour such as clBtnFace is stored as its RGB value.
    EXPECT_EQ(Canvas().Pixels(0, 0), RGBColor(212, 208, 200)) << "system colours are resolved";
}

TEST_F(CanvasTest, PolygonFillsWithTheBrushAndOutlinesWithThePen)
{
    Canvas().Brush().Color = clRed;
    const TPoint triangle[] = {{0, 0}, {6, 0}, {0, 5}};
    // The triangle's corners, 6,0 and 0,5 included, are part of the outline. Inside is the brush's
    // red, and 6,5 lies outside the triangle and stays white.
    Canvas().Polygon(triangle);
    EXPECT_EQ(Canvas().Pixels(0, 0), clBlack);
    EXPECT_EQ(Canvas().Pixels(6, 0), clBlack);
    EXPECT_EQ(Canvas().Pixels(0, 5), clBlack);
    EXPECT_EQ(Canvas().Pixels(1, 1), clRed);
    EXPECT_EQ(Canvas().Pixels(6, 5), clWhite);
}

TEST_F(CanvasTest, TextBackgroundIsPaintedOnlyWithASolidBrush)
{
    TBitmap text(80, 30);
    TCanvas& canvas = text.Canvas();
    canvas.Font().Color = clBlack;
    canvas.Brush().Color = clRed;
    // The width and height of "Hi" measure the text box that TextOut paints from its top-left
    // point.
    const int width = canvas.TextWidth("Hi");
    const int height = canvas.TextHeight("Hi");
    EXPECT_GT(width, 5);
    EXPECT_GE(height, 13);
    canvas.TextOut(2, 3, "Hi");
    // With a solid brush the whole box is red where no letter covers it, from 2,3 to one pixel
    // short of 2 + width, 3 + height.
    EXPECT_EQ(canvas.Pixels(2, 3), clRed) << "top-left corner of the text box";
    EXPECT_EQ(canvas.Pixels(2 + width - 1, 3 + height - 1), clRed);
    EXPECT_EQ(canvas.Pixels(2 + width, 3), clWhite);
    EXPECT_EQ(canvas.Pixels(1, 3), clWhite);

    // Shrinking and growing the bitmap clears it for the second drawing.
    text.SetSize(1, 1);
    text.SetSize(80, 30);
    canvas.Brush().Style = bsClear;
    canvas.TextOut(2, 3, "Hi");
    int black = 0, red = 0;
    // With a clear brush every pixel that is not white must lie in the text box, and no red may
    // appear.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor pixel = canvas.Pixels(x, y);
            black += pixel == clBlack;
            red += pixel == clRed;
            if (pixel != clWhite) {
                EXPECT_GE(x, 2);
                EXPECT_LT(x, 2 + width);
                EXPECT_GE(y, 3);
                EXPECT_LT(y, 3 + height);
            }
        }
    // More than 10 pure black pixels show letters drawn without blended edges.
    EXPECT_GT(black, 10) << "the letters are drawn, without antialiasing";
    EXPECT_EQ(red, 0);
}

TEST_F(CanvasTest, DrawAndCopyRectCopyPixelsWithClipping)
{
    TBitmap source(3, 2);
    source.Canvas().Brush().Color = clBlue;
    source.Canvas().FillRect({0, 0, 3, 2});
    source.Canvas().SetPixels(0, 0, clRed);
    // The 3 x 2 source drawn at 6,4 loses its third column past the right edge, and CopyRect puts
    // its top-left 2 x 1 at the origin.
    Canvas().Draw(6, 4, source);
    Canvas().CopyRect({0, 0, 2, 1}, source.Canvas(), {0, 0, 2, 1});
    EXPECT_EQ(Drawn(), (Picture{"rb......", "........", "........", "........", "......rb", "......bb"}));
    // A whole picture of the same size, and one of another, at the origin.
    TBitmap whole(8, 6);
    whole.Canvas().Brush().Color = clRed;
    whole.Canvas().FillRect({0, 0, 8, 6});
    whole.Canvas().SetPixels(7, 5, clBlue);
    // A source of the same size replaces every pixel, the blue corner included.
    Canvas().Draw(0, 0, whole);
    EXPECT_EQ(Drawn(), (Picture{"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrb"}));
    // A smaller source drawn at the origin changes only its own 3 x 2 pixels.
    Canvas().Draw(0, 0, source);
    EXPECT_EQ(Drawn(), (Picture{"rbbrrrrr", "bbbrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrb"}));
}

// A tall bitmap whose pixel columns would crowd into a few cache sets gets
// longer rows (ColumnFriendlyStride); the picture is the same, starts white,
// and a copy taken before drawing keeps what it showed.
TEST(BitmapStrideTest, PaddedRowsDrawTheSamePicture)
{
    for (QSize size : {QSize(64, 600), QSize(1024, 768), QSize(1920, 1080)}) {
        const int width = size.width(), height = size.height();
        TBitmap padded(width, height);
        // For these tall or large sizes each row is longer than 4 bytes a pixel, by the amount
        // ColumnFriendlyStride gives.
        EXPECT_EQ(padded.Image().bytesPerLine(), ColumnFriendlyStride(width, height)) << width;
        EXPECT_GT(padded.Image().bytesPerLine(), width * 4) << width;
        QImage plain(width, height, QImage::Format_RGB32);
        plain.fill(0xFFFFFFFF);
        // The padding is not part of the picture: the image equals an unpadded white one.
        EXPECT_EQ(padded.Image(), plain) << width;
        // This copy is taken before drawing, and it must still read white afterwards.
        const QImage before = padded.Image();
        // A canvas on the plain, unpadded image draws the reference picture.
        TCanvas plainCanvas(&plain);
        for (TCanvas* canvas : {&padded.Canvas(), &plainCanvas}) {
            canvas->Pen() = TPen{clBlue, 3, psSolid, pmCopy};
            canvas->Brush().Color = clRed;
            // Shapes that reach the edges and a line from corner to corner test every row of the
            // padded layout.
            canvas->Rectangle(1, 0, width - 3, height);
            canvas->MoveTo(0, height - 1);
            canvas->LineTo(width, 0);
            canvas->Pen().Width = 1;
            canvas->MoveTo(width - 1, 0);
            canvas->LineTo(width - 1, height);
        }
        EXPECT_EQ(padded.Image(), plain) << width;
        EXPECT_EQ(before.pixel(2, 2), 0xFFFFFFFFu) << width;
    }
    // A short height gives no padding, at 33 and at 1920 pixels wide.
    EXPECT_EQ(TBitmap(33, 2).Image().bytesPerLine(), 33 * 4);
    EXPECT_EQ(TBitmap(1920, 4).Image().bytesPerLine(), 1920 * 4);
}

// Drawing while the pixels are held gives the picture drawn without a hold; a
// copy taken before keeps its pixels, and so does one taken during the hold
// once the pixels are taken again; a new image is drawn on, not the held one.
TEST(CanvasPixelHoldTest, HeldPixelsDrawThePictureAndLeaveCopiesAlone)
{
    // Boxes, lines, a wide polyline and a dot, all shifted by from, so two calls draw side by
    // side.
    auto draw = [](TCanvas& canvas, int from) {
        canvas.Pen() = TPen{clBlack, 1, psSolid, pmCopy};
        canvas.Brush() = TBrush{clRed, bsSolid};
        canvas.Rectangle(from, 1, from + 5, 6);
        canvas.MoveTo(from, 9);
        canvas.LineTo(from + 7, 9);
        canvas.LineTo(from + 3, 2);
        canvas.Pen().Width = 2;
        const TPoint curve[] = {{from, 7}, {from + 1, 8}, {from + 4, 0}, {from + 9, 3}};
        canvas.Polyline(curve);
        canvas.SetDot(from + 8, 8, clBlue);
    };
    TBitmap plain(20, 12), held(20, 12), other(20, 12);
    draw(plain.Canvas(), 1);
    draw(plain.Canvas(), 9);
    // A copy taken before the hold, which must stay blank.
    const QImage before = held.Image();
    QImage during;
    {
        // The hold lasts until the end of this block. Within it, during is copied after the first
        // half, and RetakePixels comes before the second half.
        const TCanvas::TPixelHold hold(held.Canvas());
        draw(held.Canvas(), 1);
        during = held.Image();
        held.Canvas().RetakePixels();
        draw(held.Canvas(), 9);
    }
    // Two halves drawn under a hold give the same picture as without one.
    EXPECT_EQ(PictureOf(held.Image(), Colors), PictureOf(plain.Image(), Colors));
    EXPECT_EQ(before, TBitmap(20, 12).Image());
    TBitmap firstHalf(20, 12);
    draw(firstHalf.Canvas(), 1);
    // The copy made during the hold still shows only the first half, even though drawing went on
    // after RetakePixels.
    EXPECT_EQ(PictureOf(during, Colors), PictureOf(firstHalf.Image(), Colors));

    // This canvas starts on held's image and is held, then switched to other's image; drawing must
    // reach other.
    TCanvas canvas(held.Canvas().Image());
    const TCanvas::TPixelHold hold(canvas);
    canvas.SetImage(other.Canvas().Image());
    draw(canvas, 1);
    EXPECT_EQ(PictureOf(other.Image(), Colors), PictureOf(firstHalf.Image(), Colors));
}

// Held with an inset, the canvas draws as a plain one shifted by the inset and
// cut to the inner part, including after the pixels are taken again; the
// border of `inset` pixels is left alone. Every kind of call, at 100 % and 200 %,
// with items reaching past each side.
TEST(CanvasPixelHoldTest, AnInsetHoldDrawsTheInnerPartShifted)
{
    // The same drawing with every coordinate moved by shift: a dashed box and ellipse, dashed then
    // solid lines, polylines of widths 2, 3 and 5, and two dots.
    auto draw = [](TCanvas& canvas, int shift) {
        canvas.Pen() = TPen{clBlack, 1, psDash, pmCopy};
        canvas.Brush() = TBrush{clRed, bsSolid};
        canvas.Rectangle(shift - 3, shift + 1, shift + 6, shift + 26);
        canvas.Ellipse(shift + 10, shift - 4, shift + 31, shift + 9);
        canvas.MoveTo(shift - 5, shift + 20);
        canvas.LineTo(shift + 40, shift + 2);
        canvas.Pen().Style = psSolid;
        canvas.LineTo(shift + 14, shift + 40);
        for (int width : {2, 3, 5}) {
            canvas.Pen().Width = width;
            const TPoint curve[] = {{shift - 2, shift + 12 + width}, {shift + 3, shift + 13 + width},
                                    {shift + 20, shift + 28 + width}, {shift + 33, shift - 1}};
            canvas.Polyline(curve);
        }
        canvas.Pen().Width = 1;
        canvas.SetDot(shift + 28, shift + 20, clBlue);
        canvas.SetDot(shift + 1, shift + 1, clBlue);
    };
    for (double ratio : {1.0, 2.0})
        for (int inset : {1, 2, 3}) {
            TBitmap plain(34, 30), held(34, 30);
            // Both canvases get the same scale, so ratio 2 checks the inset with scaled pens and
            // dashes.
            plain.Canvas().SetScale(TPixelScale(ratio));
            held.Canvas().SetScale(TPixelScale(ratio));
            draw(plain.Canvas(), 0);
            {
                // The inset hold moves the canvas's origin inward by inset pixels. Shapes drawn at
                // -inset therefore land where plain drew them at 0, both before and after
                // RetakePixels.
                const TCanvas::TPixelHold hold(held.Canvas(), inset);
                draw(held.Canvas(), -inset);
                held.Canvas().RetakePixels();
                draw(held.Canvas(), -inset);
            }
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 34; ++x) {
                    // Inside the border the pixels match plain, and the border of inset pixels
                    // stays white.
                    const bool inside = x >= inset && x < 34 - inset && y >= inset && y < 30 - inset;
                    ASSERT_EQ(held.Canvas().Pixels(x, y), inside ? plain.Canvas().Pixels(x, y) : clWhite)
                        << "ratio " << ratio << ", inset " << inset << " at " << x << ", " << y;
                }
        }
}

TEST_F(CanvasTest, BitmapLoadKeepsTheOldPictureWhenTheFileIsNoImage)
{
    Canvas().SetPixels(1, 1, clRed);
    // A missing file cannot load, and the bitmap keeps its size and pixels.
    EXPECT_FALSE(bitmap.LoadFromFile("/nonexistent/picture.bmp"));
    EXPECT_EQ(bitmap.Width(), 8);
    EXPECT_EQ(Canvas().Pixels(1, 1), clRed);
}

} // namespace

namespace {

TEST(PixelScaleTest, PositionsWidthsAndFontsOfTheLayout)
{
    struct Case {
        double ratio;
        int px1, px3, pxMinus3, dot, line2, font13;
    };
    const Case cases[] = {
        {1, 1, 3, -3, 1, 2, 13},
        {2, 2, 6, -6, 2, 4, 26},
        {1.5, 2, 5, -4, 2, 3, 20}, // halves round up: 1.5 -> 2, 4.5 -> 5, -4.5 -> -4
        {1.25, 1, 4, -4, 1, 3, 16},
        {0, 1, 3, -3, 1, 2, 13}, // not a ratio: 1
        {100, 8, 24, -24, 8, 16, 104}, // kept at 8
    };
    for (const Case& c : cases) {
        const TPixelScale scale(c.ratio);
        EXPECT_EQ(scale.Px(1), c.px1) << c.ratio;
        EXPECT_EQ(scale.Px(3), c.px3) << c.ratio;
        EXPECT_EQ(scale.Px(-3), c.pxMinus3) << c.ratio;
        EXPECT_EQ(scale.Dot(), c.dot) << c.ratio;
        // A 1-pixel line is expected to be one Dot wide at every ratio.
        EXPECT_EQ(scale.LineWidth(1), c.dot) << c.ratio;
        EXPECT_EQ(scale.LineWidth(2), c.line2) << c.ratio;
        EXPECT_EQ(scale.FontHeight(13), c.font13) << c.ratio;
    }
    // NaN is no ratio, and like 0 it gives 1.
    EXPECT_EQ(TPixelScale(std::nan("")).Ratio(), 1);
    EXPECT_EQ(TPixelScale(8).Px(2147483647), 2147483647) << "held within the int range";
    EXPECT_EQ(TPixelScale(8).Px(-2147483647 - 1), -2147483647 - 1);
}

// Enlarges each pixel into an s x s block: large pixel x, y takes the colour of x / s, y / s.
QImage Enlarged(const QImage& image, int s)
{
    QImage large(image.width() * s, image.height() * s, image.format());
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, image.pixel(x / s, y / s));
    return large;
}

// Drawn at a whole scale s with the layout's corners converted, the classic
// shapes of lines, boxes and frames along the axes are their s x s enlargement,
// pixel for pixel: the conventions of the canvas hold in the layout's pixels.
TEST(ScaledCanvasTest, AxisParallelShapesAreTheirEnlargement)
{
    using TDraw = std::function<void(TCanvas&, const TPixelScale&)>;
    // Builds a case that converts both ends with Px, so the large canvas draws at layout
    // coordinates times s.
    auto line = [](TPoint from, TPoint to) {
        return [=](TCanvas& c, const TPixelScale& s) {
            c.MoveTo(s.Px(from.X), s.Px(from.Y));
            c.LineTo(s.Px(to.X), s.Px(to.Y));
        };
    };
    const std::pair<const char*, TDraw> cases[] = {
        {"rightwards", line({2, 3}, {17, 3})},
        {"leftwards", line({17, 4}, {2, 4})},
        {"downwards", line({5, 1}, {5, 12})},
        {"upwards", line({6, 12}, {6, 1})},
        {"one pixel long", line({8, 8}, {9, 8})},
        {"polyline",
         [](TCanvas& c, const TPixelScale& s) {
             // Px also converts whole points and rectangles.
             const TPoint points[] = {s.Px(TPoint{1, 1}), s.Px(TPoint{12, 1}), s.Px(TPoint{12, 9}), s.Px(TPoint{3, 9})};
             c.Polyline(points);
         }},
        {"outline box", [](TCanvas& c, const TPixelScale& s) { c.OutlineBox(s.Px(2), s.Px(2), s.Px(15), s.Px(10)); }},
        {"rectangle",
         [](TCanvas& c, const TPixelScale& s) {
             c.Brush().Color = clRed;
             c.Rectangle(s.Px(TRect{1, 2, 14, 11}));
         }},
        {"wide rectangle",
         [](TCanvas& c, const TPixelScale& s) {
             c.Pen().Width = 2;
             c.Brush().Style = bsClear;
             c.Rectangle(s.Px(TRect{3, 1, 19, 12}));
         }},
        {"wide line",
         [](TCanvas& c, const TPixelScale& s) {
             c.Pen().Width = 2;
             c.MoveTo(s.Px(3), s.Px(6));
             c.LineTo(s.Px(14), s.Px(6));
         }},
        {"dashes with their gaps",
         [](TCanvas& c, const TPixelScale& s) {
             c.Pen().Style = psDashDot;
             c.Brush().Color = clBlue;
             // Dash-dot from x 0 with blue gaps: the pattern's lengths must scale with s as well.
             c.MoveTo(0, s.Px(7));
             c.LineTo(s.Px(37), s.Px(7));
         }},
        {"fill and dot",
         [](TCanvas& c, const TPixelScale& s) {
             c.Brush().Color = clBlue;
             c.FillRect(s.Px(TRect{4, 4, 9, 7}));
             c.SetDot(s.Px(11), s.Px(11), clRed);
         }},
    };
    for (int s : {2, 3}) {
        for (const auto& [name, draw] : cases) {
            TBitmap small(40, 14), large(40 * s, 14 * s);
            large.Canvas().SetScale(TPixelScale(s));
            // The small picture is drawn at the default scale, and the large one at its own scale
            // s.
            draw(small.Canvas(), TPixelScale());
            draw(large.Canvas(), large.Canvas().Scale());
            // Exact equality: every pixel of the small drawing becomes an s x s block.
            EXPECT_EQ(large.Image(), Enlarged(small.Image(), s)) << name << " at " << s;
        }
    }
}

TEST(ScaledCanvasTest, SlantedLinesTextAndXorAtAScale)
{
    TBitmap small(30, 20), large(60, 40);
    large.Canvas().SetScale(TPixelScale(2));
    // The same slanted line at scale 1 and 2, with its ends converted by Px.
    for (TBitmap* bitmap : {&small, &large}) {
        TCanvas& canvas = bitmap->Canvas();
        const TPixelScale& s = canvas.Scale();
        canvas.MoveTo(s.Px(1), s.Px(2));
        canvas.LineTo(s.Px(27), s.Px(15));
    }
    // A slanted line at twice the size runs within a pixel of the enlarged one.
    const QImage enlarged = Enlarged(small.Image(), 2);
    // Tells whether any of the 3 x 3 pixels around x, y is black, within the image.
    auto near = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == qRgb(0, 0, 0))
                    return true;
        return false;
    };
    // Checking both ways means no black pixel of either picture lies more than one pixel from a
    // black one of the other.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if (large.Image().pixel(x, y) == qRgb(0, 0, 0)) {
                EXPECT_TRUE(near(enlarged, x, y)) << x << "," << y;
            }
            if (enlarged.pixel(x, y) == qRgb(0, 0, 0)) {
                EXPECT_TRUE(near(large.Image(), x, y)) << x << "," << y;
            }
        }

    // Text comes from a font twice the size, not from enlarged letters.
    EXPECT_NEAR(large.Canvas().TextHeight("Hi"), 2 * small.Canvas().TextHeight("Hi"), 2);
    EXPECT_NEAR(large.Canvas().TextWidth("Hello"), 2 * small.Canvas().TextWidth("Hello"), 4);

    // XOR twice restores the picture, whatever overlaps a thick pen makes.
    TCanvas& canvas = large.Canvas();
    const QImage before = large.Image().copy();
    canvas.Pen() = TPen{clWhite, 1, psDashDot, pmXor};
    canvas.Brush().Color = clRed;
    // The dash-dot XOR pen at scale 2 draws a line, box and ellipse twice, and the picture must
    // come back unchanged.
    for (int pass = 0; pass < 2; ++pass) {
        canvas.MoveTo(3, 38);
        canvas.LineTo(57, 5);
        canvas.Rectangle(4, 4, 50, 30);
        canvas.Ellipse(2, 2, 58, 38);
    }
    EXPECT_EQ(large.Image(), before);
}

} // namespace

namespace {

// A wide square pen sets its square at every pixel of the walk, both ends
// included; each step sets only what the square adds, which must come to the
// same. The walk is the 1-pixel pen's (which leaves out only the last end).
TEST(CanvasWidePenTest, SquarePensCoverTheirSquareAtEveryPixelOfThePolyline)
{
    // A fixed seed, so a failing round repeats.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::vector<TPoint> points;
        for (int i = 0; i < 6; ++i)
            points.push_back({int(random() % 70) - 5, int(random() % 50) - 5});
        // Widths of 2 and 3 at whole and half scales.
        for (const auto& [width, ratio] : {std::pair{3, 1.0}, std::pair{2, 2.0}, std::pair{3, 2.0}, std::pair{2, 1.5}}) {
            // The walk on a larger picture, 10 pixels further in, so that none of it is cut off.
            std::vector<TPoint> shifted;
            for (const TPoint& p : points)
                shifted.push_back({p.X + 10, p.Y + 10});
            // walk draws the 1-pixel walk, 10 pixels further in on 80 x 60, so the parts outside
            // drawn's picture are kept too.
            TBitmap walk(80, 60), drawn(60, 40), expected(60, 40);
            walk.Canvas().Polyline(shifted);
            drawn.Canvas().SetScale(TPixelScale(ratio));
            drawn.Canvas().Pen().Width = width;
            drawn.Canvas().Polyline(points);
            // PenSpan gives the square's rows and columns relative to the walked pixel, Low to
            // High inclusive, for the current width and scale.
            const TCanvas::TPenSpan span = drawn.Canvas().PenSpan();
            auto square = [&](int x, int y) {
                expected.Canvas().FillRect({x + span.Low, y + span.Low, x + span.High + 1, y + span.High + 1});
            };
            expected.Canvas().Brush().Color = clBlack;
            // The model sets a square at every walked pixel and at the last point, which the
            // 1-pixel walk leaves out.
            for (int y = -10; y < 50; ++y)
                for (int x = -10; x < 70; ++x)
                    if (walk.Canvas().Pixels(x + 10, y + 10) == clBlack
                        || (x == points.back().X && y == points.back().Y))
                        square(x, y);
            // The whole images must be equal, every clipped square included.
            EXPECT_EQ(drawn.Image(), expected.Image()) << "round " << round << ", width " << width << " at " << ratio;
        }
    }
}

} // namespace

namespace {

// A line drawn on a small picture is the part of the same line drawn on a large
// one that the small one shows: clipping, however the line leaves the picture
// (along or across), changes nothing of what is drawn, dashes included.
TEST(CanvasClipTest, AClippedLineIsThePartOfTheWholeOneThatShows)
{
    std::mt19937 random(11);
    // The 40 x 30 window lies well inside the 400 x 400 whole picture.
    const QRect window(170, 180, 40, 30);
    for (int round = 0; round < 300; ++round) {
        // Ends from -200 to 599 on each axis, so a line may miss the window, cross it, end in it,
        // or leave the whole picture too.
        const TPoint a{int(random() % 800) - 200, int(random() % 800) - 200};
        const TPoint b{int(random() % 800) - 200, int(random() % 800) - 200};
        const TPen pens[] = {TPen{clBlack, 1, psSolid, pmCopy}, TPen{clBlack, 1, psDashDot, pmCopy},
                             TPen{clBlack, 3, psSolid, pmCopy}};
        for (const TPen& pen : pens)
            for (double ratio : {1.0, 2.0}) {
                TBitmap whole(400, 400), part(window.width(), window.height());
                for (TBitmap* bitmap : {&whole, &part}) {
                    // part draws the same line moved by minus the window's corner, so its pixel
                    // 0,0 is the whole picture's 170,180.
                    const QPoint shift = bitmap == &part ? -window.topLeft() : QPoint();
                    bitmap->Canvas().SetScale(TPixelScale(ratio));
                    bitmap->Canvas().Pen() = pen;
                    bitmap->Canvas().Brush().Color = clRed;
                    bitmap->Canvas().MoveTo(a.X + shift.x(), a.Y + shift.y());
                    bitmap->Canvas().LineTo(b.X + shift.x(), b.Y + shift.y());
                }
                // Exact equality covers the dash phase, the 3-pixel pen and the red gaps where the
                // line enters the window.
                ASSERT_EQ(part.Image(), whole.Image().copy(window))
                    << a.X << "," << a.Y << " to " << b.X << "," << b.Y << ", pen " << pen.Width << " style "
                    << int(pen.Style) << " at " << ratio;
            }
    }
}

} // namespace

namespace {

// A picture too large for the processor's second-level cache writes its
// narrow blocks (two to four pixels wide, the sides of boxes at a scale) with
// each row asked for ahead: every block still covers its box exactly, from one
// row to many, at the picture's edges too.
TEST(LargeCanvasTest, NarrowBlocksCoverExactlyTheirBox)
{
    TBitmap bitmap(1100, 1000);
    // 1100 x 1000 pixels at 4 bytes each is 4,400,000 bytes, above the 2 << 20 bytes the assert
    // asks for.
    ASSERT_GT(bitmap.Image().sizeInBytes(), 2 << 20);
    TCanvas& canvas = bitmap.Canvas();
    // The test reads white from the image, so it compares the raw pixel words as stored.
    const uint32_t white = bitmap.Image().pixel(0, 0);
    for (int width : {2, 3, 4})
        for (int rows : {1, 7, 8, 9, 10, 17, 500, 1000}) {
            // Blocks at the left edge, in the middle, and at the right edge.
            for (int left : {0, 531, 1100 - width}) {
                // Places each block's bottom at or a few rows above the last row. For left 531,
                // 531 % 7 is 6, so the bottom is row 994; the full-height block starts at 0.
                const int top = rows == 1000 ? 0 : 1000 - rows - left % 7;
                canvas.Brush() = TBrush{clWhite, bsSolid};
                canvas.FillRect({0, 0, 1100, 1000});
                canvas.Brush().Color = clRed;
                canvas.FillRect({left, top, left + width, top + rows});
                const QImage& image = bitmap.Image();
                int inside = 0, outside = 0;
                for (int y = 0; y < 1000; ++y) {
                    // Raw rows are read straight from the image data, one word per pixel.
                    const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
                    // Only the block's columns and two on each side are checked, which covers any
                    // overrun to the side.
                    for (int x = std::max(left - 2, 0); x < std::min(left + width + 2, 1100); ++x) {
                        const bool in = x >= left && x < left + width && y >= top && y < top + rows;
                        (in ? inside : outside) += (row[x] != white) == in ? 0 : 1;
                    }
                }
                // inside counts box pixels left white, and outside counts pixels set beyond the
                // box; both must be zero.
                EXPECT_EQ(inside, 0) << width << " x " << rows << " at " << left << ": pixels left out";
                EXPECT_EQ(outside, 0) << width << " x " << rows << " at " << left << ": pixels beyond the box";
            }
        }
}

} // namespace
