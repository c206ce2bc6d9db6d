#pragma once

#include "hostlink/lexifon2000.h"
#include "hostlink/talverademon.h"
#include "platform/namedlock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

// A dictionary file named on purpose (DictionaryFile) that cannot be used:
// missing, unreadable, no regular file, or too large. The text names the file
// and the reason.
class EDictionaryFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TGotAMessageEvent = std::function<void(QObject* Sender, TMentanoMessageStream& Msg)>;
using TOnQuitMsgReceived = std::function<void(QObject* Sender, bool ServerDown, bool& AllowQuit)>;
using TNotifyParamsEvent = std::function<void(QObject* Sender)>;

// Whether a link makes its hidden window. A program that opens no window and
// needs no host (a picture of the window) makes its link without one: such a
// link touches no message folder, finds no host and hears nothing.
enum class TLinkWindow { Hidden, None };

// Everything the program needs of its host in one component, so the window only
// sets four switches: the dictionary and the translation of its owner, the
// single running copy, and the host's services. Loaded() runs once the owner
// is complete; destroying the link ends the event loop.
class TkdbDemonClient : public TkdbCustomDemon {
    Q_OBJECT
    Q_PROPERTY(bool AutoTranslate READ AutoTranslate WRITE SetAutoTranslate)
    Q_PROPERTY(bool AutoCreateItlFile READ AutoCreateItlFile WRITE SetAutoCreateItlFile)
    Q_PROPERTY(bool MultiStart READ MultiStart WRITE SetMultiStart)
    Q_PROPERTY(bool UseTalveraServer READ UseTalveraServer WRITE SetUseTalveraServer)

public:
    // `arguments` is the command line, the program's path first.
    explicit TkdbDemonClient(QObject* owner, const QStringList& arguments = QCoreApplication::arguments(),
                             TLinkWindow window = TLinkWindow::Hidden);
    ~TkdbDemonClient() override;

    bool AutoTranslate() const { return autoTranslate_; }
    void SetAutoTranslate(bool value) { autoTranslate_ = value; }
    bool AutoCreateItlFile() const { return Translator->AutoCreateItlFile; }
    void SetAutoCreateItlFile(bool value) { Translator->AutoCreateItlFile = value; }
    bool MultiStart() const { return multiStart_; }
    void SetMultiStart(bool value) { multiStart_ = value; }
    bool UseTalveraServer() const { return useTalveraServer_; }
    void SetUseTalveraServer(bool value) { useTalveraServer_ = value; }

    TGotAMessageEvent OnGotAMessage;
    TOnQuitMsgReceived OnQuitMsgReceived;
    TNotifyParamsEvent OnParamsChange;

    std::unique_ptr<TLexifon2000> Translator;
    TEntity ServerEntity{this};
    TEntity OwnEntity{this};
    QStringList Params;
    bool ServerDown = false;
    // Ends a second copy; tests replace it, since they run in one process.
    std::function<void()> ExitNow;
    // A dictionary file to load instead of the one beside the program (without a
    // host); when it cannot be used, Loaded raises EDictionaryFile.
    QString DictionaryFile;
    // The desktop's languages, most wanted first, that choose among the installed
    // dictionaries when none lies beside the program (the environment's by default).
    QStringList Languages;

    // Registers with the host, loads the dictionary and translates the owner,
    // then makes sure only one copy runs (steps after the owner has loaded).
    void Loaded();

    QString GetText(const QString& key);
    QString ParamStr(int index) const;
    int ParamCount() const { return int(Params.size()) - 1; }

    QByteArray GetWindowClassName() const override;
    QByteArray GetWindowName() const override;
    std::unique_ptr<TEntity> FindEntityByTitle(const QString& title);
    std::unique_ptr<TEntity> FindEntityByHandle(uint32_t handle) override;
    // The host starts the program; with Wait the call waits for its end and
    // gives its exit code (ExitCodeUnknown: the host, not this program, is its parent).
    int32_t ExecuteProgram(const QString& program, const QString& parameters, bool wait, int32_t value);
    // The file from the host as a stream at position 0; none when the host has no such file.
    std::unique_ptr<QBuffer> FetchFile(const QString& fileName);
    QString QueryPath(const QString& text);
    QString QueryText(const QString& text);
    QString QueryValue(const QString& name);

    // A command line is small: a parameter list (dmParams) of more bytes than
    // this is refused, and the list stays as it was.
    static constexpr qsizetype MaxParamsSize = 64 << 10;

    void DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message) override;

private:
    void FindHost(const QStringList& arguments);
    void ReadCommandLine(const QStringList& arguments);
    TMentanoMessageStream Request(uint32_t code, const std::function<void(TMentanoMessageStream&)>& payload);
    void SendOwnEntity(uint32_t code);
    void LoadDictionary();
    void LoadDictionaryFile();
    QString LocalDictionaryFile() const;
    void CheckSingleInstance();
    // Leaves the host (unless it is going down), closes the hidden window and
    // releases the lock: the steps of the link's end that the host and a
    // running copy can see. Safe to run twice.
    void Withdraw();

    bool autoTranslate_ = true;
    bool multiStart_ = false;
    bool useTalveraServer_ = true;
    TNamedLock lock_;
};
