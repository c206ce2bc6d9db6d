#pragma once

#include "platform/copydataframe.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;
struct pollfd;

// The receiving side of a message window. It accepts the connections that
// arrive at the window's listening socket and reads each one's frame as its
// bytes come, never waiting for them, so that no sender, slow or hostile, can
// hold up the program. What senders can make it keep is bounded: at most
// MaxConnections connections (a new one drops the one held longest), at most
// MaxBufferedBytes of unfinished frames (a frame that would pass it is
// dropped), and each frame must be complete within FrameTimeout.
class TFrameReceiver : public QObject {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;
    // Handles one complete frame. Its result is the answer; none closes the
    // connection without one, which the sender sees as a failed send.
    using TDeliver = std::function<std::optional<int32_t>(const TCopyDataFrame& frame)>;

    static constexpr int MaxConnections = 64;
    static constexpr qsizetype MaxBufferedBytes = 2 * (TCopyDataFrame::HeaderSize + qsizetype(TCopyDataFrame::MaxBlockSize));
    static constexpr int FrameTimeout = 5000;

    // Takes over the listening socket, which must be non-blocking.
    TFrameReceiver(int listener, TDeliver deliver, QObject* parent = nullptr);
    ~TFrameReceiver() override;

    // While a send of this process waits, it watches these descriptors for
    // reading, calls OnReadable for each that is ready (a descriptor that is no
    // longer this receiver's is ignored) and DropLate when the time comes.
    void AppendWatched(std::vector<pollfd>& watched) const;
    void OnReadable(int fd);
    void DropLate();
    // The moment the oldest unfinished frame is due; Clock::time_point::max() when none is.
    Clock::time_point NextDeadline() const;

    int Connections() const { return int(connections_.size()); }

private:
    struct TConnection;

    void AcceptWaiting();
    bool Read(TConnection& connection);
    void Drop(TConnection& connection);
    std::unique_ptr<TConnection> Take(TConnection& connection);
    void ScheduleExpiry();

    int listener_;
    TDeliver deliver_;
    QSocketNotifier* listenerNotifier_;
    QTimer* expiry_;
    // Oldest first, so the front is also the first that is due.
    std::vector<std::unique_ptr<TConnection>> connections_;
    qsizetype buffered_ = 0;
    // The connections' notifiers whose signals are running, innermost last.
    std::vector<QSocketNotifier*> notifying_;
};

// Frames that arrived with a block shorter than the 8-byte stamp and were dropped.
uint64_t RejectedShortFrames();
