#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` to the file at `path` (bytes, as the file system names it) under
// a temporary name beside it, flushes it to the disk and renames it over the
// target only when it is complete: a failure or a termination signal leaves no
// partial file and an earlier file as it was (platform/temporaryfile.h).
//
// What the target may be:
// - a new name: the file gets the mode of any new file (0666 less the umask);
// - an existing regular file: it is replaced, keeping its permission bits
//   (read, write and execute; set-user-ID and the like are not carried over) and,
//   where the system allows it, its owner and group. A file with further hard
//   links becomes a new file under this name; the other names keep the old content;
// - a symbolic link to a regular file: the link stays, and the file it leads to
//   is replaced the same way, through a temporary file beside that file. A link
//   to nothing is refused, and so is a link of another user in a shared sticky
//   folder such as /tmp, which the kernel would not follow either;
// - anything else that exists (a folder, a named pipe, a device, a socket, or a
//   link to one) is refused and left as it was.
// False, with the reason in `error`, on failure: the system's reason for the
// call that failed, or which kind of target was refused.
bool WriteFileAtomically(const QByteArray& path, const QByteArray& data, QString& error);
