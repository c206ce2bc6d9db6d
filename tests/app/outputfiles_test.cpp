// The program's pictures and output on real files, pipes and signals: what a
// picture may replace, what a failure reports, and that neither a signal nor a
// closed pipe leaves a half-written file or a false status.
#include "support/runtimefolder.h"
#include "support/tracedrun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <tuple>
#include <vector>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(QUADRILO_BINARY);
constexpr uid_t Nobody = 65534;
const QSize WindowSize(729, 621);

QByteArray Bytes(const QString& path)
{
    return QFile::encodeName(path);
}

struct TOutcome {
    bool exited = false; // false when a signal ended the program
    int status = -1;
    QString errors;
};

// One run of the program with the C locale, so that the system's reasons read
// as below. `inChild` runs in the new process just before the program starts.
TOutcome RunProgram(const QStringList& arguments, const std::function<void()>& inChild = {},
             const QProcessEnvironment& extra = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    environment.insert(extra);
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(Program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit, process.exitCode(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The temporary files left in a folder, named; empty when none.
std::string TemporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({".quadrilo-*"}, QDir::AllEntries | QDir::Hidden | QDir::System).join(' ').toStdString();
}

bool IsWindowPicture(const QString& path)
{
    return QImage(path, "PNG").size() == WindowSize;
}

void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    chmod(Bytes(path).constData(), mode);
}

// What an entry is, without following it: its kind, identity and, for a link, its text.
QString Identity(const QString& path)
{
    struct stat info {};
    if (lstat(Bytes(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2 %3 %4").arg(info.st_mode).arg(info.st_ino).arg(info.st_size).arg(QFile::symLinkTarget(path));
}

void MakeSocket(const QString& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Bytes(path).constData(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A folder on another file system than the test's, where there is one, so that a
// temporary file beside the link instead of beside its target cannot be renamed.
QTemporaryDir OtherFileSystemFolder()
{
    return QDir("/dev/shm").exists() ? QTemporaryDir("/dev/shm/quadrilo-test-XXXXXX") : QTemporaryDir();
}

bool IsRoot()
{
    return geteuid() == 0;
}

class OutputFilesTest : public testing::Test {
protected:
    QString Path(const QString& name) const { return runtime.filePath(name); }
    TRuntimeFolder runtime;
};

// A picture replaces a regular file, or the regular file a link leads to, and nothing else.
TEST_F(OutputFilesTest, APictureReplacesOnlyARegularFileOrTheFileALinkLeadsTo)
{
    QTemporaryDir other = OtherFileSystemFolder();
    const QString elsewhere = other.path();
    struct Refused {
        const char* what;
        std::function<void(const QString&)> make;
        QString reason;
        bool needsRoot = false;
    };
    const Refused refused[] = {
        {"a named pipe", [](const QString& p) { mkfifo(Bytes(p).constData(), 0644); }, "it is a named pipe, not a regular file"},
        {"a folder", [](const QString& p) { QDir().mkdir(p); }, "it is a folder, not a regular file"},
        {"a socket", MakeSocket, "it is a socket, not a regular file"},
        {"a device", [](const QString& p) { mknod(Bytes(p).constData(), S_IFCHR | 0666, makedev(1, 3)); },
         "it is a character device, not a regular file", true},
        {"a link to a device", [](const QString& p) { QFile::link("/dev/null", p); },
         "it leads to a character device, not a regular file"},
        {"a link to a pipe on another file system",
         [&](const QString& p) {
             mkfifo(Bytes(elsewhere + "/pipe").constData(), 0644);
             QFile::link(elsewhere + "/pipe", p);
         },
         "it leads to a named pipe, not a regular file"},
        // The program's standard error is a pipe here.
        {"a link to the program's own output", [](const QString& p) { QFile::link("/proc/self/fd/2", p); },
         "it leads to a named pipe, not a regular file"},
        {"a link to nothing", [](const QString& p) { QFile::link("missing.png", p); },
         "it is a symbolic link to a file that does not exist"},
        {"a loop of links", [](const QString& p) { QFile::link(QFileInfo(p).fileName(), p); }, "Too many levels of symbolic links"},
    };
    int number = 0;
    for (const Refused& c : refused) {
        if (c.needsRoot && !IsRoot())
            continue;
        const QString target = Path(QStringLiteral("refused-%1.png").arg(++number));
        c.make(target);
        const QString before = Identity(target);
        // A container may forbid device nodes even to root.
        if (c.needsRoot && before == "missing")
            continue;
        ASSERT_NE(before, "missing") << c.what;
        const TOutcome outcome = RunProgram({"--snapshot", target});
        EXPECT_TRUE(outcome.exited && outcome.status == 1) << c.what;
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("quadrilo: cannot write \"%1\": %2\n").arg(target, c.reason)))
            << c.what << ": " << outcome.errors.toStdString();
        EXPECT_EQ(Identity(target), before) << c.what << " is left as it was";
    }
    EXPECT_FALSE(QFile::exists(Path("missing.png"))) << "a link to nothing creates nothing";

    // Links: the link stays, the file it leads to is replaced beside itself and keeps its mode.
    WriteFile(elsewhere + "/far.png", "old", 0600);
    QFile::link(elsewhere + "/far.png", Path("far-link.png"));
    QDir().mkdir(Path("sub"));
    WriteFile(Path("end.png"), "old", 0640);
    QFile::link("sub/middle.png", Path("chain.png"));
    QFile::link("../end.png", Path("sub/middle.png"));
    for (const auto& [link, end, mode] : {std::tuple{Path("far-link.png"), elsewhere + "/far.png", 0600},
                                          std::tuple{Path("chain.png"), Path("end.png"), 0640}}) {
        const QString linkBefore = Identity(link);
        const TOutcome outcome = RunProgram({"--snapshot", link});
        EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.errors.toStdString();
        EXPECT_EQ(Identity(link), linkBefore) << "the link stays a link";
        EXPECT_TRUE(IsWindowPicture(end)) << end.toStdString();
        struct stat info {};
        stat(Bytes(end).constData(), &info);
        EXPECT_EQ(info.st_mode & 07777, mode_t(mode)) << end.toStdString();
    }
    EXPECT_EQ(TemporaryFiles(elsewhere), "");
    EXPECT_EQ(TemporaryFiles(runtime.path()), "");

    // A hard link is split: the name written gets the picture, the other keeps the old file.
    WriteFile(Path("first.png"), "old", 0644);
    link(Bytes(Path("first.png")).constData(), Bytes(Path("second.png")).constData());
    EXPECT_EQ(RunProgram({"--snapshot", Path("first.png")}).status, 0);
    EXPECT_TRUE(IsWindowPicture(Path("first.png")));
    QFile second(Path("second.png"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "old");

    // A new file follows the umask.
    EXPECT_EQ(RunProgram({"--snapshot", Path("new.png")}, [] { umask(027); }).status, 0);
    struct stat info {};
    stat(Bytes(Path("new.png")).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
}

// Root replaces another user's picture as that user's, and follows no link
// that another user put in a shared folder such as /tmp.
TEST_F(OutputFilesTest, RootKeepsTheOwnerAndFollowsNoOtherUsersLinkInASharedFolder)
{
    if (!IsRoot())
        GTEST_SKIP() << "needs root";
    WriteFile(Path("theirs.png"), "old", 0604);
    ASSERT_EQ(chown(Bytes(Path("theirs.png")).constData(), Nobody, Nobody), 0);
    EXPECT_EQ(RunProgram({"--snapshot", Path("theirs.png")}).status, 0);
    struct stat info {};
    stat(Bytes(Path("theirs.png")).constData(), &info);
    EXPECT_TRUE(IsWindowPicture(Path("theirs.png")));
    EXPECT_EQ(info.st_uid, Nobody);
    EXPECT_EQ(info.st_gid, gid_t(Nobody));
    EXPECT_EQ(info.st_mode & 07777, mode_t(0604));

    const QString shared = Path("shared");
    QDir().mkdir(shared);
    chmod(Bytes(shared).constData(), 01777);
    WriteFile(Path("precious"), "root's own file", 0644);
    QFile::link(Path("precious"), shared + "/planted.png");
    ASSERT_EQ(lchown(Bytes(shared + "/planted.png").constData(), Nobody, Nobody), 0);
    const TOutcome outcome = RunProgram({"--snapshot", shared + "/planted.png"});
    EXPECT_TRUE(outcome.exited && outcome.status == 1);
    EXPECT_TRUE(outcome.errors.contains("it is a symbolic link of another user in a shared folder"))
        << outcome.errors.toStdString();
    QFile precious(Path("precious"));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), "root's own file");
    EXPECT_TRUE(QFileInfo(shared + "/planted.png").isSymLink());
}

// A failed write names the reason of the call that failed, whatever came before it.
TEST_F(OutputFilesTest, AFailedWriteGivesItsRealReason)
{
    // Another user's program needs folders it may enter, and its own runtime folder.
    QTemporaryDir open;
    chmod(Bytes(open.path()).constData(), 0755);
    const QString folder = open.path();
    QDir().mkdir(folder + "/run");
    chown(Bytes(folder + "/run").constData(), Nobody, Nobody);
    chmod(Bytes(folder + "/run").constData(), 0700);
    QDir().mkdir(folder + "/locked");
    QDir().mkdir(folder + "/shared");
    chmod(Bytes(folder + "/shared").constData(), 01777);
    WriteFile(folder + "/shared/roots.png", "old", 0666);
    WriteFile(folder + "/plain.txt", "text", 0644);
    WriteFile(folder + "/big.png", "old", 0644);
    auto asNobody = [] {
        if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
            _exit(99);
    };
    auto fileSizeLimit = [] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    QProcessEnvironment nobodysRuntime;
    nobodysRuntime.insert("XDG_RUNTIME_DIR", folder + "/run");
    struct Case {
        QString target;
        QString reason;
        std::function<void()> inChild;
        bool needsRoot = false;
    };
    const Case cases[] = {
        {folder + "/" + QString(300, 'n') + ".png", "File name too long", {}},
        {folder + "/plain.txt/x.png", "Not a directory", {}},
        {folder + "/missing/x.png", "No such file or directory", {}},
        {folder + "/big.png", "File too large", fileSizeLimit},
        {folder + "/locked/x.png", "Permission denied", asNobody, true},
        {folder + "/shared/roots.png", "Operation not permitted", asNobody, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !IsRoot())
            continue;
        const TOutcome outcome = RunProgram({"--snapshot", c.target}, c.inChild, c.needsRoot ? nobodysRuntime : QProcessEnvironment());
        EXPECT_TRUE(outcome.exited && outcome.status == 1) << c.reason.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("quadrilo: cannot write \"%1\": %2\n").arg(c.target, c.reason)))
            << outcome.errors.toStdString();
    }
    for (const QString& sub : {QString(), QStringLiteral("/locked"), QStringLiteral("/shared")})
        EXPECT_EQ(TemporaryFiles(folder + sub), "") << sub.toStdString();
    QFile big(folder + "/big.png");
    ASSERT_TRUE(big.open(QIODevice::ReadOnly));
    EXPECT_EQ(big.readAll(), "old") << "a failed write leaves the earlier file as it was";
}

// The program is held by the tracer at the system calls of its write and a
// signal arrives there: the temporary file goes with the program, which ends
// by that signal, and the target is the old file or the whole new picture.
TEST_F(OutputFilesTest, ATerminationSignalDuringTheWriteLeavesNoTemporaryFile)
{
    const QString target = Path("picture.png");
    auto temporaryExists = [&] { return !TemporaryFiles(runtime.path()).empty(); };
    struct Case {
        int signal;
        int stopsLater;
    };
    std::vector<Case> cases = {{SIGINT, 0}, {SIGHUP, 0}, {SIGQUIT, 0}};
    // Every system call from the file's creation to its rename, for SIGTERM.
    for (int stops = 0; stops < 60; stops += 2)
        cases.push_back({SIGTERM, stops});
    bool reachedTheEnd = false;
    for (const Case& c : cases) {
        WriteFile(target, "old", 0644);
        // Each run on its own: what an earlier one left is counted there, not here.
        for (const QString& left : QDir(runtime.path()).entryList({".quadrilo-*"}, QDir::Files | QDir::Hidden))
            QFile::remove(runtime.filePath(left));
        bool heldDuringTheWrite = false;
        const TTracedRun run = RunTraced(Bytes(Program), {"--snapshot", Bytes(target)}, temporaryExists, c.stopsLater,
                                         [&](pid_t program) {
                                             heldDuringTheWrite = temporaryExists();
                                             kill(program, c.signal);
                                         });
        if (!run.traced)
            GTEST_SKIP() << "this system does not allow a test to trace its child";
        const std::string what = std::string(strsignal(c.signal)) + " after " + std::to_string(c.stopsLater) + " stops";
        ASSERT_TRUE(run.acted) << what << ": the program never made its temporary file";
        EXPECT_TRUE(WIFSIGNALED(run.waitStatus) && WTERMSIG(run.waitStatus) == c.signal) << what;
        EXPECT_EQ(TemporaryFiles(runtime.path()), "") << what;
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content == "old" || IsWindowPicture(target)) << what << ": never a part of the picture";
        if (!heldDuringTheWrite) {
            reachedTheEnd = true;
            break;
        }
    }
    EXPECT_TRUE(reachedTheEnd) << "the sweep covers the whole write";
}

// A closed pipe or the file-size limit ends the output with status 1 and the
// reason, never with a signal or a false success.
TEST_F(OutputFilesTest, LostOutputEndsWithStatusOne)
{
    int closedPipe[2];
    ASSERT_EQ(pipe2(closedPipe, O_CLOEXEC), 0);
    close(closedPipe[0]);
    const int pipeEnd = closedPipe[1];
    auto intoTheClosedPipe = [pipeEnd] { dup2(pipeEnd, STDOUT_FILENO); };
    const QString table = Path("table.txt");
    auto intoASmallFile = [&table] {
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const int fd = open(Bytes(table).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
    };
    struct Case {
        QStringList arguments;
        std::function<void()> output;
        QString reason;
    };
    const Case cases[] = {
        {{"--table", "1"}, intoTheClosedPipe, "Broken pipe"},
        {{"--help"}, intoTheClosedPipe, "Broken pipe"},
        {{"--table", "3"}, intoASmallFile, "File too large"},
    };
    for (const Case& c : cases) {
        const TOutcome outcome = RunProgram(c.arguments, c.output);
        EXPECT_TRUE(outcome.exited) << c.arguments.join(' ').toStdString() << " ends by itself, not by a signal";
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.errors.contains("quadrilo: cannot write the output: " + c.reason + "\n"))
            << outcome.errors.toStdString();
    }
    close(pipeEnd);
}

// Bytes from outside (a registry file, a file name, an argument) reach the
// terminal quoted: no control character, escape sequence or direction override.
TEST_F(OutputFilesTest, MessagesQuoteOutsideBytes)
{
    const QString values = Path("registry/Software/Ostrel/talvera/demon");
    QDir().mkpath(values);
    WriteFile(values + "/ViewerHandle", "dw\x1b]0;owned\x07\x9b\xc2\x9b\xe2\x80\xae" "ord:42\n", 0644);
    QProcessEnvironment registry;
    registry.insert("TALVERA_REGISTRY", Path("registry"));
    // Only a program that looks for its host reads the registry: the window, or a picture with --host.
    const TOutcome wrongType = RunProgram({"--host", "--snapshot", Path("x.png")}, {}, registry);
    EXPECT_EQ(wrongType.status, 1);
    EXPECT_TRUE(wrongType.errors.contains(
        R"(is not a text ("dw\x1b]0;owned\x07\x9b\xc2\x9b\xe2\x80\xaeord"))"))
        << wrongType.errors.toStdString();

    const QString evilName = QStringLiteral("missing/\x1b[2J\u202e.png");
    const TOutcome badName = RunProgram({"--snapshot", Path(evilName)});
    EXPECT_TRUE(badName.errors.contains(R"(missing/\x1b[2J\xe2\x80\xae.png": No such file or directory)"))
        << badName.errors.toStdString();
    const TOutcome badOption = RunProgram({"--\x1b[31mred"});
    EXPECT_TRUE(badOption.errors.contains(R"(unknown option "--\x1b[31mred")")) << badOption.errors.toStdString();

    for (const TOutcome& outcome : {wrongType, badName, badOption})
        for (const QChar c : outcome.errors)
            EXPECT_TRUE(c == '\n' || (c.isPrint() && c != QChar(0x202e))) << "U+" << std::hex << int(c.unicode());
}

} // namespace
