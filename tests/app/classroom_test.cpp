// The program as a host's guest, and without any message folder: real copies of
// the program, the reference host and a private X server where a box must be
// seen or closed.
#include "hostserver.h"
#include "platform/namedlock.h"
#include "support/runtimefolder.h"
#include "support/xserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral(QUADRILO_BINARY);

// The handles of the program's hidden windows in the message folder.
QList<uint32_t> GuestWindows(const QString& folder)
{
    const QByteArray guestClass = QByteArrayLiteral("ThisIsTheMentanoClientComponentWindowClass") + '\0';
    QList<uint32_t> handles;
    for (const QString& entry : QDir(folder).entryList({QStringLiteral("*.id")}, QDir::Files)) {
        QFile file(QDir(folder).filePath(entry));
        if (file.open(QIODevice::ReadOnly) && file.readAll().startsWith(guestClass))
            handles << entry.left(8).toUInt(nullptr, 16);
    }
    return handles;
}

// Serves this process's windows (the test may be the host) until `done` or the time is up.
bool ServeUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        usleep(5000);
    }
    return true;
}

// A host that asks each guest to end while it registers: the quit reaches the
// guest before anything of it shows.
class TQuittingHost : public THostServer {
public:
    using THostServer::THostServer;
    void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message) override
    {
        const uint32_t code = message->Code;
        TEntity guest(this);
        guest.Handle = message->Sender.Handle;
        THostServer::DispatchMessageStream(message);
        if (code != dmRegister)
            return;
        TMentanoMessageStream quit(this);
        quit.Code = dmQuit;
        quit.WriteFlag(false);
        QuitsSent += SendStamped(guest, quit) ? 1 : 0;
    }
    int QuitsSent = 0;
};

class ClassroomTest : public testing::Test {
protected:
    ClassroomTest() { qputenv("TALVERA_REGISTRY", QFile::encodeName(runtime.filePath("registry"))); }
    ~ClassroomTest() override { qunsetenv("TALVERA_REGISTRY"); }

    QString Folder() const { return runtime.filePath("talvera"); }

    void Start(QProcess& program, const QStringList& arguments, const QString& platform, const QString& display = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        program.setProcessEnvironment(environment);
        program.start(Program, arguments);
        ASSERT_TRUE(program.waitForStarted());
    }
    // The exit code, or -1 when the program did not end in time (it is killed then).
    static int Finish(QProcess& program, int milliseconds = 10000)
    {
        if (!ServeUntil([&] { return program.waitForFinished(5), program.state() == QProcess::NotRunning; },
                        milliseconds)) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    // "talvera-host quit HANDLE", served meanwhile.
    static int SendQuit(uint32_t handle)
    {
        QProcess quit;
        quit.start(QStringLiteral(TALVERA_HOST), {"quit", HandleText(handle)});
        return Finish(quit);
    }
    // The guest's hidden window, once it holds the single-instance lock.
    uint32_t WaitForGuest()
    {
        ServeUntil([&] { return GuestWindows(Folder()).size() == 1 && TNamedLock::HeldElsewhere("MN_quadrilo"); },
                   10000);
        return GuestWindows(Folder()).value(0);
    }
    void ExpectEndedCleanly(QProcess& guest, const char* moment)
    {
        EXPECT_EQ(Finish(guest), 0) << moment << ": the program ends with status 0";
        EXPECT_FALSE(TNamedLock::HeldElsewhere("MN_quadrilo")) << moment;
        EXPECT_TRUE(GuestWindows(Folder()).isEmpty()) << moment << ": its window is gone";
    }

    TRuntimeFolder runtime;
};

// A quit from the host always ends the program: before its About box shows,
// while the box is up, and after it was closed; on the offscreen and minimal
// platforms and on a real X server.
TEST_F(ClassroomTest, AQuitFromTheHostEndsTheProgramAtAnyMoment)
{
    TXServer xserver;
    ASSERT_FALSE(xserver.Display().isEmpty()) << "Xvfb did not start";
    TXClient x(xserver.Display());
    ASSERT_TRUE(x.Connected());
    enum class Moment { BeforeTheAboutBox, WhileItShows, AfterIt };
    const struct {
        Moment moment;
        const char* platform;
        const char* name;
    } cases[] = {
        {Moment::BeforeTheAboutBox, "offscreen", "before the About box, offscreen"},
        {Moment::BeforeTheAboutBox, "xcb", "before the About box, X"},
        {Moment::WhileItShows, "offscreen", "while the About box shows, offscreen"},
        {Moment::WhileItShows, "minimal", "while the About box shows, minimal"},
        {Moment::WhileItShows, "xcb", "while the About box shows, X"},
        {Moment::AfterIt, "xcb", "after the About box, X"},
    };
    for (const auto& c : cases) {
        const bool onX = QLatin1String(c.platform) == QLatin1String("xcb");
        QProcess guest;
        if (c.moment == Moment::BeforeTheAboutBox) {
            THostServer::TSettings settings;
            settings.Suffix = QStringLiteral("_before");
            settings.FilesFolder = QStringLiteral(QUADRILO_SOURCE_DIR "/data");
            settings.Language = QStringLiteral("de");
            TQuittingHost host(settings);
            host.CreateHiddenWindow();
            Start(guest, {"--host", "/serverhandle=_before"}, c.platform, xserver.Display());
            ExpectEndedCleanly(guest, c.name);
            EXPECT_EQ(host.QuitsSent, 1) << c.name;
            EXPECT_TRUE(host.Clients().empty()) << c.name << ": the guest unregistered as it ended";
            if (onX) {
                EXPECT_EQ(x.MappedWindow("Info"), 0u) << c.name << ": no About box was left behind";
            }
            continue;
        }
        Start(guest, {}, c.platform, xserver.Display());
        const uint32_t handle = WaitForGuest();
        ASSERT_NE(handle, 0u) << c.name;
        if (onX) {
            ASSERT_NE(x.WaitForWindow("About", 10000), 0u) << c.name;
        }
        if (c.moment == Moment::AfterIt) {
            x.Close(x.MappedWindow("About"));
            ServeUntil([&] { return x.MappedWindow("About") == 0 && x.MappedWindow("Quadrilo") != 0; }, 10000);
            ASSERT_NE(x.MappedWindow("Quadrilo"), 0u) << c.name << ": the window shows";
        }
        EXPECT_EQ(SendQuit(handle), 0) << c.name;
        ExpectEndedCleanly(guest, c.name);
    }
}

// Pictures and the table open no window and take no lock: without --host they
// need no message folder at all, and work where no folder can be used. The
// window, and a picture with --host, need one (the runtime folder's or the
// home's); when neither can be used they say which were refused and why.
TEST_F(ClassroomTest, PicturesAndTheTableNeedNoMessageFolder)
{
    // Qt makes a missing runtime folder itself when it can: this one's parent is missing too.
    const QString missing = runtime.filePath("missing");
    const QString shared = runtime.filePath("shared");
    QDir(shared).mkpath("talvera");
    chmod(QFile::encodeName(shared).constData(), 0700);
    chmod(QFile::encodeName(shared + "/talvera").constData(), 0750);
    const QString foreign = runtime.filePath("foreign");
    QDir(foreign).mkpath("talvera");
    chmod(QFile::encodeName(foreign).constData(), 0700);
    const bool root = getuid() == 0;
    if (root) {
        EXPECT_EQ(chown(QFile::encodeName(foreign + "/talvera").constData(), 65534, 65534), 0);
    }
    const struct {
        QString runtimeFolder;
        QString reason;
    } cases[] = {
        {missing + "/runtime", "XDG_RUNTIME_DIR (" + missing + "/runtime): No such file or directory"},
        {QStringLiteral("/proc"), getuid() == 0 ? "the mode of XDG_RUNTIME_DIR (/proc) is 555" : "belongs to user 0"},
        {shared, "its mode is 750"},
        {foreign, "belongs to user 65534"},
    };
    for (const auto& c : cases) {
        if (c.runtimeFolder == foreign && !root)
            continue; // only the superuser can give a folder to another user
        const std::string name = c.runtimeFolder.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", c.runtimeFolder);
        // The home, where the windows go when the runtime folder cannot be used, is gone too.
        environment.insert("HOME", missing + "/home");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        auto run = [&](const QStringList& arguments, QByteArray* output = nullptr, QByteArray* errors = nullptr) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(Program, arguments);
            const bool ended = program.waitForFinished(20000);
            if (!ended)
                program.kill(), program.waitForFinished();
            if (output)
                *output = program.readAllStandardOutput();
            if (errors)
                *errors = program.readAllStandardError();
            return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        };
        const QString picture = runtime.filePath("picture.png"), about = runtime.filePath("about.png");
        QFile::remove(picture);
        QFile::remove(about);
        EXPECT_EQ(run({"--snapshot", picture}), 0) << name;
        EXPECT_TRUE(QFile::exists(picture)) << name;
        EXPECT_EQ(run({"--about-snapshot", about}), 0) << name;
        EXPECT_TRUE(QFile::exists(about)) << name;
        QByteArray table;
        EXPECT_EQ(run({"--table", "1"}, &table), 0) << name;
        EXPECT_EQ(table.count('\n'), 200) << name;
        EXPECT_FALSE(QFile::exists(missing)) << "nothing was made for the pictures, not even a home";
        EXPECT_TRUE(QDir(shared + "/talvera").isEmpty()) << "nothing was put into a refused folder";

        const QByteArray refusal = "Could not create window handle: the message folder " + QFile::encodeName(c.runtimeFolder)
            + "/talvera cannot be used: ";
        for (const QStringList& arguments : {QStringList{}, QStringList{"--host", "--snapshot", picture + ".host.png"}}) {
            QByteArray errors;
            EXPECT_EQ(run(arguments, nullptr, &errors), 1) << name << " " << arguments.join(' ').toStdString();
            EXPECT_TRUE(errors.contains(refusal) && errors.contains(c.reason.toUtf8())) << errors.toStdString();
            EXPECT_TRUE(errors.contains("; the message folder " + QFile::encodeName(missing) + "/home/.talvera/"))
                << errors.toStdString();
        }
        EXPECT_FALSE(QFile::exists(picture + ".host.png"));
    }
}

// Without a runtime folder of the user's own (none, one that is gone and cannot
// be made again, another user's as after su, or one others may enter), a host and its guests meet in
// the home's folder, which no other user can make or replace. A folder or link
// that another user put at /tmp/talvera-<uid> changes nothing.
TEST_F(ClassroomTest, WithoutARuntimeFolderHostAndGuestsMeetInTheHome)
{
    const bool root = getuid() == 0;
    constexpr uid_t Nobody = 65534;
    const QString others = runtime.filePath("others"), foreign = runtime.filePath("foreign");
    QDir().mkpath(others);
    chmod(QFile::encodeName(others).constData(), 0755);
    QDir().mkpath(foreign);
    chmod(QFile::encodeName(foreign).constData(), 0700);
    if (root) {
        EXPECT_EQ(chown(QFile::encodeName(foreign).constData(), Nobody, Nobody), 0);
    }
    // Root's folder in nobody's place, removed however the test ends.
    struct TOccupied {
        QString Path;
        ~TOccupied()
        {
            if (!Path.isEmpty())
                QDir().rmdir(Path);
        }
    } occupied;
    if (root && QDir().mkdir(QStringLiteral("/tmp/talvera-%1").arg(Nobody)))
        occupied.Path = QStringLiteral("/tmp/talvera-%1").arg(Nobody);
    const struct {
        const char* name;
        QString runtimeFolder; // empty: XDG_RUNTIME_DIR unset
        bool asNobody;
    } cases[] = {
        {"no runtime folder", {}, false},
        {"a runtime folder that is gone, and its parent too", runtime.filePath("gone/runtime"), false},
        {"a runtime folder others may enter", others, false},
        {"another user's runtime folder", foreign, false},
        {"no runtime folder, /tmp/talvera-<uid> taken by another user", {}, true},
    };
    for (const auto& c : cases) {
        if ((c.asNobody || c.runtimeFolder == foreign) && !root)
            continue; // only the superuser can act as, or for, another user
        if (c.asNobody && occupied.Path.isEmpty())
            continue; // someone else's folder is there already
        // The student's home: outside the test's private folder, so that nobody can reach it too.
        QTemporaryDir student;
        const QString home = student.path();
        chmod(QFile::encodeName(home).constData(), 0700);
        if (c.asNobody) {
            EXPECT_EQ(chown(QFile::encodeName(home).constData(), Nobody, Nobody), 0);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("XDG_RUNTIME_DIR");
        if (!c.runtimeFolder.isEmpty())
            environment.insert("XDG_RUNTIME_DIR", c.runtimeFolder);
        environment.insert("HOME", home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        auto launch = [&](QProcess& process, const QString& program, const QStringList& arguments) {
            process.setProcessEnvironment(environment);
            if (c.asNobody)
                process.setChildProcessModifier([] {
                    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
                        _exit(99);
                });
            process.start(program, arguments);
        };
        QProcess host;
        launch(host, QStringLiteral(TALVERA_HOST),
               {"--suffix", "room", "--files", QStringLiteral(QUADRILO_SOURCE_DIR "/data"), "--language", "de", "--log"});
        ASSERT_TRUE(host.waitForReadyRead(10000)) << c.name << host.readAllStandardError().toStdString();
        const QString handle = QString::fromLatin1(host.readLine().trimmed());
        const QString folder = home + "/.talvera/" + QSysInfo::machineHostName();
        EXPECT_TRUE(QFile::exists(folder + "/" + handle + ".id")) << c.name << ": the host's window is in the home";

        const QString picture = home + "/check.png";
        QProcess check;
        launch(check, Program, {"--host", "/serverhandle=room", "--snapshot", picture});
        EXPECT_EQ(Finish(check), 0) << c.name << check.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(picture)) << c.name;
        QFile::remove(picture);

        QProcess guest;
        launch(guest, Program, {"--host", "/serverhandle=room"});
        ServeUntil([&] { return GuestWindows(folder).size() == 1; }, 10000);
        ASSERT_EQ(GuestWindows(folder).size(), 1) << c.name << ": the window mode runs";
        QProcess quit;
        launch(quit, QStringLiteral(TALVERA_HOST), {"quit", HandleText(GuestWindows(folder).value(0))});
        EXPECT_EQ(Finish(quit), 0) << c.name;
        EXPECT_EQ(Finish(guest), 0) << c.name;
        host.terminate();
        Finish(host);
        const QString log = QString::fromLatin1(host.readAll());
        EXPECT_EQ(log.count("dmRegister from"), 2) << c.name << ": both guests found the host\n" << log.toStdString();
        if (!c.runtimeFolder.isEmpty() && c.runtimeFolder != foreign) {
            EXPECT_FALSE(QFileInfo::exists(c.runtimeFolder + "/talvera")) << c.name << ": the refused folder is left alone";
        }
    }
}

// Without a running host, --host says so: in a box on a screen, on standard
// error in any case, and with status 1; a picture is not made.
TEST_F(ClassroomTest, WithoutAHostTheClassroomModeSaysSo)
{
    const QByteArray message = "Mentano server application is not running";
    const QString picture = runtime.filePath("x.png");
    for (const QStringList& arguments : {QStringList{"--host", "/serverhandle=nobody"},
                                         QStringList{"--host", "--about-snapshot", picture}}) {
        QProcess program;
        Start(program, arguments, "offscreen");
        EXPECT_EQ(Finish(program), 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardError().contains(message));
    }
    EXPECT_FALSE(QFile::exists(picture));

    TXServer xserver;
    ASSERT_FALSE(xserver.Display().isEmpty()) << "Xvfb did not start";
    TXClient x(xserver.Display());
    QProcess program;
    Start(program, {"--host"}, "xcb", xserver.Display());
    const uint32_t box = x.WaitForWindow("Quadrilo", 10000);
    ASSERT_NE(box, 0u) << "the error shows in a box";
    EXPECT_EQ(program.state(), QProcess::Running) << "the box waits for its OK";
    x.Close(box);
    EXPECT_EQ(Finish(program), 1);
    EXPECT_TRUE(program.readAllStandardError().contains(message));
}

} // namespace
