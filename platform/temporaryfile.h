#pragma once

#include <QByteArray>
#include <sys/types.h>

// A hidden file ".quadrilo-XXXXXX" beside the file it is to become. It never
// outlives a failure: it is removed when it is not renamed into place, and
// when the process ends by a termination signal (SIGTERM, SIGINT, SIGHUP,
// SIGQUIT and the other signals whose default action ends the process) while
// it exists. Only SIGKILL can leave one behind.
//
// The signal handlers are set at the first creation, for those signals whose
// action is still the default one; they remove the temporary files of this
// process and then end it by the same signal, so that the parent sees the
// usual status. A signal the program handles or ignores itself is left alone.
class TTemporaryFile {
public:
    TTemporaryFile() = default;
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    ~TTemporaryFile();

    // Creates the file in `folder` (empty, or ending in '/') for writing, with
    // `mode` less the umask, as any new file. False with errno's value in `failure`.
    bool Create(const QByteArray& folder, mode_t mode, int& failure);
    int Descriptor() const { return fd_; }
    const QByteArray& Path() const { return path_; }
    // Closes the descriptor, which may report a late write error.
    bool Close(int& failure);
    // Renames the file to `target`; afterwards there is nothing to remove.
    bool RenameTo(const QByteArray& target, int& failure);

private:
    QByteArray path_;
    int fd_ = -1;
    int slot_ = -1;
};
