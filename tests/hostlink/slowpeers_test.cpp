// Message windows under slow, busy and hostile peers of the same user, across
// real processes.
#include "hostlink/demonclient.h"
#include "platform/messagewindow.h"
#include "support/rawpeer.h"
#include "support/runtimefolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

class SlowPeersTest : public testing::Test {
protected:
    SlowPeersTest() { SetSendTimeout(5000); }
    ~SlowPeersTest() override
    {
        for (int fd : opened)
            close(fd);
    }
    // Starts a program that prints "ready HANDLE" first; its window's handle.
    static TWindowHandle StartReady(QProcess& process, const QString& program, const QStringList& arguments)
    {
        process.start(program, arguments);
        if (!process.waitForReadyRead(10000))
            return 0;
        const QList<QByteArray> words = process.readLine().trimmed().split(' ');
        return words.value(0) == "ready" ? words.value(1).toUInt(nullptr, 16) : 0;
    }
    // Serves this process's windows until the process ends.
    static bool FinishServing(QProcess& process, int milliseconds)
    {
        QElapsedTimer waiting;
        waiting.start();
        while (process.state() != QProcess::NotRunning && waiting.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10), process.waitForFinished(10);
        return process.state() == QProcess::NotRunning;
    }
    int Stall(TWindowHandle handle)
    {
        const int fd = ConnectRaw(handle);
        if (fd >= 0) {
            WriteRaw(fd, StalledFrame());
            opened.push_back(fd);
        }
        return fd;
    }
    // The quickest of three requests, in milliseconds; a request that is not
    // answered counts as a minute.
    qint64 QuickestAnswer(TWindowHandle from, TWindowHandle to)
    {
        qint64 quickest = 60000;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (SendCopyData(from, to, 7000, QByteArray(8, '\0')))
                quickest = std::min(quickest, timer.elapsed());
        }
        return quickest;
    }

    TRuntimeFolder runtime;
    std::vector<int> opened;
};

// A sender that stalls inside its frame costs the receiver nothing: the
// program keeps painting and answering, a connection is held no longer than
// the frame's time limit, and more stalled senders than it holds at once push
// out the oldest instead of filling its backlog.
TEST_F(SlowPeersTest, StalledSendersNeitherFreezeAProgramNorKeepOthersOut)
{
    QProcess program;
    const TWindowHandle target = StartReady(program, QStringLiteral(PAINTING_CLIENT), {"7500"});
    ASSERT_NE(target, 0u);
    TMessageWindow own("SlowPeersTest", "", {});
    QElapsedTimer sinceFirstStall;
    sinceFirstStall.start();
    std::vector<int> first;
    for (int i = 0; i < 12; ++i) {
        first.push_back(Stall(target));
        ASSERT_GE(first.back(), 0);
    }
    EXPECT_LT(QuickestAnswer(own.Handle(), target), 100) << "with 12 stalled senders";

    std::vector<int> more;
    for (int i = 0; i < 140; ++i) {
        more.push_back(Stall(target));
        ASSERT_GE(more.back(), 0) << "connection " << i << " was refused: the backlog filled up";
    }
    const qint64 lastStall = sinceFirstStall.elapsed();
    EXPECT_LT(QuickestAnswer(own.Handle(), target), 100) << "with 152 stalled senders";
    for (int fd : first)
        EXPECT_TRUE(ClosedWithoutAnswer(fd, 0)) << "the oldest make room for the newest";
    const std::vector<int> held(more.end() - TFrameReceiver::MaxConnections + 3, more.end());
    for (int fd : held)
        EXPECT_FALSE(ClosedWithoutAnswer(fd, 0)) << "held while their time lasts";
    for (int fd : held) {
        const int untilDue = int(lastStall + TFrameReceiver::FrameTimeout + 1000 - sinceFirstStall.elapsed());
        EXPECT_TRUE(ClosedWithoutAnswer(fd, std::max(untilDue, 0))) << "dropped when the frame's time is up";
    }

    ASSERT_TRUE(program.waitForFinished(10000));
    const QList<QByteArray> report = program.readAll().trimmed().split(' ');
    ASSERT_EQ(report.value(0), "paints");
    EXPECT_GT(report.value(1).toInt(), 50);
    EXPECT_LT(report.value(3).toInt(), 1000) << "the longest time between two paints, in milliseconds";
}

// Frames that are still arriving may hold twice the largest frame in all; the
// frame whose bytes would pass that is dropped, and the others go on.
TEST_F(SlowPeersTest, UnfinishedFramesHoldBoundedMemory)
{
    QProcess peer;
    peer.start(QStringLiteral(QUADRILO_TEST_PEER), {"serve"});
    ASSERT_TRUE(peer.waitForReadyRead(5000));
    const TWindowHandle target = peer.readLine().trimmed().toUInt(nullptr, 16);
    ASSERT_NE(target, 0u);
    const QByteArray header = TCopyDataFrame{1, 7000, {}}.Encode().left(8)
        + QByteArray::fromRawData("\0\0\0\4", 4); // a block of 64 MiB announced
    constexpr qsizetype Sent = 60 << 20;
    std::vector<int> large;
    for (int i = 0; i < 2; ++i) {
        large.push_back(ConnectRaw(target));
        opened.push_back(large.back());
        ASSERT_TRUE(WriteRaw(large.back(), header + QByteArray(Sent, 'b')));
    }
    const int third = ConnectRaw(target);
    opened.push_back(third);
    WriteRaw(third, header + QByteArray(TFrameReceiver::MaxBufferedBytes - 2 * (Sent + header.size()), 'b'));
    EXPECT_TRUE(ClosedWithoutAnswer(third, 3000)) << "the frame that passes the bound";
    for (int fd : large)
        EXPECT_FALSE(ClosedWithoutAnswer(fd, 0));
    TMessageWindow own("SlowPeersTest", "", {});
    EXPECT_LT(QuickestAnswer(own.Handle(), target), 5000);
    peer.kill();
    peer.waitForFinished();
}

// A window whose backlog is full is busy, not gone: a finder in another
// program neither removes it nor overlooks it, and it answers again once it
// catches up.
TEST_F(SlowPeersTest, ABusyWindowIsNeverTakenForAStaleOne)
{
    QProcess host;
    host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "busy"});
    ASSERT_TRUE(host.waitForReadyRead(5000));
    const TWindowHandle handle = host.readLine().trimmed().toUInt(nullptr, 16);
    ASSERT_NE(handle, 0u);
    const QString files = MessageFolder() + QLatin1Char('/') + HexHandle(handle);
    utimbuf past{time(nullptr) - 100, time(nullptr) - 100};
    utime(QFile::encodeName(files + QStringLiteral(".id")).constData(), &past);
    ::kill(pid_t(host.processId()), SIGSTOP);
    int waiting = 0;
    for (int fd; waiting < 10000 && (fd = ConnectRaw(handle, 0)) >= 0; ++waiting)
        opened.push_back(fd);
    ASSERT_LT(waiting, 10000) << "the backlog never filled";

    QProcess finder;
    ASSERT_NE(StartReady(finder, QStringLiteral(CLIENT_PROGRAM), {"/serverhandle=busy"}), 0u);
    finder.kill();
    finder.waitForFinished();
    EXPECT_TRUE(QFile::exists(files + QStringLiteral(".id")));
    EXPECT_TRUE(QFile::exists(files + QStringLiteral(".sock")));
    EXPECT_TRUE(IsMessageWindow(handle));
    EXPECT_EQ(FindMessageWindow("ThisIsTheMentanoServerComponentWindowClassbusy", "ThisIsTheMentanoServerComponentWindowbusy"),
              handle);

    for (int fd : opened)
        close(fd);
    opened.clear();
    ::kill(pid_t(host.processId()), SIGCONT);
    TMessageWindow own("SlowPeersTest", "", {});
    EXPECT_LT(QuickestAnswer(own.Handle(), handle), 5000) << "the host answers again";
    host.kill();
    host.waitForFinished();
}

// While a procedure waits in a send, messages for its window are delivered
// one level deeper each; past the bound they are refused at once, so a flood
// cannot grow the stack, and the sender learns of it without waiting.
TEST_F(SlowPeersTest, NestedDeliveryStopsAtItsBound)
{
    SetSendTimeout(1500);
    TSilentWindow silent(0x0bad0001);
    int depth = 0, deepest = 0, delivered = 0;
    TMessageWindow window("NestedTest", "", [&](TWindowHandle, uint32_t, const QByteArray&) {
        ++delivered;
        deepest = std::max(deepest, ++depth);
        SendCopyData(0, silent.Handle, 7000, QByteArray(8, '\0'));
        --depth;
        return 0;
    });
    QProcess peer;
    peer.start(QStringLiteral(QUADRILO_TEST_PEER), {"burst", HexHandle(window.Handle()), "40"});
    ASSERT_TRUE(FinishServing(peer, 15000));
    const QList<QByteArray> report = peer.readAll().trimmed().split('\n');
    EXPECT_EQ(deepest, MaxNestedDeliveries);
    EXPECT_EQ(report.value(1), "answered " + QByteArray::number(delivered));
    EXPECT_LT(delivered, 40);
}

// A peer's replies that nobody asked for are kept up to a count and a size,
// the oldest going first; the newest are still there to be claimed.
TEST_F(SlowPeersTest, UnsolicitedRepliesAreKeptWithinBounds)
{
    class TLink : public TkdbCustomDemon {
    public:
        QByteArray GetWindowClassName() const override { return "KeptRepliesTest"; }
    } link;
    link.CreateHiddenWindow();
    auto stamps = [&] {
        std::vector<int> times;
        qsizetype bytes = 0;
        for (const auto& reply : link.PendingReplies())
            times.push_back(reply->StampTime), bytes += reply->Size();
        EXPECT_LE(bytes, TkdbCustomDemon::MaxPendingBytes);
        return times;
    };
    QProcess peer;
    peer.start(QStringLiteral(QUADRILO_TEST_PEER), {"replies", HexHandle(link.WindowHandle()), "40", "1024"});
    ASSERT_TRUE(FinishServing(peer, 10000));
    std::vector<int> newest;
    for (int time = 40 - int(TkdbCustomDemon::MaxPendingReplies) + 1; time <= 40; ++time)
        newest.push_back(time);
    EXPECT_EQ(stamps(), newest);

    peer.start(QStringLiteral(QUADRILO_TEST_PEER), {"replies", HexHandle(link.WindowHandle()), "3", QString::number(30 << 20)});
    ASSERT_TRUE(FinishServing(peer, 20000));
    EXPECT_EQ(stamps(), (std::vector<int>{2, 3})) << "the size bound drops the small old ones and the first large one";
}

// A second copy's command line is small; a parameter list beyond the bound
// is refused and the list stays as it was.
TEST_F(SlowPeersTest, AnOversizedParameterListIsRefused)
{
    QProcess program;
    const TWindowHandle target = StartReady(program, QStringLiteral(CLIENT_PROGRAM), {"first"});
    ASSERT_NE(target, 0u);
    auto params = [&](const QByteArray& payload) {
        return SendCopyData(0, target, dmParams, QByteArray(8, '\0') + payload);
    };
    // Mostly empty lines, so that what the program prints fits in its pipe.
    const QByteArray emptyLines = QByteArray("\r\n").repeated((TkdbDemonClient::MaxParamsSize - 6) / 2);
    EXPECT_TRUE(params(emptyLines + "x\r\nzz\r\n")) << "one byte above the bound";
    EXPECT_TRUE(params(emptyLines + "x\r\ny\r\n")) << "at the bound";
    ASSERT_TRUE(program.waitForReadyRead(5000));
    const QByteArray changed = program.readLine().trimmed();
    EXPECT_EQ(changed.count('|'), emptyLines.size() / 2 + 1);
    EXPECT_TRUE(changed.endsWith("|x|y")) << "the list above the bound changed nothing";
    EXPECT_FALSE(program.waitForReadyRead(200));
    program.kill();
    program.waitForFinished();
}

} // namespace
