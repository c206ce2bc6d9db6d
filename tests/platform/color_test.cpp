/*
 * Checks three platform conversions. Colours, including system colour constants, go to RGB and to
 * Qt's QRgb and back. Classic Windows face names map to installed faces, down to the QFont that Qt
 * actually resolves. Windows-1252 bytes map to QChar and back.
 */
#include "platform/color.h"
#include "platform/graphicstypes.h"
#include "platform/win1252.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(ColorTest, SystemColorsResolveThroughTheFixedTable)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGBColor(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clInfoBk), RGBColor(255, 255, 225));
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    // A system colour index absent from the table falls back to black.
    EXPECT_EQ(ColorToRGB(clSystemColor | 200), clBlack) << "unknown system colour";
    // A plain colour passes through unchanged, with red in the lowest byte: (1, 2, 3) packs to
    // 0x030201.
    EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), TColor(0x030201));
    EXPECT_EQ(ColorToQRgb(clRed), qRgb(255, 0, 0));
    EXPECT_EQ(QRgbToColor(qRgb(0, 0, 255)), clBlue);
}

TEST(FontTest, ClassicFacesMapToInstalledFacesOfTheSameMetrics)
{
    EXPECT_EQ(MapFaceName("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(MapFaceName("arial"), "Liberation Sans");
    EXPECT_EQ(MapFaceName("Courier New"), "Liberation Mono");
    // A face with no entry in the map keeps its own name.
    EXPECT_EQ(MapFaceName("DejaVu Sans"), "DejaVu Sans");

    const QFont font = ToQFont(TFont{"Arial", 13, fsBold, clBlack});
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), "Liberation Sans") << "fonts-liberation must be installed";
    EXPECT_EQ(info.pixelSize(), 13);
    EXPECT_TRUE(info.bold());
}

TEST(Win1252Test, MapsTheHighControlRangeAndLatin1)
{
    EXPECT_EQ(Win1252ToChar(0x80), QChar(0x20AC));
    EXPECT_EQ(Win1252ToChar(0xDC), QChar(0xDC));
    EXPECT_EQ(Win1252ToChar(0x41), QChar('A'));
    // Each of the 256 bytes must come back from its character, so no two bytes share one.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(CharToWin1252(Win1252ToChar(uint8_t(code))), code);
    EXPECT_EQ(CharToWin1252(QChar(0x3A9)), -1) << "Greek omega is not in the set";
    EXPECT_EQ(Win1252ToString(QByteArray("\x80x", 2)), QString(QChar(0x20AC)) + "x");
}

} // namespace
