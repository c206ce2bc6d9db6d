#include "app/aboutbox.h"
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

} // namespace
