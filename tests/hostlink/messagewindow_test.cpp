/*
 * Tests the message windows through which processes find and call each other over Unix domain
 * sockets in a per-user folder. A window publishes a <handle>.id file holding its class and name,
 * plus a <handle>.sock socket, with the handle written as eight hex digits. FindMessageWindow
 * searches these files; SendCopyData sends a TCopyDataFrame and waits for a 32-bit answer. The
 * fixture gives each test its own runtime folder and resets the send limit. The tests cover lookup
 * and cleanup, stale entries, which folders may be used, bad and oversized frames, hung receivers,
 * and two real processes that flood each other or die mid-request.
 */
#include "platform/messagewindow.h"
#include "support/runtimefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Every test has a runtime folder of its own, so tests running side by side never meet.
class MessageWindowTest : public testing::Test {
protected:
    // Sets the send limit back to five seconds before each test, since the hung-receiver test
    // lowers it to 300 ms.
    MessageWindowTest()
    {
        SetSendTimeout(5000);
    }
    // The message folder expected while XDG_RUNTIME_DIR points at this test's runtime folder.
    QString Folder() const { return runtime.path() + QStringLiteral("/talvera"); }
    // Spins the event loop for the given time, sleeping 1 ms between rounds, so a window's socket
    // reads run on this thread while the test waits.
    static void ProcessEventsFor(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10), usleep(1000);
    }
    // A raw connection to a window's socket.
    int Connect(TWindowHandle handle) const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Handle 0xabce, for example, gives 0000abce.sock.
        const QByteArray path = QFile::encodeName(Folder() + QStringLiteral("/%1.sock").arg(handle, 8, 16, QLatin1Char('0')));
        // No terminator is copied; the zero-initialized address supplies it, as long as the path
        // is shorter than sun_path.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // A failed connect is only recorded, and the descriptor is returned either way.
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    TRuntimeFolder runtime;
};

TEST_F(MessageWindowTest, WindowsAreFoundByClassAndNameAndLeaveNothingBehind)
{
    int calls = 0;
    TWindowHandle handle = 0;
    {
        // The callback returns the new count, so the first send's result is 1.
        TMessageWindow window("ClassA", "Name", [&](TWindowHandle, uint32_t, const QByteArray&) { return ++calls; });
        handle = window.Handle();
        ASSERT_NE(handle, 0u);
        EXPECT_EQ(FindMessageWindow("ClassA", "Name"), handle);
        EXPECT_EQ(FindMessageWindow("ClassA", "Nam"), 0u);
        EXPECT_EQ(FindMessageWindow("ClassAName", ""), 0u) << "class and name are kept apart";
        EXPECT_TRUE(IsMessageWindow(handle));
        int32_t result = 0;
        EXPECT_TRUE(SendCopyData(0, handle, 1, QByteArray(8, '\0'), &result));
        EXPECT_EQ(result, 1) << "a window of this process is called directly";
        QFileInfo folder(Folder());
        // Group read, others' read and others' enter bits must all be clear on the folder.
        EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    }
    EXPECT_FALSE(IsMessageWindow(handle));
    // QDir::System is needed so leftover sockets, which are not regular files, would show in the
    // listing.
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files | QDir::System).isEmpty());
}

TEST_F(MessageWindowTest, StaleEntriesAreRemovedAndTheNewestMatchWins)
{
    // Both windows share class and name; only the age of their .id files tells them apart.
    TMessageWindow older("Host", "H", {});
    TMessageWindow newer("Host", "H", {});
    ASSERT_NE(older.Handle(), 0u);
    const QByteArray olderId = QFile::encodeName(Folder() + QStringLiteral("/%1.id").arg(older.Handle(), 8, 16, QLatin1Char('0')));
    utimbuf past{time(nullptr) - 100, time(nullptr) - 100};
    // Dating older's .id file 100 seconds back makes newer the most recent match.
    utime(olderId.constData(), &past);
    EXPECT_EQ(FindMessageWindow("Host", "H"), newer.Handle());

    // One entry without a socket and one whose socket nobody listens to, both from long ago.
    auto writeIdentity = [&](const QString& name) {
        QFile file(Folder() + QLatin1Char('/') + name + QStringLiteral(".id"));
        file.open(QIODevice::WriteOnly);
        // Class and name separated by one NUL, six bytes in all, so the entry matches Host and H.
        file.write(QByteArray("Host\0H", 6));
        file.close();
        utime(QFile::encodeName(file.fileName()).constData(), &past);
    };
    writeIdentity(QStringLiteral("0000abcd"));
    writeIdentity(QStringLiteral("0000abce"));
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(Folder() + QStringLiteral("/0000abce.sock"));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Binding creates 0000abce.sock; closing the descriptor leaves that file with no listener, so
    // connecting to it fails.
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(dead);
    // The search must skip both dead entries, delete their files and still return newer.
    EXPECT_EQ(FindMessageWindow("Host", "H"), newer.Handle());
    const QStringList left = QDir(Folder()).entryList(QDir::Files | QDir::System);
    EXPECT_FALSE(left.contains("0000abcd.id"));
    EXPECT_FALSE(left.contains("0000abce.id"));
    EXPECT_FALSE(left.contains("0000abce.sock"));
    // What remains is the .id and .sock of older and of newer.
    EXPECT_EQ(left.size(), 4) << left.join(' ').toStdString();
}

// A folder that another user owns, that others may enter or write in, or a
// link in its place, is never used: not the runtime folder (the home's folder
// is used instead) and not the home's (then there is none, and the problem
// names each folder and why).
TEST_F(MessageWindowTest, AFolderOthersMayEnterOrOwnIsNeverUsed)
{
    // Cases that change a folder's owner need root and are skipped otherwise.
    const bool root = getuid() == 0;
    const QString runtimeFolder = runtime.path(), home = runtime.filePath("home");
    const QString fallback = home + "/.talvera/" + QSysInfo::machineHostName();
    auto encoded = [](const QString& path) { return QFile::encodeName(path); };
    const QString sharedRuntime = runtime.filePath("shared"), foreign = runtime.filePath("foreign");
    QDir().mkpath(sharedRuntime);
    QDir().mkpath(foreign);
    // 0755 lets others enter, which rules sharedRuntime out as a runtime folder.
    chmod(encoded(sharedRuntime).constData(), 0755);
    if (root)
        chown(encoded(foreign).constData(), 65534, 65534);
    struct Case {
        const char* name;
        QString runtime;                  // XDG_RUNTIME_DIR
        std::function<void()> spoil;      // done to the files first, undone by `mend`
        std::function<void()> mend;
        bool needsRoot = false;
    };
    const QByteArray talvera = encoded(Folder());
    const Case runtimeCases[] = {
        {"a runtime folder of the user's own", runtimeFolder, {}, {}},
        {"talvera that others may enter", runtimeFolder, [&] { chmod(talvera.constData(), 0750); },
         [&] { chmod(talvera.constData(), 0700); }},
        {"talvera of another user", runtimeFolder, [&] { chown(talvera.constData(), 65534, 65534); },
         [&] { chown(talvera.constData(), 0, 0); }, true},
        {"a link in talvera's place", runtimeFolder, [&] { rmdir(talvera.constData()), symlink("/tmp", talvera.constData()); },
         [&] { unlink(talvera.constData()), mkdir(talvera.constData(), 0700); }},
        {"a runtime folder others may enter", sharedRuntime, {}, {}},
        {"another user's runtime folder (after su)", foreign, {}, {}, true},
        {"a runtime folder that is gone (it is made again)", runtime.filePath("made"), {}, {}},
        {"a runtime folder that is gone, and its parent too", runtime.filePath("gone/runtime"), {}, {}},
        {"no runtime folder", QString(), {}, {}},
    };
    for (const Case& c : runtimeCases) {
        if (c.needsRoot && !root)
            continue;
        // Each case starts from a usable folder, so a mend that failed shows at the next case.
        ASSERT_FALSE(MessageFolder().isEmpty());
        if (c.spoil)
            c.spoil();
        qputenv("XDG_RUNTIME_DIR", encoded(c.runtime));
        // Only the unspoilt own runtime folder gives Folder(); a missing runtime folder whose
        // parent exists is made and used with /talvera; every other case falls back to the home
        // folder.
        const QString expected = c.runtime == runtimeFolder && !c.spoil ? Folder()
            : c.runtime == runtime.filePath("made")                    ? c.runtime + "/talvera"
                                                                         : fallback;
        EXPECT_EQ(MessageFolder(), expected) << c.name;
        TMessageWindow window("C", "N", {});
        EXPECT_NE(window.Handle(), 0u) << c.name;
        EXPECT_TRUE(QFile::exists(expected + QStringLiteral("/%1.sock").arg(window.Handle(), 8, 16, QLatin1Char('0'))))
            << c.name;
        // Restored before the mend so the next case begins from the own runtime folder.
        qputenv("XDG_RUNTIME_DIR", encoded(runtimeFolder));
        if (c.mend)
            c.mend();
    }

    // Without a runtime folder the home decides.
    qunsetenv("XDG_RUNTIME_DIR");
    // outer is the .talvera folder and inner the per-machine folder inside it, the two that the
    // link and mode cases spoil.
    const QByteArray outer = encoded(home + "/.talvera"), inner = encoded(fallback);
    const Case homeCases[] = {
        {"a home others may write in", {}, [&] { chmod(encoded(home).constData(), 0777); },
         [&] { chmod(encoded(home).constData(), 0700); }},
        {"another user's home", {}, [&] { chown(encoded(home).constData(), 65534, 65534); },
         [&] { chown(encoded(home).constData(), 0, 0); }, true},
        {"a link in .talvera's place", {}, [&] { rename(outer.constData(), (outer + "-moved").constData()), symlink("/tmp", outer.constData()); },
         [&] { unlink(outer.constData()), rename((outer + "-moved").constData(), outer.constData()); }},
        {"the machine's folder that others may enter", {}, [&] { chmod(inner.constData(), 0750); },
         [&] { chmod(inner.constData(), 0700); }},
        {"a home that is gone", {}, [&] { qputenv("HOME", encoded(runtime.filePath("gone"))); },
         [&] { qputenv("HOME", encoded(home)); }},
    };
    for (const Case& c : homeCases) {
        if (c.needsRoot && !root)
            continue;
        // With XDG_RUNTIME_DIR unset, the home fallback must be in use before each spoil.
        ASSERT_EQ(MessageFolder(), fallback);
        c.spoil();
        QString problem;
        EXPECT_TRUE(MessageFolder(&problem).isEmpty()) << c.name;
        EXPECT_TRUE(problem.startsWith("the message folder ")
                    && problem.contains("/.talvera/" + QSysInfo::machineHostName() + " cannot be used: "))
            << c.name << ": " << problem.toStdString();
        // With no usable folder a window cannot open, and its handle stays 0.
        TMessageWindow refused("C", "N", {});
        EXPECT_EQ(refused.Handle(), 0u) << c.name;
        c.mend();
    }
    qputenv("XDG_RUNTIME_DIR", encoded(sharedRuntime));
    QString problem;
    // Spoiling both choices at once: the runtime folder fails for 755 and the machine folder for
    // 750, and the problem gives both reasons, runtime first, joined by a semicolon.
    chmod(inner.constData(), 0750);
    EXPECT_TRUE(MessageFolder(&problem).isEmpty());
    EXPECT_EQ(problem, "the message folder " + sharedRuntime + "/talvera cannot be used: the mode of XDG_RUNTIME_DIR ("
                  + sharedRuntime + ") is 755, but only its owner may enter it; the message folder " + fallback
                  + " cannot be used: its mode is 750, but only its owner may enter it (700)")
        << "each folder, and why";
    chmod(inner.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", encoded(runtimeFolder));
}

TEST_F(MessageWindowTest, BadFramesAreDroppedWithoutDelivery)
{
    int calls = 0;
    TMessageWindow window("C", "N", [&](TWindowHandle, uint32_t, const QByteArray&) { return ++calls; });
    // Only the increase is checked, so counts from earlier tests do not matter.
    const uint64_t shortBefore = RejectedShortFrames();
    const QByteArray frames[] = {
        TCopyDataFrame{1, 2, QByteArray(4, 'x')}.Encode(),             // block shorter than the stamp
        QByteArray("\1\0\0\0\2\0\0\0\1\0\0\4", 12),                   // 64 MiB + 1 announced
        TCopyDataFrame{1, 2, QByteArray(20, 'x')}.Encode().left(20),  // ends before its block
        QByteArray("\1\0", 2),                                         // ends inside the header
    };
    for (const QByteArray& frame : frames) {
        const int fd = Connect(window.Handle());
        ASSERT_EQ(write(fd, frame.constData(), size_t(frame.size())), frame.size());
        // Shutting the write side tells the window no more bytes follow, so a frame that ends
        // early cannot wait for the rest.
        shutdown(fd, SHUT_WR);
        ProcessEventsFor(50);
        char answer[4];
        EXPECT_LE(read(fd, answer, sizeof answer), 0) << "closed (or reset) without an answer";
        close(fd);
    }
    EXPECT_EQ(calls, 0);
    // Only the first frame, whose block is shorter than the stamp, counts as short; the others are
    // dropped on other grounds.
    EXPECT_EQ(RejectedShortFrames(), shortBefore + 1);
    TCopyDataFrame decoded;
    // The oversized header is judged TooLarge from the header alone.
    EXPECT_EQ(TCopyDataFrame::Decode(frames[1], decoded), TCopyDataFrame::Status::TooLarge);
    // A well-formed frame decodes as Complete, and its second field is the code, 4.
    EXPECT_EQ(TCopyDataFrame::Decode(TCopyDataFrame{3, 4, QByteArray(8, 'y')}.Encode(), decoded),
              TCopyDataFrame::Status::Complete);
    EXPECT_EQ(decoded.Code, 4u);
}

// The limit is on the block: exactly 64 MiB (67108864 bytes) is delivered and
// answered, one byte more is dropped unread.
TEST_F(MessageWindowTest, ABlockOfExactly64MiBIsDeliveredOneByteMoreIsNot)
{
    constexpr uint32_t limit = 67108864;
    qsizetype delivered = -1;
    // Records the block size and answers 7, so delivery and the answer are checked apart.
    TMessageWindow window("C", "N", [&](TWindowHandle, uint32_t, const QByteArray& block) {
        delivered = block.size();
        return 7;
    });
    for (uint32_t size : {limit, limit + 1}) {
        delivered = -1;
        const QByteArray frame = TCopyDataFrame{1, 2, QByteArray(qsizetype(size), 'b')}.Encode();
        const int fd = Connect(window.Handle());
        // The frame is far larger than the socket's buffer: it goes from a
        // thread of its own while this one lets the window read.
        std::atomic<bool> done = false;
        int32_t answer = 0;
        ssize_t answered = -1;
        std::thread sender([&] {
            // MSG_NOSIGNAL makes a send to a connection the window closed fail with an error
            // instead of raising SIGPIPE, which would end the test process; the answer is read
            // only after the whole frame went out.
            if (send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) == frame.size())
                answered = read(fd, &answer, sizeof answer);
            done = true;
        });
        QElapsedTimer timer;
        timer.start();
        while (!done && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Shutting both directions unblocks a send or read still waiting in the thread, so join
        // cannot hang.
        shutdown(fd, SHUT_RDWR);
        sender.join();
        close(fd);
        if (size == limit) {
            EXPECT_EQ(delivered, qsizetype(limit));
            EXPECT_EQ(answered, 4);
            EXPECT_EQ(answer, 7);
        } else {
            EXPECT_EQ(delivered, -1) << "64 MiB + 1 is refused";
            EXPECT_LE(answered, 0) << "closed without an answer";
        }
    }
}

TEST_F(MessageWindowTest, AHungReceiverMakesTheSendFailAfterTheTimeLimit)
{
    // A socket that accepts connections and never answers.
    TMessageWindow sender("Sender", "", {});
    const int hung = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(Folder() + QStringLiteral("/0badf00d.sock"));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // Bound and listening but never accepting: the connection queues, and no answer ever comes to
    // the handle the send below targets.
    ASSERT_EQ(bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    listen(hung, 4);
    SetSendTimeout(300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SendCopyData(sender.Handle(), 0x0badf00d, 1, QByteArray(8, '\0')));
    // At least 250 ms shows the send waited out the limit; under 3000 ms shows it gave up rather
    // than hang.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 3000);
    close(hung);
}

class TwoProcessTest : public MessageWindowTest {
protected:
    // Starts the peer program and reads its first printed line as the peer window's handle in hex;
    // unreadable text yields 0.
    TWindowHandle Start(QProcess& peer, const QStringList& arguments)
    {
        peer.start(QStringLiteral(QUADRILO_TEST_PEER), arguments);
        EXPECT_TRUE(peer.waitForStarted());
        EXPECT_TRUE(peer.waitForReadyRead(5000));
        return peer.readLine().trimmed().toUInt(nullptr, 16);
    }
};

// Both processes send to each other at the same moment, many times; each
// answers the other from inside its own waiting send, so neither waits forever.
TEST_F(TwoProcessTest, SimultaneousSendsNeverDeadlock)
{
    int received = 0;
    // Answers each code with code + 1; the test expects the peer to answer 7000 with 7001 the same
    // way.
    TMessageWindow window("Test", "", [&](TWindowHandle, uint32_t code, const QByteArray&) {
        ++received;
        return int32_t(code + 1);
    });
    QProcess peer;
    const TWindowHandle peerHandle =
        Start(peer, {"flood", QStringLiteral("%1").arg(window.Handle(), 8, 16, QLatin1Char('0')), "200"});
    ASSERT_NE(peerHandle, 0u);
    int answered = 0;
    // Sends from this thread while the peer sends here; requests arriving during our own wait must
    // be answered, or both sides would block.
    for (int i = 0; i < 200; ++i) {
        int32_t result = 0;
        if (SendCopyData(window.Handle(), peerHandle, 7000, QByteArray(8, '\0'), &result) && result == 7001)
            ++answered;
    }
    QElapsedTimer timer;
    timer.start();
    // Keeps processing events until the peer's 200 messages arrived or ten seconds passed.
    while (received < 200 && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(peer.waitForFinished(15000));
    const QString summary = QString::fromLatin1(peer.readAll()).trimmed();
    EXPECT_EQ(answered, 200);
    EXPECT_EQ(received, 200) << "nothing lost, nothing twice";
    // The peer prints its own counts on exit, so both directions are checked.
    EXPECT_EQ(summary, "answered 200 received 200");
}

TEST_F(TwoProcessTest, AReceiverThatDiesMidRequestFailsTheSendOnly)
{
    TMessageWindow window("Test", "", {});
    QProcess peer;
    const TWindowHandle peerHandle = Start(peer, {"die"});
    ASSERT_NE(peerHandle, 0u);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(SendCopyData(window.Handle(), peerHandle, 1, QByteArray(8, '\0')));
    EXPECT_LT(timer.elapsed(), 3000) << "a closed connection is known at once";
    peer.waitForFinished(5000);
    // Exit code 3 confirms the peer ended on the die path rather than some other way.
    EXPECT_EQ(peer.exitCode(), 3);
    // The dead peer's window must no longer be found.
    EXPECT_FALSE(IsMessageWindow(peerHandle));
}

} // namespace
