#include "platform/atomicfile.h"

#include "platform/temporaryfile.h"
#include "platform/writeall.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel gives up on longer chains of symbolic links too.
constexpr int MaxLinks = 40;

QString SystemReason(int failure)
{
    return QString::fromLocal8Bit(std::strerror(failure));
}

// The folder part of `path`, ending in '/', or empty for a name in the current folder.
QByteArray FolderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

// The kernel's rule for links in shared folders: in a sticky folder that
// everyone may write to, a link is followed only when it belongs to the
// follower or to the folder's owner, so nobody can plant one for another user.
bool MayFollow(const QByteArray& link, const struct stat& linkInfo)
{
    const QByteArray folder = FolderOf(link);
    struct stat folderInfo {};
    if (stat(folder.isEmpty() ? "." : folder.constData(), &folderInfo) != 0)
        return false;
    const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
    return !shared || linkInfo.st_uid == geteuid() || linkInfo.st_uid == folderInfo.st_uid;
}

struct TTarget {
    QByteArray path;
    bool exists = false;
    struct stat info {};
};

QString Refusal(bool throughLink, mode_t mode)
{
    return QStringLiteral("it %1 %2, not a regular file")
        .arg(QLatin1String(throughLink ? "leads to" : "is"), QLatin1String(KindOf(mode)));
}

// The file a write to `path` replaces: the name itself, or the end of its chain of links.
bool ResolveTarget(const QByteArray& path, TTarget& target, QString& error)
{
    const QString dangling = QStringLiteral("it is a symbolic link to a file that does not exist");
    QByteArray current = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(current.constData(), &info) != 0) {
            const int failure = errno;
            if (failure == ENOENT && links == 0) {
                target.path = current;
                return true;
            }
            error = failure == ENOENT ? dangling : SystemReason(failure);
            return false;
        }
        if (S_ISREG(info.st_mode)) {
            target = {current, true, info};
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            error = Refusal(links > 0, info.st_mode);
            return false;
        }
        if (links == MaxLinks) {
            error = SystemReason(ELOOP);
            return false;
        }
        if (!MayFollow(current, info)) {
            error = QStringLiteral("it is a symbolic link of another user in a shared folder");
            return false;
        }
        // What the link leads to, asked of the system first: its own links
        // (/proc/self/fd/1) name a pipe or a terminal by a text that is no path.
        struct stat end {};
        if (stat(current.constData(), &end) != 0) {
            const int failure = errno;
            error = failure == ENOENT ? dangling : SystemReason(failure);
            return false;
        }
        if (!S_ISREG(end.st_mode)) {
            error = Refusal(true, end.st_mode);
            return false;
        }
        char destination[PATH_MAX];
        const ssize_t length = readlink(current.constData(), destination, sizeof destination);
        if (length < 0 || length == ssize_t(sizeof destination)) {
            error = SystemReason(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const QByteArray next(destination, length);
        current = next.startsWith('/') ? next : FolderOf(current) + next;
    }
}

// A replacement looks like the file it replaces, as far as the system lets us.
bool TakeOverOwnerAndMode(int fd, const struct stat& original, int& failure)
{
    // Only root may give a file away, and only a member of a group give it that
    // group; otherwise the file becomes ours, as a new file would.
    [[maybe_unused]] const bool kept = fchown(fd, original.st_uid, original.st_gid) == 0
        || fchown(fd, uid_t(-1), original.st_gid) == 0;
    if (fchmod(fd, original.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == 0)
        return true;
    failure = errno;
    return false;
}

// A full disk may only show when the data reaches it.
bool Sync(int fd, int& failure)
{
    if (fsync(fd) == 0)
        return true;
    failure = errno;
    return false;
}

} // namespace

bool WriteFileAtomically(const QByteArray& path, const QByteArray& data, QString& error)
{
    TTarget target;
    if (!ResolveTarget(path, target, error))
        return false;
    TTemporaryFile temporary;
    int failure = 0;
    // Until its bits are set, a copy of an existing file is readable by us alone.
    const bool ok = temporary.Create(FolderOf(target.path), target.exists ? 0600 : 0666, failure)
        && (!target.exists || TakeOverOwnerAndMode(temporary.Descriptor(), target.info, failure))
        && WriteAll(temporary.Descriptor(), data.constData(), data.size(), failure)
        && Sync(temporary.Descriptor(), failure)
        && temporary.Close(failure)
        && temporary.RenameTo(target.path, failure);
    if (!ok)
        error = SystemReason(failure);
    return ok;
}
