// The real program on a real X server while senders stall inside their
// messages to its hidden window.
#include "platform/messagewindow.h"
#include "support/rawpeer.h"
#include "support/runtimefolder.h"
#include "support/xserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program's hidden window, once it is there.
TWindowHandle ProgramWindow(const QString& folder)
{
    const QByteArray programClass = QByteArrayLiteral("ThisIsTheMentanoClientComponentWindowClass") + '\0';
    for (int wait = 0; wait < 500; ++wait, QThread::msleep(20))
        for (const QString& entry : QDir(folder).entryList({QStringLiteral("*.id")}, QDir::Files)) {
            QFile file(QDir(folder).filePath(entry));
            if (file.open(QIODevice::ReadOnly) && file.readAll().startsWith(programClass))
                return entry.left(8).toUInt(nullptr, 16);
        }
    return 0;
}

// Twelve senders that stall inside their frames cost the program nothing: a
// request is still answered within 100 ms, and closing the About box brings up
// the main window, painted as --snapshot paints it.
TEST(StalledSendersTest, TheProgramStillAnswersAndPaints)
{
    TXServer server;
    ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
    TRuntimeFolder runtime;
    const QString dictionary = QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl");
    const QString file = runtime.filePath("window.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral(QUADRILO_BINARY), {"--snapshot", file, "--language-file", dictionary}), 0);
    const QImage snapshot = QImage(file).convertToFormat(QImage::Format_RGB32);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", server.Display());
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUADRILO_BINARY), {"--language-file", dictionary});
    TXClient x(server.Display());
    ASSERT_TRUE(x.Connected());
    const uint32_t about = x.WaitForWindow("About", 10000);
    ASSERT_NE(about, 0u);
    const TWindowHandle target = ProgramWindow(runtime.filePath("talvera"));
    ASSERT_NE(target, 0u);

    std::vector<int> stalled;
    QElapsedTimer sinceStalled;
    sinceStalled.start();
    for (int i = 0; i < 12; ++i) {
        stalled.push_back(ConnectRaw(target));
        ASSERT_GE(stalled.back(), 0);
        WriteRaw(stalled.back(), StalledFrame());
    }
    TMessageWindow own("StalledSendersTest", "", {});
    qint64 quickest = 60000;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (SendCopyData(own.Handle(), target, 7000, QByteArray(8, '\0')))
            quickest = std::min(quickest, timer.elapsed());
    }
    EXPECT_LT(quickest, 100) << "milliseconds for the quickest of three requests";

    x.Close(about);
    const uint32_t main = x.WaitForWindow("Quadrilo", 4000);
    ASSERT_NE(main, 0u) << "the main window shows while the senders still stall";
    // Painted as the picture, but for the keyboard's focus frame on the
    // slice-width scroll bar, which no picture shows.
    const QRect sliceWidth(546 + 8, 73 + 40, 169, 20);
    int differing = -1;
    for (int wait = 0; wait < 100 && differing != 0; ++wait, QThread::msleep(20)) {
        const QImage shown = x.Picture(main);
        ASSERT_EQ(shown.size(), snapshot.size());
        differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int column = 0; column < shown.width(); ++column)
                differing += !sliceWidth.contains(column, y)
                    && (shown.pixel(column, y) & 0xFFFFFF) != (snapshot.pixel(column, y) & 0xFFFFFF);
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from the picture: the window is painted";
    if (sinceStalled.elapsed() < TFrameReceiver::FrameTimeout - 500) {
        for (int fd : stalled)
            EXPECT_FALSE(ClosedWithoutAnswer(fd, 0)) << "their time is not up yet: they stalled all along";
    }

    x.Close(main);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    for (int fd : stalled)
        close(fd);
}

} // namespace
