#include "hostlink/demonclient.h"

#include "platform/desktoplanguage.h"
#include "platform/messagewindow.h"
#include "platform/printabletext.h"
#include "platform/process.h"
#include "platform/regularfile.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

const QString ServerSwitch = QStringLiteral("/serverhandle=");

QString AsciiLower(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

} // namespace

TkdbDemonClient::TkdbDemonClient(QObject* owner, const QStringList& arguments, TLinkWindow window)
    : TkdbCustomDemon(owner), Translator(std::make_unique<TLexifon2000>(QString())), Languages(DesktopLanguages())
{
    ExitNow = [] { std::exit(0); };
    if (window == TLinkWindow::Hidden)
        FindHost(arguments);
    ReadCommandLine(arguments);
    if (window == TLinkWindow::Hidden)
        CreateHiddenWindow();
    OwnEntity.Handle = WindowHandle();
    OwnEntity.Title = QCoreApplication::applicationName();
    OwnEntity.ExeName = QCoreApplication::applicationFilePath();
}

TkdbDemonClient::~TkdbDemonClient()
{
    Withdraw();
    // The translator writes its file of missing keys as it goes, if asked to.
    Translator.reset();
    // Destroying the link ends the program.
    QCoreApplication::quit();
}

void TkdbDemonClient::Withdraw()
{
    // Without a hidden window nothing is sent: a second run sends nothing twice.
    if (!ServerDown)
        SendOwnEntity(dmUnregister);
    DestroyHiddenWindow();
    lock_.Release();
    OwnEntity.LockHandle = 0;
}

// The host's window: the registry's suffix, unless it is empty or "00000000";
// then the last "/serverhandle=" argument, compared in lower case, gives it.
void TkdbDemonClient::FindHost(const QStringList& arguments)
{
    QString suffix = ReadRegistryText(QStringLiteral("\\Software\\Ostrel\\talvera\\demon"), QStringLiteral("ViewerHandle"));
    if (suffix.isEmpty() || suffix == QLatin1String("00000000"))
        for (qsizetype i = 1; i < arguments.size(); ++i) {
            const QString argument = AsciiLower(arguments[i]);
            if (argument.startsWith(ServerSwitch))
                suffix = argument.mid(ServerSwitch.size());
        }
    const QByteArray bytes = suffix.toLocal8Bit();
    ServerEntity.Handle = FindMessageWindow("ThisIsTheMentanoServerComponentWindowClass" + bytes,
                                            "ThisIsTheMentanoServerComponentWindow" + bytes);
}

// Every argument stays but the switch spelled exactly in lower case.
void TkdbDemonClient::ReadCommandLine(const QStringList& arguments)
{
    Params.clear();
    for (const QString& argument : arguments)
        if (!argument.startsWith(ServerSwitch))
            Params.append(argument);
}

void TkdbDemonClient::Loaded()
{
    if (useTalveraServer_) {
        if (ServerEntity.Handle == 0)
            throw EMentano("Mentano server application is not running");
        SendOwnEntity(dmRegister);
    }
    LoadDictionary();
    if (!multiStart_)
        CheckSingleInstance();
}

void TkdbDemonClient::SendOwnEntity(uint32_t code)
{
    TMentanoMessageStream message(this);
    message.Code = code;
    OwnEntity.WriteToStream(message);
    SendStamped(ServerEntity, message);
}

void TkdbDemonClient::LoadDictionary()
{
    if (useTalveraServer_) {
        if (const std::unique_ptr<QBuffer> stream = FetchFile(DictionaryFileName(QueryPath(OwnEntity.ExeName))))
            Translator->LoadFromStream(*stream);
    } else {
        LoadDictionaryFile();
    }
    if (autoTranslate_)
        Translator->TranslateComponent(parent());
}

// Only a regular file of at most MaxDictionarySize bytes is read, without
// blocking. Without one the program runs untranslated; a file that is there
// but refused is reported.
void TkdbDemonClient::LoadDictionaryFile()
{
    const QString name = DictionaryFile.isEmpty() ? LocalDictionaryFile() : DictionaryFile;
    const TRegularFile file = ReadRegularFile(QFile::encodeName(name), MaxDictionarySize);
    if (file.Ok) {
        Translator->LoadFromBytes(file.Bytes);
        return;
    }
    const QString problem
        = QStringLiteral("cannot use the dictionary \"%1\": %2").arg(PrintableText(QFile::encodeName(name)), file.Error);
    if (!DictionaryFile.isEmpty())
        throw EDictionaryFile(problem.toStdString());
    if (QFileInfo::exists(name))
        qWarning("%s", qPrintable(problem));
}

// Beside the program first; an installed program finds its dictionaries below
// ../share/<program>/ beside its bin folder: the one in the folder of the first
// desktop language that has one, else the default one there.
QString TkdbDemonClient::LocalDictionaryFile() const
{
    const QString beside = DictionaryFileName(OwnEntity.ExeName);
    if (QFileInfo(beside).isFile())
        return beside;
    const QFileInfo program(OwnEntity.ExeName);
    const QString installed = program.absolutePath() + QStringLiteral("/../share/") + program.baseName() + QLatin1Char('/');
    const QString fileName = QFileInfo(beside).fileName();
    for (const QString& language : Languages) {
        const QString translated = installed + language + QLatin1Char('/') + fileName;
        if (QFileInfo(translated).isFile())
            return translated;
    }
    return installed + fileName;
}

// A second copy hands its command line to the first, through the host, and ends.
void TkdbDemonClient::CheckSingleInstance()
{
    const QString name = QStringLiteral("MN_") + QFileInfo(OwnEntity.ExeName).fileName().replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (lock_.Acquire(name)) {
        OwnEntity.LockHandle = lock_.Handle();
        return;
    }
    if (!TNamedLock::HeldElsewhere(name))
        return; // no lock can be made here: the program runs without one
    // A host may know this copy itself by the title, when the first copy never registered.
    const std::unique_ptr<TEntity> first = FindEntityByTitle(OwnEntity.Title);
    if (first && first->Handle != OwnEntity.Handle) {
        TMentanoMessageStream params(this);
        params.Code = dmParams;
        params.WriteParams(Params);
        SendStamped(*first, params);
    }
    // The program ends at once. It leaves the host first, or the host would
    // hand the next copy this dead window, and its window leaves no files behind.
    Withdraw();
    ExitNow();
}

QString TkdbDemonClient::GetText(const QString& key)
{
    return Translator->Translate(key);
}

QString TkdbDemonClient::ParamStr(int index) const
{
    if (index == 0)
        return OwnEntity.ExeName;
    if (index < 0 || index > ParamCount())
        throw EMentano(QStringLiteral("Illegal \"ParamStr\" parameter: %1").arg(index).toStdString());
    return Params[index];
}

QByteArray TkdbDemonClient::GetWindowClassName() const
{
    return QByteArrayLiteral("ThisIsTheMentanoClientComponentWindowClass");
}

QByteArray TkdbDemonClient::GetWindowName() const
{
    return {};
}

TMentanoMessageStream TkdbDemonClient::Request(uint32_t code, const std::function<void(TMentanoMessageStream&)>& payload)
{
    TMentanoMessageStream request(this), reply(this);
    request.Code = code;
    payload(request);
    SendStamped(ServerEntity, request, &reply);
    return reply;
}

std::unique_ptr<TEntity> TkdbDemonClient::FindEntityByTitle(const QString& title)
{
    TMentanoMessageStream reply = Request(dmFindEntity, [&](TMentanoMessageStream& r) {
        r.WriteByte(2);
        r.WriteString(title);
    });
    if (reply.Size() == 0)
        return nullptr;
    auto entity = std::make_unique<TEntity>(this);
    entity->ReadFromStream(reply);
    return entity;
}

std::unique_ptr<TEntity> TkdbDemonClient::FindEntityByHandle(uint32_t handle)
{
    TMentanoMessageStream reply = Request(dmFindEntity, [&](TMentanoMessageStream& r) {
        r.WriteByte(1);
        r.WriteInt32(int32_t(handle));
    });
    if (reply.Size() == 0)
        return nullptr;
    auto entity = std::make_unique<TEntity>(this);
    entity->ReadFromStream(reply);
    return entity;
}

int32_t TkdbDemonClient::ExecuteProgram(const QString& program, const QString& parameters, bool wait, int32_t value)
{
    TMentanoMessageStream reply = Request(dmExecute, [&](TMentanoMessageStream& r) {
        r.WriteString(program);
        r.WriteString(parameters);
        r.WriteFlag(wait);
        r.WriteInt32(value);
    });
    const int32_t pid = reply.ReadInt32();
    const EMentano failed(QStringLiteral("Could not execute \"%1.\"").arg(program).toStdString());
    if (pid == 0)
        throw failed;
    if (!wait)
        return pid;
    int32_t exitCode = ExitCodeUnknown;
    switch (WaitForProcessEnd(pid, exitCode)) {
    case TProcessWait::Ended: return exitCode;
    // It ran and has ended already: there is nothing left to wait for.
    case TProcessWait::NoSuchProcess: return ExitCodeUnknown;
    case TProcessWait::Failed: throw failed;
    }
    return exitCode;
}

std::unique_ptr<QBuffer> TkdbDemonClient::FetchFile(const QString& fileName)
{
    TMentanoMessageStream reply = Request(dmFetchFile, [&](TMentanoMessageStream& r) { r.WriteString(fileName); });
    if (!reply.ReadFlag())
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(reply.ReadRest());
    stream->open(QIODevice::ReadOnly);
    return stream;
}

QString TkdbDemonClient::QueryPath(const QString& text)
{
    return Request(dmQueryPath, [&](TMentanoMessageStream& r) { r.WriteString(text); }).ReadString();
}

QString TkdbDemonClient::QueryText(const QString& text)
{
    return Request(dmQueryText, [&](TMentanoMessageStream& r) { r.WriteString(text); }).ReadString();
}

QString TkdbDemonClient::QueryValue(const QString& name)
{
    if (useTalveraServer_)
        return Request(dmQueryValue, [&](TMentanoMessageStream& r) { r.WriteString(name); }).ReadString();
    // Without a host, the two folders are the program's own, with this platform's separator at the end.
    if (name != QLatin1String("TalveraWorkArea") && name != QLatin1String("TalveraHomeDir"))
        return {};
    QString folder = QFileInfo(OwnEntity.ExeName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

void TkdbDemonClient::DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message)
{
    switch (message->Code) {
    case dmQuit: {
        ServerDown = message->ReadFlag();
        bool allowQuit = true;
        if (OnQuitMsgReceived)
            OnQuitMsgReceived(this, ServerDown, allowQuit);
        // Destroyed from the event loop, not from inside its own window's delivery.
        if (allowQuit)
            deleteLater();
        break;
    }
    case dmReply: TkdbCustomDemon::DispatchMessageStream(message); break;
    case dmParams:
        if (message->Size() > MaxParamsSize)
            break;
        Params = message->ReadParams();
        if (OnParamsChange)
            OnParamsChange(this);
        break;
    default:
        if (OnGotAMessage)
            OnGotAMessage(this, *message);
        break;
    }
}
