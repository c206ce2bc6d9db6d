/*
 * Tests DrawFrame by drawing into a small bitmap and turning the result into a character grid
 * through PictureOf and a legend, so that each character names the colour role that painted the
 * pixel. The expected grids for the four 3D styles all come from one ring-ownership map,
 * recoloured with each style's four roles.
 */
#include "charting/drawframe.h"
#include "platform/bitmap.h"
#include "support/picture.h"

#include <gtest/gtest.h>

namespace {

// Distinct colours for the five roles, so that a picture shows which role painted a pixel.
constexpr TColor Highlight = clYellow, Face = clSilver, Shadow = clGray, Dark = clBlack, Outline = clRed;
// White stands for the bitmap's unpainted pixels and maps to '.'.
const Legend Roles = {{clWhite, '.'}, {Highlight, 'H'}, {Face, 'F'}, {Shadow, 'S'}, {Dark, 'D'}, {Outline, 'O'}};

Picture FrameOf(TFrameStyle style, int width = 6, int height = 6)
{
    TBitmap bitmap(width, height);
    // The right and bottom coordinates are width - 1 and height - 1, so the frame's edges lie on
    // the bitmap's last column and last row.
    DrawFrame(bitmap.Canvas(), style, 0, 0, width - 1, height - 1, Highlight, Face, Shadow, Dark, Outline);
    return PictureOf(bitmap.Image(), Roles);
}

// Which ring owns each pixel: a outer top-left, b outer bottom-right,
// c inner top-left, d inner bottom-right.
const Picture RingOwnership = {
    "aaaaaa",
    "accccb",
    "ac..db",
    "ac..db",
    "addddb",
    "bbbbbb",
};

// Replaces ring letters a .. d with the matching character of ringColors and keeps every other
// character. For example, "SHDF" gives shadow on the outer top-left, highlight on the outer
// bottom-right, dark on the inner top-left and face on the inner bottom-right.
Picture Colored(const Picture& ownership, const std::string& ringColors)
{
    Picture result = ownership;
    for (std::string& row : result)
        for (char& pixel : row)
            if (pixel >= 'a' && pixel <= 'd')
                pixel = ringColors[size_t(pixel - 'a')];
    return result;
}

TEST(DrawFrameTest, ThreeDStylesPaintTheirRingsWithTheirColours)
{
    const std::pair<TFrameStyle, std::string> styles[] = {
        {fsLowered, "SHDF"},
        {fsRaised, "HDFS"},
        {fsEmbossed, "HSSH"},
        {fsEngraved, "SHHS"},
    };
    for (const auto& [style, colors] : styles)
        EXPECT_EQ(FrameOf(style), Colored(RingOwnership, colors)) << int(style);
}

TEST(DrawFrameTest, LoweredCornersBelongToTheRingsThatOwnThem)
{
    TBitmap bitmap(10, 10);
    DrawFrame(bitmap.Canvas(), fsLowered, 0, 0, 9, 9, Highlight, Face, Shadow, Dark, Outline);
    EXPECT_EQ(bitmap.Canvas().Pixels(9, 0), Shadow) << "outer bottom-right column starts below the top";
    EXPECT_EQ(bitmap.Canvas().Pixels(0, 9), Highlight) << "outer bottom-right row is drawn last";
    EXPECT_EQ(bitmap.Canvas().Pixels(8, 1), Dark);
    EXPECT_EQ(bitmap.Canvas().Pixels(1, 8), Face);
}

TEST(DrawFrameTest, SimpleOutlineAndNothingForNoneOrUnknownStyles)
{
    EXPECT_EQ(FrameOf(fsSimple, 5, 4), (Picture{"OOOOO", "O...O", "O...O", "OOOOO"}));
    const Picture blank(4, std::string(5, '.'));
    EXPECT_EQ(FrameOf(fsNone, 5, 4), blank);
    // 9 is not one of the named styles and draws nothing, like fsNone.
    EXPECT_EQ(FrameOf(TFrameStyle(9), 5, 4), blank);
}

TEST(DrawFrameTest, LeavesTheCanvasPenAsItWas)
{
    TBitmap bitmap(6, 6);
    TCanvas& canvas = bitmap.Canvas();
    // A pen and pen position unlike any DrawFrame uses, so that any change shows.
    canvas.Pen() = TPen{clBlue, 3, psDot, pmCopy};
    canvas.MoveTo(2, 3);
    DrawFrame(canvas, fsRaised, 0, 0, 5, 5, Highlight, Face, Shadow, Dark, Outline);
    EXPECT_EQ(canvas.Pen(), (TPen{clBlue, 3, psDot, pmCopy}));
    EXPECT_EQ(canvas.PenPos(), (TPoint{2, 3}));
}

} // namespace
