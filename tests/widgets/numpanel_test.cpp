/*
 * Tests NumberText, which turns a number into text under a TNumberFormat, and TNumPanel, a label
 * that draws a left text, a framed value field and a right text into an image. The text tests run
 * table rows through every display type and probe rounding, the separator, the sign, overflow and
 * non-finite values, and the C numeric locale. Most widget tests change one label and then compare
 * its image with a copy taken before a forced full Paint, so any drawing that covers only part of
 * the field must match a full paint exactly. The rest check setter clamping, repaint counts, frame
 * pixels, a doubled pixel ratio, defaults and what Assign copies.
 */
#include "widgets/numpanel.h"

#include <gtest/gtest.h>
#include <functional>
#include <clocale>
#include <tuple>
#include <vector>
#include <limits>
#include <string>

namespace {

// One table row: the display type, precision and value handed to NumberText and the text it must
// give; Comma and ForcePlusSign stay false unless a row sets them.
struct TextCase {
    TDisplay type;
    int precision;
    double value;
    const char* expected;
    bool comma = false;
    bool plus = false;
};

TEST(NumberTextTest, EveryDisplayType)
{
    // Some rows to note: 49.5 and 50.5 both give "50", so halves round to even. 4096 at hex
    // precision 2 keeps only the low digits "00" of "1000". -1 shows as eight F's, while 5e9 needs
    // more than eight hex digits and gives the indicator. A precision of 0 gives empty text for
    // hex, binary and octal, but "0" for dtZeroInt. In 12.5125 degrees, 0.5125 * 60 = 30.75
    // minutes, and 0.75 * 60 = 45.0 seconds.
    const TextCase cases[] = {
        {dtInt, 2, 50, "50"},
        {dtInt, 2, 49.5, "50"},
        {dtInt, 2, 50.5, "50"},
        {dtInt, 2, 50, "+50", false, true},
        {dtInt, 2, -3, "-3", false, true},
        {dtInt, 2, 0, "0", false, true},
        {dtFixP, 2, 3.14159, "3,14", true},
        {dtFixP, 2, 3.14159, "3.14"},
        {dtFloat, 3, 3.14159, "3.14"},
        {dtExp, 2, 1234.5, "1.23e+03"},
        {dtHex, 4, 255, "00FF"},
        {dtHex, 4, 4096, "1000"},
        {dtHex, 2, 4096, "00"},
        {dtHex, 8, -1, "FFFFFFFF"},
        {dtHex, 8, 5000000000.0, "*********"},
        {dtHex, 0, 255, ""},
        {dtZeroInt, 5, 42, "00042"},
        {dtZeroInt, 5, 3000000000.0, "*********"},
        {dtZeroInt, 0, 0, "0"},
        {dtZeroInt, 0, 0.4, "+0", false, true},
        {dtZeroInt, 0, -7, "-7"},
        {dtZeroInt, 5, 3000000000.0, "+*********", false, true},
        {dtBin, 8, 5, "00000101"},
        {dtBin, 0, 5, ""},
        {dtOct, 12, 8, "00000000010"},
        {dtOct, 0, 8, ""},
        {dtDeg, 2, 1.5, "1.50\u00B0"},
        {dtDegMin, 2, 12.5, "12\u00B0 30.00'"},
        {dtDegMinSec, 1, 12.5125, "12\u00B0 30' 45.0\""},
        {dtState, 2, 7, "undefined"},
        {dtDateTime, 2, 38781.5, "Mar-05, 2006"},
    };
    // Each row starts from a fresh TNumberFormat, so no setting from the row before carries over.
    for (const TextCase& c : cases) {
        TNumberFormat format;
        format.DisplayType = c.type;
        format.Precision = c.precision;
        format.Comma = c.comma;
        format.ForcePlusSign = c.plus;
        EXPECT_EQ(NumberText(format, c.value), QString::fromUtf8(c.expected)) << int(c.type) << " " << c.value;
    }
}

// The indicator stands for the number's text, so it takes the separator and
// the sign as that text would; hexadecimal, binary and dates keep it as it is.
TEST(NumberTextTest, TheIndicatorTakesSeparatorAndSignWhereTheTextWould)
{
    // Infinity gives the indicator for every type; 1e300 and 5e9 may still print as digits in some
    // types, so the loop below checks only the texts that came out as the indicator.
    const double tooLarge[] = {std::numeric_limits<double>::infinity(), 1e300, 5e9};
    // Steps through the TDisplay values from dtFloat to dtDegMinSec as integers, so the test
    // relies on their order in the enum; dtState is skipped because it shows its state text
    // instead of the indicator.
    for (int type = dtFloat; type <= dtDegMinSec; ++type) {
        if (type == dtState)
            continue;
        TNumberFormat format;
        format.DisplayType = TDisplay(type);
        format.Precision = 2;
        format.Comma = true;
        format.ForcePlusSign = true;
        format.OverflowIndicator = QStringLiteral("--.--");
        // For these types the indicator is passed on unchanged; for the others "--.--" becomes
        // "+--,--", with the dot turned into a comma and the forced plus put in front.
        const bool plain = type == dtHex || type == dtBin || type == dtDateTime;
        for (double value : tooLarge) {
            const QString text = NumberText(format, value);
            if (text.contains(QLatin1String("--"))) {
                EXPECT_EQ(text, plain ? "--.--" : "+--,--") << type << " " << value;
            }
        }
        EXPECT_EQ(NumberText(format, std::numeric_limits<double>::infinity()), plain ? "--.--" : "+--,--") << type;
    }
}

// 9.3e18 lies just above the largest signed 64-bit integer, and -1e19 just below the smallest;
// 1e300 is far beyond both.
TEST(NumberTextTest, WholeDegreesBeyondAnyIntegerShowTheIndicator)
{
    for (TDisplay type : {dtDegMin, dtDegMinSec, dtInt})
        for (double value : {9.3e18, -1e19, 1e300}) {
            TNumberFormat format;
            format.DisplayType = type;
            EXPECT_EQ(NumberText(format, value), "*********") << int(type) << " " << value;
        }
}

// The C library writes its numbers with the separator of the process's numeric
// locale; the label's Comma setting decides alone, under a locale with a
// decimal comma too.
TEST(NumberTextTest, CommaDoesNotDependOnTheLocale)
{
    // Saves the numeric locale's name as a string, because setlocale's returned text may be
    // overwritten by the next call, and restores it in the destructor, so later tests get the old
    // locale even after a failed assertion or a skip.
    struct TRestore {
        std::string name = std::setlocale(LC_NUMERIC, nullptr);
        ~TRestore() { std::setlocale(LC_NUMERIC, name.c_str()); }
    } restore;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing; scripts/setup.sh generates it";
    // If this locale did not actually use a decimal comma, the test below would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const struct {
        TDisplay type;
        int precision;
        double value;
        const char* withDot;
    } cases[] = {
        {dtFixP, 1, 1.5, "1.5"},     {dtFloat, 3, 1.5, "1.5"}, {dtExp, 1, 1234.5, "1.2e+03"},
        {dtDeg, 1, 1.5, "1.5\u00B0"}, {dtDegMin, 1, 12.5, "12\u00B0 30.0'"},
        {dtDegMinSec, 1, 12.5125, "12\u00B0 30' 45.0\""},
    };
    for (const auto& c : cases) {
        TNumberFormat format;
        format.DisplayType = c.type;
        format.Precision = c.precision;
        const QString withDot = QString::fromUtf8(c.withDot);
        EXPECT_EQ(NumberText(format, c.value), withDot) << int(c.type);
        format.Comma = true;
        // With Comma set, the expected text is the dot text with every dot replaced by a comma;
        // without it, the first check demands a dot even though the locale's separator is a comma.
        EXPECT_EQ(NumberText(format, c.value), QString(withDot).replace('.', ',')) << int(c.type);
    }
}

TEST(NumberTextTest, NumbersThatAreNotFiniteShowTheIndicator)
{
    TNumberFormat format;
    // A default TNumberFormat, with only the type changed, for each type in the list.
    for (TDisplay type : {dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtDeg, dtDegMin}) {
        format.DisplayType = type;
        EXPECT_EQ(NumberText(format, std::numeric_limits<double>::quiet_NaN()), "*********") << int(type);
        EXPECT_EQ(NumberText(format, std::numeric_limits<double>::infinity()), "*********") << int(type);
    }
    format.DisplayType = dtInt;
    // 1e300 is finite, but as dtInt it still gives the indicator.
    EXPECT_EQ(NumberText(format, 1e300), "*********") << "beyond any integer";
}

// The slice-width label of the simulation window.
class NumPanelTest : public testing::Test {
protected:
    // The label's parent window is never shown here and owns the label, deleting it when the
    // fixture ends. The left text fills a 92-pixel left space and the value field is 50 pixels
    // wide, so x 0..90 holds the left text and x 96..140 the value.
    NumPanelTest() : label(new TNumPanel(&window))
    {
        label->resize(145, 24);
        label->SetDisplayType(dtInt);
        label->SetLeftText("Slice Width");
        label->SetLeftSpace(92);
        label->SetLabelWidth(50);
        label->SetValue(50);
    }
    // Measures text in the label's own font on a throwaway 1x1 bitmap, giving the width the
    // overflow test compares against.
    int TextWidth(const QString& text)
    {
        TBitmap bitmap(1, 1);
        bitmap.Canvas().Font() = label->Font();
        return bitmap.Canvas().TextWidth(text);
    }
    // Black pixels between the frame lines (rows 3 .. 20).
    bool InkIn(int left, int right) const
    {
        // Stops at the first black pixel found; frame lines outside rows 3..20 are not counted.
        for (int y = 3; y < 21; ++y)
            for (int x = left; x < right; ++x)
                if (label->Image().Canvas().Pixels(x, y) == clBlack)
                    return true;
        return false;
    }

    QWidget window;
    TNumPanel* label;
};

TEST_F(NumPanelTest, ShowsTheValueAndTheTexts)
{
    // SetEmpty removes only the value; the left text stays drawn.
    EXPECT_EQ(label->DisplayedText(), "50");
    EXPECT_TRUE(InkIn(0, 90)) << "the left text";
    EXPECT_TRUE(InkIn(96, 140)) << "the value";
    label->SetEmpty(true);
    EXPECT_EQ(label->DisplayedText(), "");
    EXPECT_FALSE(InkIn(96, 140)) << "an empty field";
    EXPECT_TRUE(InkIn(0, 90)) << "the left text stays";
}

// A new value is drawn over the rest of the last full paint: after every new
// value the picture must be the one a full paint gives, also after changes
// made while hidden, at another size and at another ratio.
TEST_F(NumPanelTest, ANewValueShowsWhatAFullPaintShows)
{
    // Even-numbered steps set a new value and odd-numbered ones change something else, so each
    // check comes right after a value is drawn on top of the last change.
    const std::vector<std::function<void()>> steps = {
        [&] { label->SetValue(1); },
        [&] { label->SetComma(true); },
        [&] { label->SetValue(1234); },
        [&] { label->SetLeftText("Width"); },
        [&] { label->SetValue(7); },
        [&] {
            label->hide();
            label->SetRightText("px");
            label->SetLeftText("Slice");
            label->SetColorLabBakG(clYellow);
            label->show();
        },
        [&] { label->SetValue(8); },
        [&] { label->SetFrameStyle(fsRaised); },
        [&] { label->SetValue(9); },
        [&] { label->resize(160, 30); },
        [&] { label->SetValue(10); },
        [&] { label->SetPixelRatio(2); },
        [&] { label->SetValue(11); },
        [&] { label->SetEmpty(true); },
        [&] { label->SetValue(12); },
    };
    // Every other step is a new value, after a change of something else.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        if (i % 2 == 1)
            continue;
        // The copy makes the saved picture independent of the image that the following Paint
        // overwrites.
        const QImage shown = label->Image().Image().copy();
        label->Paint();
        EXPECT_EQ(shown, label->Image().Image()) << "step " << i;
    }
}

// Only the value field's inside is put back for a new value: a long value (or
// the indicator, clipped at both sides, and a font taller than the field,
// clipped at top and bottom) followed by short ones must leave no ink behind,
// with every alignment, frame and ratio.
TEST_F(NumPanelTest, ANewValueLeavesNothingOfTheOldOne)
{
    // 88888888 and 88888888.5 are too wide for the 50-pixel field and give the indicator; each is
    // followed by shorter values, which must cover it completely.
    const double values[] = {1, 88888888, 7, -40404, 0, 1234, 5, 88888888, 88888888.5};
    for (TFrameStyle frame : {fsLowered, fsNone, fsRaised})
        for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter})
            for (double ratio : {1.0, 2.0, 1.5})
                for (int fontHeight : {13, 30}) {
                    TFont font = label->Font();
                    font.Height = fontHeight;
                    label->SetFont(font);
                    label->SetFrameStyle(frame);
                    label->SetAlignment(alignment);
                    label->SetPixelRatio(ratio);
                    label->SetDisplayType(fontHeight == 13 ? dtInt : dtFloat);
                    for (double value : values) {
                        label->SetValue(value);
                        const QImage shown = label->Image().Image().copy();
                        label->Paint();
                        // ASSERT stops at the first mismatch, so one broken setting doesn't flood
                        // the output across all the rest.
                        ASSERT_EQ(shown, label->Image().Image())
                            << "frame " << int(frame) << ", alignment " << int(alignment) << ", ratio " << ratio
                            << ", font " << fontHeight << ", value " << value << " ("
                            << label->DisplayedText().toStdString() << ")";
                    }
                }
}

// A label hidden when its value changes cannot draw it then; it shows the new
// value as soon as it shows again.
TEST_F(NumPanelTest, AValueSetWhileHiddenShowsWhenShown)
{
    // Showing the window first makes hide and show real visibility changes of the label.
    window.show();
    label->hide();
    label->SetValue(77);
    label->show();
    EXPECT_EQ(label->DisplayedText(), "77");
    const QImage shown = label->Image().Image().copy();
    label->Paint();
    EXPECT_EQ(shown, label->Image().Image());
}

// Six pixels more than the text's width is the narrowest field that still shows "123.45"; one
// pixel less gives the indicator. A state text is shown as it is, however wide.
TEST_F(NumPanelTest, TooWideTextsBecomeTheIndicatorExceptStateTexts)
{
    label->SetDisplayType(dtFixP);
    label->SetValue(123.45);
    const int width = TextWidth("123.45");
    label->SetLabelWidth(width + 6);
    EXPECT_EQ(label->DisplayedText(), "123.45") << "exactly at the limit";
    label->SetLabelWidth(width + 5);
    EXPECT_EQ(label->DisplayedText(), "*********") << "one pixel past it";
    label->SetDisplayType(dtState);
    label->SetStateText("a state text far too wide");
    EXPECT_EQ(label->DisplayedText(), "a state text far too wide");
}

// A negative left space is ignored, leaving 92; 1000 is clamped to the label's width, 145.
// Precision 20 is clamped to 15, and -1 is ignored, leaving 15. An equal value and NaN cause no
// paint, and NaN leaves the value at 50; 51 paints exactly once.
TEST_F(NumPanelTest, SettersClampIgnoreAndRepaintOnlyOnChange)
{
    label->SetLeftSpace(-5);
    EXPECT_EQ(label->LeftSpace(), 92);
    label->SetLeftSpace(1000);
    EXPECT_EQ(label->LeftSpace(), 145);
    label->SetPrecision(20);
    EXPECT_EQ(label->Precision(), 15);
    label->SetPrecision(-1);
    EXPECT_EQ(label->Precision(), 15);

    const int paints = label->PaintCount();
    label->SetValue(50);
    label->SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(label->PaintCount(), paints) << "equal and unordered values change nothing";
    EXPECT_EQ(label->Value(), 50);
    label->SetValue(51);
    EXPECT_EQ(label->PaintCount(), paints + 1);
}

TEST_F(NumPanelTest, BeforeDisplayMayChangeTheText)
{
    // The handler gets the formatted text and may change it; DisplayedText shows the result.
    label->OnBeforeDisplay = [](QObject*, QString& text) { text += " px"; };
    label->SetValue(7);
    EXPECT_EQ(label->DisplayedText(), "7 px");
}

// At twice the size the frame's lines are two pixels where one was, and the
// texts are written in a font twice as high, in their places.
TEST_F(NumPanelTest, AtTwiceTheSizeFrameAndTextsKeepTheirPlaces)
{
    const QImage small = label->Image().Image();
    label->SetPixelRatio(2);
    const QImage large = label->Image().Image();
    // 145 x 24 doubled gives 290 x 48.
    ASSERT_EQ(large.size(), QSize(290, 48));
    EXPECT_EQ(label->DisplayedText(), "50");
    // Each pixel p of the small image must fill the 2 x 2 block at 2p in the large one.
    for (const QPoint p : {QPoint(93, 5), QPoint(120, 23), QPoint(92, 5), QPoint(140, 1)})
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            EXPECT_EQ(large.pixel(p * 2 + d), small.pixel(p)) << p.x() << "," << p.y();
    // The ink of each text between the frame's lines (rows 3 .. 20): its box at
    // twice the size within a few pixels.
    auto ink = [](const QImage& image, int s, int left, int right) {
        // The box starts null and grows to the bounding box of every black pixel; if either area
        // held no ink, the comparisons below would be against an empty box.
        QRect box;
        for (int y = 3 * s; y < 21 * s; ++y)
            for (int x = left * s; x < right * s; ++x)
                if (image.pixel(x, y) == qRgb(0, 0, 0))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    for (const auto& [left, right] : {std::pair{0, 90}, std::pair{96, 140}}) {
        const QRect a = ink(small, 1, left, right), b = ink(large, 2, left, right);
        // A font of twice the height need not be exactly twice as wide, so centres may differ by
        // up to 3 pixels and widths by up to 4.
        EXPECT_NEAR(b.center().x(), 2 * a.center().x(), 3) << left;
        EXPECT_NEAR(b.center().y(), 2 * a.center().y(), 3) << left;
        EXPECT_NEAR(b.width(), 2 * a.width(), 4) << left;
    }
}

TEST_F(NumPanelTest, LoweredFieldFrame)
{
    const TCanvas& canvas = label->Image().Canvas();
    EXPECT_EQ(canvas.Pixels(93, 5), clBlack) << "inner line, dark";
    EXPECT_EQ(canvas.Pixels(120, 23), clWhite) << "outer line, light";
    EXPECT_EQ(canvas.Pixels(92, 5), clGray) << "the rectangle in the shadow colour";
}

TEST_F(NumPanelTest, TheOtherFieldFrames)
{
    // A yellow background tells the field's inside apart from the frame colours in the rows for
    // fsSimple and fsNone.
    label->SetColorLabBakG(clYellow);
    const TPoint innerLeft{93, 5}, innerTop{120, 1}, outerBottom{120, 23}, outerRight{144, 10}, box{92, 5};
    const struct {
        TFrameStyle style;
        std::vector<std::pair<TPoint, TColor>> pixels;
    } cases[] = {
        {fsRaised, {{innerLeft, clWhite}, {innerTop, clWhite}, {outerBottom, clBlack}, {outerRight, clBlack}, {box, clGray}}},
        {fsEmbossed, {{innerLeft, clGray}, {outerBottom, clGray}, {box, clWhite}}},
        {fsEngraved, {{innerLeft, clWhite}, {outerBottom, clWhite}, {box, clGray}}},
        {fsSimple, {{box, clGray}, {{120, 23}, clGray}, {{143, 10}, clGray}, {innerLeft, clYellow}}},
        {fsNone, {{box, clYellow}, {{120, 23}, clYellow}}},
    };
    // One label takes each style in turn, so each row also checks that the previous style is fully
    // painted over.
    for (const auto& c : cases) {
        label->SetFrameStyle(c.style);
        for (const auto& [point, color] : c.pixels)
            EXPECT_EQ(label->Image().Canvas().Pixels(point.X, point.Y), color)
                << "style " << int(c.style) << " at " << point.X << "," << point.Y;
    }
}

// Checks the defaults of a new label, then which properties Assign copies from a source set to
// other values.
TEST(NumPanelDefaultsTest, DefaultsAndWhatAssignCopies)
{
    QWidget window;
    TNumPanel label(&window), source(&window);
    EXPECT_EQ(label.size(), QSize(160, 28));
    EXPECT_EQ(std::tuple(label.Value(), label.DisplayType(), label.Precision(), label.Comma(), label.ForcePlusSign(),
                         label.Empty()),
              std::tuple(0.0, dtFixP, 2, false, false, false));
    EXPECT_EQ(std::tuple(label.OverflowIndicator(), label.StateText(), label.DTFormat(), label.LeftText(), label.RightText()),
              std::tuple(QString("*********"), QString("undefined"), QString("mmm-dd, yyyy"), QString(), QString()));
    EXPECT_EQ(std::tuple(label.LeftTextAlignment(), label.RightTextAlignment(), label.Alignment(), label.LeftSpace(),
                         label.LabelWidth()),
              std::tuple(taRightJustify, taLeftJustify, taCenter, 35, 80));
    EXPECT_EQ(std::tuple(label.ColorLabBakG(), label.ColorLabText(), label.ColorOutBakG(), label.ColorOutText(),
                         label.ColorScheme(), label.FrameStyle()),
              std::tuple(clBtnFace, clBlack, clBtnFace, clBlack, csBWG, fsLowered));

    // Every property gets a value that differs from the default, so the checks below can tell a
    // copied property from one that was left alone.
    source.SetLeftSpace(40);
    source.SetEmpty(true);
    source.SetLabelWidth(60);
    source.SetPrecision(4);
    source.SetLeftText("a");
    source.SetRightText("b");
    source.SetFrameStyle(fsRaised);
    source.SetAlignment(taLeftJustify);
    source.SetRightTextAlignment(taCenter);
    source.SetLeftTextAlignment(taCenter);
    source.SetOverflowIndicator("#");
    source.SetValue(3.5);
    source.SetStateText("on");
    source.SetColorLabBakG(clRed);
    source.SetColorLabText(clBlue);
    source.SetColorOutBakG(clYellow);
    source.SetColorOutText(clNavy);
    source.SetColorScheme(csSystem);
    source.SetDisplayType(dtExp);
    source.SetComma(true);
    source.SetForcePlusSign(true);
    source.SetDTFormat("yyyy");
    const int paints = label.PaintCount();
    label.Assign(&source);
    // Assign repaints exactly once, however many properties it copies.
    EXPECT_EQ(label.PaintCount(), paints + 1);
    EXPECT_EQ(std::tuple(label.LeftSpace(), label.Empty(), label.LabelWidth(), label.Precision(), label.LeftText(),
                         label.RightText(), label.FrameStyle()),
              std::tuple(40, true, 60, 4, QString("a"), QString("b"), fsRaised));
    EXPECT_EQ(std::tuple(label.Alignment(), label.RightTextAlignment(), label.LeftTextAlignment(),
                         label.OverflowIndicator(), label.Value(), label.StateText(), label.DisplayType()),
              std::tuple(taLeftJustify, taCenter, taCenter, QString("#"), 3.5, QString("on"), dtExp));
    EXPECT_EQ(std::tuple(label.ColorLabBakG(), label.ColorLabText(), label.ColorOutBakG(), label.ColorOutText()),
              std::tuple(clRed, clBlue, clYellow, clNavy));
    // With the csSystem scheme copied, the frame colours become clBtnShadow and clBtnHighlight.
    EXPECT_EQ(std::tuple(label.ColorScheme(), label.FrameShadowColor(), label.FrameHighlightColor()),
              std::tuple(csSystem, clBtnShadow, clBtnHighlight));
    // Comma, ForcePlusSign and DTFormat keep the target's defaults.
    EXPECT_EQ(std::tuple(label.Comma(), label.ForcePlusSign(), label.DTFormat()),
              std::tuple(false, false, QString("mmm-dd, yyyy")))
        << "not copied";
}

} // namespace
