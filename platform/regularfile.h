#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// What a file that outside input names (a dictionary, a picture) gave.
struct TRegularFile {
    bool Ok = false;
    QByteArray Bytes;
    // Why the file was not read, for a message: "it is not a regular file",
    // "it is larger than 64 MiB", or the system's reason ("No such file or directory").
    QString Error;
    // The file's identity: two names of one file give the same pair.
    dev_t Device = 0;
    ino_t Inode = 0;
};

// Reads a regular file of at most maxBytes bytes. Anything else (a pipe, a
// device, a folder, a socket) is refused before it is opened, and the file is
// opened without blocking, so no name can hang the program; the size is checked
// while reading too, since some files (in /proc) tell no size. `path` is the
// name's bytes as the file system takes them.
TRegularFile ReadRegularFile(const QByteArray& path, qint64 maxBytes);

// "64 MiB", "300 KiB", "12 bytes": a size limit for messages.
QString SizeText(qint64 bytes);
