#include "hostserver.h"

#include "platform/messagewindow.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
            if (settings_.Log)
                log_ << "dropped guest " << HandleText(it->Handle) << ": its window no longer answers" << Qt::endl;
            it = clients_.erase(it);
        }
    }
    return nullptr;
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
            clients_.push_back(entity);
        // The guest's handle is what "talvera-host quit HANDLE" needs.
        Log(request, QStringLiteral("guest %1, %2 (%3)").arg(HandleText(entity.Handle), entity.Title, entity.ExeName));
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
                                    : QStringLiteral("title \"%1\"").arg(title))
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
        Log(request, program + QStringLiteral(" -> %1").arg(pid));
        Answer(request, reply);
        break;
    }
    case dmFetchFile: {
        const QString name = request.ReadString();
        bool found = false;
        const QByteArray bytes = ServedFile(name, found);
        reply.WriteFlag(found);
        reply.Write(bytes.constData(), bytes.size());
        Log(request, name + (found ? QStringLiteral(" (%1 bytes)").arg(bytes.size()) : QStringLiteral(" not found")));
        Answer(request, reply);
        break;
    }
    case dmQueryPath: {
        const QString path = request.ReadString();
        const QString answer = settings_.Language + QLatin1Char('/') + QFileInfo(path).fileName();
        reply.WriteString(answer);
        Log(request, path + QStringLiteral(" -> ") + answer);
        Answer(request, reply);
        break;
    }
    case dmQueryText:
    case dmQueryValue: {
        const QString key = request.ReadString();
        const QString value = settings_.Values.value(key);
        reply.WriteString(value);
        Log(request, key + QStringLiteral(" -> ") + value);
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
    found = true;
    return file.readAll();
}

void THostServer::QuitClients()
{
    for (const TEntity& client : std::vector<TEntity>(clients_)) {
        TMentanoMessageStream quit(this);
        quit.Code = dmQuit;
        quit.WriteFlag(true);
        SendStamped(client, quit);
    }
    clients_.clear();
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
