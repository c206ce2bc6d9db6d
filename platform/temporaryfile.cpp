#include "platform/temporaryfile.h"

#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// The signals whose default action ends the process and that another process
// or the kernel sends while a file is written (SIGXFSZ by a write beyond the
// file-size limit).
constexpr int TerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,  SIGALRM,
                                      SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM};

// The names the handler removes. A handler may only read plain memory and
// lock-free atomics, so each name lies in a fixed buffer, valid while `owner`
// holds the process id (a child made by fork has another one and removes nothing).
struct TPendingName {
    std::atomic<pid_t> owner{0};
    char path[PATH_MAX]{};
};
static_assert(std::atomic<pid_t>::is_always_lock_free);

constexpr int PendingCapacity = 16;
constexpr pid_t Claimed = -1;
TPendingName pendingNames[PendingCapacity];

extern "C" void RemovePendingAndEnd(int signal)
{
    const pid_t self = getpid();
    for (TPendingName& pending : pendingNames)
        if (pending.owner.load() == self)
            unlink(pending.path);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // Blocked until this handler returns, then delivered with the default action.
    raise(signal);
}

void InstallHandlersOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = RemovePendingAndEnd;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int signal : TerminatingSignals)
            sigaddset(&action.sa_mask, signal);
        for (int signal : TerminatingSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO)
                && current.sa_handler == SIG_DFL)
                sigaction(signal, &action, nullptr);
        }
    });
}

// Announces `path` to the handler before the file exists, so that no signal
// finds a file it does not know; -1 when every place is taken (the file is
// then still removed on failure, only not on a signal).
int Announce(const QByteArray& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < PendingCapacity; ++slot) {
        pid_t free = 0;
        if (!pendingNames[slot].owner.compare_exchange_strong(free, Claimed))
            continue;
        std::memcpy(pendingNames[slot].path, path.constData(), size_t(path.size()) + 1);
        pendingNames[slot].owner.store(getpid());
        return slot;
    }
    return -1;
}

void Withdraw(int slot)
{
    if (slot >= 0)
        pendingNames[slot].owner.store(0);
}

QByteArray RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, '\0');
    for (char& letter : suffix)
        letter = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return suffix;
}

} // namespace

TTemporaryFile::~TTemporaryFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!path_.isEmpty())
        unlink(path_.constData());
    Withdraw(slot_);
}

bool TTemporaryFile::Create(const QByteArray& folder, mode_t mode, int& failure)
{
    InstallHandlersOnce();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = folder + ".quadrilo-" + RandomSuffix();
        const int slot = Announce(path);
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            path_ = path;
            fd_ = fd;
            slot_ = slot;
            return true;
        }
        failure = errno;
        Withdraw(slot);
        if (failure != EEXIST)
            return false;
    }
    return false;
}

bool TTemporaryFile::Close(int& failure)
{
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close reports an error.
    if (close(fd) == 0)
        return true;
    failure = errno;
    return false;
}

bool TTemporaryFile::RenameTo(const QByteArray& target, int& failure)
{
    if (rename(path_.constData(), target.constData()) != 0) {
        failure = errno;
        return false;
    }
    path_.clear();
    Withdraw(slot_);
    slot_ = -1;
    return true;
}
