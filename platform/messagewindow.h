#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Hidden message windows between the programs of one user, and the synchronous
// data-copy message between them, on Unix-domain sockets in a per-user folder.
// The byte layout is documented for host authors in docs/hostlink.md.

using TWindowHandle = uint32_t;

// A window's procedure for one data-copy message: the sending window, the
// message's code and its block. Its result goes back to the sender.
using TWindowProcedure = std::function<int32_t(TWindowHandle sender, uint32_t code, const QByteArray& block)>;

// The folder of the windows: $XDG_RUNTIME_DIR/talvera, else /tmp/talvera-<uid>,
// made with mode 0700 when missing. Empty when it is not a directory of the
// user's own that no one else may enter: then no window can be made, and
// `problem` (when given) names the folder and says why it was refused.
QString MessageFolder(QString* problem = nullptr);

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
    // Runs the procedure, as a message that arrived would.
    int32_t Deliver(TWindowHandle sender, uint32_t code, const QByteArray& block) const;

    // Takes the connections waiting on the window's socket and delivers their messages.
    void ServePending();
    int ListeningSocket() const { return listener_; }

private:
    TWindowHandle handle_ = 0;
    int listener_ = -1;
    QString identityFile_, socketFile_;
    QString problem_;
    TWindowProcedure procedure_;
    class QSocketNotifier* notifier_ = nullptr;
};

// The window of that class and name whose socket answers; with several, the one
// made last. Entries whose socket is gone are removed on the way. 0 when none.
TWindowHandle FindMessageWindow(const QByteArray& className, const QByteArray& windowName);

// Whether the handle is a window of this process or one whose socket answers.
bool IsMessageWindow(TWindowHandle handle);

// Sends one data-copy message and waits for the receiver's result. While it
// waits, messages to this process's own windows are delivered (nested delivery).
// False when the target is no window, the connection closes before the result,
// or the time limit passes. A target of this process runs its procedure directly.
bool SendCopyData(TWindowHandle from, TWindowHandle to, uint32_t code, const QByteArray& block,
                  int32_t* result = nullptr);

// The time limit of a send, 5000 ms unless set.
int SendTimeout();
void SetSendTimeout(int milliseconds);

// Frames that arrived with a block shorter than the 8-byte stamp and were dropped.
uint64_t RejectedShortFrames();

// The frame as it travels: sender, code and block length (unsigned 32-bit
// little-endian each), then the block.
struct TCopyDataFrame {
    static constexpr int HeaderSize = 12;
    static constexpr uint32_t MaxBlockSize = 64u << 20;
    static constexpr uint32_t StampSize = 8;

    TWindowHandle Sender = 0;
    uint32_t Code = 0;
    QByteArray Block;

    QByteArray Encode() const;
    enum class Status { Complete, Incomplete, TooLarge, ShortBlock };
    // Decodes the bytes received so far. Complete when the whole frame is there
    // (and its block holds at least the stamp); Incomplete while bytes are
    // missing; TooLarge and ShortBlock when the frame must be dropped.
    static Status Decode(const QByteArray& bytes, TCopyDataFrame& frame);
};
