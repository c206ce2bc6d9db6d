/*
 * Times the message link against separate host processes started from TALVERA_HOST: one request
 * with its nested reply, and the search for a live window among many stale entries in the message
 * folder. Hosts starts the processes, reads each one's handle from its first output line and kills
 * them all on destruction. Client differs from its base only in the window class name it reports.
 */
#include "hostlink/talverademon.h"
#include "platform/messagewindow.h"
#include "tests/support/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// A runtime folder of the benchmark's own and reference hosts in it.
struct Hosts {
    TRuntimeFolder runtime;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::vector<uint32_t> handles;

    explicit Hosts(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(TALVERA_HOST), {"--suffix", QString::number(i)});
            process->waitForReadyRead(5000);
            // The first line a host prints is read as a hexadecimal handle, after waiting up to 5
            // seconds; a line that is not hex gives handle 0.
            handles.push_back(process->readLine().trimmed().toUInt(nullptr, 16));
            processes.push_back(std::move(process));
        }
    }
    ~Hosts()
    {
        for (auto& process : processes) {
            // Killed rather than asked to quit, then waited for, so no host outlives the
            // benchmark.
            process->kill();
            process->waitForFinished();
        }
    }
};

class Client : public TkdbCustomDemon {
public:
    QByteArray GetWindowClassName() const override { return "ThisIsTheMentanoClientComponentWindowClass"; }
};

// One request and its nested reply between two processes.
void BM_RequestWithNestedReply(benchmark::State& state)
{
    Hosts hosts(1);
    Client client;
    client.CreateHiddenWindow();
    TEntity host(&client);
    host.Handle = hosts.handles[0];
    for (auto _ : state) {
        TMentanoMessageStream request(&client), reply(&client);
        request.Code = dmQueryValue;
        request.WriteString(QStringLiteral("DialogLanguage"));
        client.SendStamped(host, request, &reply);
        // Only a 4-byte reply counts as the answer; anything else ends the benchmark with an
        // error.
        if (reply.Size() != 4)
            state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_RequestWithNestedReply)->Unit(benchmark::kMicrosecond);

// Finding a window among 100 stale entries (half without a socket, half with
// one that nobody listens to; fresh, so the finder keeps probing them) and 10 live ones.
void BM_FindAmongStaleAndLive(benchmark::State& state)
{
    Hosts hosts(10);
    const QString folder = MessageFolder();
    for (int i = 0; i < 100; ++i) {
        // Names are eight zero-padded hex digits, so i = 10 gives 5a00000a.
        const QString name = folder + QStringLiteral("/%1").arg(0x5a000000 + i, 8, 16, QLatin1Char('0'));
        QFile identity(name + QStringLiteral(".id"));
        identity.open(QIODevice::WriteOnly);
        // 82 bytes: the 43-character class name, a NUL, and the 38-character window name, with no
        // final NUL.
        identity.write(QByteArray("ThisIsTheMentanoServerComponentWindowClass9\0ThisIsTheMentanoServerComponentWindow9", 82));
        if (i % 2 == 0)
            continue;
        const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name + QStringLiteral(".sock"));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Binding creates the socket file; closing without listening leaves it on disk with
        // nothing accepting connections.
        bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address);
        close(dead);
    }
    for (auto _ : state) {
        const uint32_t found = FindMessageWindow("ThisIsTheMentanoServerComponentWindowClass9",
                                                 "ThisIsTheMentanoServerComponentWindow9");
        // The expected handle is the one read from the host started with --suffix 9.
        if (found != hosts.handles[9])
            state.SkipWithError("the live window was not found");
    }
}
BENCHMARK(BM_FindAmongStaleAndLive)->Unit(benchmark::kMillisecond);

} // namespace
