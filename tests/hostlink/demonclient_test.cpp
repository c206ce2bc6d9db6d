/*
 * Checks TkdbDemonClient, the link between a program and a host it reaches through message
 * windows. The tests cover how the host is found from the command line and registry, where the
 * dictionary that translates the owner's caption comes from, and how registration, values, files,
 * program starts, quits and hand-overs between copies work. DemonClientTest gives every test its
 * own runtime folder, with the registry kept as files inside it through an environment variable.
 * WithHostTest runs the host executable named by TALVERA_HOST as a child process and reads its
 * log. OwnHostTest answers the link from a message window in this process, and the multi-copy
 * tests start the program named by CLIENT_PROGRAM.
 */
#include "hostlink/demonclient.h"
#include "platform/messagewindow.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "support/runtimefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The owner whose Caption the link translates. LX_Exit becomes the dictionary's exit text, or Exit
// when no dictionary is found, and stays LX_Exit when Loaded fails.
class TOwner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)

public:
    QString Caption = QStringLiteral("LX_Exit");
};

// A runtime folder and a registry of the test's own.
class DemonClientTest : public testing::Test {
protected:
    DemonClientTest()
    {
        // The member runtime is built before this body runs, so the variable points into it before
        // any link reads the registry. The destructor removes the variable so later tests start
        // without it.
        qputenv("TALVERA_REGISTRY", QFile::encodeName(runtime.filePath("registry")));
    }
    ~DemonClientTest() override { qunsetenv("TALVERA_REGISTRY"); }
    void Write(const QString& name, const QByteArray& bytes)
    {
        // name is relative to the runtime folder, and missing parent folders are created first.
        QDir(runtime.path()).mkpath(QFileInfo(name).path());
        QFile file(runtime.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    void SetViewerHandle(const QByteArray& content)
    {
        // Each registry value is a file under registry/ whose content is a type prefix followed by
        // the value, such as sz:00000000.
        Write("registry/SOFTWARE/Ostrel/Talvera/demon/ViewerHandle", content);
    }
    // Waits for a process that sends to this test's windows, serving them meanwhile.
    static bool FinishServing(QProcess& process, int milliseconds = 5000)
    {
        QElapsedTimer waiting;
        waiting.start();
        // Messages to this process's windows are only handled while events are processed, so the
        // loop alternates event processing with short waits on the child. The result says whether
        // the child ended in time.
        while (process.state() != QProcess::NotRunning && waiting.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10), process.waitForFinished(10);
        return process.state() == QProcess::NotRunning;
    }
    static void Serve(int milliseconds)
    {
        QElapsedTimer waiting;
        waiting.start();
        while (waiting.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    TRuntimeFolder runtime;
    TOwner owner;
};

TEST_F(DemonClientTest, TheCommandLineAndTheRegistryNameTheHost)
{
    // A host window whose class name and window name end in the suffix abc. That is the suffix the
    // switches and registry values below must lead to.
    TMessageWindow host("ThisIsTheMentanoServerComponentWindowClassabc", "ThisIsTheMentanoServerComponentWindowabc", {});
    // A registry value of 00000000 leaves the choice of host to the command line.
    SetViewerHandle("sz:00000000\n");
    {
        TkdbDemonClient link(&owner, {"/p/prog", "/SERVERHANDLE=AbC", "x"});
        EXPECT_EQ(link.ServerEntity.Handle, host.Handle()) << "a capitalised switch gives the suffix in lower case";
        EXPECT_EQ(link.Params, (QStringList{"/p/prog", "/SERVERHANDLE=AbC", "x"})) << "and stays in the list";
    }
    {
        // Lower-case switches are taken out of Params, so ParamCount counts only a, and
        // ParamStr(0) is the program's own file name.
        TkdbDemonClient link(&owner, {"/p/prog", "/serverhandle=one", "a", "/serverhandle=abc"});
        EXPECT_EQ(link.ServerEntity.Handle, host.Handle()) << "the last switch wins";
        EXPECT_EQ(link.Params, (QStringList{"/p/prog", "a"}));
        EXPECT_EQ(link.ParamCount(), 1);
        EXPECT_EQ(link.ParamStr(1), "a");
        EXPECT_EQ(link.ParamStr(0), link.OwnEntity.ExeName);
        // Indices below 0 or above ParamCount throw EMentano, with the index in the message.
        for (int index : {-1, 2}) {
            try {
                link.ParamStr(index);
                ADD_FAILURE() << index;
            } catch (const EMentano& error) {
                EXPECT_EQ(error.what(), QStringLiteral("Illegal \"ParamStr\" parameter: %1").arg(index).toStdString());
            }
        }
    }
    SetViewerHandle("sz:abc");
    {
        TkdbDemonClient link(&owner, {"/p/prog", "/serverhandle=other"});
        EXPECT_EQ(link.ServerEntity.Handle, host.Handle()) << "a registry value other than 00000000 wins";
    }
    // A value of the wrong type throws ERegistryError from the constructor itself, before Loaded
    // is ever called.
    SetViewerHandle("dword:42\n");
    EXPECT_THROW(TkdbDemonClient(&owner, {"/p/prog"}), ERegistryError);
}

TEST_F(DemonClientTest, WithoutAHostTheDictionaryComesFromBesideTheProgram)
{
    // The dictionary name is the program path minus its last four characters plus .itl. So
    // prog.exe1 becomes prog. and then prog..itl.
    Write("bin/prog..itl", "[exit]=Beenden|$$");
    TkdbDemonClient link(&owner, {"/p/prog"});
    // With the host switched off, Loaded looks for the dictionary beside the program.
    link.SetUseTalveraServer(false);
    link.SetMultiStart(true);
    link.OwnEntity.ExeName = runtime.filePath("bin/prog.exe1");
    link.Loaded();
    EXPECT_EQ(owner.Caption, "Beenden") << "a four-letter extension still loses four characters";
    // Dictionary keys match regardless of case, but value names do not. TalveraWorkArea and
    // TalveraHomeDir both give the program folder with a trailing slash, while the lower-case name
    // gives an empty text.
    EXPECT_EQ(link.GetText("EXIT"), "Beenden");
    EXPECT_EQ(link.QueryValue("TalveraWorkArea"), runtime.filePath("bin") + "/");
    EXPECT_EQ(link.QueryValue("TalveraHomeDir"), runtime.filePath("bin") + "/");
    EXPECT_EQ(link.QueryValue("talveraworkarea"), "");
    // The first link is still alive here, so a second one of the same class must fail. This is why
    // the loops below build each link inside its own iteration.
    EXPECT_THROW(TkdbDemonClient(&owner, {"/p/prog"}), EMentano) << "a second link of the class in one program";
}

// An installed program: the dictionary of the first desktop language that has
// one, else the default one; one beside the program or given by name wins.
TEST_F(DemonClientTest, WithoutAHostTheDesktopLanguageChoosesAnInstalledDictionary)
{
    // The files form an installed layout: the program in bin, the default dictionary in
    // share/quadrilo, and one dictionary per language folder below it.
    Write("bin/quadrilo", "");
    Write("share/quadrilo/quadrilo.itl", "[exit]=Leave|$$");
    Write("share/quadrilo/de/quadrilo.itl", "[exit]=Beenden|$$");
    Write("share/quadrilo/fr/quadrilo.itl", "[exit]=Quitter|$$");
    Write("share/quadrilo/fr_CA/quadrilo.itl", "[exit]=Sortir|$$");
    Write("other.itl", "[exit]=Uscire|$$");
    struct Case {
        QStringList languages;
        QString given;
        QString caption;
    };
    // A full language like fr_FR falls back to fr, and an exact folder like fr_CA wins. A language
    // without a folder, like ja, passes on to the next one, and no match gives the default. A
    // DictionaryFile given by name beats all the languages.
    const Case cases[] = {
        {{"fr_FR", "fr"}, "", "Quitter"},
        {{"fr_CA", "fr"}, "", "Sortir"},
        {{"ja", "de"}, "", "Beenden"},
        {{"ja"}, "", "Leave"},
        {{}, "", "Leave"},
        {{"de"}, runtime.filePath("other.itl"), "Uscire"},
    };
    for (const Case& test : cases) {
        // Each case gets a fresh owner, so every caption starts from LX_Exit.
        TOwner owner;
        TkdbDemonClient link(&owner, {"/p/quadrilo"});
        link.SetUseTalveraServer(false);
        link.SetMultiStart(true);
        link.OwnEntity.ExeName = runtime.filePath("bin/quadrilo");
        link.Languages = test.languages;
        link.DictionaryFile = test.given;
        link.Loaded();
        EXPECT_EQ(owner.Caption, test.caption) << test.languages.join(':').toStdString();
    }
    // This file is written after the loop, so only the last link sees it.
    Write("bin/quadrilo.itl", "[exit]=Fine|$$");
    TOwner owner;
    TkdbDemonClient link(&owner, {"/p/quadrilo"});
    link.SetUseTalveraServer(false);
    link.SetMultiStart(true);
    link.OwnEntity.ExeName = runtime.filePath("bin/quadrilo");
    link.Languages = {"fr"};
    link.Loaded();
    EXPECT_EQ(owner.Caption, "Fine") << "the dictionary beside the program wins";
}

// Only a regular file within the size limit is a dictionary, read without
// blocking. One named on purpose that is not is an error that says why; the
// one beside the program is left out, and the program runs untranslated.
TEST_F(DemonClientTest, ADictionaryThatIsNoRegularFileOrTooLargeIsRefused)
{
    Write("huge.itl", "[exit]=Beenden|$$");
    // The file is resized to one byte over MaxDictionarySize, and the expected reason gives that
    // limit as 64 MiB.
    ASSERT_TRUE(QFile::resize(runtime.filePath("huge.itl"), MaxDictionarySize + 1));
    ASSERT_EQ(mkfifo(QFile::encodeName(runtime.filePath("fifo.itl")).constData(), 0600), 0);
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {runtime.filePath("fifo.itl"), "it is not a regular file"},
        {QStringLiteral("/proc/self/mem"), "it is not a regular file"},
        {QStringLiteral("/dev/zero"), "it is not a regular file"},
        {runtime.filePath("huge.itl"), "it is larger than 64 MiB"},
        {runtime.filePath("missing.itl"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        // Each file is tried once by name and once as the dictionary beside the program.
        for (const bool named : {true, false}) {
            // owner is shared by all passes, so its caption is reset each time.
            owner.Caption = QStringLiteral("LX_Exit");
            // Beside the program: bin/prog.itl is the case's file.
            QFile::remove(runtime.filePath("bin/prog.itl"));
            QDir(runtime.path()).mkpath("bin");
            // For the beside-the-program pass, bin/prog.itl is a symbolic link to the case's file,
            // so the checks apply to the link's target. For missing.itl no link is made at all.
            if (!named && c.file != runtime.filePath("missing.itl")) {
                ASSERT_TRUE(QFile::link(c.file, runtime.filePath("bin/prog.itl")));
            }
            TkdbDemonClient link(&owner, {"/p/prog"});
            link.SetUseTalveraServer(false);
            link.SetMultiStart(true);
            link.OwnEntity.ExeName = runtime.filePath("bin/prog");
            if (named)
                link.DictionaryFile = c.file;
            try {
                link.Loaded();
                // Loaded returning without a throw is allowed only in the beside-the-program pass.
                EXPECT_FALSE(named) << c.file.toStdString();
            } catch (const EDictionaryFile& error) {
                EXPECT_TRUE(named);
                // The message names the file as given, followed by the reason. For a missing file
                // the reason is the system's error text.
                EXPECT_EQ(error.what(), QStringLiteral("cannot use the dictionary \"%1\": %2").arg(c.file, c.reason).toStdString());
            }
            if (!named) {
                EXPECT_EQ(owner.Caption, "Exit") << c.file.toStdString();
            }
        }
    }
}

TEST_F(DemonClientTest, RequiringAHostThatIsNotThereFailsInLoaded)
{
    // Nothing turns the host off here, so Loaded needs one and throws. The caption keeps LX_Exit
    // because nothing was translated.
    TkdbDemonClient link(&owner, {"/p/prog"});
    try {
        link.Loaded();
        FAIL();
    } catch (const EMentano& error) {
        EXPECT_STREQ(error.what(), "Mentano server application is not running");
    }
    EXPECT_EQ(owner.Caption, "LX_Exit");
}

// Against the reference host, started as a separate process.
class WithHostTest : public DemonClientTest {
protected:
    WithHostTest()
    {
        // The host gets the suffix t, a files folder with a de dictionary, the language de and a
        // values file, and it logs what it receives.
        Write("files/de/quadrilo.itl", "[exit]=Beenden|$$");
        Write("values.txt", "DialogLanguage=de\n");
        host.start(QStringLiteral(TALVERA_HOST), {"--suffix", "t", "--files", runtime.filePath("files"), "--language", "de",
                                                  "--values", runtime.filePath("values.txt"), "--log"});
        // Waiting for and dropping the host's first line keeps the test from going on before the
        // host has written anything.
        host.waitForReadyRead(5000);
        host.readLine();
    }
    ~WithHostTest() override
    {
        host.kill();
        host.waitForFinished();
    }
    QString HostLog(const char* waitFor)
    {
        // Polls up to 50 times for 50 ms, about 2.5 s in all, appending to log until waitFor shows
        // up. The whole log is returned either way, so waiting for text that never comes takes the
        // full time.
        for (int wait = 0; wait < 50 && !log.contains(QLatin1String(waitFor)); ++wait) {
            host.waitForReadyRead(50);
            log += QString::fromLatin1(host.readAll());
        }
        return log;
    }
    // Formats a handle as eight zero-padded lower-case hex digits, the same form the client
    // program prints after ready.
    QString Handle(uint32_t handle) { return QStringLiteral("%1").arg(handle, 8, 16, QLatin1Char('0')); }

    QProcess host;
    QString log;
};

TEST_F(WithHostTest, TheHostServesTheDictionaryValuesAndPrograms)
{
    // The switch suffix t matches the host started by the fixture.
    TkdbDemonClient link(&owner, {"/x/quadrilo", "/serverhandle=t"});
    link.OwnEntity.ExeName = QStringLiteral("/x/quadrilo");
    link.SetMultiStart(true);
    ASSERT_NE(link.ServerEntity.Handle, 0u);
    link.Loaded();
    EXPECT_EQ(owner.Caption, "Beenden") << "the dictionary through QueryPath and FetchFile";
    EXPECT_TRUE(HostLog("dmRegister").contains("dmRegister"));
    // The host knows this link under its own handle, with the program path it registered.
    const std::unique_ptr<TEntity> self = link.FindEntityByHandle(link.OwnEntity.Handle);
    ASSERT_TRUE(self);
    EXPECT_EQ(self->ExeName, "/x/quadrilo");
    EXPECT_EQ(link.QueryValue("DialogLanguage"), "de");
    // Without waiting, starting a program gives a positive result. With waiting, the call returns
    // only after the child ends, here after about 0.3 s, and the exit code stays unknown.
    EXPECT_GT(link.ExecuteProgram("/bin/sh", "-c true", false, 0), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(link.ExecuteProgram("/bin/sh", "-c \"sleep 0.3\"", true, 0), ExitCodeUnknown)
        << "the host is the program's parent";
    EXPECT_GE(timer.elapsed(), 250) << "Wait waits for the end";
    try {
        link.ExecuteProgram("/nonexistent", "", false, 0);
        ADD_FAILURE();
    } catch (const EMentano& error) {
        // The message puts the period inside the quotes, right after the path.
        EXPECT_STREQ(error.what(), "Could not execute \"/nonexistent.\"");
    }
    EXPECT_FALSE(link.FetchFile("../values.txt")) << "a file outside the host's folder is not served";
}

TEST_F(WithHostTest, AQuitEndsTheLinkWithOrWithoutUnregistering)
{
    for (bool serverDown : {false, true}) {
        // The QPointer clears itself when the link is deleted, which is how the test sees that the
        // quit destroyed it.
        QPointer<TkdbDemonClient> link = new TkdbDemonClient(&owner, {"/x/quadrilo", "/serverhandle=t"});
        link->SetMultiStart(true);
        link->Loaded();
        bool asked = false;
        // The callback records whether it got the expected ServerDown flag, and it allows the
        // quit.
        link->OnQuitMsgReceived = [&](QObject*, bool down, bool& allow) {
            asked = down == serverDown;
            allow = true;
        };
        // The host program, run as a command, sends a quit to the link's handle, with an optional
        // server-shutdown flag.
        QStringList quit{"quit", Handle(link->OwnEntity.Handle)};
        if (serverDown)
            quit << "--server-down";
        QProcess command;
        command.start(QStringLiteral(TALVERA_HOST), quit);
        // The command's message arrives at this process's window, so the wait has to serve events.
        ASSERT_TRUE(FinishServing(command));
        // The link's deletion is posted, so posted deletions are run before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(link.isNull()) << "the quit destroys the link";
        // log keeps growing over both passes. In the second pass the text waited for never
        // appears, so HostLog polls for its full time, and the count still finds only the first
        // pass's unregistering.
        const QString text = HostLog(serverDown ? "dmUnregister from never" : "dmUnregister");
        EXPECT_EQ(text.count("dmUnregister"), 1) << "only the quit without ServerDown unregisters";
    }
}

TEST_F(WithHostTest, ASecondCopyHandsItsCommandLineToTheFirstAndEnds)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CLIENT_USE_SERVER", "1");
    QProcess first, second;
    first.setProcessEnvironment(environment);
    second.setProcessEnvironment(environment);
    first.start(QStringLiteral(CLIENT_PROGRAM), {"/serverhandle=t", "first"});
    // ready is printed once Loaded has returned, so the first copy can take a hand-over from then
    // on.
    ASSERT_TRUE(first.waitForReadyRead(5000));
    EXPECT_TRUE(first.readLine().startsWith("ready ")) << "the first copy runs";
    // The second copy finds the first one and hands over its own arguments.
    second.start(QStringLiteral(CLIENT_PROGRAM), {"/serverhandle=t", "second", "--x"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAll(), "") << "it ends before its window would show";
    ASSERT_TRUE(first.waitForReadyRead(5000));
    // The first copy prints the handed-over list joined with |, and its first item is the second
    // copy's program path.
    EXPECT_EQ(first.readLine().trimmed(), "params " CLIENT_PROGRAM "|second|--x");
    first.kill();
    first.waitForFinished();
}

// A host of the test's own, in this process, whose answers the test chooses.
class OwnHostTest : public DemonClientTest {
protected:
    // A window with the suffix t. On dmFetchFile it replies dmReply with the request's first eight
    // bytes followed by fetchAnswer; other codes get no reply.
    TMessageWindow host{"ThisIsTheMentanoServerComponentWindowClasst", "ThisIsTheMentanoServerComponentWindowt",
                        [this](TWindowHandle sender, uint32_t code, const QByteArray& block) {
                            if (code == dmFetchFile)
                                SendCopyData(host.Handle(), sender, dmReply, block.left(8) + fetchAnswer);
                            return 0;
                        }};
    // Each test sets this before the fetch it answers.
    QByteArray fetchAnswer;
};

// The flag decides: bytes after a flag 0 are no file.
TEST_F(OwnHostTest, AFetchAnswerIsAFileOnlyWhenItsFlagIsSet)
{
    TkdbDemonClient link(&owner, {"/x/quadrilo", "/serverhandle=t"});
    ASSERT_EQ(link.ServerEntity.Handle, host.Handle());
    // The first byte of fetchAnswer is the flag.
    fetchAnswer = QByteArray("\0bytes", 6);
    EXPECT_FALSE(link.FetchFile("lesson.txt")) << "flag 0 followed by bytes";
    fetchAnswer = QByteArray("\0", 1);
    EXPECT_FALSE(link.FetchFile("lesson.txt"));
    fetchAnswer = QByteArray("\1bytes", 6);
    // With flag 1, the rest of the answer, bytes, becomes the file's content.
    const std::unique_ptr<QBuffer> file = link.FetchFile("lesson.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->readAll(), "bytes");
}

// A message with a code the link does not handle itself goes to OnGotAMessage.
TEST_F(OwnHostTest, OtherMessagesReachTheGenericEvent)
{
    TkdbDemonClient link(&owner, {"/x/quadrilo", "/serverhandle=t"});
    std::vector<std::pair<uint32_t, QByteArray>> got;
    link.OnGotAMessage = [&](QObject* sender, TMentanoMessageStream& message) {
        EXPECT_EQ(sender, &link);
        got.emplace_back(message.Code, message.ReadRest());
    };
    // Eight zero bytes come first in every block, and ReadRest then gives only what follows them.
    const QByteArray stamp(8, '\0');
    // dmQueryText and the unknown code 5000 both reach OnGotAMessage, in the order they were sent.
    for (uint32_t code : {dmQueryText, 5000u})
        ASSERT_TRUE(SendCopyData(host.Handle(), link.WindowHandle(), code, stamp + "payload"));
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, QByteArray>>{{dmQueryText, "payload"}, {5000u, "payload"}}));
}

// A second copy leaves the host before it ends, and the host drops a guest
// whose window no longer answers: a third copy's command line reaches the copy
// that runs, never a dead window.
TEST_F(WithHostTest, AHandOverReachesTheRunningCopyNeverADeadOne)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CLIENT_USE_SERVER", "1");
    // Returns the handle word from the copy's "ready HANDLE CAPTION" line, or an empty array if no
    // line came.
    auto start = [&](QProcess& copy, const char* name) {
        copy.setProcessEnvironment(environment);
        copy.start(QStringLiteral(CLIENT_PROGRAM), {"/serverhandle=t", name});
        return copy.waitForReadyRead(5000) ? copy.readLine().trimmed().split(' ').value(1) : QByteArray();
    };
    // Runs a copy that should pass its arguments on and end with exit code 0.
    auto handOver = [&](const char* name) {
        QProcess copy;
        copy.setProcessEnvironment(environment);
        copy.start(QStringLiteral(CLIENT_PROGRAM), {"/serverhandle=t", name});
        return copy.waitForFinished(5000) && copy.exitCode() == 0;
    };
    QProcess a, killed, c;
    const QByteArray handleA = start(a, "A");
    ASSERT_FALSE(handleA.isEmpty());
    ASSERT_TRUE(handOver("B"));
    ASSERT_TRUE(a.waitForReadyRead(5000));
    EXPECT_TRUE(a.readLine().trimmed().endsWith("|B"));
    // The host log's registration lines, A's first and then B's.
    const QStringList registered = HostLog("dmUnregister").split('\n').filter("dmRegister");
    ASSERT_EQ(registered.size(), 2);
    // The third space-separated word of B's line, minus its last character, is B's handle.
    const QString handleB = registered[1].section(' ', 2, 2).chopped(1);
    EXPECT_TRUE(HostLog("dmUnregister").contains("dmUnregister from " + handleB)) << "the second copy left the host";

    QProcess quit;
    // Quitting A means no copy is running before the next ones start.
    quit.start(QStringLiteral(TALVERA_HOST), {"quit", QString::fromLatin1(handleA)});
    ASSERT_TRUE(quit.waitForFinished(5000));
    ASSERT_TRUE(a.waitForFinished(5000));
    // A copy that dies without a word stays registered, ahead of the next one.
    ASSERT_FALSE(start(killed, "K").isEmpty());
    // kill gives K no chance to unregister.
    killed.kill();
    killed.waitForFinished();
    const QByteArray handleC = start(c, "C");
    ASSERT_FALSE(handleC.isEmpty());
    // D's arguments must reach C even though K registered before it.
    ASSERT_TRUE(handOver("D"));
    ASSERT_TRUE(c.waitForReadyRead(5000)) << "the running copy hears of the third";
    EXPECT_TRUE(c.readLine().trimmed().endsWith("|D"));
    // The host logs that it dropped K's window.
    EXPECT_TRUE(HostLog("dropped guest").contains("dropped guest")) << log.toStdString();
    c.kill();
    c.waitForFinished();
}

// Whatever keeps the link's address notices when a quit has destroyed it.
TEST_F(DemonClientTest, EntitiesAndMessagesOutliveTheirLink)
{
    auto* link = new TkdbDemonClient(&owner, {"/p/prog"});
    // The entity and the message stream get the link at construction and are used after the link
    // is deleted.
    TEntity entity(link);
    entity.Handle = link->OwnEntity.Handle;
    TMentanoMessageStream message(link);
    message.Code = dmParams;
    delete link;
    EXPECT_EQ(entity.GetTitle(), "") << "no host can be asked any more";
    EXPECT_FALSE(message.SendTo(entity));
}

TEST_F(DemonClientTest, WithoutAHostASecondCopyJustEnds)
{
    QProcess first, second;
    // Without CLIENT_USE_SERVER the copies run with no host.
    first.start(QStringLiteral(CLIENT_PROGRAM), {"first"});
    ASSERT_TRUE(first.waitForReadyRead(5000));
    EXPECT_EQ(first.readLine().trimmed().split(' ').value(2), "Exit") << "no dictionary: the prefix goes";
    second.start(QStringLiteral(CLIENT_PROGRAM), {"second"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    // Nothing reaches the first copy within 300 ms, so the second handed nothing over.
    EXPECT_FALSE(first.waitForReadyRead(300)) << "the first copy hears nothing";
    first.kill();
    first.waitForFinished();
    // A copy that crashed leaves no lock behind: the kernel released it.
    QProcess third;
    // A third copy starts normally after the first one was killed.
    third.start(QStringLiteral(CLIENT_PROGRAM), {"third"});
    ASSERT_TRUE(third.waitForReadyRead(5000));
    EXPECT_TRUE(third.readLine().startsWith("ready "));
    third.kill();
    third.waitForFinished();
}

} // namespace

#include "demonclient_test.moc"
