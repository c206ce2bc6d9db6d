#pragma once

// What a hostile or broken peer does to a message window, with plain sockets:
// connections that stall, frames written by hand, a window that never answers.
#include "platform/messagewindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

inline QString HexHandle(TWindowHandle handle)
{
    return QStringLiteral("%1").arg(handle, 8, 16, QLatin1Char('0'));
}

inline sockaddr_un WindowAddress(TWindowHandle handle)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(MessageFolder() + QStringLiteral("/%1.sock").arg(HexHandle(handle)));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// A non-blocking connection to the window; while its backlog is full it is
// tried again until `milliseconds` have passed. -1 when it never got in.
inline int ConnectRaw(TWindowHandle handle, int milliseconds = 2000)
{
    const sockaddr_un address = WindowAddress(handle);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        close(fd);
        if (error != EAGAIN || timer.elapsed() >= milliseconds)
            return -1;
        usleep(1000);
    }
}

inline bool WriteRaw(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (put < 0 && errno != EAGAIN)
            return false;
        done += std::max<ssize_t>(put, 0);
        pollfd p{fd, POLLOUT, 0};
        if (done < bytes.size() && poll(&p, 1, 5000) <= 0)
            return false;
    }
    return true;
}

// A frame's header and the first bytes of its block, and then nothing more.
inline QByteArray StalledFrame()
{
    return TCopyDataFrame{1, 7000, QByteArray(100, 'x')}.Encode().left(TCopyDataFrame::HeaderSize + 4);
}

// Whether the window closed the connection without an answer within the time.
inline bool ClosedWithoutAnswer(int fd, int milliseconds)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0)
        return false;
    char byte;
    const ssize_t got = read(fd, &byte, 1);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

// A socket in the message folder under a window's name that takes connections
// into its backlog and never answers: a window that hangs.
struct TSilentWindow {
    TWindowHandle Handle;
    int Fd;

    explicit TSilentWindow(TWindowHandle handle) : Handle(handle), Fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_un address = WindowAddress(handle);
        bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(Fd, 4096);
    }
    ~TSilentWindow() { Close(); }
    // Gone: whatever waits in its backlog is reset.
    void Close()
    {
        if (Fd < 0)
            return;
        close(Fd);
        Fd = -1;
        const sockaddr_un address = WindowAddress(Handle);
        unlink(address.sun_path);
    }
};
