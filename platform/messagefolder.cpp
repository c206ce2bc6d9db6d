#include "platform/messagefolder.h"

#include "platform/printabletext.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ModeText(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & 0777, 3, 8, QLatin1Char('0'));
}

// Why the folder may not hold the windows; empty when it is a directory of the
// user's own that no one else may enter. A missing one is made first.
QString FolderProblem(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("it cannot be made (%1)").arg(ErrorText(errno));
    struct stat info {};
    // lstat: a link in the folder's place is never followed.
    if (lstat(path.constData(), &info) != 0)
        return ErrorText(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link, which is never followed");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != getuid())
        return QStringLiteral("it belongs to user %1, not to user %2").arg(info.st_uid).arg(getuid());
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("its mode is %1, but only its owner may enter it (700)").arg(ModeText(info.st_mode));
    return {};
}

// Why the folder a candidate lies in may not be used; `forbidden` are the mode
// bits that no one but the user may have on it.
QString BaseProblem(const char* name, const QString& base, mode_t forbidden, const QString& needed)
{
    const QString shown = QStringLiteral("%1 (%2)").arg(QLatin1String(name), PrintableText(base));
    if (!base.startsWith(QLatin1Char('/')))
        return QStringLiteral("%1 is not an absolute path").arg(shown);
    struct stat info {};
    if (stat(QFile::encodeName(base).constData(), &info) != 0)
        return QStringLiteral("%1: %2").arg(shown, ErrorText(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(shown);
    if (info.st_uid != getuid())
        return QStringLiteral("%1 belongs to user %2, not to user %3").arg(shown).arg(info.st_uid).arg(getuid());
    if ((info.st_mode & forbidden) != 0)
        return QStringLiteral("the mode of %1 is %2, but %3").arg(shown, ModeText(info.st_mode), needed);
    return {};
}

// A socket's whole path must fit in its address.
QString LengthProblem(const QString& folder)
{
    constexpr qsizetype SocketName = sizeof "/01234567.sock" - 1;
    if (QFile::encodeName(folder).size() + SocketName < qsizetype(sizeof(sockaddr_un::sun_path)))
        return {};
    return QStringLiteral("its path is too long for a socket");
}

QString HomeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return QFile::decodeName(home);
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

QString HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return QStringLiteral("localhost");
    QString text = QString::fromLatin1(name);
    for (QChar& c : text)
        if (c == QLatin1Char('/') || c.unicode() < 32 || c.unicode() > 126)
            c = QLatin1Char('_');
    return text;
}

// Why $XDG_RUNTIME_DIR/talvera may not be used; empty when it may.
QString RuntimeProblem(const QString& runtime, const QString& folder)
{
    // A missing runtime folder is made, as every desktop program here does
    // (Qt among them), so that the programs that start before and after one
    // of those all choose alike.
    if (runtime.startsWith(QLatin1Char('/')))
        mkdir(QFile::encodeName(runtime).constData(), 0700);
    QString reason = BaseProblem("XDG_RUNTIME_DIR", runtime, 077, QStringLiteral("only its owner may enter it"));
    if (reason.isEmpty())
        reason = LengthProblem(folder);
    return reason.isEmpty() ? FolderProblem(folder) : reason;
}

// Why the home's folder may not be used; empty when it may.
QString HomeProblem(const QString& home, const QString& folder)
{
    if (home.isEmpty())
        return QStringLiteral("the user has no home folder");
    QString reason = BaseProblem("the home folder", home, 022, QStringLiteral("only its owner may write in it"));
    if (reason.isEmpty())
        reason = LengthProblem(folder);
    const QString outer = home + QStringLiteral("/.talvera");
    if (reason.isEmpty() && !(reason = FolderProblem(outer)).isEmpty())
        return QStringLiteral("%1: %2").arg(PrintableText(outer), reason);
    return reason.isEmpty() ? FolderProblem(folder) : reason;
}

} // namespace

QString MessageFolderRefusal(const QString& folder, const QString& reason)
{
    return QStringLiteral("the message folder %1 cannot be used: %2").arg(PrintableText(folder), reason);
}

QString MessageFolder(QString* problem)
{
    QStringList refusals;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty()) {
        const QString folder = runtime + QStringLiteral("/talvera");
        const QString reason = RuntimeProblem(runtime, folder);
        if (reason.isEmpty())
            return folder;
        refusals << MessageFolderRefusal(folder, reason);
    }
    const QString home = HomeFolder();
    const QString folder = home + QStringLiteral("/.talvera/") + HostName();
    const QString reason = HomeProblem(home, folder);
    if (reason.isEmpty())
        return folder;
    refusals << MessageFolderRefusal(folder, reason);
    if (problem)
        *problem = refusals.join(QStringLiteral("; "));
    return {};
}
