#include "hostserver.h"

#include "platform/messagewindow.h"
#include "platform/printabletext.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// Text from a guest as the log shows it: cut short, and nothing in it can steer the terminal.
QString Shown(const QString& text)
{
    constexpr int Longest = 200;
    return PrintableText(text.left(Longest)) + (text.size() > Longest ? QStringLiteral("...") : QString());
}

// The guest's handle is what "talvera-host quit HANDLE" needs.
QString GuestText(const TEntity& entity)
{
    return QStringLiteral("guest %1, %2 (%3)").arg(HandleText(entity.Handle), Shown(entity.Title), Shown(entity.ExeName));
}

} // namespace

THostServer::THostServer(TSettings settings, QObject* parent)
    : TkdbCustomDemon(parent), settings_(std::move(settings)), log_(stdout)
{
}

QByteArray THostServer::GetWindowClassName() const
{
    return QByteArrayLiteral("ThisIsTheMentanoServerComponentWindowClass") + settings_.Suffix.toLocal8Bit();
}

QByteArray THostServer::GetWindowName() const
{
    return QByteArrayLiteral("ThisIsTheMentanoServerComponentWindow") + settings_.Suffix.toLocal8Bit();
}

QString HandleText(uint32_t handle)
{
    return QStringLiteral("%1").arg(handle, 8, 16, QLatin1Char('0'));
}

void THostServer::Log(const TMentanoMessageStream& message, const QString& summary)
{
    if (!settings_.Log)
        return;
    log_ << MessageCodeName(message.Code) << " from " << HandleText(message.Sender.Handle)
         << (summary.isEmpty() ? QString() : QStringLiteral(": ") + summary) << Qt::endl;
}

// The first guest that matches and whose window still answers. A guest that
// ended without unregistering (killed, or crashed) is dropped on the way, so
// that nothing is handed to its dead window.
const TEntity* THostServer::FindClient(const std::function<bool(const TEntity&)>& matches)
{
    for (auto it = clients_.begin(); it != clients_.end();) {
        if (!matches(*it)) {
            ++it;
        } else if (it->IsAlive()) {
            return &*it;
        } else {
            LogDropped(*it);
            it = clients_.erase(it);
        }
    }
    return nullptr;
}

void THostServer::LogDropped(const TEntity& client)
{
    if (settings_.Log)
        log_ << "dropped guest " << HandleText(client.Handle) << ": its window no longer answers" << Qt::endl;
}

void THostServer::DispatchMessageStream(std::unique_ptr<TMentanoMessageStream>& message)
{
    try {
        HandleRequest(*message);
    } catch (const EReadError&) {
        // A request too short for what its code needs: logged, and not answered.
        Log(*message, QStringLiteral("malformed payload, not answered"));
    }
}

// The one dmReply of a request: same stamp, to the requesting window, sent
// before the handling of the request returns.
void THostServer::Answer(const TMentanoMessageStream& request, TMentanoMessageStream& reply)
{
    // A reply that no frame can carry would be dropped by the guest, which
    // would then have no answer at all: it gets the answer for "nothing" instead.
    if (reply.Size() > qsizetype(TCopyDataFrame::MaxBlockSize - TCopyDataFrame::StampSize)) {
        QTextStream(stderr) << "talvera-host: the answer to " << MessageCodeName(request.Code) << " would be "
                            << reply.Size() << " bytes, more than a reply can carry; it is sent empty\n";
        reply.SetContent({});
        if (request.Code == dmFetchFile)
            reply.WriteFlag(false);
        else if (request.Code != dmFindEntity)
            reply.WriteString(QString());
    }
    reply.Code = dmReply;
    reply.StampTime = request.StampTime;
    reply.StampDate = request.StampDate;
    TEntity requester(this);
    requester.Handle = request.Sender.Handle;
    SendMessageStream(requester, reply);
}

void THostServer::HandleRequest(TMentanoMessageStream& request)
{
    TMentanoMessageStream reply(this);
    switch (request.Code) {
    case dmRegister:
    case dmUnregister: {
        TEntity entity(this);
        entity.ReadFromStream(request);
        std::erase_if(clients_, [&](const TEntity& client) { return client.Handle == entity.Handle; });
        if (request.Code == dmRegister)
            Register(entity, request);
        else
            Log(request, GuestText(entity));
        break;
    }
    case dmFindEntity: {
        const uint8_t selector = request.ReadByte();
        const uint32_t handle = selector == 1 ? uint32_t(request.ReadInt32()) : 0;
        const QString title = selector == 2 ? request.ReadString() : QString();
        const TEntity* found = FindClient([&](const TEntity& client) {
            return (selector == 1 && client.Handle == handle) || (selector == 2 && client.Title == title);
        });
        if (found)
            TEntity(*found).WriteToStream(reply);
        Log(request, (selector == 1 ? QStringLiteral("handle %1").arg(HandleText(handle))
                                    : QStringLiteral("title \"%1\"").arg(Shown(title)))
                         + QStringLiteral(" -> ") + (found ? HandleText(found->Handle) : QStringLiteral("none")));
        Answer(request, reply);
        break;
    }
    case dmExecute: {
        const QString program = request.ReadString();
        const QString parameters = request.ReadString();
        request.ReadFlag(); // Wait: the host starts the program detached either way
        request.ReadInt32();
        qint64 pid = 0;
        if (!QProcess::startDetached(program, QProcess::splitCommand(parameters), QString(), &pid))
            pid = 0;
        reply.WriteInt32(int32_t(pid));
        Log(request, Shown(program) + QStringLiteral(" -> %1").arg(pid));
        Answer(request, reply);
        break;
    }
    case dmFetchFile: {
        const QString name = request.ReadString();
        bool found = false;
        const QByteArray bytes = ServedFile(name, found);
        reply.WriteFlag(found);
        reply.Write(bytes.constData(), bytes.size());
        Log(request, Shown(name) + (found ? QStringLiteral(" (%1 bytes)").arg(bytes.size()) : QStringLiteral(" not found")));
        Answer(request, reply);
        break;
    }
    case dmQueryPath: {
        const QString path = request.ReadString();
        // Without a language the answer names the default dictionary at the
        // top of the files folder; "/quadrilo" would name no file inside it.
        const QString name = QFileInfo(path).fileName();
        const QString answer = settings_.Language.isEmpty() ? name : settings_.Language + QLatin1Char('/') + name;
        reply.WriteString(answer);
        Log(request, Shown(path) + QStringLiteral(" -> ") + Shown(answer));
        Answer(request, reply);
        break;
    }
    case dmQueryText:
    case dmQueryValue: {
        const QString key = request.ReadString();
        const QString value = settings_.Values.value(key);
        reply.WriteString(value);
        Log(request, Shown(key) + QStringLiteral(" -> ") + Shown(value));
        Answer(request, reply);
        break;
    }
    case dmReply: {
        std::unique_ptr<TMentanoMessageStream> kept = std::make_unique<TMentanoMessageStream>(this);
        kept->AssignReply(request);
        Log(request, QString());
        KeepReply(std::move(kept));
        break;
    }
    default: Log(request, QStringLiteral("%1 bytes").arg(request.Size())); break;
    }
}

// Only names inside the folder are served: no absolute path, no "..", and no
// link that leads out of it.
QByteArray THostServer::ServedFile(const QString& name, bool& found) const
{
    found = false;
    if (settings_.FilesFolder.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name))
        return {};
    const QString root = QFileInfo(settings_.FilesFolder).canonicalFilePath();
    const QString target = QFileInfo(QDir(root).filePath(name)).canonicalFilePath();
    if (root.isEmpty() || target.isEmpty() || !target.startsWith(root + QLatin1Char('/')))
        return {};
    QFile file(target);
    if (!QFileInfo(target).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Read one byte more than may be sent, so that a file that grows meanwhile is caught too.
    const QByteArray bytes = file.size() > MaxServedFileSize ? QByteArray() : file.read(MaxServedFileSize + 1);
    if (file.size() > MaxServedFileSize || bytes.size() > MaxServedFileSize) {
        QTextStream(stderr) << "talvera-host: " << Shown(name) << " is " << std::max(file.size(), qint64(bytes.size()))
                            << " bytes, more than a reply can carry (" << MaxServedFileSize
                            << "); it is answered as not found\n";
        return {};
    }
    found = true;
    return bytes;
}

void THostServer::Register(const TEntity& entity, TMentanoMessageStream& request)
{
    const QString summary = GuestText(entity);
    if (request.Size() > MaxRecordSize) {
        Log(request, QStringLiteral("refused: a record of %1 bytes").arg(request.Size()));
        return;
    }
    if (clients_.size() >= MaxClients)
        std::erase_if(clients_, [this](const TEntity& client) {
            const bool gone = !client.IsAlive();
            if (gone)
                LogDropped(client);
            return gone;
        });
    if (clients_.size() >= MaxClients) {
        Log(request, summary + QStringLiteral(" refused: %1 guests are registered").arg(clients_.size()));
        return;
    }
    clients_.push_back(entity);
    Log(request, summary);
}

void THostServer::QuitClients(int milliseconds)
{
    const std::vector<TEntity> clients = std::move(clients_);
    clients_.clear();
    TMentanoMessageStream quit(this);
    quit.Code = dmQuit;
    quit.WriteFlag(true);
    const int received = SendStampedToEach(clients, quit, milliseconds);
    if (settings_.Log)
        log_ << "quit sent to " << clients.size() << " guests, " << received << " received it" << Qt::endl;
}

bool LoadValues(const QString& fileName, QMap<QString, QString>& values)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return true;
}

namespace {

class TQuitSender : public TkdbCustomDemon {
public:
    QByteArray GetWindowClassName() const override { return QByteArrayLiteral("TalveraHostQuitCommand"); }
};

} // namespace

bool SendQuit(uint32_t handle, bool serverDown)
{
    if (!IsMessageWindow(handle))
        return false;
    TQuitSender sender;
    sender.CreateHiddenWindow();
    TMentanoMessageStream quit(&sender);
    quit.Code = dmQuit;
    quit.WriteFlag(serverDown);
    TEntity target(&sender);
    target.Handle = handle;
    return quit.SendTo(target);
}
