/*
 * Integration tests start the talvera-host program as a child process and talk to it through a
 * hidden message window of their own. HostTest builds a runtime folder holding a files tree, a
 * secret file outside that tree, a symlink from the tree to the secret, and a values file. It then
 * starts the host and takes the host's window handle from the first line the host prints.
 * TTestClient sends stamped requests to that handle and waits for each reply, recording every
 * non-reply message it receives so tests can check both answers and unasked-for quit notices.
 * Other tests reach the host through raw descriptors, a separate peer program or a shell pipeline
 * to check bounds, shutdown, log output and argument checking.
 */
#include "hostlink/talverademon.h"
#include "platform/messagewindow.h"
#include "support/rawpeer.h"
#include "support/runtimefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A small client: the requests of the protocol, each read as the link reads it.
class TTestClient : public TkdbCustomDemon {
public:
    QByteArray GetWindowClassName() const override { return "ThisIsTheMentanoClientComponentWindowClass"; }

    TEntity Server{this};
    // Code and content of each message other than dmReply, in arrival order; the shutdown tests
    // compare the whole list.
    std::vector<std::pair<uint32_t, QByteArray>> Received;

    void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message) override
    {
        // Replies are left out because they belong to the request that waits for them, not to this
        // record.
        if (message->Code != dmReply)
            Received.emplace_back(message->Code, message->Content());
        // Every message, replies included, still reaches the base handler after being recorded.
        TkdbCustomDemon::DispatchMessageStream(message);
    }
    // Selector 1 sends the handle as a 32-bit integer and any other selector sends the title
    // instead. An empty reply means no match and gives nullptr; for example, asking by title for
    // "Nobody" returns null.
    std::unique_ptr<TEntity> FindEntity(uint8_t selector, uint32_t handle, const QString& title)
    {
        TMentanoMessageStream request(this), reply(this);
        request.Code = dmFindEntity;
        request.WriteByte(selector);
        if (selector == 1)
            request.WriteInt32(int32_t(handle));
        else
            request.WriteString(title);
        SendStamped(Server, request, &reply);
        if (reply.Size() == 0)
            return nullptr;
        auto entity = std::make_unique<TEntity>(this);
        entity->ReadFromStream(reply);
        return entity;
    }
    // Lets a base-class lookup by handle go to the host as a selector-1 request.
    std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle) override { return FindEntity(1, handle, {}); }
    // Generic request: the callback writes the arguments, and the reply stream is returned for the
    // caller to read in the host's order.
    TMentanoMessageStream Ask(uint32_t code, const std::function<void(TMentanoMessageStream&)>& payload)
    {
        TMentanoMessageStream request(this), reply(this);
        request.Code = code;
        payload(request);
        SendStamped(Server, request, &reply);
        return reply;
    }
    // Sends this window's own record, with its handle, a fixed executable path and the title
    // "Quadrilo", under the given code (dmRegister or dmUnregister). No reply is awaited.
    void Register(uint32_t code)
    {
        TEntity own(this);
        own.Handle = WindowHandle();
        own.ExeName = QStringLiteral("/opt/quadrilo/quadrilo");
        own.Title = QStringLiteral("Quadrilo");
        TMentanoMessageStream request(this);
        request.Code = code;
        own.WriteToStream(request);
        SendStamped(Server, request);
    }
};

// talvera-host in a runtime folder of the test's own, serving a files folder and values.
class HostTest : public testing::Test {
protected:
    // The folders and files must exist before StartHost, because the host checks its files and
    // language folders at start and exits with code 2 if one is missing.
    HostTest()
    {
        QDir(runtime.path()).mkpath("files/sub");
        QDir(runtime.path()).mkpath("files/de");
        Write("files/sub/lesson.html", "<p>hello</p>");
        Write("secret.txt", "not for clients");
        Write("values.txt", "greeting = Hallo\nDialogLanguage=de\n# comment\n");
        // files/leak.txt points at secret.txt outside the served tree, so a fetch of "leak.txt"
        // checks that links out of the tree are refused.
        symlink(QFile::encodeName(runtime.filePath("secret.txt")).constData(),
                QFile::encodeName(runtime.filePath("files/leak.txt")).constData());
        StartHost();
        client.CreateHiddenWindow();
        // Overwrites the printed handle with the one found by window class and title; the first
        // test asserts that the two agree.
        client.Server.Handle = FindMessageWindow("ThisIsTheMentanoServerComponentWindowClass_test",
                                                 "ThisIsTheMentanoServerComponentWindow_test");
    }
    void StartHost()
    {
        // The suffix _test matches the class name looked up in the constructor, and --log makes
        // the host print each request's name to its standard output, which tests read.
        host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "_test", "--files", runtime.filePath("files"), "--language",
                                                  "de", "--values", runtime.filePath("values.txt"), "--log"});
        EXPECT_TRUE(host.waitForReadyRead(5000));
        // The first output line is the window handle in hex; QString::toUInt yields 0 when parsing
        // fails, which the first test rejects.
        hostHandle = host.readLine().trimmed().toUInt(nullptr, 16);
        client.Server.Handle = hostHandle;
    }
    ~HostTest() override
    {
        // Kill and wait so that no host outlives its test.
        host.kill();
        host.waitForFinished();
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(runtime.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // The reply is a found flag followed by the file bytes; a refused or missing name gives false
    // and no bytes.
    QByteArray Fetch(const QString& name, bool& found)
    {
        TMentanoMessageStream reply = client.Ask(dmFetchFile, [&](TMentanoMessageStream& r) { r.WriteString(name); });
        found = reply.ReadFlag();
        return reply.ReadRest();
    }
    // Waits for a process that sends to this test's window, serving the window meanwhile.
    static bool FinishServing(QProcess& process)
    {
        QElapsedTimer waiting;
        waiting.start();
        // Alternating 10 ms of event processing with 10 ms of waiting lets this window answer what
        // the process sends while the process waits on it. A plain waitForFinished would leave
        // those messages unanswered. The wait gives up after 5 s and the result reports whether
        // the process ended.
        while (process.state() != QProcess::NotRunning && waiting.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10), process.waitForFinished(10);
        return process.state() == QProcess::NotRunning;
    }
    QString AskString(uint32_t code, const QString& text)
    {
        TMentanoMessageStream reply = client.Ask(code, [&](TMentanoMessageStream& r) { r.WriteString(text); });
        return reply.ReadString();
    }

    // Declared first, so it is constructed before, and destroyed after, the host process and the
    // client.
    TRuntimeFolder runtime;
    QProcess host;
    uint32_t hostHandle = 0;
    TTestClient client;
};

TEST_F(HostTest, EveryRequestGetsItsReplyDuringTheRequest)
{
    ASSERT_NE(hostHandle, 0u);
    ASSERT_EQ(client.Server.Handle, hostHandle);
    client.Register(dmRegister);
    const std::unique_ptr<TEntity> self = client.FindEntity(1, client.WindowHandle(), {});
    ASSERT_TRUE(self);
    EXPECT_EQ(self->Title, "Quadrilo");
    EXPECT_EQ(self->ExeName, "/opt/quadrilo/quadrilo");
    const std::unique_ptr<TEntity> byTitle = client.FindEntity(2, 0, QStringLiteral("Quadrilo"));
    ASSERT_TRUE(byTitle);
    EXPECT_EQ(byTitle->Handle, client.WindowHandle());
    EXPECT_FALSE(client.FindEntity(2, 0, QStringLiteral("Nobody"))) << "an empty answer is no entity";

    TEntity lazy(&client);
    lazy.Handle = client.WindowHandle();
    EXPECT_EQ(lazy.GetTitle(), "Quadrilo") << "a missing name is fetched from the host";

    bool found = false;
    EXPECT_EQ(Fetch("sub/lesson.html", found), "<p>hello</p>");
    EXPECT_TRUE(found);
    // Each name reaches outside the tree or names nothing: a parent step, the symlink, an absolute
    // path, a climb out of sub, a missing file and the empty name. All must give not found with no
    // bytes.
    for (const char* outside : {"../secret.txt", "leak.txt", "/etc/passwd", "sub/../../secret.txt", "missing.txt", ""}) {
        EXPECT_EQ(Fetch(outside, found), QByteArray()) << outside;
        EXPECT_FALSE(found) << outside;
    }

    // With --language de, the executable /opt/quadrilo/quadrilo maps to "de/quadrilo".
    EXPECT_EQ(AskString(dmQueryPath, QStringLiteral("/opt/quadrilo/quadrilo")), "de/quadrilo");
    EXPECT_EQ(AskString(dmQueryValue, QStringLiteral("DialogLanguage")), "de");
    // "greeting = Hallo" is found with its spaces around '=' dropped, the "# comment" line is no
    // entry, and an unknown key gives the empty string.
    EXPECT_EQ(AskString(dmQueryText, QStringLiteral("greeting")), "Hallo");
    EXPECT_EQ(AskString(dmQueryText, QStringLiteral("unknown")), "");

    // The request carries a program, an argument string, a flag and an integer; the reply integer
    // is positive when /bin/sh starts and 0 for a program that does not exist.
    auto execute = [&](const QString& program) {
        TMentanoMessageStream reply = client.Ask(dmExecute, [&](TMentanoMessageStream& r) {
            r.WriteString(program);
            r.WriteString(QStringLiteral("-c true"));
            r.WriteFlag(false);
            r.WriteInt32(0);
        });
        return reply.ReadInt32();
    };
    EXPECT_GT(execute(QStringLiteral("/bin/sh")), 0);
    EXPECT_EQ(execute(QStringLiteral("/nonexistent/program")), 0);

    TMentanoMessageStream params(&client);
    params.Code = dmParams;
    params.WriteParams({QStringLiteral("quadrilo"), QStringLiteral("--x")});
    EXPECT_TRUE(params.SendTo(client.Server)) << "a message without a reply is answered by its frame alone";

    client.Register(dmUnregister);
    EXPECT_FALSE(client.FindEntity(1, client.WindowHandle(), {}));
    // No reply arrived without a request waiting for it.
    EXPECT_TRUE(client.PendingReplies().empty()) << "every reply was claimed";
    QString log;
    // The log arrives asynchronously, so it is read in steps of up to 100 ms, at most 50 times,
    // until the last request's name shows.
    for (int wait = 0; wait < 50 && !log.contains(QLatin1String("dmUnregister")); ++wait) {
        host.waitForReadyRead(100);
        log += QString::fromLatin1(host.readAll());
    }
    for (const char* name : {"dmRegister", "dmFindEntity", "dmFetchFile", "dmQueryPath", "dmQueryValue", "dmQueryText",
                             "dmExecute", "dmParams", "dmUnregister"})
        EXPECT_TRUE(log.contains(QLatin1String(name))) << name;
}

TEST_F(HostTest, TheHostEndsItsClientsWhenItIsStopped)
{
    client.Register(dmRegister);
    // The quit command waits for this window's answer, so the test serves it meanwhile.
    QProcess quit;
    // The quit command gets this window's handle as eight zero-padded hex digits.
    quit.start(QStringLiteral(TALVERA_HOST), {"quit", QStringLiteral("%1").arg(client.WindowHandle(), 8, 16, QLatin1Char('0'))});
    ASSERT_TRUE(FinishServing(quit));
    EXPECT_EQ(quit.exitCode(), 0);
    // terminate sends SIGTERM; the host then tells its registered clients that it goes down.
    host.terminate();
    ASSERT_TRUE(FinishServing(host));
    QElapsedTimer timer;
    timer.start();
    while (client.Received.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(client.Received.size(), 2u);
    // The first notice, with byte 0, comes from the quit command; the second, with byte 1, comes
    // from the host going down.
    EXPECT_EQ(client.Received[0], (std::pair<uint32_t, QByteArray>{dmQuit, QByteArray(1, '\0')}));
    EXPECT_EQ(client.Received[1], (std::pair<uint32_t, QByteArray>{dmQuit, QByteArray(1, '\1')})) << "ServerDown";
    // The quit command exits with 1 for the handle 12345678, which no window in this test has.
    EXPECT_EQ(QProcess::execute(QStringLiteral(TALVERA_HOST), {"quit", "12345678"}), 1);
}

// Reads the VmRSS line of /proc/<pid>/status in kilobytes; "VmRSS:   1234 kB" becomes "1234 kB"
// after the label and the trim, then 1234. It gives -1 when no such line is read.
long ResidentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Requests whose sender is a window that never answers: the host handles each
// while it waits for the answer to the one before, so they nest. Past the
// bound they are refused at once; the host neither grows its stack nor stops.
TEST_F(HostTest, NestedRequestsStopAtTheBoundAndTheHostLivesOn)
{
    TSilentWindow silent(0x0bad0001);
    TMentanoMessageStream payload;
    payload.WriteString(QStringLiteral("greeting"));
    // Every frame names the silent window as sender, so the host waits on it for each one; eight
    // zero bytes precede the payload.
    const QByteArray frame = TCopyDataFrame{silent.Handle, dmQueryText, QByteArray(8, '\0') + payload.Content()}.Encode();
    std::vector<int> kept;
    // A thousand connections each carry one frame; the first 900 are closed at once, and the last
    // 100 are kept to see how each ends.
    for (int i = 0; i < 1000; ++i) {
        const int fd = ConnectRaw(hostHandle);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WriteRaw(fd, frame));
        if (i < 900)
            close(fd); // the frame is complete and still read
        else
            kept.push_back(fd);
    }
    QElapsedTimer timer;
    timer.start();
    int refused = 0;
    for (int fd : kept)
        refused += ClosedWithoutAnswer(fd, int(std::max<qint64>(2000 - timer.elapsed(), 0))) ? 1 : 0;
    // At most MaxNestedDeliveries of the kept requests may still be waiting; all others must be
    // closed without an answer.
    EXPECT_GE(refused, int(kept.size()) - MaxNestedDeliveries) << "refused at once, not after the wait";
    QString log;
    // Reads the log until it has been quiet for 300 ms.
    while (host.waitForReadyRead(300))
        log += QString::fromLatin1(host.readAll());
    EXPECT_LE(log.count(QLatin1String("dmQueryText from 0bad0001")), MaxNestedDeliveries);
    silent.Close();
    // Once its waits for the silent window end (at once, now that it is gone), it serves again.
    QString answer;
    QElapsedTimer recovering;
    recovering.start();
    // Asks again every 10 ms for up to 3 s, since requests are refused with no reply while the
    // host still waits on the closed window.
    while (answer.isEmpty() && recovering.elapsed() < 3000) {
        try {
            answer = AskString(dmQueryText, QStringLiteral("greeting"));
        } catch (const EReadError&) {
            usleep(10000); // refused while it still waited: no reply
        }
    }
    EXPECT_EQ(answer, "Hallo");
    EXPECT_EQ(host.state(), QProcess::Running);
    for (int fd : kept)
        close(fd);
}

// Replies that nobody asked for are kept within the same bounds as the link's.
TEST_F(HostTest, RepliesNobodyAskedForDoNotGrowTheHost)
{
    // Under AddressSanitizer freed memory waits in a quarantine; that is not what is measured.
    host.kill();
    host.waitForFinished();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    // Adds quarantine_size_mb=0 to any existing ASAN_OPTIONS, with a colon only when there is
    // already a value.
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "quarantine_size_mb=0");
    host.setProcessEnvironment(environment);
    StartHost();
    const long before = ResidentKilobytes(host.processId());
    QProcess peer;
    // The peer sends 150 replies of 1 << 20 bytes (1 MiB) each to the host; the second line of its
    // output reports the count sent.
    peer.start(QStringLiteral(QUADRILO_TEST_PEER), {"replies", HexHandle(hostHandle), "150", QString::number(1 << 20)});
    ASSERT_TRUE(peer.waitForFinished(30000));
    EXPECT_EQ(peer.readAll().trimmed().split('\n').value(1), "sent 150");
    const long growth = ResidentKilobytes(host.processId()) - before;
    // 48 << 10 kilobytes is 48 MiB, well under the 150 MiB sent, so the replies cannot all have
    // been kept.
    EXPECT_LT(growth, 48 << 10) << "kilobytes kept after 150 replies of 1 MiB";
    EXPECT_EQ(AskString(dmQueryText, QStringLiteral("greeting")), "Hallo");
}

// What guests can make the host keep: a record of a sane size, a bounded
// number of guests; when the list is full only live guests count.
TEST_F(HostTest, TheGuestListIsBounded)
{
    TEntity big(&client);
    big.Handle = client.WindowHandle();
    // 16 << 10 = 16384 characters in the executable name alone push the record past 16 KiB.
    big.ExeName = QString(16 << 10, QLatin1Char('x'));
    big.Title = QStringLiteral("Big");
    TMentanoMessageStream request(&client);
    request.Code = dmRegister;
    big.WriteToStream(request);
    client.SendStamped(client.Server, request);
    EXPECT_FALSE(client.FindEntity(2, 0, QStringLiteral("Big"))) << "a record above 16 KiB is refused";

    auto registerGuest = [&](uint32_t handle, uint32_t code = dmRegister) {
        TEntity guest(&client);
        guest.Handle = handle;
        guest.ExeName = guest.Title = QStringLiteral("guest");
        TMentanoMessageStream message(&client);
        message.Code = code;
        guest.WriteToStream(message);
        client.SendStamped(client.Server, message);
    };
    // Fifty guests under handles with no window behind them fill part of the list first.
    for (uint32_t i = 0; i < 50; ++i)
        registerGuest(0x0dead000 + i); // no window behind them
    std::vector<std::unique_ptr<TSilentWindow>> live;
    // 256 live silent windows follow; the last of them is expected to fit only because the dead
    // guests were dropped.
    for (uint32_t i = 0; i < 256; ++i) {
        live.push_back(std::make_unique<TSilentWindow>(0x0bad1000 + i));
        registerGuest(live.back()->Handle);
    }
    EXPECT_TRUE(client.FindEntity(1, live.back()->Handle, {})) << "the guests that are gone made room";
    client.Register(dmRegister);
    // With the list full of live guests, this window's own registration is refused.
    EXPECT_FALSE(client.FindEntity(1, client.WindowHandle(), {})) << "the list is full of live guests";
    // Unregistering one live guest frees a slot, so the next registration succeeds.
    registerGuest(live.front()->Handle, dmUnregister);
    client.Register(dmRegister);
    EXPECT_TRUE(client.FindEntity(1, client.WindowHandle(), {}));
}

// A reply must fit in one frame: the largest file that fits is served, a
// larger one is answered "not found" and reported, never sent for the
// receiver to drop.
TEST_F(HostTest, AFileTooLargeForAReplyIsAnsweredNotFound)
{
    // One byte below the block space left after the stamp: largest.bin fits exactly, and big.bin,
    // one byte more, does not.
    constexpr qint64 Largest = qint64(TCopyDataFrame::MaxBlockSize) - TCopyDataFrame::StampSize - 1;
    for (const auto& [name, size] : {std::pair{"largest.bin", Largest}, std::pair{"big.bin", Largest + 1}}) {
        QFile file(runtime.filePath(QStringLiteral("files/") + QLatin1String(name)));
        // resize gives each file its exact size, filled with zero bytes.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
    }
    bool found = false;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Fetch(QStringLiteral("big.bin"), found), QByteArray());
    EXPECT_FALSE(found);
    // The refusal must come within 3 s, not after the reply has been sent and dropped.
    EXPECT_LT(timer.elapsed(), 3000);
    host.waitForReadyRead(100);
    EXPECT_TRUE(QString::fromLatin1(host.readAllStandardError())
                    .contains(QStringLiteral("big.bin is %1 bytes, more than a reply can carry").arg(Largest + 1)));
    EXPECT_EQ(Fetch(QStringLiteral("largest.bin"), found).size(), Largest);
    EXPECT_TRUE(found);
}

// Guests that do not answer hold a stopping host up once, together, for the
// quit's limit; a second signal ends it at once.
TEST_F(HostTest, StoppingWaitsForSilentGuestsOnceAndASecondSignalEndsItAtOnce)
{
    std::vector<std::unique_ptr<TSilentWindow>> silent;
    auto registerSilentGuests = [&] {
        for (uint32_t i = 0; i < 3; ++i) {
            // Handles count on from 0x0bad0010 by the number created so far, so the second round
            // gets new windows.
            silent.push_back(std::make_unique<TSilentWindow>(0x0bad0010 + uint32_t(silent.size())));
            TEntity guest(&client);
            guest.Handle = silent.back()->Handle;
            guest.ExeName = guest.Title = QStringLiteral("silent");
            TMentanoMessageStream request(&client);
            request.Code = dmRegister;
            guest.WriteToStream(request);
            client.SendStamped(client.Server, request);
        }
    };
    client.Register(dmRegister);
    registerSilentGuests();
    QElapsedTimer timer;
    timer.start();
    host.terminate();
    ASSERT_TRUE(FinishServing(host));
    // The whole stop must fit under three seconds although three registered guests never answer.
    EXPECT_LT(timer.elapsed(), 2000 + 1000);
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    // Only this client answers, and it gets only the byte-1 notice that the host goes down.
    EXPECT_EQ(client.Received, (std::vector<std::pair<uint32_t, QByteArray>>{{dmQuit, QByteArray(1, '\1')}}))
        << "the guest that answers is told all the same";

    // A second host with only the suffix, so its files and values are not needed.
    host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "_test"});
    ASSERT_TRUE(host.waitForReadyRead(5000));
    client.Server.Handle = host.readLine().trimmed().toUInt(nullptr, 16);
    registerSilentGuests();
    timer.restart();
    host.terminate();
    // 300 ms between the signals lets the first stop begin its wait for the silent guests.
    usleep(300000);
    host.terminate();
    ASSERT_TRUE(host.waitForFinished(3000));
    EXPECT_LT(timer.elapsed(), 1500);
    // CrashExit shows that the host was ended by a signal rather than leaving by itself.
    EXPECT_EQ(host.exitStatus(), QProcess::CrashExit) << "ended by the second signal";
}

// The host's log is its standard output; a reader that goes away does not end it.
TEST(HostOutputTest, AClosedLogDoesNotEndTheHost)
{
    TRuntimeFolder runtime;
    QProcess shell;
    // The shell starts the host in the background with its path as $0 and writes its pid to $1;
    // head -n 1 keeps only the handle line and exits, so later log lines go into a pipe whose
    // reader is gone.
    shell.start(QStringLiteral("/bin/sh"), {"-c", "( \"$0\" --suffix pipe --log & echo $! >\"$1\" ) | head -n 1",
                                            QStringLiteral(TALVERA_HOST), runtime.filePath("pid")});
    ASSERT_TRUE(shell.waitForFinished(5000));
    const TWindowHandle handle = shell.readAll().trimmed().toUInt(nullptr, 16);
    QFile pidFile(runtime.filePath("pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    TTestClient client;
    client.CreateHiddenWindow();
    client.Server.Handle = handle;
    for (int i = 0; i < 3; ++i)
        client.Register(dmRegister); // each one is a line of the log
    EXPECT_TRUE(IsMessageWindow(handle));
    EXPECT_TRUE(client.Ask(dmQueryText, [](TMentanoMessageStream& r) { r.WriteString(QStringLiteral("x")); }).Size() > 0);
    // kill with signal 0 only checks that the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the host still runs";
    ::kill(pid, SIGKILL);
}

// A files or language folder that is not there is a typing error, told at once:
// the host would otherwise leave every guest untranslated without a word.
TEST(HostCommandLineTest, AFolderThatIsNotThereIsRefusedAtTheStart)
{
    TRuntimeFolder runtime;
    // Only the language folder "de" exists, so "fr" and "German" are missing ones.
    QDir(runtime.path()).mkpath("files/de");
    const QString files = runtime.filePath("files");
    const QString file = runtime.filePath("file");
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{"--files", runtime.filePath("missing")}, "the files folder \"" + runtime.filePath("missing") + "\" is no folder"},
        {{"--files", file}, "the files folder \"" + file + "\" is no folder"},
        {{"--files", files, "--language", "fr"}, "the files folder \"" + files + "\" has no language folder \"fr\""},
        {{"--files", files, "--language", "German"}, "the files folder \"" + files + "\" has no language folder \"German\""},
    };
    for (const Case& c : cases) {
        QProcess host;
        host.start(QStringLiteral(TALVERA_HOST), QStringList{"--suffix", "refused"} + c.arguments);
        ASSERT_TRUE(host.waitForFinished(5000)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(host.exitCode(), 2) << c.arguments.join(' ').toStdString();
        // Each refusal exits with code 2 and begins standard error with "talvera-host: " followed
        // by the case's message.
        EXPECT_EQ(QString::fromUtf8(host.readAllStandardError()).section('\n', 0, 0), "talvera-host: " + c.message);
    }
    QProcess host;
    // The same files folder with an existing language folder starts and prints its handle.
    host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "accepted", "--files", files, "--language", "de"});
    EXPECT_TRUE(host.waitForReadyRead(5000)) << "a host with both folders starts";
    host.kill();
    host.waitForFinished();
}

// A reply that no request claims stays pending; a later request with the same
// stamp (two in one millisecond) takes it.
TEST(PendingReplyTest, EqualStampsClaimTheWaitingReply)
{
    TRuntimeFolder runtime;
    // The fresh folder is made private with mode 0700 and set as XDG_RUNTIME_DIR before the client
    // creates its window.
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    TTestClient client;
    client.CreateHiddenWindow();
    // A reply with the stamp (1000, 2) that nobody waits for.
    const QByteArray block("\xE8\x03\0\0\2\0\0\0old", 11);
    // Sender 0 delivers a dmReply straight to the client's own window; no request waits for it, so
    // it stays pending.
    ASSERT_TRUE(SendCopyData(0, client.WindowHandle(), dmReply, block));
    ASSERT_EQ(client.PendingReplies().size(), 1u);
    TMentanoMessageStream request(&client), reply(&client);
    // The request carries the same stamp as the pending reply; it takes that reply as its answer
    // instead of waiting, and the pending list ends up empty.
    request.StampTime = 1000;
    request.StampDate = 2;
    TEntity nobody(&client);
    client.SendMessageStream(nobody, request, &reply);
    EXPECT_EQ(reply.Content(), "old");
    EXPECT_TRUE(client.PendingReplies().empty());
}

} // namespace
