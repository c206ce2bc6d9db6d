#include "platform/dialogs.h"
#include "widgets/dotmatrix.h"

#include <gtest/gtest.h>

namespace {

// The exact-area display of the simulation: 170 x 49, lowered frame, centred text.
class DotMatrixTest : public testing::Test {
protected:
    DotMatrixTest() : display(new TDotMatrix(&window))
    {
        display->resize(170, 49);
        display->SetAutoCenter(true);
    }
    TColor Pixel(int x, int y) const { return display->Image().Canvas().Pixels(x, y); }

    QWidget window;
    TDotMatrix* display;
};

TEST_F(DotMatrixTest, WidthsAndCentringOfTheAreaTexts)
{
    struct WidthCase {
        const char* text;
        int width;
        int posX;
    };
    const WidthCase cases[] = {{"0.00", 80, 47}, {"450.0", 104, 35}, {"432.5", 104, 35}};
    for (const WidthCase& c : cases) {
        display->SetText(c.text);
        EXPECT_EQ(display->TextWidthOf(c.text), c.width) << c.text;
        EXPECT_EQ(display->PosX(), c.posX) << c.text;
    }
    display->SetProportional(false);
    EXPECT_EQ(display->TextWidthOf("0.00"), 128) << "8 columns each";
    display->SetAutoCenter(false);
    EXPECT_EQ(display->PosX(), 1);
}

TEST_F(DotMatrixTest, SettersClampTheirValues)
{
    const std::tuple<std::function<void(int)>, std::function<int()>, int, int> cases[] = {
        {[&](int v) { display->SetDotSize(v); }, [&] { return display->DotSize(); }, 0, 1},
        {[&](int v) { display->SetDotSize(v); }, [&] { return display->DotSize(); }, -4, 1},
        {[&](int v) { display->SetDotSize(v); }, [&] { return display->DotSize(); }, 40, 32},
        {[&](int v) { display->SetDotSpacing(v); }, [&] { return display->DotSpacing(); }, 5, 3},
        {[&](int v) { display->SetDotSpacing(v); }, [&] { return display->DotSpacing(); }, -1, 0},
        {[&](int v) { display->SetScrollInterval(v); }, [&] { return display->ScrollInterval(); }, 5, 10},
        {[&](int v) { display->SetScrollIncrement(v); }, [&] { return display->ScrollIncrement(); }, -3, 3},
        {[&](int v) { display->SetScrollIncrement(v); }, [&] { return display->ScrollIncrement(); }, 0, 1},
    };
    for (const auto& [set, get, value, expected] : cases) {
        set(value);
        EXPECT_EQ(get(), expected) << value;
    }
}

TEST_F(DotMatrixTest, RepaintsOnlyOnChangeExceptScrollLoop)
{
    display->SetText("7325.5");
    const int paints = display->PaintCount();
    display->SetText("7325.5");
    display->SetColorDotOn(clLime);
    EXPECT_EQ(display->PaintCount(), paints);
    display->SetScrollLoop(true);
    EXPECT_EQ(display->PaintCount(), paints + 1);
    display->SetColorDotOn(clYellow);
    EXPECT_EQ(display->PaintCount(), paints + 2);
}

TEST_F(DotMatrixTest, BuiltInFontHasTheDisplaysDigits)
{
    const TDotFont& font = display->DotFont();
    EXPECT_EQ(font.CellWidth, 7);
    EXPECT_EQ(font.CellHeight, 12);
    const uint32_t four[] = {0x00, 0x10, 0x18, 0x18, 0x14, 0x14, 0x12, 0x3E, 0x10, 0x38, 0x00, 0x00};
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(font.Rows['4'][size_t(row)], four[row]) << row;
    EXPECT_EQ(font.LeftCol['.'], 3);
    EXPECT_EQ(font.RightCol['.'], 3);
    EXPECT_EQ(font.Rows['.'][9], 0x08u);
    EXPECT_EQ(font.LeftCol[' '], 0);
    EXPECT_EQ(font.RightCol['+'], 6);
    EXPECT_EQ(font.Rows[10][5], 0u) << "codes below 32 have no dots";
    EXPECT_EQ(font.RightCol[10] - font.LeftCol[10], 6) << "and the width of the space";
    for (int code = 33; code < 256; ++code) {
        uint32_t dots = 0;
        for (uint32_t row : font.Rows[size_t(code)])
            dots |= row;
        const bool unassigned = code == 127 || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90
            || code == 0x9D || code == 0xA0;
        EXPECT_EQ(dots != 0, !unassigned) << "code " << code;
    }
}

TEST_F(DotMatrixTest, BlockModesShowTheUnlitDots)
{
    display->SetAutoCenter(false);
    display->SetFrameStyle(fsNone);
    display->SetColorDotOff(clNavy);
    display->SetText("11");
    // Pitch 4: dot (column c, row r) of the text covers x 1 + 4c .. 3 + 4c, y 1 + 4r .. 3 + 4r.
    display->SetCharBlockMode(rdbmRaster);
    EXPECT_EQ(Pixel(1, 1), clNavy) << "an unlit dot";
    EXPECT_EQ(Pixel(4, 1), clBlack) << "the gap between dots";
    EXPECT_EQ(Pixel(1 + 2 * 4, 1 + 1 * 4), clLime) << "the top dot of the 1 (its columns start at 1)";
    EXPECT_EQ(Pixel(1 + 5 * 4, 5), clNavy) << "the column after the character";
    display->SetCharBlockMode(rdbmOn);
    EXPECT_EQ(Pixel(1 + 5 * 4, 5), clBlack) << "blanked between characters";
    EXPECT_EQ(Pixel(1, 1), clNavy);
    display->SetCharBlockMode(rdbmOff);
    EXPECT_EQ(Pixel(1, 1), clBlack) << "only the lit dots show";
    EXPECT_EQ(Pixel(1 + 2 * 4, 1 + 1 * 4), clLime);
}

TEST_F(DotMatrixTest, LoweredFrameLines)
{
    display->SetText("");
    const int w = 170, h = 49;
    EXPECT_EQ(Pixel(0, 0), clGray);
    EXPECT_EQ(Pixel(1, 1), clBlack);
    EXPECT_EQ(Pixel(w - 1, h - 1), clWhite);
    EXPECT_EQ(Pixel(w - 2, h - 2), clGray);
    EXPECT_EQ(Pixel(w / 2, 1), clBlack);
    EXPECT_EQ(Pixel(w / 2, h - 1), clWhite);
}

TEST_F(DotMatrixTest, ScrollsInFourDirectionsAndLoops)
{
    display->SetText("12");
    int restarts = 0, ticks = 0;
    display->OnScrollLoopRestart = [&](QObject*) { ++restarts; };
    display->SetOnScrollTimer([&](QObject*) { ++ticks; });
    display->SetScrollIncrement(2);

    display->SetScrollMode(rdsmLeft);
    EXPECT_TRUE(display->TimerActive());
    display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetX(), -2);
    EXPECT_EQ(ticks, 1);
    while (restarts == 0)
        display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetX(), 170) << "re-enters from the right";

    display->SetScrollMode(rdsmRight);
    display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetX(), -display->TextWidthPx()) << "past the right edge: from the left";
    EXPECT_EQ(restarts, 2);
    display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetX(), 2 - display->TextWidthPx());

    display->SetScrollMode(rdsmOff);
    EXPECT_FALSE(display->TimerActive());
    EXPECT_EQ(display->ScrollOffsetX(), 0);
    display->SetScrollMode(rdsmDown);
    display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetY(), 2);
    display->SetScrollMode(rdsmUp);
    display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetY(), 0);
    display->SetScrollLoop(false);
    for (int i = 0; i < 100; ++i)
        display->ScrollStep();
    EXPECT_EQ(display->ScrollOffsetY(), -200) << "without the loop the text does not come back";
}

TEST_F(DotMatrixTest, AnyTextDraws)
{
    for (const QString& text : {QString(), QString("\x01\x1f\t"), QString("Ω≠€"), QString(20000, 'W')}) {
        display->SetText(text);
        EXPECT_EQ(display->Image().Width(), 170);
    }
    EXPECT_EQ(display->TextWidthOf("Ω"), display->TextWidthOf("?")) << "characters outside Windows-1252";
    EXPECT_EQ(display->TextWidthOf("\x01"), display->TextWidthOf(" "));
}

TEST_F(DotMatrixTest, OtherFontsAreRasterisedOnce)
{
    display->SetFont(TFont{"Liberation Mono", 10, 0, clBlack});
    const TDotFont& font = display->DotFont();
    EXPECT_GT(font.CellHeight, 5);
    EXPECT_GT(font.CellWidth, 3);
    uint32_t dots = 0;
    for (uint32_t row : font.Rows['A'])
        dots |= row;
    EXPECT_NE(dots, 0u);
    EXPECT_EQ(font.LeftCol[' '], 0);
    EXPECT_EQ(font.RightCol[' '], font.CellWidth / 2);
    display->SetAutoHeight(true);
    EXPECT_EQ(display->height(), 1 + 4 * font.CellHeight);
    display->SetFont(TFont{"DEFAULT", 11, 0, clBlack});
    EXPECT_EQ(display->DotFont().CellHeight, 12) << "the built-in font again";
}

} // namespace
