// A second process for the message-window tests. It makes a window of the class
// "QuadriloTestPeer", prints its handle, and then:
//   flood TARGET N   sends N messages to TARGET while it answers what arrives,
//                    and prints how many it received before it ends (after 2 s of quiet);
//   serve            only answers what arrives (code + 1);
//   die              ends at once, without an answer, on the first message;
//   burst TARGET N   sends N messages to TARGET all at once, each on its own
//                    connection, and prints how many were answered;
//   replies TARGET N SIZE   sends N dmReply messages that nobody asked for, with
//                    SIZE bytes of payload each and the stamps (1, 1) to (N, 1).
#include "platform/messagewindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    const QString mode = arguments.value(0);
    int received = 0;
    QElapsedTimer quiet;
    quiet.start();
    TMessageWindow window("QuadriloTestPeer", "", [&](TWindowHandle, uint32_t code, const QByteArray&) {
        if (mode == QLatin1String("die"))
            _exit(3);
        ++received;
        quiet.restart();
        return int32_t(code + 1);
    });
    QTextStream out(stdout);
    out << QStringLiteral("%1").arg(window.Handle(), 8, 16, QLatin1Char('0')) << Qt::endl;
    if (mode == QLatin1String("flood")) {
        const TWindowHandle target = arguments.value(1).toUInt(nullptr, 16);
        const int count = arguments.value(2).toInt();
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            int32_t result = 0;
            if (SendCopyData(window.Handle(), target, 7000, QByteArray(8, '\0'), &result) && result == 7001)
                ++answered;
        }
        while (quiet.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50), usleep(2000);
        out << "answered " << answered << " received " << received << Qt::endl;
        return 0;
    }
    if (mode == QLatin1String("burst")) {
        const std::vector<TWindowHandle> targets(size_t(arguments.value(2).toInt()), arguments.value(1).toUInt(nullptr, 16));
        const std::vector<bool> answered = SendCopyDataToEach(window.Handle(), targets, 7000, QByteArray(8, '\0'), 10000);
        out << "answered " << std::count(answered.begin(), answered.end(), true) << Qt::endl;
        return 0;
    }
    if (mode == QLatin1String("replies")) {
        const TWindowHandle target = arguments.value(1).toUInt(nullptr, 16);
        const int count = arguments.value(2).toInt();
        int sent = 0;
        for (int i = 1; i <= count; ++i) {
            QByteArray block;
            AppendUint32(block, uint32_t(i));
            AppendUint32(block, 1);
            block.append(QByteArray(arguments.value(3).toInt(), 'r'));
            sent += SendCopyData(window.Handle(), target, 4097, block) ? 1 : 0;
        }
        out << "sent " << sent << Qt::endl;
        return 0;
    }
    return application.exec();
}
