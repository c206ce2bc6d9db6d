#pragma once

#include "platform/copydataframe.h"
#include "platform/framereceiver.h"
#include "platform/messagefolder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Hidden message windows between the programs of one user, and the synchronous
// data-copy message between them, on Unix-domain sockets in a per-user folder.
// The byte layout is documented for host authors in docs/hostlink.md.

// A window's procedure for one data-copy message: the sending window, the
// message's code and its block. Its result goes back to the sender.
using TWindowProcedure = std::function<int32_t(TWindowHandle sender, uint32_t code, const QByteArray& block)>;


// A hidden window. Its handle is 0 when it could not be made (no usable folder,
// no socket); it is then never found and never receives anything.
class TMessageWindow : public QObject {
    Q_OBJECT

public:
    TMessageWindow(const QByteArray& className, const QByteArray& windowName, TWindowProcedure procedure,
                   QObject* parent = nullptr);
    ~TMessageWindow() override;

    TWindowHandle Handle() const { return handle_; }
    // Why the window could not be made (with the folder's name); empty when it was.
    const QString& Problem() const { return problem_; }
    // Runs the procedure, as a message that arrived would; none when
    // MaxNestedDeliveries deliveries are running already, one inside the other.
    std::optional<int32_t> Deliver(TWindowHandle sender, uint32_t code, const QByteArray& block) const;

    // The incoming connections; null when the window could not be made.
    TFrameReceiver* Receiver() const { return receiver_; }

private:
    TWindowHandle handle_ = 0;
    QString identityFile_, socketFile_;
    QString problem_;
    TWindowProcedure procedure_;
    TFrameReceiver* receiver_ = nullptr;
};

// While a procedure runs, a send from inside it delivers what arrives for this
// process's windows, and so on, one level deeper each time. Past this many
// deliveries inside one another a message is refused: its connection closes
// without an answer, so its sender's send fails at once.
constexpr int MaxNestedDeliveries = 8;

// The window of that class and name whose socket is there and listening (a busy
// one whose backlog is full counts); with several, the one made last. Only an
// entry whose socket is missing or refuses connections is stale and removed on
// the way, never one that is busy or slow. 0 when none.
TWindowHandle FindMessageWindow(const QByteArray& className, const QByteArray& windowName);

// Whether the handle is a window of this process or one whose socket is there
// and listening, busy or not.
bool IsMessageWindow(TWindowHandle handle);

// Sends one data-copy message and waits for the receiver's result. While it
// waits, messages to this process's own windows are delivered (nested delivery).
// False when the target is no window, the connection closes before the result,
// or the time limit passes, and at once when the block is above the frame's
// limit. A target of this process runs its procedure directly.
bool SendCopyData(TWindowHandle from, TWindowHandle to, uint32_t code, const QByteArray& block,
                  int32_t* result = nullptr);

// Sends the same message to every target at once and waits for their results
// together, for at most `milliseconds` in all, delivering meanwhile as
// SendCopyData does. Tells for each target whether it answered.
std::vector<bool> SendCopyDataToEach(TWindowHandle from, const std::vector<TWindowHandle>& targets, uint32_t code,
                                     const QByteArray& block, int milliseconds);

// The time limit of a send, 5000 ms unless set.
int SendTimeout();
void SetSendTimeout(int milliseconds);
