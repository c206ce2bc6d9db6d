#include "platform/framereceiver.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

uint64_t rejectedShortFrames = 0;

// A connection closes when the object that holds it goes, whatever the path.
struct TDescriptor {
    int Fd;
    explicit TDescriptor(int fd) : Fd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

bool FromThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

} // namespace

struct TFrameReceiver::TConnection {
    TDescriptor Socket;
    Clock::time_point Deadline;
    QByteArray Bytes;
    QSocketNotifier* Notifier = nullptr;

    TConnection(int fd, Clock::time_point deadline) : Socket(fd), Deadline(deadline) {}
};

uint64_t RejectedShortFrames()
{
    return rejectedShortFrames;
}

TFrameReceiver::TFrameReceiver(int listener, TDeliver deliver, QObject* parent)
    : QObject(parent), listener_(listener), deliver_(std::move(deliver)),
      listenerNotifier_(new QSocketNotifier(qintptr(listener), QSocketNotifier::Read, this)), expiry_(new QTimer(this))
{
    expiry_->setSingleShot(true);
    connect(listenerNotifier_, &QSocketNotifier::activated, this, [this] { AcceptWaiting(); });
    connect(expiry_, &QTimer::timeout, this, [this] { DropLate(); });
}

TFrameReceiver::~TFrameReceiver()
{
    delete listenerNotifier_;
    for (auto& connection : connections_)
        delete connection->Notifier;
    connections_.clear();
    close(listener_);
}

void TFrameReceiver::AppendWatched(std::vector<pollfd>& watched) const
{
    watched.push_back({listener_, POLLIN, 0});
    for (const auto& connection : connections_)
        watched.push_back({connection->Socket.Fd, POLLIN, 0});
}

void TFrameReceiver::OnReadable(int fd)
{
    if (fd == listener_) {
        AcceptWaiting();
        return;
    }
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [fd](const auto& connection) { return connection->Socket.Fd == fd; });
    if (found != connections_.end())
        Read(**found);
}

TFrameReceiver::Clock::time_point TFrameReceiver::NextDeadline() const
{
    return connections_.empty() ? Clock::time_point::max() : connections_.front()->Deadline;
}

void TFrameReceiver::DropLate()
{
    const auto now = Clock::now();
    while (!connections_.empty() && connections_.front()->Deadline <= now)
        Drop(*connections_.front());
    ScheduleExpiry();
}

// Takes what waits in the backlog, a bounded number at a time so that a flood
// of connections cannot keep the event loop here.
void TFrameReceiver::AcceptWaiting()
{
    for (int taken = 0; taken < MaxConnections; ++taken) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        if (!FromThisUser(fd)) {
            close(fd);
            continue;
        }
        if (int(connections_.size()) >= MaxConnections)
            Drop(*connections_.front());
        auto connection = std::make_unique<TConnection>(fd, Clock::now() + std::chrono::milliseconds(FrameTimeout));
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connection->Notifier = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, fd] {
            const QPointer<TFrameReceiver> alive(this);
            notifying_.push_back(notifier);
            OnReadable(fd);
            if (alive)
                notifying_.pop_back();
        });
        connections_.push_back(std::move(connection));
        // The frame is often there already.
        if (!Read(*connections_.back()))
            return;
    }
    ScheduleExpiry();
}

// Reads what has arrived, never more than the frame still misses; a complete
// frame is taken out of the list before it is delivered, since delivery may
// run a nested send that serves this receiver again (or closes its window).
// False when the delivery destroyed this receiver.
bool TFrameReceiver::Read(TConnection& connection)
{
    // Reads never nest, so one buffer serves them all; appending grows a frame
    // only by what really came.
    static char chunk[1 << 16];
    TCopyDataFrame frame;
    TCopyDataFrame::Status status = TCopyDataFrame::Status::Incomplete;
    while (status == TCopyDataFrame::Status::Incomplete) {
        const qsizetype wanted = std::min<qsizetype>(TCopyDataFrame::Missing(connection.Bytes), sizeof chunk);
        const ssize_t got = read(connection.Socket.Fd, chunk, size_t(wanted));
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        // Closed before the frame was complete, or more than may be kept.
        if (got <= 0 || buffered_ + got > MaxBufferedBytes) {
            Drop(connection);
            return true;
        }
        connection.Bytes.append(chunk, got);
        buffered_ += got;
        status = TCopyDataFrame::Decode(connection.Bytes, frame);
    }
    if (status == TCopyDataFrame::Status::ShortBlock)
        ++rejectedShortFrames;
    if (status != TCopyDataFrame::Status::Complete) {
        Drop(connection);
        return true;
    }
    const std::unique_ptr<TConnection> taken = Take(connection);
    ScheduleExpiry();
    const QPointer<TFrameReceiver> alive(this);
    // Copied: the delivery may destroy this receiver with its window.
    const TDeliver deliver = deliver_;
    const std::optional<int32_t> result = deliver(frame);
    if (result) {
        QByteArray answer;
        AppendUint32(answer, uint32_t(*result));
        // Nothing was written to this connection before, so four bytes fit; a
        // sender that gave up meanwhile is no error.
        [[maybe_unused]] const ssize_t sent =
            send(taken->Socket.Fd, answer.constData(), size_t(answer.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return !alive.isNull();
}

void TFrameReceiver::Drop(TConnection& connection)
{
    Take(connection);
}

std::unique_ptr<TFrameReceiver::TConnection> TFrameReceiver::Take(TConnection& connection)
{
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const auto& held) { return held.get() == &connection; });
    std::unique_ptr<TConnection> taken = std::move(*found);
    connections_.erase(found);
    buffered_ -= taken->Bytes.size();
    taken->Bytes = QByteArray();
    // A notifier whose signal runs now is switched off at once and deleted from
    // the event loop; any other goes at once, so that a long wait inside a send,
    // which runs no event loop, leaves none behind.
    taken->Notifier->setEnabled(false);
    if (std::find(notifying_.begin(), notifying_.end(), taken->Notifier) != notifying_.end())
        taken->Notifier->deleteLater();
    else
        delete taken->Notifier;
    taken->Notifier = nullptr;
    return taken;
}

void TFrameReceiver::ScheduleExpiry()
{
    if (connections_.empty()) {
        expiry_->stop();
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(NextDeadline() - Clock::now()).count();
    expiry_->start(int(std::clamp<long long>(left + 1, 0, FrameTimeout + 1)));
}
