/*
 * Tests the About dialog and the program's pictures. The fixture installs an opener that records
 * addresses in `opened` and restores the previous opener when it ends, so link clicks start no
 * browser. Most tests call the dialog's handlers directly. One drives real mouse moves through
 * QTest for the hover colours. Others grab rendered pixels to check the bevels and the colour
 * depth of the icons and glyphs.
 */
#include "app/aboutbox.h"
#include "app/bevelpanel.h"
#include "app/glyphs.h"
#include "platform/color.h"
#include "platform/shell.h"

#include <QIcon>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public testing::Test {
protected:
    AboutBoxTest()
    {
        // Set in the constructor body, after every member exists, so the lambda's `this` already
        // reaches `opened`.
        previous = SetUrlOpener([this](const QString& address) { opened << address; });
    }
    // The destructor body runs before the members are destroyed, so the capturing opener is gone
    // before `opened` is.
    ~AboutBoxTest() override { SetUrlOpener(previous); }
    QColor TextColor(QLabel* label) const { return label->palette().color(QPalette::WindowText); }

    TFrmAbout about;
    QStringList opened;
    TUrlOpener previous;
};

TEST_F(AboutBoxTest, TextsFollowTheDialogLanguage)
{
    // Only the two spellings of "lggerman" give German; the empty name and plain "german" fall
    // back to English.
    const std::pair<const char*, bool> languages[] = {
        {"lggerman", true}, {"LgGerman", true}, {"lgenglish", false}, {"", false}, {"german", false}};
    for (const auto& [language, german] : languages) {
        about.SetLanguageTexts(language);
        // Comparing with the flag checks both directions: German text for German, and none for the
        // rest.
        EXPECT_EQ(about.LblWebSite->text().startsWith("Mehr Informationen"), german) << language;
        EXPECT_EQ(about.LblDescription->text().startsWith(german ? "Dieses Programm zeigt den Zusammenhang"
                                                                 : "This program shows the relationship"),
                  true)
            << language;
    }
}

TEST_F(AboutBoxTest, HomePageShowsOnEveryShowing)
{
    EXPECT_TRUE(about.LblHomePage->isHidden());
    about.show();
    EXPECT_FALSE(about.LblHomePage->isHidden());
    // OK both accepts the dialog and hides it.
    about.BButOKClick();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBoxTest, LinksOpenTheirAddressesAndTurnRedUnderTheMouse)
{
    // Set before the click, which must open this address rather than any default.
    about.HomePageURL = "https://quadrilo.org/";
    about.LblHomePageClick();
    about.LblSimusClick();
    // The order follows the order of the clicks.
    EXPECT_EQ(opened, (QStringList{"https://quadrilo.org/", TFrmAbout::SimulationsURL}));
    EXPECT_EQ(about.LblSimus->text(), TFrmAbout::SimulationsURL);

    // Blue before any move; a move over either link turns it red, and a move over Panel2 turns
    // both back.
    EXPECT_EQ(TextColor(about.LblHomePage), QColor(0, 0, 255));
    about.LblHomePageMouseMove();
    about.LblSimusMouseMove();
    EXPECT_EQ(TextColor(about.LblHomePage), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(about.LblSimus), QColor(255, 0, 0));
    about.Panel2MouseMove();
    EXPECT_EQ(TextColor(about.LblHomePage), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(about.LblSimus), QColor(0, 0, 255));
}

// The mouse as the window system moves it: a link turns red under the mouse
// and stays red until the mouse moves over the panel's free area; leaving the
// panel another way leaves it red.
TEST_F(AboutBoxTest, ALinkStaysRedWhileTheMouseMovesOverIt)
{
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const std::string blue = "#0000ff", red = "#ff0000";
    // Each target gets two moves one pixel apart.
    auto moveTo = [&](QWidget* widget, QPoint at) {
        QTest::mouseMove(widget, at);
        QTest::mouseMove(widget, at + QPoint(1, 0));
    };
    // Names as std::string, so a failed comparison prints readable colour names.
    auto colours = [&] {
        return std::pair{TextColor(about.LblHomePage).name().toStdString(), TextColor(about.LblSimus).name().toStdString()};
    };
    moveTo(about.LblHomePage, {20, 8});
    EXPECT_EQ(colours(), std::pair(red, blue)) << "over the home page";
    moveTo(about.Panel2, {300, 30});
    EXPECT_EQ(colours(), std::pair(blue, blue)) << "over the panel";
    moveTo(about.LblSimus, {30, 8});
    EXPECT_EQ(colours(), std::pair(blue, red)) << "over the simulations";
    moveTo(about.LblDescription, {100, 20});
    EXPECT_EQ(colours(), std::pair(blue, red)) << "left without crossing the panel";
    // Both are red here: the simulations link was never reset, since the mouse never crossed
    // Panel2.
    moveTo(about.LblHomePage, {5, 5});
    EXPECT_EQ(colours(), std::pair(red, red));
    moveTo(about.Panel2, {4, 4});
    EXPECT_EQ(colours(), std::pair(blue, blue));
}

// Both panels look cut in, as the user sees them in the box: a lowered outer
// ring (dark top and left, light right and bottom) around a raised inner one.
TEST_F(AboutBoxTest, PanelsHaveALoweredOuterAndARaisedInnerBevel)
{
    about.show();
    const QImage box = about.grab().toImage();
    // With equal colours the ring checks could not tell a lowered ring from a raised one.
    const QRgb dark = ColorToQRgb(clBtnShadow), light = ColorToQRgb(clBtnHighlight);
    ASSERT_NE(dark, light);
    for (TBevelPanel* panel : {about.Panel1, about.Panel2}) {
        const QRect r = panel->geometry();
        // Edges are sampled at their middles, away from the corners where the rings meet.
        const int x = r.center().x(), y = r.center().y();
        const struct {
            QPoint at;
            QRgb color;
            const char* line;
        } lines[] = {
            {{r.left(), y}, dark, "outer left"},       {{x, r.top()}, dark, "outer top"},
            {{r.left() + 1, y}, light, "inner left"},  {{x, r.top() + 1}, light, "inner top"},
            {{r.right(), y}, light, "outer right"},    {{x, r.bottom()}, light, "outer bottom"},
            {{r.right() - 1, y}, dark, "inner right"}, {{x, r.bottom() - 1}, dark, "inner bottom"},
        };
        for (const auto& line : lines)
            EXPECT_EQ(box.pixel(line.at), line.color) << panel->objectName().toStdString() << " " << line.line;
        // Two pixels in from the left lies inside both one-pixel rings.
        EXPECT_EQ(box.pixel(r.left() + 2, y), ColorToQRgb(clBtnFace)) << "the face inside the rings";
    }
}

// The colours of a picture drawn as a palette bitmap: every pixel either
// transparent or opaque (no smoothed edges), and the opaque ones counted.
QSet<QRgb> PaletteColours(const QImage& picture, bool& partlyTransparent)
{
    QSet<QRgb> colours;
    partlyTransparent = false;
    // Converted so that every source format is read through the same pixel values.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Fully opaque pixels are counted and fully transparent ones skipped; anything between
            // marks a smoothed edge.
            if (qAlpha(pixel) == 255)
                colours.insert(pixel);
            else if (qAlpha(pixel) != 0)
                partlyTransparent = true;
        }
    return colours;
}

// The icon and the OK glyph are 16-colour pictures in the classic palette, at
// every size the icon is drawn; the About glyphs may have 256 colours.
TEST(GlyphTest, PicturesKeepToTheirColourDepth)
{
    const QSet<QRgb> classic = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    TFrmAbout about;
    const struct {
        QString name;
        QImage picture;
        QSize size;
        bool sixteenColours;
    } pictures[] = {
        {"About box icon", about.windowIcon().pixmap(32, 32).toImage(), {32, 32}, true},
        {"OK glyph", OkGlyph(), {21, 21}, true},
        {"icon 16", ProgramIcon(16), {16, 16}, true},
        {"icon 48", ProgramIcon(48), {48, 48}, true},
        {"icon 256", ProgramIcon(256), {256, 256}, true},
        {"About glyph", AboutGlyph(true), {20, 20}, false},
        {"About glyph disabled", AboutGlyph(false), {20, 20}, false},
    };
    for (const auto& p : pictures) {
        EXPECT_EQ(p.picture.size(), p.size) << p.name.toStdString();
        // Pictures allowed 256 colours are checked only for their number of distinct values,
        // transparent ones included.
        if (!p.sixteenColours) {
            QSet<QRgb> values;
            const QImage image = p.picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    values.insert(image.pixel(x, y));
            EXPECT_LE(values.size(), 256) << p.name.toStdString();
            continue;
        }
        bool partlyTransparent = false;
        const QSet<QRgb> colours = PaletteColours(p.picture, partlyTransparent);
        EXPECT_FALSE(partlyTransparent) << p.name.toStdString();
        // True when every colour found lies in the classic set; a picture may use fewer.
        EXPECT_TRUE(classic.contains(colours)) << p.name.toStdString() << ": " << colours.size() << " colours";
    }
    // The icon drawn at 32 pixels must match AboutIconImage pixel for pixel.
    EXPECT_EQ(about.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              AboutIconImage().convertToFormat(QImage::Format_ARGB32));
}

} // namespace
