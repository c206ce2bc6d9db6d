// A soak of the message windows under slow and hostile peers: the real window
// with its host link, a guest of a talvera-host, changed all the time as a
// student would, and the host, both attacked by a second process of the same user with
// stalled connections, replies nobody asked for, oversized and normal
// parameter lists, bursts of messages, and ordinary requests whose answer time
// it measures. Every 10 s it prints the resident memory of the window's
// process and the host's; it exits 1 when either grew by more than 10 MB after
// the first minute, or when an ordinary request went unanswered.
//
//   linksoak [SECONDS]     (300 unless given; at least 90)
#include "app/aboutbox.h"
#include "app/funccatalog.h"
#include "app/mainfrm.h"
#include "hostlink/demonclient.h"
#include "platform/messagewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <deque>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

long ResidentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

QString Hex(TWindowHandle handle)
{
    return QStringLiteral("%1").arg(handle, 8, 16, QLatin1Char('0'));
}

// A connection that sends the start of a frame and then nothing.
int Stall(TWindowHandle handle)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(MessageFolder() + QLatin1Char('/') + Hex(handle) + QStringLiteral(".sock"));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const QByteArray start = TCopyDataFrame{1, 7000, QByteArray(1000, 'x')}.Encode().left(100);
    [[maybe_unused]] const ssize_t sent = send(fd, start.constData(), size_t(start.size()), MSG_NOSIGNAL);
    return fd;
}

QByteArray Block(uint32_t time, const QByteArray& payload)
{
    QByteArray block;
    AppendUint32(block, time);
    AppendUint32(block, 1);
    return block + payload;
}

// The second process: attacks both windows until the time is up, then prints
// "requests N unanswered U slowest MS".
int Attack(TWindowHandle window, TWindowHandle host, int seconds)
{
    TMessageWindow own("QuadriloLinkSoakAttacker", "", {});
    std::mt19937 random(20261224);
    std::deque<int> stalled;
    QElapsedTimer clock;
    clock.start();
    int requests = 0, unanswered = 0;
    qint64 slowest = 0;
    for (uint32_t round = 1; clock.elapsed() < seconds * 1000LL; ++round) {
        for (TWindowHandle target : {window, host}) {
            // Some ten a second each, each held about six seconds: past the frame's time limit.
            if (const int fd = round % 5 == 0 ? Stall(target) : -1; fd >= 0)
                stalled.push_back(fd);
            const QByteArray reply(int(random() % (1 << 20)), 'r');
            SendCopyData(own.Handle(), target, 4097, Block(round, reply));
        }
        while (stalled.size() > 120) {
            close(stalled.front());
            stalled.pop_front();
        }
        if (round % 10 == 0) {
            SendCopyData(own.Handle(), window, 4101, Block(round, QByteArray(100 << 10, 'p')));
            SendCopyData(own.Handle(), window, 4101, Block(round, "linksoak\r\n--round\r\n" + QByteArray::number(round)));
            SendCopyDataToEach(own.Handle(), std::vector<TWindowHandle>(20, window), 7000, Block(round, {}), 2000);
        }
        QElapsedTimer answer;
        answer.start();
        ++requests;
        if (!SendCopyData(own.Handle(), window, 7000, Block(round, {})))
            ++unanswered;
        slowest = std::max(slowest, answer.elapsed());
        usleep(20000);
    }
    std::printf("requests %d unanswered %d slowest %lld ms\n", requests, unanswered, static_cast<long long>(slowest));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 5 && QByteArray(argv[1]) == "--attack") {
        QCoreApplication application(argc, argv);
        return Attack(QByteArray(argv[2]).toUInt(nullptr, 16), QByteArray(argv[3]).toUInt(nullptr, 16), atoi(argv[4]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A message folder of its own, so that the soak meets no one else's windows.
    QTemporaryDir runtime;
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(atoi(argv[1]), 90) : 300;

    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../host/talvera-host"), {"--suffix", "soak"});
    if (!host.waitForReadyRead(5000)) {
        std::fprintf(stderr, "linksoak: talvera-host did not start\n");
        return 1;
    }
    const TWindowHandle hostHandle = host.readLine().trimmed().toUInt(nullptr, 16);
    TFrmAbout about;
    TForm1 form(&about);
    TForm1::TStartOptions options;
    // A guest of the host, as in a classroom: it registers and asks the host for its dictionary.
    options.Arguments = {QCoreApplication::applicationFilePath(), QStringLiteral("/serverhandle=soak")};
    options.UseHost = true;
    options.ShowAbout = false;
    form.Load(options);
    form.show();
    const TWindowHandle window = form.cliDemon->OwnEntity.Handle;

    QProcess attacker;
    attacker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    attacker.start(QCoreApplication::applicationFilePath(),
                   {"--attack", Hex(window), Hex(hostHandle), QString::number(seconds)});
    const QList<QRadioButton*> functions = form.RGFunc->findChildren<QRadioButton*>();
    std::mt19937 random(20261212);
    QElapsedTimer clock;
    clock.start();
    long windowAtMinute = 0, hostAtMinute = 0;
    std::printf("seconds  window-kB  host-kB\n");
    for (qint64 nextSample = 0; attacker.state() != QProcess::NotRunning || clock.elapsed() < 1000;) {
        if (random() % 4 == 0)
            functions[int(random() % FuncCount)]->click();
        else
            form.SBarSliceWidth->setValue(MinSliceWidth + int(random() % MaxSliceWidth));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        attacker.waitForFinished(0);
        if (clock.elapsed() >= nextSample) {
            const long windowKb = ResidentKilobytes(QCoreApplication::applicationPid());
            const long hostKb = ResidentKilobytes(host.processId());
            std::printf("%7lld  %9ld  %7ld\n", static_cast<long long>(clock.elapsed() / 1000), windowKb, hostKb);
            std::fflush(stdout);
            if (nextSample == 60000)
                windowAtMinute = windowKb, hostAtMinute = hostKb;
            nextSample += 10000;
        }
    }
    const long windowGrowth = ResidentKilobytes(QCoreApplication::applicationPid()) - windowAtMinute;
    const long hostGrowth = ResidentKilobytes(host.processId()) - hostAtMinute;
    const QByteArray report = attacker.readAllStandardOutput().trimmed();
    host.kill();
    host.waitForFinished();
    std::printf("attacker: %s\nafter the first minute: window grew %ld kB, host grew %ld kB\n", report.constData(),
                windowGrowth, hostGrowth);
    const bool answered = report.contains(" unanswered 0 ");
    return answered && windowGrowth < 10240 && hostGrowth < 10240 ? 0 : 1;
}
