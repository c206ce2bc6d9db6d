/*
 * Drives the started main window from the keyboard alone. It covers the focus and arrow keys on
 * the slice-width scroll bar, the Tab order round the controls with a visible focus change on
 * each, and the About box's focus and links. Links that would open are checked through the
 * fixture's opened list.
 */
#include "startedwindow.h"

#include "html/htmlviewer.h"
#include "widgets/numpanel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The keyboard as a student uses it.
using KeyboardTest = StartedWindowTest;

TEST_F(KeyboardTest, FocusStartsOnTheSliceWidthAndTheArrowKeysMoveIt)
{
    Start();
    EXPECT_FALSE(about.isVisible());
    ASSERT_EQ(QApplication::focusWidget(), form.SBarSliceWidth);
    // Three presses of Right from the starting width of 50 give 53, and the number panel follows
    // the bar.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Right);
    EXPECT_EQ(form.SBarSliceWidth->value(), 53);
    EXPECT_EQ(form.NLabSliceWIdth->Value(), 53);
    Press(Qt::Key_Left);
    EXPECT_EQ(form.SBarSliceWidth->value(), 52);
    EXPECT_FALSE(about.isVisible()) << "Space and Enter no longer reopen the About box";
}

// Tab goes round scroll bar, functions, tabs, the explanation's link and the
// buttons; each control looks different while it has the focus; Enter on the
// link opens it.
TEST_F(KeyboardTest, TabGoesRoundTheControlsAndEachShowsItsFocus)
{
    Start();
    QTabBar* tabs = form.PageControl1->findChild<QTabBar*>();
    // The expected order after the scroll bar, ending back on it. Tab reaches only the checked
    // radio button, function 1 at start.
    const QList<std::pair<QString, QWidget*>> round = {
        {"functions", form.RGFunc->findChildren<QRadioButton*>().value(1)},
        {"tabs", tabs},
        {"link", form.HTMLView},
        {"Exit", form.SBExit},
        {"About", form.SBAbout},
        {"slice width", form.SBarSliceWidth},
    };
    QWidget* previous = form.SBarSliceWidth;
    // A control is pictured while it has the focus and compared after Tab moves on, so a control
    // whose focus shows nothing fails.
    QImage previousFocused = previous->grab().toImage();
    for (const auto& [name, control] : round) {
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control) << "Tab should reach the " << name.toStdString();
        EXPECT_NE(previous->grab().toImage(), previousFocused) << "the control before the " << name.toStdString()
                                                               << " looks the same with and without the focus";
        previous = control;
        previousFocused = control->grab().toImage();
    }
    // Three more Tabs pass the functions and tabs to the explanation panel, where the first link,
    // number 0, has the focus.
    for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.HTMLView);
    EXPECT_EQ(form.HTMLView->FocusedLink(), 0);
    Press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"https://en.wikipedia.org/wiki/Riemann_sum"});
    Press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), tabs) << "Backtab goes back the same way";
}

TEST_F(KeyboardTest, TheAboutBoxStartsOnOkAndTabReachesItsLinks)
{
    Start();
    about.HomePageURL = QStringLiteral("https://quadrilo.org/");
    // SBAboutClick returns only once the box closes, so the key presses run from a zero-delay
    // timer inside it.
    QTimer::singleShot(0, &about, [this] {
        QWindow* box = about.windowHandle();
        EXPECT_EQ(about.focusWidget(), about.BButOK);
        Press(box, Qt::Key_Tab);
        EXPECT_EQ(about.focusWidget(), about.LblHomePage);
        // Return on the home-page link and Space on the other link each open their address, and
        // Escape closes the box.
        Press(box, Qt::Key_Return);
        Press(box, Qt::Key_Tab);
        EXPECT_EQ(about.focusWidget(), about.LblSimus);
        Press(box, Qt::Key_Space);
        Press(box, Qt::Key_Escape);
    });
    form.SBAboutClick();
    EXPECT_FALSE(about.isVisible());
    // The addresses arrive in the order the links were used.
    EXPECT_EQ(opened, (QStringList{"https://quadrilo.org/", TFrmAbout::SimulationsURL}));
}

} // namespace
