#include "hostlink/talverademon.h"
#include "platform/messagewindow.h"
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
    std::vector<std::pair<uint32_t, QByteArray>> Received;

    void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message) override
    {
        if (message->Code != dmReply)
            Received.emplace_back(message->Code, message->Content());
        TkdbCustomDemon::DispatchMessageStream(message);
    }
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
    std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle) override { return FindEntity(1, handle, {}); }
    TMentanoMessageStream Ask(uint32_t code, const std::function<void(TMentanoMessageStream&)>& payload)
    {
        TMentanoMessageStream request(this), reply(this);
        request.Code = code;
        payload(request);
        SendStamped(Server, request, &reply);
        return reply;
    }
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
    HostTest()
    {
        QDir(runtime.path()).mkpath("files/sub");
        Write("files/sub/lesson.html", "<p>hello</p>");
        Write("secret.txt", "not for clients");
        Write("values.txt", "greeting = Hallo\nDialogLanguage=de\n# comment\n");
        symlink(QFile::encodeName(runtime.filePath("secret.txt")).constData(),
                QFile::encodeName(runtime.filePath("files/leak.txt")).constData());
        host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "_test", "--files", runtime.filePath("files"), "--language",
                                                  "de", "--values", runtime.filePath("values.txt"), "--log"});
        EXPECT_TRUE(host.waitForReadyRead(5000));
        hostHandle = host.readLine().trimmed().toUInt(nullptr, 16);
        client.CreateHiddenWindow();
        client.Server.Handle = FindMessageWindow("ThisIsTheMentanoServerComponentWindowClass_test",
                                                 "ThisIsTheMentanoServerComponentWindow_test");
    }
    ~HostTest() override
    {
        host.kill();
        host.waitForFinished();
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(runtime.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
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
        while (process.state() != QProcess::NotRunning && waiting.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10), process.waitForFinished(10);
        return process.state() == QProcess::NotRunning;
    }
    QString AskString(uint32_t code, const QString& text)
    {
        TMentanoMessageStream reply = client.Ask(code, [&](TMentanoMessageStream& r) { r.WriteString(text); });
        return reply.ReadString();
    }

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
    for (const char* outside : {"../secret.txt", "leak.txt", "/etc/passwd", "sub/../../secret.txt", "missing.txt", ""}) {
        EXPECT_EQ(Fetch(outside, found), QByteArray()) << outside;
        EXPECT_FALSE(found) << outside;
    }

    EXPECT_EQ(AskString(dmQueryPath, QStringLiteral("/opt/quadrilo/quadrilo")), "de/quadrilo");
    EXPECT_EQ(AskString(dmQueryValue, QStringLiteral("DialogLanguage")), "de");
    EXPECT_EQ(AskString(dmQueryText, QStringLiteral("greeting")), "Hallo");
    EXPECT_EQ(AskString(dmQueryText, QStringLiteral("unknown")), "");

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
    EXPECT_TRUE(client.PendingReplies().empty()) << "every reply was claimed";
    QString log;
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
    quit.start(QStringLiteral(TALVERA_HOST), {"quit", QStringLiteral("%1").arg(client.WindowHandle(), 8, 16, QLatin1Char('0'))});
    ASSERT_TRUE(FinishServing(quit));
    EXPECT_EQ(quit.exitCode(), 0);
    host.terminate();
    ASSERT_TRUE(FinishServing(host));
    QElapsedTimer timer;
    timer.start();
    while (client.Received.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(client.Received.size(), 2u);
    EXPECT_EQ(client.Received[0], (std::pair<uint32_t, QByteArray>{dmQuit, QByteArray(1, '\0')}));
    EXPECT_EQ(client.Received[1], (std::pair<uint32_t, QByteArray>{dmQuit, QByteArray(1, '\1')})) << "ServerDown";
    EXPECT_EQ(QProcess::execute(QStringLiteral(TALVERA_HOST), {"quit", "12345678"}), 1);
}

// A reply that no request claims stays pending; a later request with the same
// stamp (two in one millisecond) takes it.
TEST(PendingReplyTest, EqualStampsClaimTheWaitingReply)
{
    TRuntimeFolder runtime;
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    TTestClient client;
    client.CreateHiddenWindow();
    // A reply with the stamp (1000, 2) that nobody waits for.
    const QByteArray block("\xE8\x03\0\0\2\0\0\0old", 11);
    ASSERT_TRUE(SendCopyData(0, client.WindowHandle(), dmReply, block));
    ASSERT_EQ(client.PendingReplies().size(), 1u);
    TMentanoMessageStream request(&client), reply(&client);
    request.StampTime = 1000;
    request.StampDate = 2;
    TEntity nobody(&client);
    client.SendMessageStream(nobody, request, &reply);
    EXPECT_EQ(reply.Content(), "old");
    EXPECT_TRUE(client.PendingReplies().empty());
}

} // namespace
