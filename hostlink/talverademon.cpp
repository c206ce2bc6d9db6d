/*
 * Implements a participant in the host protocol: a hidden message window per instance, the sending
 * of stamped requests with the matching of their replies, and a bounded store of replies that no
 * send has claimed yet. A message on the wire is an 8-byte stamp, time then date, each
 * little-endian, followed by the content. Receive turns each incoming block into a
 * TMentanoMessageStream and hands it to DispatchMessageStream, which in the base keeps dmReply
 * messages. A send, once SendCopyData returns, claims the kept reply whose stamp equals its
 * request's. CreateHiddenWindow must succeed before anything is sent.
 */
#include "hostlink/talverademon.h"

#include "platform/messagewindow.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace {

QByteArray StampBytes(int32_t time, int32_t date)
{
    QByteArray bytes;
    for (int32_t value : {time, date})
        for (int i = 0; i < 4; ++i)
            bytes.append(char((uint32_t(value) >> (8 * i)) & 0xFF));
    return bytes;
}

int32_t Int32At(const QByteArray& bytes, int offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[offset + i]);
    return int32_t(value);
}

} // namespace

QString MessageCodeName(uint32_t code)
{
    static const char* const names[] = {"dmQuit",     "dmReply",   "dmRegister",  "dmUnregister",
                                        "dmFindEntity", "dmParams", "dmExecute",   "dmFetchFile",
                                        "dmQueryPath", "dmQueryText", "dmQueryValue"};
    // The codes are consecutive from dmQuit, so 4100 maps to names[4], "dmFindEntity", while 5000
    // yields "5000".
    return code >= dmQuit && code <= dmQueryValue ? QString::fromLatin1(names[code - dmQuit]) : QString::number(code);
}

void StampNow(int32_t& time, int32_t& date)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Milliseconds since local midnight, at most 86,399,999, which fits in 32 bits.
    time = int32_t(now.time().msecsSinceStartOfDay());
    date = StampDate(now.date());
}

int32_t StampDate(const QDate& date)
{
    // Adding 1 makes 1 January of year 1 day 1 rather than day 0; 2 January of year 1 gives 2.
    return int32_t(date.toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1);
}

TkdbCustomDemon::TkdbCustomDemon(QObject* parent) : QObject(parent) {}

namespace {

// The window classes registered by this process: a class is registered once.
QSet<QByteArray>& RegisteredClasses()
{
    static QSet<QByteArray> classes;
    return classes;
}

} // namespace

TkdbCustomDemon::~TkdbCustomDemon()
{
    DestroyHiddenWindow();
}

void TkdbCustomDemon::DestroyHiddenWindow()
{
    if (!window_)
        return;
    delete window_;
    window_ = nullptr;
    // Frees the class name so that a later CreateHiddenWindow of the same class can succeed.
    RegisteredClasses().remove(registeredClass_);
}

void TkdbCustomDemon::CreateHiddenWindow()
{
    if (window_)
        return;
    // As a window class is registered once per program, a second link of the same class is refused.
    registeredClass_ = GetWindowClassName();
    if (RegisteredClasses().contains(registeredClass_))
        throw EMentano("Class already exists.");
    // The callback captures this; DestroyHiddenWindow, called from the destructor, deletes the
    // window.
    auto* window = new TMessageWindow(GetWindowClassName(), GetWindowName(),
                                      [this](TWindowHandle sender, uint32_t code, const QByteArray& block) {
                                          return Receive(sender, code, block);
                                      },
                                      this);
    // A handle of 0 means creation failed. The class is recorded in RegisteredClasses only after
    // this check, so a failure leaves the name free.
    if (window->Handle() == 0) {
        const QString problem = window->Problem();
        delete window;
        throw EMentano(QStringLiteral("Could not create window handle: %1").arg(problem).toStdString());
    }
    RegisteredClasses().insert(registeredClass_);
    window_ = window;
}

uint32_t TkdbCustomDemon::WindowHandle() const
{
    return window_ ? window_->Handle() : 0;
}

bool TkdbCustomDemon::SendMessageStream(const TEntity& target, TMentanoMessageStream& request,
                                        TMentanoMessageStream* reply)
{
    // Demon is set even when nothing is then sent.
    request.Demon = this;
    if (reply)
        reply->Demon = this;
    if (!window_)
        return false;
    const QByteArray block = StampBytes(request.StampTime, request.StampDate) + request.Content();
    const bool sent = SendCopyData(window_->Handle(), target.Handle, request.Code, block);
    // Runs after the send has returned. A matching reply is removed from the store even when the
    // caller passed no reply to copy it into.
    std::unique_ptr<TMentanoMessageStream> found = TakeReply(request.StampTime, request.StampDate);
    if (found && reply)
        reply->AssignReply(*found);
    return sent;
}

bool TkdbCustomDemon::SendStamped(const TEntity& target, TMentanoMessageStream& request, TMentanoMessageStream* reply)
{
    StampNow(request.StampTime, request.StampDate);
    return SendMessageStream(target, request, reply);
}

int TkdbCustomDemon::SendStampedToEach(const std::vector<TEntity>& targets, TMentanoMessageStream& message,
                                       int milliseconds)
{
    message.Demon = this;
    if (!window_)
        return 0;
    StampNow(message.StampTime, message.StampDate);
    std::vector<TWindowHandle> handles;
    for (const TEntity& target : targets)
        handles.push_back(target.Handle);
    const std::vector<bool> received = SendCopyDataToEach(
        window_->Handle(), handles, message.Code, StampBytes(message.StampTime, message.StampDate) + message.Content(),
        milliseconds);
    // Each true entry is one target that received the message.
    return int(std::count(received.begin(), received.end(), true));
}

std::unique_ptr<TMentanoMessageStream> TkdbCustomDemon::TakeReply(int32_t time, int32_t date)
{
    for (auto it = pendingReplies_.begin(); it != pendingReplies_.end(); ++it)
        if ((*it)->StampTime == time && (*it)->StampDate == date) {
            std::unique_ptr<TMentanoMessageStream> found = std::move(*it);
            pendingReplies_.erase(it);
            // Keeps pendingBytes_ equal to the sum of the stored replies' sizes.
            pendingBytes_ -= found->Size();
            return found;
        }
    return nullptr;
}

void TkdbCustomDemon::KeepReply(std::unique_ptr<TMentanoMessageStream> reply)
{
    pendingBytes_ += reply->Size();
    pendingReplies_.push_back(std::move(reply));
    // Evicts from the front, where the oldest reply is: the 17th stored reply pushes out the 1st.
    // A single reply larger than MaxPendingBytes evicts everything, itself included.
    while (pendingReplies_.size() > MaxPendingReplies || pendingBytes_ > MaxPendingBytes) {
        pendingBytes_ -= pendingReplies_.front()->Size();
        pendingReplies_.erase(pendingReplies_.begin());
    }
}

void TkdbCustomDemon::DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message)
{
    // A message not moved out here stays in the caller's pointer, and Receive destroys it on
    // return.
    if (message->Code == dmReply)
        KeepReply(std::move(message));
}

std::unique_ptr<TEntity> TkdbCustomDemon::FindEntityByHandle(uint32_t)
{
    return nullptr;
}

int32_t TkdbCustomDemon::Receive(uint32_t sender, uint32_t code, const QByteArray& block)
{
    // A block without a whole stamp is dropped before anything is read from it.
    if (block.size() < 8)
        return 0;
    auto message = std::make_unique<TMentanoMessageStream>(this);
    message->Code = code;
    message->StampTime = Int32At(block, 0);
    message->StampDate = Int32At(block, 4);
    message->SetContent(block.mid(8));
    message->Sender.Handle = sender;
    // A payload too short for what its code needs is dropped, as if it never came.
    try {
        // An EReadError thrown while dispatching ends the handling of this message here.
        DispatchMessageStream(message);
    } catch (const EReadError&) {
    }
    // The window procedure's result is 0 in every case.
    return 0;
}
