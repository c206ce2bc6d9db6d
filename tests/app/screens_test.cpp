#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "charting/axisruler.h"
#include "charting/graphpane.h"
#include "widgets/dotmatrix.h"
#include "widgets/numpanel.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <gtest/gtest.h>

// The window moved between a screen at 100 % and one at 200 %: the program's own
// controls follow the device pixel ratio of the screen they are on.
namespace {

class ScreenChangeTest : public testing::Test {
protected:
    ScreenChangeTest() : form(&about)
    {
        // A ruler standing alone, in the free room above the functions.
        ruler = new TAxisRuler(form.Panel2);
        ruler->setGeometry(8, 64, 169, 60);
        form.show();
        QApplication::processEvents();
    }
    void MoveTo(int screen)
    {
        form.windowHandle()->setScreen(QGuiApplication::screens().value(screen));
        QApplication::processEvents();
    }
    // The pictures the controls have composed.
    std::vector<QImage> Pictures() const
    {
        return {form.RC1->ControlBitmap().Image(), form.RLArea->Image().Image(), form.NLabSliceWIdth->Image().Image(),
                ruler->Surface()};
    }

    TFrmAbout about;
    TForm1 form;
    TAxisRuler* ruler;
};

TEST_F(ScreenChangeTest, ControlsDrawAtTheRatioOfTheirScreenAndBackAgain)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_EQ(form.devicePixelRatioF(), 1);
    const std::vector<QImage> before = Pictures();
    const QSize sizes[] = {form.RC1->size(), form.RLArea->size(), form.NLabSliceWIdth->size(), ruler->size()};

    MoveTo(1);
    ASSERT_EQ(form.devicePixelRatioF(), 2);
    const std::vector<QImage> doubled = Pictures();
    for (size_t i = 0; i < doubled.size(); ++i)
        EXPECT_EQ(doubled[i].size(), sizes[i] * 2) << i;
    // What the window shows is the composed picture, one to one.
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint chart = form.RC1->mapTo(&form, QPoint(0, 0)) * 2;
    EXPECT_EQ(window.copy(QRect(chart, doubled[0].size())), doubled[0].convertToFormat(QImage::Format_RGB32));
    // Changes are drawn at the new ratio.
    form.SBarSliceWidth->setValue(7);
    EXPECT_EQ(form.RC1->ControlBitmap().Image().size(), sizes[0] * 2);
    EXPECT_EQ(form.RLArea->Image().Image().size(), sizes[1] * 2);
    form.SBarSliceWidth->setValue(50);

    MoveTo(0);
    const std::vector<QImage> after = Pictures();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
}

} // namespace
