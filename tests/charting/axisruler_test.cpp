/*
 * Tests for TAxisRuler that read its published property defaults through Qt's meta-object system,
 * check how its setters clamp values, and render it to compare pixels of its Surface image at
 * known places. Most tests use the fixture's ruler and its pixel helper. Several tests count
 * repaints through PaintCount, and one drives the embedded mode, where a chart lends its canvas
 * and gets a callback for each tick drawn. The last tests cover Assign between rulers and a
 * vertical ruler's labels.
 */
#include "charting/axisruler.h"
#include "charting/textlabel.h"
#include "platform/errors.h"
#include "support/picture.h"

#include <QMetaProperty>
#include <gtest/gtest.h>

namespace {

// A 400 x 60 ruler for 0 .. 1000: axis from x 20 to 379, base line at y 39.
class AxisRulerTest : public testing::Test {
protected:
    // Only the high end is set: the low end keeps its default of 0, which gives the 0 .. 1000
    // range the tests use.
    AxisRulerTest()
    {
        ruler.resize(400, 60);
        ruler.SetRangeHigh(1000);
    }
    // Converts the QRgb of the rendered surface to a TColor, so that pixels compare directly with
    // constants such as clBlack.
    TColor SurfacePixel(int x, int y) const { return QRgbToColor(ruler.Surface().pixel(x, y)); }

    TAxisRuler ruler;
};

TEST_F(AxisRulerTest, PublishesItsPropertiesWithTheirDefaults)
{
    TAxisRuler fresh;
    // Each name is read with QObject::property, so a name that is not a registered property gives
    // an invalid QVariant and fails its comparison.
    const std::pair<const char*, QVariant> defaults[] = {
        {"Caption", QString()},       {"CaptionPosX", 4},          {"CaptionPosY", 4},
        {"ColorBackGnd", clBtnFace},  {"ColorScale", clBlack},     {"DecPlaces", -2},
        {"Logarithmic", false},       {"MarginTop", 20},           {"MarginBottom", 20},
        {"MarginLeft", 20},           {"MarginRight", 20},         {"MinTicks", 3},
        {"NumTicks", 0},              {"RangeLow", 0.0},           {"RangeHigh", 100.0},
        {"ShortTicks", true},         {"ShowBaseLine", true},      {"Transparent", false},
        {"Visible", true},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(fresh.property(name), value) << name;
    // Reads an enum property as an integer and maps it back to its enumerator key, so the test
    // checks the symbolic default rather than its number.
    const auto enumName = [&fresh](const char* name) {
        const QMetaProperty p = fresh.metaObject()->property(fresh.metaObject()->indexOfProperty(name));
        return QString::fromLatin1(p.enumerator().valueToKey(p.read(&fresh).toInt()));
    };
    EXPECT_EQ(enumName("CaptionAlignment"), "taCenter");
    EXPECT_EQ(enumName("CaptionAnchor"), "uaSclTopLft");
    EXPECT_EQ(enumName("ColorScheme"), "csBWG");
    EXPECT_EQ(enumName("FrameStyle"), "fsLowered");
    EXPECT_EQ(enumName("LabelType"), "ftNum");
    EXPECT_EQ(enumName("ScaleType"), "sctXB");
    // A fresh ruler is 400 square; only the fixture's ruler is resized to 400 x 60.
    EXPECT_EQ(fresh.width(), 400);
    EXPECT_EQ(fresh.height(), 400);
    EXPECT_EQ(fresh.DateFormat()->DatePattern(), R"(dd"-"mmm"-"yyyy)");
}

TEST_F(AxisRulerTest, SettersClampAndKeepTheRangeEndsApart)
{
    // The margin has a floor of 0, DecPlaces stays within -3 .. 12 and MinTicks within 2 .. 10.
    ruler.SetMarginLeft(-5);
    EXPECT_EQ(ruler.MarginLeft(), 0);
    ruler.SetDecPlaces(20);
    EXPECT_EQ(ruler.DecPlaces(), 12);
    ruler.SetDecPlaces(-9);
    EXPECT_EQ(ruler.DecPlaces(), -3);
    ruler.SetMinTicks(1);
    EXPECT_EQ(ruler.MinTicks(), 2);
    ruler.SetMinTicks(15);
    EXPECT_EQ(ruler.MinTicks(), 10);

    // When a setter makes both ends equal, the other end moves to the new value plus one: setting
    // high to 0 while low is 0 puts low at 1, and then setting low to 0 while high is 0 puts high
    // at 1.
    ruler.SetRangeLow(0);
    ruler.SetRangeHigh(0);
    EXPECT_EQ(ruler.RangeLow(), 1);
    EXPECT_EQ(ruler.RangeHigh(), 0) << "a reversed range 1 .. 0";
    ruler.SetRangeLow(0);
    EXPECT_EQ(ruler.RangeHigh(), 1);

    // Choosing time labels also sets the decimal places, to 4.
    ruler.SetLabelType(ftTime);
    EXPECT_EQ(ruler.DecPlaces(), 4);
}

TEST_F(AxisRulerTest, LogarithmicIsRefusedForImpossibleRangesOnceLoaded)
{
    // The range is set between BeginLoading and Loaded, so the refusal below comes from a check
    // made after loading: 0 .. 100 includes 0 and is refused, while 1 .. 1000 is accepted.
    TAxisRuler loaded;
    loaded.BeginLoading();
    loaded.SetRangeLow(0);
    loaded.SetRangeHigh(100);
    loaded.Loaded();
    loaded.SetLogarithmic(true);
    EXPECT_FALSE(loaded.Logarithmic());
    loaded.SetRangeLow(1);
    loaded.SetRangeHigh(1000);
    loaded.SetLogarithmic(true);
    EXPECT_TRUE(loaded.Logarithmic());
    loaded.SetLabelType(ftDateTime);
    EXPECT_FALSE(loaded.Logarithmic()) << "calendar labels switch it off";
    // The range 1 .. 1000 spans x 20 .. 379, a span of 359 pixels. 500.5 is its midpoint, which
    // lies 179.5 pixels in, and the test expects it at x 200.
    EXPECT_EQ(loaded.ValueToPixel(500.5), 20 + 180) << "and ticks are placed linearly at once";
    loaded.SetLogarithmic(true);
    EXPECT_FALSE(loaded.Logarithmic());

    // The fixture's ruler never went through BeginLoading and Loaded, so its 0 .. 1000 range,
    // which includes 0, does not stop the switch.
    ruler.SetLogarithmic(true);
    EXPECT_TRUE(ruler.Logarithmic()) << "a ruler made in code accepts it";
}

TEST_F(AxisRulerTest, PaintsTicksAndBaseLineAtTheirPixels)
{
    // With no frame and a white background, any black pixel read below can only come from a tick
    // or from the base line.
    ruler.SetFrameStyle(fsNone);
    ruler.SetColorBackGnd(clWhite);
    for (int y = 33; y <= 39; ++y)
        EXPECT_EQ(SurfacePixel(20, y), clBlack) << "major tick at 0, y " << y;
    EXPECT_EQ(SurfacePixel(20, 32), clWhite);
    // 50 is 5% of the range, and 5% of 359 pixels is 17.95, so the tick lands at 20 + 18.
    const int shortX = ruler.ValueToPixel(50);
    EXPECT_EQ(shortX, 38);
    EXPECT_EQ(SurfacePixel(shortX, 36), clBlack);
    EXPECT_EQ(SurfacePixel(shortX, 35), clWhite) << "short ticks are 4 pixels";
    EXPECT_EQ(SurfacePixel(378, 39), clBlack) << "base line";
    EXPECT_EQ(SurfacePixel(379, 33), clBlack) << "major tick at 1000";
    // Ticks every 50 from 0 to 1000 give 21 ticks. TickValue counts from 1, and indices outside 1
    // .. NumTicks give 0.
    EXPECT_EQ(ruler.NumTicks(), 21);
    EXPECT_EQ(ruler.TickValue(1), 0);
    EXPECT_DOUBLE_EQ(ruler.TickValue(21), 1000);
    EXPECT_EQ(ruler.TickValue(0), 0);
    EXPECT_EQ(ruler.TickValue(22), 0);
}

TEST_F(AxisRulerTest, FrameFollowsTheColourScheme)
{
    // The default frame is lowered, so its outer ring is shadow at the top and left and highlight
    // at the bottom and right. Its inner ring is dark at the top and left and face-coloured at the
    // bottom and right, which the corner pixels below test.
    ruler.SetColorScheme(csSystem);
    EXPECT_EQ(ruler.FrameShadowColor(), clBtnShadow);
    EXPECT_EQ(ruler.FrameHighlightColor(), clBtnHighlight);
    EXPECT_EQ(SurfacePixel(399, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(SurfacePixel(0, 59), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(SurfacePixel(1, 1), clBlack);
    EXPECT_EQ(SurfacePixel(398, 58), clSilver);
}

TEST_F(AxisRulerTest, TransparentRulerHasNoBackgroundAndNoFrame)
{
    ruler.SetTransparent(true);
    // The alpha channel shows what was painted: the frame corner and the gap between ticks are
    // left fully transparent, and a pixel on the major tick at x 20 is opaque.
    EXPECT_EQ(qAlpha(ruler.Surface().pixel(0, 0)), 0) << "no frame";
    EXPECT_EQ(qAlpha(ruler.Surface().pixel(30, 37)), 0) << "between the ticks";
    EXPECT_EQ(qAlpha(ruler.Surface().pixel(20, 37)), 255) << "a tick";
}

TEST_F(AxisRulerTest, RepaintsOnlyWhenSomethingChanged)
{
    // Setting a value the ruler already holds, here black scale and short ticks, causes no
    // repaint. A real change, including one made on the DateFormat sub-object, causes exactly one.
    const int before = ruler.PaintCount();
    ruler.SetColorScale(clBlack);
    ruler.SetShortTicks(true);
    EXPECT_EQ(ruler.PaintCount(), before);
    ruler.SetColorScale(clRed);
    EXPECT_EQ(ruler.PaintCount(), before + 1);
    ruler.DateFormat()->SetTimeFormat(tfAMPM);
    EXPECT_EQ(ruler.PaintCount(), before + 2) << "date settings repaint";
}

TEST_F(AxisRulerTest, InvisibleRulersPaintNothing)
{
    ruler.SetVisible(false);
    const int before = ruler.PaintCount();
    ruler.SetColorScale(clRed);
    ruler.PaintNow();
    EXPECT_EQ(ruler.PaintCount(), before);

    // The same holds for a ruler that draws into a chart.
    TAxisRuler embedded;
    embedded.SetEmbedded(true);
    embedded.SetVisible(false);
    const int embeddedBefore = embedded.PaintCount();
    embedded.PaintNow();
    EXPECT_EQ(embedded.PaintCount(), embeddedBefore);
}

TEST_F(AxisRulerTest, EmbeddedRulerDrawsOnlyWhenTheChartAsks)
{
    TBitmap chart(400, 60);
    // The lock is set before the other changes, so none of them repaints. PaintNow below draws
    // anyway and then puts the lock back.
    ruler.SetPaintLock(true);
    ruler.SetEmbedded(true);
    ruler.SetRenderTarget(&chart.Canvas(), 0, 0);
    ruler.SetTransparent(true);
    ruler.SetFrameStyle(fsNone);
    const int before = ruler.PaintCount();
    ruler.SetRangeHigh(500);
    EXPECT_EQ(ruler.PaintCount(), before) << "locked";
    EXPECT_FALSE(ruler.isVisible());

    // The trailing underscore keeps this counter apart from the paint count held in before.
    int ticks = 0, before_ = 0, after = 0;
    ruler.OnScaleTickDrawn = [&](QObject* sender, TCanvas& canvas, DIdivaType type, double, int, int y) {
        EXPECT_EQ(sender, &ruler);
        EXPECT_EQ(&canvas, &chart.Canvas());
        EXPECT_EQ(type, sctXB);
        EXPECT_EQ(y, 39);
        ++ticks;
    };
    ruler.OnBeforeScaleRendered = [&](QObject*, TCanvas&) { ++before_; };
    ruler.OnAfterScaleRendered = [&](QObject*, TCanvas&) { ++after; };
    ruler.PaintNow();
    EXPECT_TRUE(ruler.PaintLocked()) << "the lock is restored";
    EXPECT_EQ(chart.Canvas().Pixels(20, 33), clBlack) << "drawn into the chart's image";
    EXPECT_EQ(chart.Canvas().Pixels(25, 20), clWhite) << "nothing else";
    // The ticks every 20 from 0 to 500 include the majors, so the count of 32 means the callback
    // also fires once for each of the 6 major ticks on top of its short one.
    EXPECT_EQ(ticks, 26 + 6) << "0 .. 500: short ticks every 20, majors every 100";
    EXPECT_EQ(before_, 1);
    EXPECT_EQ(after, 1);
}

// Ticks that round to the same value are each drawn, recorded and reported.
TEST_F(AxisRulerTest, EveryTickIsRecordedAndReportedEvenWhenValuesRepeat)
{
    std::vector<double> reported;
    ruler.OnScaleTickDrawn = [&](QObject*, TCanvas&, DIdivaType, double value, int, int) { reported.push_back(value); };
    ruler.SetShortTicks(false);
    ruler.SetMinTicks(3);
    // At 1e16, adjacent doubles are 2 apart, so the range's two ends are neighbouring doubles.
    // Each tick between them rounds onto one of the ends, which gives the repeated values
    // expected.
    ruler.SetRangeLow(1e16);
    ruler.SetRangeHigh(1.0000000000000002e16);
    const std::vector<double> expected = {1e16, 1e16, 1.0000000000000002e16, 1.0000000000000002e16,
                                          1.0000000000000002e16, 1.0000000000000002e16};
    reported.clear();
    ruler.PaintNow();
    EXPECT_EQ(reported, expected);
    ASSERT_EQ(ruler.NumTicks(), 6);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(ruler.TickValue(n), expected[size_t(n - 1)]) << n;
}

TEST_F(AxisRulerTest, AssignCopiesRulersOnly)
{
    TAxisRuler source;
    source.SetRangeLow(5);
    source.SetRangeHigh(7);
    source.SetCaption("t");
    source.SetScaleType(sctYR);
    source.DateFormat()->SetDateSeparator('/');
    // The copied settings include the DateFormat's separator. The two rulers' DateFormat pointers
    // stay distinct, so the copy is made into the target's own object.
    ruler.Assign(&source);
    EXPECT_EQ(ruler.RangeLow(), 5);
    EXPECT_EQ(ruler.RangeHigh(), 7);
    EXPECT_EQ(ruler.Caption(), "t");
    EXPECT_EQ(ruler.ScaleType(), sctYR);
    EXPECT_EQ(ruler.DateFormat()->DateSeparator(), QChar('/'));
    EXPECT_NE(ruler.DateFormat(), source.DateFormat());

    TTextLabel label;
    // Assigning from an object that is not a ruler throws EConvertError rather than copying
    // anything.
    EXPECT_THROW(ruler.Assign(&label), EConvertError);
}

TEST_F(AxisRulerTest, VerticalRulerLabelsSitBesideTheirTicks)
{
    ruler.resize(100, 300);
    ruler.SetScaleType(sctYL);
    ruler.SetFrameStyle(fsNone);
    ruler.SetColorBackGnd(clWhite);
    // Base line at x 20, labels from x 28; the top tick (1000) at y 20.
    EXPECT_EQ(SurfacePixel(25, 20), clBlack) << "major tick, 6 pixels";
    EXPECT_EQ(SurfacePixel(26, 20), clWhite);
    bool labelInk = false;
    // The search box runs from 8 pixels above the top tick's y of 20 to 7 below it, and starts at
    // the first label column.
    for (int x = 28; x < 60; ++x)
        for (int y = 12; y < 28; ++y)
            labelInk |= SurfacePixel(x, y) == clBlack;
    EXPECT_TRUE(labelInk);
}

} // namespace
