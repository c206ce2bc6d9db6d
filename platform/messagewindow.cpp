#include "platform/messagewindow.h"

#include "platform/printabletext.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int sendTimeout = 5000;
constexpr int FrameTimeout = 5000;
uint64_t rejectedShortFrames = 0;

// The windows of this process, by handle.
std::map<TWindowHandle, TMessageWindow*>& OwnWindows()
{
    static std::map<TWindowHandle, TMessageWindow*> windows;
    return windows;
}

QString HandleName(TWindowHandle handle)
{
    return QStringLiteral("%1").arg(handle, 8, 16, QLatin1Char('0'));
}

QString SocketPath(const QString& folder, TWindowHandle handle)
{
    return folder + QLatin1Char('/') + HandleName(handle) + QStringLiteral(".sock");
}

QString IdentityPath(const QString& folder, TWindowHandle handle)
{
    return folder + QLatin1Char('/') + HandleName(handle) + QStringLiteral(".id");
}

// Why the folder may not hold the windows; empty when it is a directory of the
// user's own that no one else may enter.
QString FolderProblem(const QByteArray& path)
{
    struct stat info {};
    // lstat: a link in the folder's place is never followed.
    if (lstat(path.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link, which is never followed");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != getuid())
        return QStringLiteral("it belongs to user %1, not to user %2").arg(info.st_uid).arg(getuid());
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("its mode is %1, but only its owner may enter it (700)")
            .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return {};
}

// The folder's name comes from the environment: it is quoted for the terminal.
QString Refused(const QString& folder, const QString& reason)
{
    return QStringLiteral("the message folder %1 cannot be used: %2").arg(PrintableText(folder), reason);
}

bool FillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

// A non-blocking connection to the window's socket; -1 when it refuses or is missing.
int ConnectTo(TWindowHandle handle, Clock::time_point deadline)
{
    const QString folder = MessageFolder();
    sockaddr_un address;
    if (folder.isEmpty() || handle == 0 || !FillAddress(SocketPath(folder, handle), address))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        // A full backlog: the receiver is busy; try again until the time is up.
        if (errno == EAGAIN && Remaining(deadline) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        close(fd);
        return -1;
    }
}

bool Answers(TWindowHandle handle)
{
    const int fd = ConnectTo(handle, Clock::now());
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Reads exactly `size` bytes before the deadline; false on end of stream, error or time-out.
bool ReadFully(int fd, char* data, size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got > 0) {
            data += got;
            size -= size_t(got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, Remaining(deadline)) <= 0)
            return false;
    }
    return true;
}

bool WriteFully(int fd, const char* data, size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t put = send(fd, data, size, MSG_NOSIGNAL);
        if (put > 0) {
            data += put;
            size -= size_t(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, Remaining(deadline)) <= 0)
            return false;
    }
    return true;
}

uint32_t ReadUint32(const char* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[i]);
    return value;
}

void AppendUint32(QByteArray& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

// One incoming connection: a frame from a process of the same user, delivered
// to `window` and answered with the procedure's result.
void Serve(int fd, const TMessageWindow& window)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
        close(fd);
        return;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(FrameTimeout);
    QByteArray bytes(TCopyDataFrame::HeaderSize, Qt::Uninitialized);
    TCopyDataFrame frame;
    bool complete = ReadFully(fd, bytes.data(), size_t(bytes.size()), deadline);
    TCopyDataFrame::Status status = complete ? TCopyDataFrame::Decode(bytes, frame) : TCopyDataFrame::Status::Incomplete;
    if (status == TCopyDataFrame::Status::Incomplete && complete) {
        const uint32_t blockSize = ReadUint32(bytes.constData() + 8);
        bytes.resize(TCopyDataFrame::HeaderSize + qsizetype(blockSize));
        complete = ReadFully(fd, bytes.data() + TCopyDataFrame::HeaderSize, blockSize, deadline);
        status = complete ? TCopyDataFrame::Decode(bytes, frame) : TCopyDataFrame::Status::Incomplete;
    }
    if (status == TCopyDataFrame::Status::ShortBlock)
        ++rejectedShortFrames;
    if (status != TCopyDataFrame::Status::Complete) {
        close(fd);
        return;
    }
    const int32_t result = window.Deliver(frame.Sender, frame.Code, frame.Block);
    QByteArray answer;
    AppendUint32(answer, uint32_t(result));
    WriteFully(fd, answer.constData(), size_t(answer.size()), Clock::now() + std::chrono::milliseconds(FrameTimeout));
    close(fd);
}

} // namespace

QByteArray TCopyDataFrame::Encode() const
{
    QByteArray bytes;
    bytes.reserve(HeaderSize + Block.size());
    AppendUint32(bytes, Sender);
    AppendUint32(bytes, Code);
    AppendUint32(bytes, uint32_t(Block.size()));
    bytes.append(Block);
    return bytes;
}

TCopyDataFrame::Status TCopyDataFrame::Decode(const QByteArray& bytes, TCopyDataFrame& frame)
{
    if (bytes.size() < HeaderSize)
        return Status::Incomplete;
    const uint32_t blockSize = ReadUint32(bytes.constData() + 8);
    // Both are known from the header alone, before any byte of the block is read.
    if (blockSize > MaxBlockSize)
        return Status::TooLarge;
    if (blockSize < StampSize)
        return Status::ShortBlock;
    if (bytes.size() < HeaderSize + qsizetype(blockSize))
        return Status::Incomplete;
    frame.Sender = ReadUint32(bytes.constData());
    frame.Code = ReadUint32(bytes.constData() + 4);
    frame.Block = bytes.mid(HeaderSize, qsizetype(blockSize));
    return Status::Complete;
}

QString MessageFolder(QString* problem)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QStringLiteral("/tmp/talvera-%1").arg(getuid())
                                             : QFile::decodeName(runtime) + QStringLiteral("/talvera");
    const QByteArray path = QFile::encodeName(folder);
    QString reason;
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        reason = QStringLiteral("it cannot be made (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else
        reason = FolderProblem(path);
    if (reason.isEmpty())
        return folder;
    if (problem)
        *problem = Refused(folder, reason);
    return {};
}

TMessageWindow::TMessageWindow(const QByteArray& className, const QByteArray& windowName, TWindowProcedure procedure,
                               QObject* parent)
    : QObject(parent), procedure_(std::move(procedure))
{
    const QString folder = MessageFolder(&problem_);
    if (folder.isEmpty())
        return;
    QByteArray identity = className;
    identity.append('\0');
    identity.append(windowName);
    for (int attempt = 0; attempt < 100 && handle_ == 0; ++attempt) {
        const TWindowHandle candidate = QRandomGenerator::system()->generate();
        if (candidate == 0)
            continue;
        // Written completely under a temporary name, then published; linking
        // fails when the handle is taken, which keeps handles unique.
        const QString temporary = IdentityPath(folder, candidate) + QStringLiteral(".%1.tmp").arg(getpid());
        const QByteArray temporaryName = QFile::encodeName(temporary);
        const int fd = open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            problem_ = Refused(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        const bool written = write(fd, identity.constData(), size_t(identity.size())) == identity.size();
        const int writeError = errno;
        close(fd);
        const bool published = written && link(temporaryName.constData(),
                                               QFile::encodeName(IdentityPath(folder, candidate)).constData()) == 0;
        unlink(temporaryName.constData());
        if (published)
            handle_ = candidate;
        else if (!written) {
            problem_ = Refused(folder, QString::fromLocal8Bit(std::strerror(writeError)));
            return;
        }
    }
    if (handle_ == 0) {
        problem_ = Refused(folder, QStringLiteral("no free window handle"));
        return;
    }
    identityFile_ = IdentityPath(folder, handle_);
    socketFile_ = SocketPath(folder, handle_);
    sockaddr_un address;
    const QByteArray socketName = QFile::encodeName(socketFile_);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A socket file without an identity is left from a crashed window: ours now.
    unlink(socketName.constData());
    if (listener_ < 0 || !FillAddress(socketFile_, address)
        || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(listener_, 128) != 0) {
        const int error = errno;
        const bool tooLong = listener_ >= 0 && !FillAddress(socketFile_, address);
        problem_ = Refused(folder, tooLong ? QStringLiteral("its path is too long for a socket")
                                           : QString::fromLocal8Bit(std::strerror(error)));
        if (listener_ >= 0)
            close(listener_);
        listener_ = -1;
        unlink(QFile::encodeName(identityFile_).constData());
        handle_ = 0;
        return;
    }
    OwnWindows()[handle_] = this;
    notifier_ = new QSocketNotifier(qintptr(listener_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ServePending(); });
}

TMessageWindow::~TMessageWindow()
{
    if (handle_ == 0)
        return;
    OwnWindows().erase(handle_);
    delete notifier_;
    close(listener_);
    unlink(QFile::encodeName(socketFile_).constData());
    unlink(QFile::encodeName(identityFile_).constData());
}

int32_t TMessageWindow::Deliver(TWindowHandle sender, uint32_t code, const QByteArray& block) const
{
    return procedure_ ? procedure_(sender, code, block) : 0;
}

void TMessageWindow::ServePending()
{
    for (;;) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        Serve(fd, *this);
    }
}

TWindowHandle FindMessageWindow(const QByteArray& className, const QByteArray& windowName)
{
    const QString folder = MessageFolder();
    if (folder.isEmpty())
        return 0;
    QByteArray wanted = className;
    wanted.append('\0');
    wanted.append(windowName);
    TWindowHandle best = 0;
    timespec bestTime{};
    const QStringList entries = QDir(folder).entryList({QStringLiteral("*.id")}, QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        bool ok = false;
        const TWindowHandle handle = entry.left(entry.size() - 3).toUInt(&ok, 16);
        if (!ok || entry.size() != 11 || handle == 0)
            continue;
        const QByteArray identityName = QFile::encodeName(IdentityPath(folder, handle));
        struct stat info {};
        if (lstat(identityName.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (!OwnWindows().count(handle) && !Answers(handle)) {
            // A window that is being made has its identity a moment before its
            // socket; only an entry older than that moment is stale.
            if (std::time(nullptr) - info.st_mtime >= 2) {
                unlink(QFile::encodeName(SocketPath(folder, handle)).constData());
                unlink(identityName.constData());
            }
            continue;
        }
        QFile file(QFile::decodeName(identityName));
        if (!file.open(QIODevice::ReadOnly) || file.read(wanted.size() + 1) != wanted)
            continue;
        const timespec time = info.st_mtim;
        if (best == 0 || time.tv_sec > bestTime.tv_sec || (time.tv_sec == bestTime.tv_sec && time.tv_nsec > bestTime.tv_nsec)) {
            best = handle;
            bestTime = time;
        }
    }
    return best;
}

bool IsMessageWindow(TWindowHandle handle)
{
    return handle != 0 && (OwnWindows().count(handle) > 0 || Answers(handle));
}

int SendTimeout()
{
    return sendTimeout;
}

void SetSendTimeout(int milliseconds)
{
    sendTimeout = std::max(milliseconds, 1);
}

uint64_t RejectedShortFrames()
{
    return rejectedShortFrames;
}

bool SendCopyData(TWindowHandle from, TWindowHandle to, uint32_t code, const QByteArray& block, int32_t* result)
{
    if (const auto own = OwnWindows().find(to); own != OwnWindows().end()) {
        const int32_t value = own->second->Deliver(from, code, block);
        if (result)
            *result = value;
        return true;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(sendTimeout);
    const int fd = ConnectTo(to, deadline);
    if (fd < 0)
        return false;
    const QByteArray frame = TCopyDataFrame{from, code, block}.Encode();
    qsizetype sent = 0;
    char answer[4];
    size_t received = 0;
    bool ok = false;
    // Writes the frame and waits for the answer, delivering meanwhile what
    // arrives at this process's own windows, so that two programs that send
    // to each other never wait for each other.
    for (;;) {
        std::vector<pollfd> watched{{fd, short(sent < frame.size() ? POLLOUT : POLLIN), 0}};
        std::vector<TWindowHandle> windows;
        for (const auto& [handle, window] : OwnWindows()) {
            watched.push_back({window->ListeningSocket(), POLLIN, 0});
            windows.push_back(handle);
        }
        const int ready = poll(watched.data(), nfds_t(watched.size()), Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        if (watched[0].revents & POLLOUT) {
            const ssize_t put = send(fd, frame.constData() + sent, size_t(frame.size() - sent), MSG_NOSIGNAL);
            if (put < 0 && errno != EAGAIN && errno != EINTR)
                break;
            sent += std::max<ssize_t>(put, 0);
        } else if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = read(fd, answer + received, sizeof answer - received);
            if (got <= 0 && !(got < 0 && (errno == EAGAIN || errno == EINTR)))
                break;
            received += size_t(std::max<ssize_t>(got, 0));
            if (received == sizeof answer) {
                ok = true;
                break;
            }
        }
        for (size_t i = 1; i < watched.size(); ++i) {
            // A procedure run for an earlier window may have closed this one
            // (a quit destroys a link and its window): it is looked up afresh.
            const auto own = OwnWindows().find(windows[i - 1]);
            if ((watched[i].revents & POLLIN) && own != OwnWindows().end() && own->second->ListeningSocket() == watched[i].fd)
                own->second->ServePending();
        }
    }
    close(fd);
    if (ok && result)
        *result = int32_t(ReadUint32(answer));
    return ok;
}
