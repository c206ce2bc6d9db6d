/*
 * Implements hidden message windows as listening Unix-domain sockets in the message folder, each
 * with an identity file beside it that holds the class and the name joined by a NUL byte. The
 * constructor claims a random handle by creating the identity file exclusively, then binds and
 * listens, and registers the window in a process-wide map that the destructor clears. Finders scan
 * the identity files, probe each socket to tell live entries from stale ones, and pick the newest
 * match. Every send goes through Exchange, which delivers to this process's windows directly and
 * polls the other targets' connections together with its own windows' receivers until each
 * four-byte answer arrives or the deadline passes.
 */
#include "platform/messagewindow.h"


#include <QDir>
#include <QFile>
#include <QRandomGenerator>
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
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// In milliseconds; SetSendTimeout keeps it at 1 or more.
int sendTimeout = 5000;

// The windows of this process, by handle.
std::map<TWindowHandle, TMessageWindow*>& OwnWindows()
{
    // Holds plain pointers: the constructor adds a window only once its socket listens, and the
    // destructor erases it.
    static std::map<TWindowHandle, TMessageWindow*> windows;
    return windows;
}

QString HandleName(TWindowHandle handle)
{
    // Eight hex digits, zero-padded: handle 0x1a2b gives "00001a2b", so an identity file name is
    // always 11 characters long, which FindMessageWindow relies on.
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

bool FillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    // The path's bytes plus the terminating NUL must fit; the memset below zeroes the rest, so the
    // copied path stays NUL-terminated.
    if (bytes.size() >= int(sizeof address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Milliseconds left for poll: a deadline of time_point::max() means no limit and gives 2^30, a
// passed deadline gives 0, and every result is clamped to 0 .. 2^30.
int Remaining(Clock::time_point deadline)
{
    if (deadline == Clock::time_point::max())
        return 1 << 30;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1 << 30));
}

enum class TConnect { Connected, Busy, Gone, Failed };

// A non-blocking connection to the window's socket. Busy: its backlog is full,
// the window lives but has not taken the waiting connections yet. Gone: the
// socket is missing or nobody listens on it, the only signs of a stale entry.
TConnect ConnectTo(const QString& folder, TWindowHandle handle, int& fd)
{
    fd = -1;
    sockaddr_un address;
    if (folder.isEmpty() || handle == 0 || !FillAddress(SocketPath(folder, handle), address))
        return TConnect::Failed;
    // Non-blocking, so a full backlog makes connect fail with EAGAIN at once rather than wait.
    const int candidate = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (candidate < 0)
        return TConnect::Failed;
    if (connect(candidate, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        fd = candidate;
        return TConnect::Connected;
    }
    const int error = errno;
    close(candidate);
    if (error == EAGAIN)
        return TConnect::Busy;
    // Any other error, such as a denied permission, is Failed and so never makes an entry count as
    // stale.
    return error == ECONNREFUSED || error == ENOENT ? TConnect::Gone : TConnect::Failed;
}

// Connects and closes at once only to learn the state; the folder is computed anew for each probe.
TConnect Probe(TWindowHandle handle)
{
    int fd = -1;
    const TConnect state = ConnectTo(MessageFolder(), handle, fd);
    if (fd >= 0)
        close(fd);
    return state;
}

bool Lives(TConnect state)
{
    return state == TConnect::Connected || state == TConnect::Busy;
}

// Shared by every window of the process; Deliver raises it for as long as a procedure runs.
int deliveryDepth = 0;

} // namespace

TMessageWindow::TMessageWindow(const QByteArray& className, const QByteArray& windowName, TWindowProcedure procedure,
                               QObject* parent)
    : QObject(parent), procedure_(std::move(procedure))
{
    const QString folder = MessageFolder(&problem_);
    if (folder.isEmpty())
        return;
    // Class, NUL, name: the same bytes that FindMessageWindow compares against.
    QByteArray identity = className;
    identity.append('\0');
    identity.append(windowName);
    // Up to 100 random 32-bit candidates; 0 is skipped because a handle of 0 means no window.
    for (int attempt = 0; attempt < 100 && handle_ == 0; ++attempt) {
        const TWindowHandle candidate = QRandomGenerator::system()->generate();
        if (candidate == 0)
            continue;
        // Made under its final name with O_EXCL, which fails when the handle is
        // taken and so keeps handles unique. There is no temporary name that a
        // signal could leave behind: the identity is complete before the socket
        // exists, finders read only identities whose socket listens, and one
        // left half-written by a killed process is stale like any other.
        const QByteArray name = QFile::encodeName(IdentityPath(folder, candidate));
        const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            problem_ = MessageFolderRefusal(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // One write only: with an identity of 10 bytes, a put of 7 leaves written false and
        // reports ENOSPC.
        const ssize_t put = write(fd, identity.constData(), size_t(identity.size()));
        const bool written = put == identity.size();
        // A short write without an error is a full disk.
        const int writeError = put < 0 ? errno : ENOSPC;
        close(fd);
        if (!written) {
            // The partial identity is removed so that no finder reads it and the handle is free
            // again.
            unlink(name.constData());
            problem_ = MessageFolderRefusal(folder, QString::fromLocal8Bit(std::strerror(writeError)));
            return;
        }
        handle_ = candidate;
    }
    if (handle_ == 0) {
        problem_ = MessageFolderRefusal(folder, QStringLiteral("no free window handle"));
        return;
    }
    identityFile_ = IdentityPath(folder, handle_);
    socketFile_ = SocketPath(folder, handle_);
    sockaddr_un address;
    const QByteArray socketName = QFile::encodeName(socketFile_);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A socket file without an identity is left from a crashed window: ours now.
    unlink(socketName.constData());
    // bind fails on any file already at the path, hence the unlink just above.
    if (listener < 0 || !FillAddress(socketFile_, address)
        || bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || listen(listener, 128) != 0) {
        const int error = errno;
        // FillAddress sets no errno, so a path that does not fit is reported by its own reason
        // rather than a stale errno.
        const bool tooLong = listener >= 0 && !FillAddress(socketFile_, address);
        problem_ = MessageFolderRefusal(folder, tooLong ? QStringLiteral("its path is too long for a socket")
                                           : QString::fromLocal8Bit(std::strerror(error)));
        if (listener >= 0)
            close(listener);
        // Undoes the claim, and handle_ goes back to 0 so that the destructor does nothing.
        unlink(QFile::encodeName(identityFile_).constData());
        handle_ = 0;
        return;
    }
    OwnWindows()[handle_] = this;
    // Each frame the receiver reads is handed to Deliver; its result, or none, becomes the answer
    // on that connection.
    receiver_ = new TFrameReceiver(
        listener, [this](const TCopyDataFrame& frame) { return Deliver(frame.Sender, frame.Code, frame.Block); }, this);
}

TMessageWindow::~TMessageWindow()
{
    if (handle_ == 0)
        return;
    // Erased first, so that a send running in this process no longer delivers to this window or
    // polls its receiver.
    OwnWindows().erase(handle_);
    delete receiver_;
    unlink(QFile::encodeName(socketFile_).constData());
    unlink(QFile::encodeName(identityFile_).constData());
}

std::optional<int32_t> TMessageWindow::Deliver(TWindowHandle sender, uint32_t code, const QByteArray& block) const
{
    // With MaxNestedDeliveries at 8, the ninth delivery nested inside the others gets none.
    if (deliveryDepth >= MaxNestedDeliveries)
        return std::nullopt;
    // Copied: the procedure may close this window.
    const TWindowProcedure procedure = procedure_;
    struct TLevel {
        TLevel() { ++deliveryDepth; }
        ~TLevel() { --deliveryDepth; }
    } level;
    // No procedure answers 0; TLevel lowers the depth again however the procedure returns.
    return procedure ? procedure(sender, code, block) : 0;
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
        // For "00001a2b.id" the first eight characters parse as hex; names such as "1a2b.id" parse
        // too but fail the length check of 11.
        const TWindowHandle handle = entry.left(entry.size() - 3).toUInt(&ok, 16);
        if (!ok || entry.size() != 11 || handle == 0)
            continue;
        const QByteArray identityName = QFile::encodeName(IdentityPath(folder, handle));
        struct stat info {};
        if (lstat(identityName.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Windows of this process count as connected without a probe.
        const TConnect state = OwnWindows().count(handle) ? TConnect::Connected : Probe(handle);
        if (state == TConnect::Gone) {
            // A window that is being made has its identity a moment before its
            // socket; only an entry older than that moment is stale.
            if (std::time(nullptr) - info.st_mtime >= 2) {
                unlink(QFile::encodeName(SocketPath(folder, handle)).constData());
                unlink(identityName.constData());
            }
            continue;
        }
        if (!Lives(state))
            continue;
        QFile file(QFile::decodeName(identityName));
        // One byte more than wanted is read, so only an exact match passes: wanted "A\0B" (3
        // bytes) against a file "A\0BC" reads 4 bytes and differs.
        if (!file.open(QIODevice::ReadOnly) || file.read(wanted.size() + 1) != wanted)
            continue;
        const timespec time = info.st_mtim;
        // The newest modification time wins, compared by seconds and then by nanoseconds.
        if (best == 0 || time.tv_sec > bestTime.tv_sec || (time.tv_sec == bestTime.tv_sec && time.tv_nsec > bestTime.tv_nsec)) {
            best = handle;
            bestTime = time;
        }
    }
    return best;
}

bool IsMessageWindow(TWindowHandle handle)
{
    // The short-circuit spares this process's own windows a probe.
    return handle != 0 && (OwnWindows().count(handle) > 0 || Lives(Probe(handle)));
}

int SendTimeout()
{
    return sendTimeout;
}

void SetSendTimeout(int milliseconds)
{
    sendTimeout = std::max(milliseconds, 1);
}

namespace {

// One message on its way to one window.
struct TOutgoing {
    TWindowHandle To = 0;
    int Fd = -1;
    qsizetype Sent = 0;
    char Answer[4] = {};
    size_t Received = 0;
    // Moves Connecting, Sending, Waiting, Answered, or to Failed from any state; Answer holds the
    // four result bytes that ReadUint32 decodes.
    enum class State { Connecting, Sending, Waiting, Answered, Failed } State = State::Connecting;

    bool Open() const { return State == State::Sending || State == State::Waiting; }
};

void Connect(TOutgoing& out, const QString& folder)
{
    switch (ConnectTo(folder, out.To, out.Fd)) {
    case TConnect::Connected: out.State = TOutgoing::State::Sending; break;
    // The state stays Connecting with no descriptor.
    case TConnect::Busy: break; // tried again while the time lasts
    case TConnect::Gone:
    case TConnect::Failed: out.State = TOutgoing::State::Failed; break;
    }
}

void Progress(TOutgoing& out, short events, const QByteArray& frame)
{
    // A hang-up or error also tries the send, so that the failure shows through send; MSG_NOSIGNAL
    // keeps a closed peer from raising SIGPIPE.
    if (out.State == TOutgoing::State::Sending && (events & (POLLOUT | POLLHUP | POLLERR))) {
        const ssize_t put = send(out.Fd, frame.constData() + out.Sent, size_t(frame.size() - out.Sent), MSG_NOSIGNAL);
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            out.State = TOutgoing::State::Failed;
        out.Sent += std::max<ssize_t>(put, 0);
        if (out.Sent == frame.size())
            out.State = TOutgoing::State::Waiting;
    } else if (out.State == TOutgoing::State::Waiting && (events & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t got = read(out.Fd, out.Answer + out.Received, sizeof out.Answer - out.Received);
        // A read of 0 means the receiver closed before all four bytes came.
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            out.State = TOutgoing::State::Failed;
        out.Received += size_t(std::max<ssize_t>(got, 0));
        if (out.Received == sizeof out.Answer)
            out.State = TOutgoing::State::Answered;
    }
}

// Serves the own windows' descriptors that poll found ready. A procedure run
// for one of them may close any window, so each is looked up afresh.
void ServeOwnWindows(const std::vector<pollfd>& watched, size_t first, const std::vector<TWindowHandle>& owners)
{
    // Descriptors from `first` on belong to own receivers, and owners[i - first] names the window
    // of each.
    for (size_t i = first; i < watched.size(); ++i) {
        if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const auto own = OwnWindows().find(owners[i - first]);
        if (own != OwnWindows().end() && own->second->Receiver())
            own->second->Receiver()->OnReadable(watched[i].fd);
    }
    // Runs over a copy, because a procedure run above may have closed windows; each is checked in
    // the live map before use.
    for (const auto& [handle, window] : std::map<TWindowHandle, TMessageWindow*>(OwnWindows()))
        if (OwnWindows().count(handle) && window->Receiver())
            window->Receiver()->DropLate();
}

// Sends to every target and waits for the answers until the deadline. While it
// waits it serves this process's own windows, so that a reply sent during a
// request reaches it and two programs that send to each other never wait for
// each other; a receiver that is busy is tried again meanwhile.
std::vector<std::optional<int32_t>> Exchange(TWindowHandle from, const std::vector<TWindowHandle>& targets, uint32_t code,
                                             const QByteArray& block, Clock::time_point deadline)
{
    std::vector<std::optional<int32_t>> results(targets.size());
    // An oversized block sends nothing, and every result stays empty.
    if (block.size() > qsizetype(TCopyDataFrame::MaxBlockSize))
        return results;
    const QString folder = MessageFolder();
    const QByteArray frame = TCopyDataFrame{from, code, block}.Encode();
    std::vector<TOutgoing> outgoing(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        outgoing[i].To = targets[i];
        if (const auto own = OwnWindows().find(targets[i]); own != OwnWindows().end()) {
            results[i] = own->second->Deliver(from, code, block);
            // Its result is kept; Failed only keeps the loop from connecting to it.
            outgoing[i].State = TOutgoing::State::Failed;
        }
    }
    constexpr int BusyRetry = 5;
    for (;;) {
        bool connecting = false, open = false;
        for (TOutgoing& out : outgoing) {
            if (out.State == TOutgoing::State::Connecting)
                Connect(out, folder);
            connecting = connecting || out.State == TOutgoing::State::Connecting;
            open = open || out.Open();
        }
        // Ends when no target is left connecting or open, or the time is up.
        if ((!connecting && !open) || Remaining(deadline) == 0)
            break;
        std::vector<pollfd> watched;
        std::vector<TOutgoing*> sending;
        for (TOutgoing& out : outgoing)
            if (out.Open()) {
                watched.push_back({out.Fd, short(out.State == TOutgoing::State::Sending ? POLLOUT : POLLIN), 0});
                sending.push_back(&out);
            }
        const size_t first = watched.size();
        std::vector<TWindowHandle> owners;
        auto wake = deadline;
        for (const auto& [handle, window] : OwnWindows()) {
            if (!window->Receiver())
                continue;
            window->Receiver()->AppendWatched(watched);
            // Fills the entries just appended with this handle, keeping owners parallel to the
            // receivers' part of watched.
            owners.resize(watched.size() - first, handle);
            wake = std::min(wake, window->Receiver()->NextDeadline());
        }
        int timeout = Remaining(wake);
        // Busy targets are retried every 5 ms.
        if (connecting)
            timeout = std::min(timeout, BusyRetry);
        const int ready = poll(watched.data(), nfds_t(watched.size()), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        // After a poll that was interrupted, ready is -1 and no connection is advanced.
        for (size_t i = 0; i < first && ready > 0; ++i)
            Progress(*sending[i], watched[i].revents, frame);
        // Runs after a timeout too, so that DropLate still gets its turn.
        ServeOwnWindows(watched, first, owners);
    }
    for (size_t i = 0; i < outgoing.size(); ++i) {
        if (outgoing[i].Fd >= 0)
            close(outgoing[i].Fd);
        // Only Answered connections give a result; results from direct delivery stay as they are.
        if (outgoing[i].State == TOutgoing::State::Answered)
            results[i] = int32_t(ReadUint32(outgoing[i].Answer));
    }
    return results;
}

} // namespace

bool SendCopyData(TWindowHandle from, TWindowHandle to, uint32_t code, const QByteArray& block, int32_t* result)
{
    const std::optional<int32_t> answer =
        Exchange(from, {to}, code, block, Clock::now() + std::chrono::milliseconds(sendTimeout)).front();
    if (answer && result)
        *result = *answer;
    return answer.has_value();
}

std::vector<bool> SendCopyDataToEach(TWindowHandle from, const std::vector<TWindowHandle>& targets, uint32_t code,
                                     const QByteArray& block, int milliseconds)
{
    const auto answers = Exchange(from, targets, code, block, Clock::now() + std::chrono::milliseconds(milliseconds));
    std::vector<bool> answered;
    for (const auto& answer : answers)
        answered.push_back(answer.has_value());
    return answered;
}
