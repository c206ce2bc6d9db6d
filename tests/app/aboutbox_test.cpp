#include "app/aboutbox.h"
#include "app/bevelpanel.h"
#include "platform/color.h"
#include "platform/shell.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public testing::Test {
protected:
    AboutBoxTest()
    {
        previous = SetUrlOpener([this](const QString& address) { opened << address; });
    }
    ~AboutBoxTest() override { SetUrlOpener(previous); }
    QColor TextColor(QLabel* label) const { return label->palette().color(QPalette::WindowText); }

    TFrmAbout about;
    QStringList opened;
    TUrlOpener previous;
};

TEST_F(AboutBoxTest, TextsFollowTheDialogLanguage)
{
    const std::pair<const char*, bool> languages[] = {
        {"lggerman", true}, {"LgGerman", true}, {"lgenglish", false}, {"", false}, {"german", false}};
    for (const auto& [language, german] : languages) {
        about.SetProgramTexts("Quadrilo", "Version 1.0", language);
        EXPECT_EQ(about.LblWebSite->text().startsWith("Mehr Informationen"), german) << language;
        EXPECT_EQ(about.LblDescription->text().startsWith(german ? "Dieses Programm zeigt den Zusammenhang"
                                                                 : "This program shows the relationship"),
                  true)
            << language;
    }
    EXPECT_EQ(about.LblName->text(), "Quadrilo");
    EXPECT_EQ(about.LblVersion->text(), "Version 1.0");
}

TEST_F(AboutBoxTest, HomePageShowsOnEveryShowing)
{
    EXPECT_TRUE(about.LblHomePage->isHidden());
    about.show();
    EXPECT_FALSE(about.LblHomePage->isHidden());
    about.BButOKClick();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBoxTest, LinksOpenTheirAddressesAndTurnRedUnderTheMouse)
{
    about.HomePageURL = "https://quadrilo.org/";
    about.LblHomePageClick();
    about.LblSimusClick();
    EXPECT_EQ(opened, (QStringList{"https://quadrilo.org/", TFrmAbout::SimulationsURL}));
    EXPECT_EQ(about.LblSimus->text(), TFrmAbout::SimulationsURL);

    EXPECT_EQ(TextColor(about.LblHomePage), QColor(0, 0, 255));
    about.LblHomePageMouseMove();
    about.LblSimusMouseMove();
    EXPECT_EQ(TextColor(about.LblHomePage), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(about.LblSimus), QColor(255, 0, 0));
    about.Panel2MouseMove();
    EXPECT_EQ(TextColor(about.LblHomePage), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(about.LblSimus), QColor(0, 0, 255));
}

// Both panels look cut in, as the user sees them in the box: a lowered outer
// ring (dark top and left, light right and bottom) around a raised inner one.
TEST_F(AboutBoxTest, PanelsHaveALoweredOuterAndARaisedInnerBevel)
{
    about.show();
    const QImage box = about.grab().toImage();
    const QRgb dark = ColorToQRgb(clBtnShadow), light = ColorToQRgb(clBtnHighlight);
    ASSERT_NE(dark, light);
    for (TBevelPanel* panel : {about.Panel1, about.Panel2}) {
        const QRect r = panel->geometry();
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
        EXPECT_EQ(box.pixel(r.left() + 2, y), ColorToQRgb(clBtnFace)) << "the face inside the rings";
    }
}

} // namespace
