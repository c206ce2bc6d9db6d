#include "support/runtimefolder.h"
#include "support/xserver.h"

#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The motif hints a window manager reads: which functions it offers for the
// window and which decorations it draws. A fixed size is told by the size
// hints (minimum equal to maximum), not by these.
enum : uint32_t { FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
enum : uint32_t { DecorAll = 1, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32, DecorMaximize = 64 };
// WM_NORMAL_HINTS: flags, then x, y, width, height, minimum and maximum size.
enum : uint32_t { HintUserPosition = 1, HintProgramPosition = 4, HintMinSize = 16, HintMaxSize = 32 };

void ExpectFixedDialogBorder(const TXClient& x, uint32_t window, QSize size, const char* name)
{
    const std::vector<uint32_t> motif = x.Property(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << name;
    const uint32_t functions = motif[1], decorations = motif[2];
    EXPECT_EQ(functions & (FuncMinimize | FuncMaximize), 0u) << name << " functions " << functions;
    EXPECT_EQ(functions & (FuncMove | FuncClose), FuncMove | FuncClose) << name;
    EXPECT_EQ(decorations & (DecorAll | DecorMinimize | DecorMaximize), 0u) << name << " decorations " << decorations;
    EXPECT_EQ(decorations & (DecorTitle | DecorMenu), DecorTitle | DecorMenu) << name;
    const std::vector<uint32_t> hints = x.Property(window, "WM_NORMAL_HINTS");
    ASSERT_GE(hints.size(), 9u) << name;
    EXPECT_EQ(hints[0] & (HintMinSize | HintMaxSize), HintMinSize | HintMaxSize) << name;
    EXPECT_EQ(QSize(int(hints[5]), int(hints[6])), size) << name << ": minimum size";
    EXPECT_EQ(QSize(int(hints[7]), int(hints[8])), size) << name << ": maximum size";
}

// The real program on a real X server, seen as a window manager sees it: the
// About box centred on the screen, then the main window at its place, both
// with a fixed-size dialog border.
TEST(WindowSystemTest, BothWindowsHaveAFixedDialogBorderAndTheirPlaces)
{
    const QSize screen(1280, 1024);
    TXServer server(screen);
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
    TRuntimeFolder runtime;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", server.Display());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUADRILO_BINARY),
                  {"--language-file", QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl")});
    TXClient x(server.Display());
    ASSERT_TRUE(x.Connected());

    const uint32_t about = x.WaitForWindow("About", 10000);
    ASSERT_NE(about, 0u) << "the About box shows first";
    const QRect aboutPlace = x.Geometry(about);
    EXPECT_EQ(aboutPlace.size(), QSize(543, 332));
    EXPECT_LE((aboutPlace.center() - QRect(QPoint(), screen).center()).manhattanLength(), 2)
        << "centred on the screen: " << aboutPlace.x() << "," << aboutPlace.y();
    ExpectFixedDialogBorder(x, about, {543, 332}, "About box");
    x.Close(about);

    const uint32_t main = x.WaitForWindow("Quadrilo", 10000);
    ASSERT_NE(main, 0u);
    EXPECT_EQ(x.Geometry(main), QRect(369, 315, 729, 621)) << "the client area at its place";
    const std::vector<uint32_t> hints = x.Property(main, "WM_NORMAL_HINTS");
    ASSERT_FALSE(hints.empty());
    EXPECT_NE(hints[0] & (HintUserPosition | HintProgramPosition), 0u) << "the place is asked for";
    ExpectFixedDialogBorder(x, main, {729, 621}, "main window");

    // The picture --snapshot saves is what the window shows on the screen, but
    // for the keyboard's focus frame, which shows on the slice-width scroll bar
    // once the About box has closed and never in a picture.
    const QString file = runtime.filePath("window.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY),
                                {"--snapshot", file, "--language-file",
                                 QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl")}),
              0);
    const QImage snapshot = QImage(file).convertToFormat(QImage::Format_RGB32);
    const QRect sliceWidth(546 + 8, 73 + 40, 169, 20);
    int differing = -1, focusFrame = 0;
    for (int wait = 0; wait < 100 && (differing != 0 || focusFrame == 0); ++wait, QThread::msleep(20)) {
        const QImage shown = x.Picture(main);
        ASSERT_EQ(shown.size(), snapshot.size());
        differing = focusFrame = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int column = 0; column < shown.width(); ++column) {
                const bool differs = (shown.pixel(column, y) & 0xFFFFFF) != (snapshot.pixel(column, y) & 0xFFFFFF);
                (sliceWidth.contains(column, y) ? focusFrame : differing) += differs;
            }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(focusFrame, 0) << "the focused scroll bar shows its focus";
    x.Close(main);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

} // namespace
