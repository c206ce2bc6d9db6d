#include "platform/dialogs.h"
#include "support/picture.h"
#include "widgets/dotmatrix.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>
#include <vector>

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

// A display hidden when its text changes cannot draw it then; it shows the new
// text as soon as it shows again.
TEST_F(DotMatrixTest, ATextSetWhileHiddenShowsWhenShown)
{
    window.show();
    display->SetText("1");
    const QImage before = display->Image().Image().copy();
    display->hide();
    display->SetText("12.5");
    display->show();
    const QImage shown = display->Image().Image().copy();
    EXPECT_NE(shown, before);
    display->Paint();
    EXPECT_EQ(shown, display->Image().Image());
}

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

// The dot grid the display shows from PosX on: one character per dot column,
// '#' for a lit dot. Pitch 4: dot (column c, row r) covers x PosX + 4c ..
// PosX + 4c + 2 and y 1 + 4r .. 3 + 4r.
Picture DotsShown(const TDotMatrix& display, int columns)
{
    Picture rows;
    for (int row = 0; row < 12; ++row) {
        std::string dots;
        for (int column = 0; column < columns; ++column)
            dots += display.Image().Canvas().Pixels(display.PosX() + 4 * column + 1, 4 * row + 2) == clLime ? '#' : '.';
        rows.push_back(dots);
    }
    return rows;
}

// The glyphs as the lesson's displays show them, drawn by hand: rows 1 to 9
// of the 12, the digits five dots wide, the full stop one.
const std::map<char, Picture> HandDrawn = {
    {'2', {".###.", "#...#", "....#", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'3', {".###.", "#...#", "....#", "....#", "..##.", "....#", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", "..##.", ".#.#.", ".#.#.", "#..#.", "#####", "...#.", "..###"}},
    {'5', {"#####", "#....", "#....", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "#....", "####.", "#...#", "#...#", "#...#", ".###."}},
    {'7', {"#####", "#...#", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#..."}},
    {'.', {".", ".", ".", ".", ".", ".", ".", ".", "#"}},
};

// Every character in its own columns, each followed by one blank column.
TEST_F(DotMatrixTest, AreaTextsShowEachGlyphInItsColumns)
{
    for (const char* text : {"432.5", "7277.6"}) {
        Picture expected(12);
        for (const char* c = text; *c; ++c) {
            const Picture& glyph = HandDrawn.at(*c);
            for (size_t row = 0; row < 12; ++row)
                expected[row] += (row >= 1 && row <= 9 ? glyph[row - 1] : std::string(glyph[0].size(), '.')) + '.';
        }
        for (std::string& row : expected)
            row += "..."; // and nothing after the text
        display->SetText(text);
        EXPECT_EQ(DotsShown(*display, int(expected[0].size())), expected) << text;
    }
}

TEST_F(DotMatrixTest, BuiltInFontWidthsAndUnassignedCodes)
{
    const TDotFont& font = display->DotFont();
    EXPECT_EQ(font.CellWidth, 7);
    EXPECT_EQ(font.CellHeight, 12);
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

// A new text is drawn over what lies under the dots, kept from paint to paint,
// and only the characters and blank columns that changed are put back to it:
// the picture must be the one of a display that paints that text once, from
// nothing, in every frame, block mode, dot spacing, placement and ratio. The
// history has texts with more characters followed by fewer, characters that
// change in place, glyphs reaching every edge of their cells, moves by whole
// and part dots (also down), a new colour of the lit dots, spacing and font
// under the same text, and a character replaced in place right beside the
// frame's lines (at 1.5 they reach a device dot further in).
TEST(DotMatrixHistoryTest, APictureIsTheSameHoweverTheDisplayCameToItsText)
{
    const TFont builtIn{"default", 11, 0, clWindowText}, mono{"Liberation Mono", 9, 0, clBlack};
    const struct {
        QString text;
        int posX;
        TColor on = clLime;
        bool proportional = true;
        const TFont* font = nullptr;
        int posY = 1;
    } steps[] = {
        {"7325.5", -2},          {"7325.6", -2},          {"7335.6", -2},
        {"1", -1},               {"", -1},                {"432.5", 0},
        {"-88888888888", 0},     {"0.0", 4},              {"(gjpq|_W", 4},
        {"(gjpq|_", 4},          {"Wjpq|_", 8},           {"11", 1},
        {"0.3331", 1},           {"0.3337", 1, clYellow}, {"0.3337", 6, clYellow},
        {"8.3337", 6, clYellow}, {"8.3", 7, clYellow},    {"8.31", 7, clYellow, false},
        {"8.31", 7, clYellow, false, &mono}, {"8.34", 7, clYellow, false, &mono}, {"8.35", 7, clYellow, true, &mono},
        {"8.35", 7, clYellow},   {"8.35", 7, clYellow, true, nullptr, 5}, {"8.36", 7, clYellow, true, nullptr, 5},
        {"1", 2, clYellow},      {"0", 2, clYellow},
    };
    // A change of proportional spacing comes with a new text: it does not
    // centre the text again by itself.
    // The raised, embossed and engraved frames, and the lowered one with
    // other spacings than the area displays', leave pixels that nothing draws
    // and that keep what an earlier paint put there (as they did before any
    // ground was kept): they are left out.
    for (TFrameStyle frame : {fsNone, fsSimple, fsLowered})
        for (TRDBlockMode blocks : {rdbmOff, rdbmOn, rdbmRaster})
            for (int spacing : {0, 1, 2})
                for (double ratio : {1.0, 2.0, 1.5})
                    for (bool centred : {true, false}) {
                        if (frame == fsLowered && spacing != 1)
                            continue;
                        QWidget shownWindow;
                        auto* shown = new TDotMatrix(&shownWindow);
                        shown->SetPixelRatio(ratio);
                        shown->resize(170, 49);
                        shown->SetFrameStyle(frame);
                        shown->SetCharBlockMode(blocks);
                        shown->SetDotSpacing(spacing);
                        shown->SetColorDotOff(clNavy);
                        shown->SetAutoCenter(centred);
                        for (const auto& step : steps) {
                            const int posX = centred ? 0 : step.posX;
                            const TFont& font = step.font ? *step.font : builtIn;
                            if (!centred)
                                shown->SetPosX(posX);
                            shown->SetColorDotOn(step.on);
                            shown->SetProportional(step.proportional);
                            shown->SetFont(font);
                            shown->SetPosY(step.posY);
                            shown->SetText(step.text);
                            // Set up hidden, so that its one paint starts from nothing.
                            QWidget otherWindow;
                            auto* other = new TDotMatrix(&otherWindow);
                            other->hide();
                            other->SetPixelRatio(ratio);
                            other->resize(170, 49);
                            other->SetFrameStyle(frame);
                            other->SetCharBlockMode(blocks);
                            other->SetDotSpacing(spacing);
                            other->SetColorDotOff(clNavy);
                            other->SetColorDotOn(step.on);
                            other->SetProportional(step.proportional);
                            other->SetFont(font);
                            other->SetAutoCenter(centred);
                            other->SetPosX(posX);
                            other->SetPosY(step.posY);
                            other->SetText(step.text);
                            other->setVisible(true);
                            other->Paint();
                            ASSERT_EQ(other->PaintCount(), 1);
                            ASSERT_EQ(shown->Image().Image(), other->Image().Image())
                                << "frame " << int(frame) << ", blocks " << int(blocks) << ", spacing " << spacing
                                << ", ratio " << ratio << (centred ? ", centred" : "") << ", text "
                                << step.text.toStdString() << " at " << posX;
                        }
                    }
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

// The other frames, at the middle of each side: outer and inner line.
TEST_F(DotMatrixTest, RaisedSimpleEmbossedAndEngravedFrames)
{
    display->SetText("");
    const TPoint top{85, 0}, topInner{85, 1}, right{169, 24}, rightInner{168, 24}, bottom{85, 48}, bottomInner{85, 47};
    const struct {
        TFrameStyle style;
        std::vector<std::pair<TPoint, TColor>> pixels;
    } cases[] = {
        {fsRaised, {{top, clGray}, {topInner, clWhite}, {right, clBlack}, {rightInner, clGray}, {bottom, clBlack}, {bottomInner, clGray}}},
        {fsEmbossed, {{top, clWhite}, {topInner, clGray}, {right, clGray}, {rightInner, clWhite}, {bottom, clGray}, {bottomInner, clWhite}}},
        {fsEngraved, {{top, clGray}, {topInner, clWhite}, {right, clWhite}, {rightInner, clGray}, {bottom, clWhite}, {bottomInner, clGray}}},
        {fsSimple, {{top, clGray}, {right, clGray}, {bottom, clGray}, {{0, 24}, clGray}}},
    };
    for (const auto& c : cases) {
        display->SetFrameStyle(c.style);
        for (const auto& [point, color] : c.pixels)
            EXPECT_EQ(Pixel(point.X, point.Y), color) << "style " << int(c.style) << " at " << point.X << "," << point.Y;
    }
}

TEST(DotMatrixDefaultsTest, DefaultsAndWhatAssignCopies)
{
    QWidget window;
    TDotMatrix display(&window), source(&window);
    EXPECT_EQ(display.size(), QSize(400, 68));
    EXPECT_EQ(display.Text(), "Text");
    EXPECT_EQ(std::tuple(display.DotSize(), display.DotSpacing(), display.PosX(), display.PosY()), std::tuple(3, 1, 1, 1));
    EXPECT_EQ(std::tuple(display.ColorDotOn(), display.ColorDotOff(), display.ColorLabBakG()),
              std::tuple(clLime, TColor(0x404040), clBlack));
    EXPECT_EQ(std::tuple(display.ColorScheme(), display.FrameStyle(), display.CharBlockMode(), display.ScrollMode()),
              std::tuple(csBWG, fsLowered, rdbmOn, rdsmOff));
    EXPECT_EQ(std::tuple(display.Proportional(), display.AutoCenter(), display.AutoHeight(), display.ScrollLoop()),
              std::tuple(true, false, false, true));
    EXPECT_EQ(std::tuple(display.ScrollInterval(), display.ScrollIncrement()), std::tuple(100, 1));
    EXPECT_EQ(display.Font().Name, "default");
    EXPECT_FALSE(display.TimerActive());

    source.SetFrameStyle(fsRaised);
    source.SetText("12.5");
    source.SetColorLabBakG(clNavy);
    source.SetColorDotOn(clRed);
    source.SetColorDotOff(clYellow);
    source.SetColorScheme(csSystem);
    source.SetDotSize(5);
    const int paints = display.PaintCount();
    display.Assign(&source);
    EXPECT_EQ(display.PaintCount(), paints + 1);
    EXPECT_EQ(std::tuple(display.FrameStyle(), display.Text(), display.ColorLabBakG(), display.ColorDotOn()),
              std::tuple(fsRaised, QString("12.5"), clNavy, clRed));
    EXPECT_EQ(std::tuple(display.ColorScheme(), display.FrameShadowColor(), display.FrameHighlightColor()),
              std::tuple(csSystem, clBtnShadow, clBtnHighlight));
    EXPECT_EQ(std::tuple(display.ColorDotOff(), display.DotSize()), std::tuple(TColor(0x404040), 3)) << "not copied";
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

// Every text draws as the glyphs the display has: control characters as the
// blank of the space, characters outside Windows-1252 as "?", and a text far
// too long for the display as far as the display reaches.
TEST_F(DotMatrixTest, AnyTextDraws)
{
    display->SetAutoCenter(false);
    display->SetPosX(13); // a "W" every 24 pixels: the last one shown is cut by the frame
    auto picture = [&](const QString& text) {
        display->SetText(text);
        return display->Image().Image().copy();
    };
    const struct {
        QString text, drawnAs;
    } cases[] = {
        {QString("\x01\x1f\t"), QString("   ")},
        {QString::fromUtf8("\u03A9\u2260\u20AC"), QString::fromUtf8("??\u20AC")},
        {QString(20000, 'W'), QString(8, 'W')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture(c.text), picture(c.drawnAs)) << c.drawnAs.toStdString();
    auto lit = [&](const QString& text) {
        const QImage image = picture(text);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QRgbToColor(image.pixel(x, y)) == clLime)
                    return true;
        return false;
    };
    EXPECT_FALSE(lit(QString())) << "no text, no dots";
    EXPECT_FALSE(lit("   ")) << "nor spaces";
    EXPECT_TRUE(lit(QString::fromUtf8("\u20AC")));
    EXPECT_TRUE(lit("?"));
    picture(QString(20000, 'W'));
    bool litNearTheEdge = false;
    for (int x = 157; x < 168; ++x)
        litNearTheEdge |= Pixel(x, 4 * 5 + 2) == clLime;
    EXPECT_TRUE(litNearTheEdge) << "the cut glyph shows its visible part";
    EXPECT_EQ(display->TextWidthOf("\u03A9"), display->TextWidthOf("?")) << "characters outside Windows-1252";
    EXPECT_EQ(display->TextWidthOf("\x01"), display->TextWidthOf(" "));
}

// The columns between the leftmost and the rightmost lit pixel.
std::pair<int, int> LitColumns(const QImage& image, TColor on)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QRgbToColor(image.pixel(x, y)) == on)
                first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

// At any ratio the layout stays the classic one (PosX, widths in the layout's
// pixels), the dots are squares of whole device pixels, and a centred text's
// middle stays where it is at 100 %, even where the pitch in device pixels is
// not exactly s times the classic one.
TEST_F(DotMatrixTest, AtAnyRatioTheDotsAreWholeAndTheTextStaysCentred)
{
    display->SetText("432.5");
    const auto [first, last] = LitColumns(display->Image().Image(), clLime);
    const int posX = display->PosX(), textWidth = display->TextWidthPx();
    for (double ratio : {2.0, 1.5, 1.1, 3.0}) {
        display->SetPixelRatio(ratio);
        const TPixelScale scale = display->PixelScale();
        const QImage picture = display->Image().Image();
        EXPECT_EQ(picture.size(), QSize(scale.Px(170), scale.Px(49))) << ratio;
        EXPECT_EQ(display->PosX(), posX) << ratio;
        EXPECT_EQ(display->TextWidthPx(), textWidth) << ratio;
        const auto [left, right] = LitColumns(picture, clLime);
        EXPECT_NEAR((left + right + 1) / 2.0, ratio * (first + last + 1) / 2.0, 1.5) << ratio;
        // The first lit dot is a square of the pitch less the gap.
        const int dot = scale.Px(4) - scale.Px(1);
        QPoint corner(-1, -1);
        for (int y = 0; y < picture.height() && corner.x() < 0; ++y)
            for (int x = 0; x < picture.width() && corner.x() < 0; ++x)
                if (QRgbToColor(picture.pixel(x, y)) == clLime)
                    corner = {x, y};
        int across = 0, down = 0;
        while (QRgbToColor(picture.pixel(corner + QPoint(across, 0))) == clLime)
            ++across;
        while (QRgbToColor(picture.pixel(corner + QPoint(0, down))) == clLime)
            ++down;
        EXPECT_EQ(across, dot) << ratio;
        EXPECT_EQ(down, dot) << ratio;
    }
    display->SetPixelRatio(0);
    EXPECT_EQ(LitColumns(display->Image().Image(), clLime), std::make_pair(first, last)) << "back at the screen's ratio";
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
