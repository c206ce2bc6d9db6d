#pragma once

#include "hostlink/mentanostream.h"

#include <QDate>
#include <QObject>
#include <memory>
#include <stdexcept>
#include <vector>

class TMessageWindow;

// The codes of the host protocol.
constexpr uint32_t dmQuit = 4096;
constexpr uint32_t dmReply = 4097;
constexpr uint32_t dmRegister = 4098;
constexpr uint32_t dmUnregister = 4099;
constexpr uint32_t dmFindEntity = 4100;
constexpr uint32_t dmParams = 4101;
constexpr uint32_t dmExecute = 4102;
constexpr uint32_t dmFetchFile = 4103;
constexpr uint32_t dmQueryPath = 4104;
constexpr uint32_t dmQueryText = 4105;
constexpr uint32_t dmQueryValue = 4106;

// The name of a message code ("dmQuit" ...), or the number for any other code.
QString MessageCodeName(uint32_t code);

// The errors of the host link.
class EMentano : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The base of a participant in the host protocol: its hidden window, sending
// with request and reply matching, and receiving. A request waits inside the
// send while the receiver handles it; the receiver's dmReply with the same
// stamp arrives meanwhile at this link's window and waits in PendingReplies
// until the send returns and claims it.
class TkdbCustomDemon : public QObject {
    Q_OBJECT

public:
    explicit TkdbCustomDemon(QObject* parent = nullptr);
    ~TkdbCustomDemon() override;

    // The class and name of the hidden window.
    virtual QByteArray GetWindowClassName() const = 0;
    virtual QByteArray GetWindowName() const { return {}; }

    // Makes the hidden window; EMentano "Could not create window handle: " and
    // the reason (which folder was refused and why) when it cannot be made, and
    // "Class already exists." when this program has a link of that class already.
    void CreateHiddenWindow();
    void DestroyHiddenWindow();
    uint32_t WindowHandle() const;

    // Sends the request's content behind its stamp and, when a reply with the
    // same stamp arrived during the send, copies it into `reply` (position 0).
    // Nothing is sent without a hidden window; a target that is no window makes
    // the send fail silently, and `reply` stays as it was. Tells whether the
    // target received the message.
    bool SendMessageStream(const TEntity& target, TMentanoMessageStream& request, TMentanoMessageStream* reply = nullptr);
    // Stamps the request with the local clock, then sends it. Every request goes through here.
    bool SendStamped(const TEntity& target, TMentanoMessageStream& request, TMentanoMessageStream* reply = nullptr);
    // Stamps a message that needs no reply and sends it to every target at
    // once, waiting for all of them together at most `milliseconds`. Tells how
    // many received it.
    int SendStampedToEach(const std::vector<TEntity>& targets, TMentanoMessageStream& message, int milliseconds);

    // Handles one received message; may take it over (reset the pointer's ownership).
    // The base keeps dmReply messages in PendingReplies and leaves every other one.
    virtual void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message);

    // The participant behind a window, which only the host knows: the base has
    // no host to ask and returns none; the client asks.
    virtual std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle);

    const std::vector<std::unique_ptr<TMentanoMessageStream>>& PendingReplies() const { return pendingReplies_; }

    // A reply that no request claims waits for a later request with the same
    // stamp, but peers may send replies nobody asked for: at most this many,
    // holding at most this many bytes, are kept, and the oldest go first. The
    // byte limit lets one reply of the largest size that a frame carries stay.
    static constexpr size_t MaxPendingReplies = 16;
    static constexpr qsizetype MaxPendingBytes = 64 << 20;

protected:
    // The receiving procedure of the hidden window.
    int32_t Receive(uint32_t sender, uint32_t code, const QByteArray& block);
    void KeepReply(std::unique_ptr<TMentanoMessageStream> reply);

private:
    std::unique_ptr<TMentanoMessageStream> TakeReply(int32_t time, int32_t date);

    TMessageWindow* window_ = nullptr;
    QByteArray registeredClass_;
    std::vector<std::unique_ptr<TMentanoMessageStream>> pendingReplies_;
    qsizetype pendingBytes_ = 0;
};

// The stamp of a message sent now, which also names it: the reply to a request
// carries the request's stamp.
void StampNow(int32_t& time, int32_t& date);
// The stamp's day of a date: 1 January of year 1 is day 1.
int32_t StampDate(const QDate& date);
