#include "hostserver.h"
#include "platform/messagewindow.h"
#include "platform/printabletext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const Usage =
    "usage: talvera-host [--suffix S] [--files DIR] [--language L] [--values FILE] [--log]\n"
    "       talvera-host quit HANDLE [--server-down]\n"
    "The reference host of the Talvera message protocol: it serves clients until it is\n"
    "interrupted, then sends dmQuit with ServerDown to every registered client (all at\n"
    "once, for at most 2 seconds); a second interrupt ends it at once.\n"
    "--files defaults to the dictionaries installed beside it (../share/quadrilo);\n"
    "--log prints one line per message, with each guest's HANDLE when it registers.\n";

int signalPipe[2] = {-1, -1};
volatile sig_atomic_t stopSignals = 0;

// The first SIGINT or SIGTERM asks the event loop to quit the guests and end;
// a second one, while that runs, ends the host at once by the signal's own
// default action.
extern "C" void OnStopSignal(int signal)
{
    const bool again = stopSignals != 0;
    stopSignals = 1;
    if (again) {
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &byte, 1);
}

extern "C" void IgnoreLostOutput(int) {}

void HandleSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // One handler at a time, so the count cannot be torn.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A log whose reader has gone (a closed pipe) is no reason to stop serving:
    // the write fails instead. Handled rather than ignored, so that programs
    // started for guests get the default action back.
    action.sa_handler = IgnoreLostOutput;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

int Fail(const QString& message)
{
    QTextStream(stderr) << "talvera-host: " << message << "\n" << Usage;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("quit")) {
        bool ok = false;
        const uint32_t handle = arguments.value(1).toUInt(&ok, 16);
        const bool serverDown = arguments.value(2) == QLatin1String("--server-down");
        if (!ok || handle == 0 || arguments.size() > 3 || (arguments.size() == 3 && !serverDown))
            return Fail(QStringLiteral("quit needs a window handle in hexadecimal"));
        if (!SendQuit(handle, serverDown)) {
            QTextStream(stderr) << "talvera-host: no window " << arguments.value(1) << " answers\n";
            return 1;
        }
        return 0;
    }
    THostServer::TSettings settings;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (option == QLatin1String("--log")) {
            settings.Log = true;
        } else if (option == QLatin1String("--help")) {
            QTextStream(stdout) << Usage;
            return 0;
        } else if (!hasValue) {
            return Fail(QStringLiteral("unknown option or missing value: %1").arg(option));
        } else if (option == QLatin1String("--suffix")) {
            settings.Suffix = arguments[++i];
        } else if (option == QLatin1String("--files")) {
            settings.FilesFolder = arguments[++i];
        } else if (option == QLatin1String("--language")) {
            settings.Language = arguments[++i];
        } else if (option == QLatin1String("--values")) {
            if (!LoadValues(arguments[++i], settings.Values))
                return Fail(QStringLiteral("cannot read %1").arg(arguments[i]));
        } else {
            return Fail(QStringLiteral("unknown option %1").arg(option));
        }
    }
    if (settings.FilesFolder.isEmpty()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quadrilo");
        if (QFileInfo(installed).isDir())
            settings.FilesFolder = QFileInfo(installed).canonicalFilePath();
    }
    // A folder that is not there would leave every guest untranslated without a
    // word (only --log shows the failed fetches); a typing error is told at once.
    if (!settings.FilesFolder.isEmpty() && !QFileInfo(settings.FilesFolder).isDir())
        return Fail(QStringLiteral("the files folder \"%1\" is no folder").arg(PrintableText(settings.FilesFolder)));
    if (!settings.Language.isEmpty()
        && (settings.FilesFolder.isEmpty() || !QFileInfo(QDir(settings.FilesFolder).filePath(settings.Language)).isDir()))
        return Fail(QStringLiteral("the files folder \"%1\" has no language folder \"%2\"")
                        .arg(PrintableText(settings.FilesFolder), PrintableText(settings.Language)));
    THostServer host(settings);
    try {
        host.CreateHiddenWindow();
    } catch (const EMentano& error) {
        // The error names each message folder that was tried and why it was refused.
        QTextStream(stderr) << "talvera-host: " << error.what() << "\n";
        return 1;
    }
    // Signals arrive through a pipe, so that the quitting runs in the event loop.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return 1;
    HandleSignals();
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &application, [&host] {
        host.QuitClients();
        QCoreApplication::quit();
    });
    QTextStream(stdout) << HandleText(host.WindowHandle()) << Qt::endl;
    return application.exec();
}
